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

// The battle sequence: choosing the opponent and the blows.
class BattleFanction : public Component {
public:
    void GetEnemyID(bool BossFlg);
    void EnemyFastAttack();
    void DefeatEnemy();
    SettingManerger* setting = nullptr;
};
