#pragma once
#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/ui/BuildOnce.h"
#include "state/Modes.h"

namespace ui {
class Node;
class Label;
}  // namespace ui
class SettingManerger;

// The alert: one message with a closing button. Each message has one row (ArratWindow.cpp):
// its text in both languages, its sound and what closing it does.
class ArratWindow : public Component {
public:
    // The window's widgets, made when it first opens (see ui::BuildOnce).
    ui::BuildOnce buildWidgets;
    void ShowText(AlertType num);
    void CloseWindow();
    void CallNormalStats();
    // The message text of `num` in the current language ("" for an unknown number).
    std::string MessageText(AlertType num) const;

    SettingManerger* setting = nullptr;
    ui::Node* windowObj = nullptr;
    ui::Label* text = nullptr;
    ui::Label* closeCaption = nullptr;
    AlertType type = AlertType::None;
    int param = 0;
    // Closing the purchase message reopens the shop window; the scene that has a shop sets it.
    std::function<void()> reopenShop;
};
