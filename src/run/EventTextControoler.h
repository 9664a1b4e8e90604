#pragma once
#include <functional>
#include <string>

#include "platform/Engine.h"
#include "state/Modes.h"

namespace ui {
class Label;
}  // namespace ui
class SettingManerger;

// The run's message log: tells rooms, scouting, blows, survivor lines, breaks and drops, plays
// the effects of a blow, applies its damage when the hit is told and autosaves after it.
class EventTextControoler : public Component {
public:
    // The opponent's lunge only scales its picture (back to rest at the end).
    bool TicksQuietly(const std::string& routine) const override { return routine == "EnemyAttack"; }
    // Appends "\n" + str.
    void AddText(const std::string& str);
    // Told every text the log receives, in order, as it receives it (appended lines, and
    // a room's first text that replaces the log): the text front-end prints them as they come.
    static std::function<void(const std::string& text)> logListener;
    // Starts the log of a room (event 0 nobody, 1 monster, 2 survivor, 3 rat).
    void ShowEventText(int eventID);
    void ShowNextRoomText();
    void ShowButtonSubText();
    void MoveText();
    void NoTreadText();
    void MausGetText();
    // The current survivor's line of a situation (0 attacked .. 7 turns hostile).
    void HumaChat(SurvivorLine type);
    // Tells a blow and schedules its effects, its damage line or miss line, and the fall.
    void DoAttackText(bool playerFlg, int damage, bool hitFlg, bool deadFlg);
    void HitDamageText();
    void AttackMissText();
    void DeadText();
    void AnimationPlayerAttack();
    void AnimationEnemyAttack();
    void WeaponBreakText();
    void ArmarBreakText();
    void ItemDropText();
    void BloodRecoverText();
    // The player strikes a scouted monster first on arrival.
    void PlayerAsuultAttack();

    ui::Label* messegeText = nullptr;
    SettingManerger* setting = nullptr;
    bool tmpPlayerFlg = false;
    int tmpDamage = 0;
    bool hitFlg = false;

private:
    void PlayEnemyLunge();
    bool IsLunging() const { return lungeTime >= 0; }
    static constexpr float kLungeSeconds = 0.2f;
    float lungeBaseScale = 1.0f;
    float lungeTime = -1.0f;
};
