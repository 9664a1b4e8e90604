#pragma once
#include <vector>

#include "data/EnemyData.h"
#include "platform/Engine.h"

class SettingManerger;

// The fight of a run scene: chooses the opponent of a room and loads its LIFE, then runs each
// exchange of blows (attack, reply, follow-ups, counters, flinching, last-chance survival,
// bleeding, wear and breaking) as named delayed steps. Every blow is told, and its damage
// applied, by the message log half a second later.
class BattleFanction : public Component {
public:
    // A turn of blows is still being played out (a blow, a counter, the hand-back of the
    // buttons): nothing else may hand the input back meanwhile.
    bool TurnStaged() const;
    // Chooses the opponent (the area's boss, a survivor, the restored one or a drawn monster)
    // and loads its LIFE.
    void GetEnemyID(bool BossFlg);
    // Survivor list of the current room, and one weighted draw from it (-1 when empty).
    void InstanceSuviverEncountList();
    int SuviverChoice();

    // One exchange of blows against the target (0 head, 1 body, 2 legs).
    void DoAttack(int enemyID, int targetPos);
    // The opponent strikes out of turn after 1.5 s; the buttons return after that one blow.
    void EnemyFastAttack(int enemyID);
    void EnemyFastAttack();
    // The player strikes out of turn; the strike hits.
    void PlayerFastAttack(int enemyID, int attackPos);
    // The player pre-empts a scouted opponent: a line, then a sure hit on the body.
    void PlayerAssultAttack();
    // Removes a weapon or armour whose uses ran out; called after each hit or miss is told.
    void DoItemBreak();

    // Steps of an exchange, scheduled by these names.
    void DoPlayerAttack();
    void DoEnemyAttack();
    void ComboAttack();
    void DoCounterAttack();
    void BottonFlgOn();
    void CallChat();
    // One strike of the player; true when the opponent falls.
    bool PlayerAttack();

    SettingManerger* setting = nullptr;
    bool endTurnFlg = false;
    int tmpEnemyID = 0;
    int tmpTargetPos = 0;
    bool hideAttackFlg = false;
    std::vector<EnemyDataList> enemyDataList;
    std::vector<EnemyDataList> suviverDataList;
    int maxEncountPar = 0;
};
