#pragma once
#include <string>

#include "platform/Engine.h"

namespace ui {
class Node;
class Label;
class Button;
class ProgressBar;
}  // namespace ui
class SettingManerger;
class ItemObj;

// The four action buttons.
class EventButtonControoler : public Component {
public:
    void ShowEventUI(int eventID);
    void HideAllButton();
    void Button0();
    void Button1();
    void Button2();
    void Button3();
    void CallUIButton();
    void CallNormalStats();

    SettingManerger* setting = nullptr;
    ui::Button* button[4] = {};
    ui::Label* buttonLabel[8] = {};  // 2k caption, 2k+1 sub-caption of button k

private:
    bool Accept();
    void SetButton(int k, const char* jp, const char* en, bool shown);
};
