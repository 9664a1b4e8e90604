#pragma once
#include <functional>
#include <string>

#include "platform/Engine.h"

namespace ui {
class Node;
class Label;
}  // namespace ui
class SettingManerger;

// The alert: one message with a closing button. The message number decides the text, the
// sound, the flags and what closing does.
class ArratWindow : public Component {
public:
    void ShowText(int num);
    void CloseWindow();
    void CallNormalStats();
    // The message text of `num` in the current language ("" for an unknown number).
    std::string MessageText(int num) const;

    SettingManerger* setting = nullptr;
    ui::Node* windowObj = nullptr;
    ui::Label* text = nullptr;
    ui::Label* closeCaption = nullptr;
    int type = -1;
    int param = 0;
    // Closing message 12 reopens the shop window; the scene that has a shop sets it.
    std::function<void()> reopenShop;
};
