#pragma once
#include "platform/Engine.h"
#include "state/Modes.h"

class SettingManerger;

// Decides each room's event: makes the chosen one current on entry, chooses the room ahead,
// prepares the encounter and asks for the autosave of empty rooms.
class EventControoler : public Component {
public:
    void DoEvent();
    void GetNextEvent();
    void ShowEnemySprite(EnemyShow showType);
    void HideEnemySprite(EnemyHide hideType);
    void PlayEnemyEncountAnimation();
    int GetToreadID();
    void StartTread();
    void AutoSave();

    SettingManerger* setting = nullptr;
    // What StartTread found, for the trade confirmation: the carried slot and the item offered.
    int lastTreadSlot = -1;
    int lastTreadItemID = -1;
};
