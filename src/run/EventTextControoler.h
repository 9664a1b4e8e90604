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

// The message log.
class EventTextControoler : public Component {
public:
    void AddText(const std::string& str);
    void ShowEventText(int eventID);
    void ShowNextRoomText();
    void ShowButtonSubText();
    void MoveText();
    void NoTreadText();
    void ItemDropText();
    void BloodRecoverText();
    void PlayerAsuultAttack();

    SettingManerger* setting = nullptr;
    ui::Label* messegeText = nullptr;
};
