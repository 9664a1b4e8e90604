/*
 * Turns the stored statistics into the working numbers in GlobalParam and changes those numbers as
 * the player acts and wins. GetPlayerStasts has to run first, since the costs, limits and rewards
 * read the slots and maxima it fills. Spending stamina and collecting a defeat reward then alter
 * GlobalParam in place and do not write the results back to the store. Experience depends on the
 * current opponent, so enemyID and humanFlg must still describe the defeated one when the reward
 * is added.
 */
#include "rules/PlayerStats.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "data/EnemyData.h"
#include "data/GameData.h"
#include "data/ParkData.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "state/Bag.h"
#include "state/GlobalParam.h"
#include "state/ItemState.h"
#include "state/SaveKeys.h"
#include "state/SafeMath.h"
#include "state/ParkState.h"

namespace GetState {

namespace {

// Experience for survivors stops growing at this room. BattleFanction::GetEnemyID stops their LIFE
// growth at the same number, so the two should change together.
constexpr int kSurvivorRoomCap = 260;

bool IsValidEnemy(int id) { return id >= 0 && id < EnemyData::ENEMY_NUM; }

bool InSurvivalMode() { return Keys::SuvevleMode.Get() == 1; }

// Starvation, bleeding and regeneration belong to the run only.
bool InRunScene() { return SceneManager::CurrentName() == "Main"; }

}  // namespace

void GetPlayerStasts() {
    GlobalParamState& g = GlobalParam;
    // Slot 0 has no added part; slots 1 to 8 are the sum of base and added points.
    g.playerParameta[0] = Keys::PlayerBaseAbirtyPoints[0].Get();
    for (int n = 1; n < 9; ++n) {
        g.playerParameta[n] = Keys::PlayerBaseAbirtyPoints[n].Get() + Keys::PlayerAddAbirtyPoints[n].Get();
    }

    const int level = Keys::PlayerLevel.Get();
    // At level 10 with slot 3 at 20, t is 100; an upgrade worth 10 percent gives 30 + 100 + 10 =
    // 140 maximum LIFE, and maximum stamina is 10 + 85 = 95.
    const int t = g.playerParameta[3] + 80;
    const int lifeUpgrade = t * Keys::PlayerPower[2].Get() *
                            ParkData::PlayerPowerDatas[ParkData::POWER_LIFE][ParkData::COL_POWER_AMOUNT];
    g.PlayerMaxHP = 3 * level + t + static_cast<int>(static_cast<float>(lifeUpgrade) / 100.0f);
    g.PlayerMaxHangryNum = g.playerParameta[3] / 2 + 85;

    // Stored vitals are cut to the maxima, so both maxima must be computed before these two lines.
    g.PlayerHangryNum = std::min(Keys::PlayerHangryNum.Get(), g.PlayerMaxHangryNum);
    g.PlayerHP = std::min(Keys::PlayerHP.Get(), g.PlayerMaxHP);

    SetHaveItemCapacity(Keys::PlayerPower[3].Get() + 20);
    SetItemBoxCapacity(Keys::PlayerPower[4].Get() + 10);
    g.maxParkNum = Keys::PlayerPower[5].Get() + 1;

    Bag::SetEquipped(Keys::MainWeaponID.Get(), Keys::MainArmerID.Get());
    g.playerLevel = level;
    g.playerEXP = Keys::PlayerEXP.Get();

    GetParkAbirtyData();
}

SaveKeys::VitalMaxima StoredVitalMaxima() {
    // The whole of GlobalParam is copied, overwritten by the calculation and put back, with the
    // maxima read in between. Anything new that GetPlayerStasts sets is undone here only if it
    // lives in GlobalParam.
    const GlobalParamState kept = GlobalParam;
    GetPlayerStasts();
    const SaveKeys::VitalMaxima maxima{GlobalParam.PlayerMaxHP, GlobalParam.PlayerMaxHangryNum};
    GlobalParam = kept;
    return maxima;
}

int GetEXP() {
    const GlobalParamState& g = GlobalParam;
    if (!IsValidEnemy(g.enemyID)) return 0;
    const int e = EnemyData::EnemyDatas[g.enemyID][EnemyData::COL_EXP];
    if (EnemyData::EnemyDatas[g.enemyID][EnemyData::COL_HUMAN] != 1) return e;

    if (InSurvivalMode()) {
        const int room = std::min(g.nowRoomID, kSurvivorRoomCap);
        // The product is divided as an integer before scaling: a base of 20 in room 50 gives 20 +
        // 200 * 0.25 = 70.
        return static_cast<int>(static_cast<float>(e) + static_cast<float>(room * e / 5) * 0.25f);
    }
    if (g.areaID < 0 || g.areaID >= GameData::AREA_NUM) return e;
    const int d = GameData::AreaData[g.areaID][5];
    // With a base of 20, deepest room 30 and an area value of 5, the result is 20 + 6 + 10 = 36.
    return static_cast<int>(static_cast<float>(e) + static_cast<float>(g.maxRoomID * e / 10) * 0.1f +
                            static_cast<float>(e * d) / 10.0f);
}

int NeedNextLevelUPEXP() { return GlobalParam.playerLevel * 10 + 5; }

// The formula gives 551 at level 19 and would give 600 at level 20, so the fixed value continues
// it without a jump.
int GetLevelUpGrowPoint(int level) { return level < 20 ? level * (level + 10) : 600; }

int GetHangryNum(int num) {
    // Slot 1 at 5 is neutral: a cost of 10 becomes 8 at slot value 3 and 12 at 7. Perk total 29
    // then adds its percentage of that result, so a negative total makes actions cheaper. Integer
    // division drops adjustments smaller than one point.
    const int m = num - (5 - GlobalParam.playerParameta[1]) * num / 10;
    return m + GlobalParam.playerPower[29] * m / 100;
}

void HangryNumMainus(int num, bool SubFlg) {
    GlobalParamState& g = GlobalParam;
    g.PlayerHangryNum -= GetHangryNum(num);

    if (InRunScene()) {
        // Stamina may be below 0 at this point, and each missing point costs 1 percent of maximum
        // LIFE: a debt of 20 with a maximum of 100 takes 20.
        if (g.PlayerHangryNum < 0)
            // Widened: a large maximum LIFE times a deep stamina debt passes an int.
            g.PlayerHP = SafeMath::Add(
                g.PlayerHP,
                SafeMath::ToInt(static_cast<float>(static_cast<int64_t>(g.PlayerHangryNum) * g.PlayerMaxHP) * 0.01f));
        // Bleeding takes 5 percent of maximum LIFE, changed by perk total 23 in percent: 10 of
        // 200, or 5 with the total at -50.
        if (SubFlg && g.bloodStateFlg) {
            const int b = static_cast<int>(static_cast<float>(g.PlayerMaxHP) * 0.05f);
            g.PlayerHP -= b + b * g.playerPower[23] / 100;
        }
        // Regeneration comes after the losses and needs LIFE above 0, so it cannot bring back a
        // player whom hunger or bleeding has just killed.
        if (SubFlg && g.PlayerHP > 0 && g.playerPower[35] > 0) {
            g.PlayerHP += g.playerPower[35] * g.PlayerMaxHP / 100;
            g.PlayerHP = std::min(g.PlayerHP, g.PlayerMaxHP);
        }
    }

    // The debt is wiped only now because the starvation step needs the negative value.
    if (g.PlayerHangryNum < 0) g.PlayerHangryNum = 0;
    if (g.PlayerHP <= 0) {
        g.PlayerHP = 0;
        g.nextStep = STEP::GAMEOVER;
    }
}

int AddDefeatReward() {
    GlobalParamState& g = GlobalParam;
    g.playerEXP += GetEXP();
    int gained = 0;
    // The cost depends on playerLevel, so it is subtracted before the level rises. From level 1
    // with 40 experience, 15 and then 25 are paid, level 3 is reached with 0 left, and 24 + 39 =
    // 63 grow points are earned.
    while (g.playerEXP >= NeedNextLevelUPEXP()) {
        g.playerEXP -= NeedNextLevelUPEXP();
        g.playerLevel += 1;
        // Matches the 3 per level in GetPlayerStasts; current LIFE is not raised.
        g.PlayerMaxHP += 3;
        gained += GetLevelUpGrowPoint(g.playerLevel);
    }
    g.getGrowPoint = SafeMath::Add(g.getGrowPoint, gained);

    int effect;
    // Survivors and monsters have separate stamina perks, and only monsters add to the kill count,
    // which stops at kMaxKills.
    if (g.humanFlg) {
        effect = g.playerPower[40];
    } else {
        g.monsterKillCount = std::min(g.monsterKillCount + 1, SaveKeys::kMaxKills);
        effect = g.playerPower[39];
    }
    g.PlayerHangryNum += static_cast<int>(static_cast<float>(g.PlayerMaxHangryNum * effect) / 100.0f);
    g.PlayerHangryNum = std::clamp(g.PlayerHangryNum, 0, g.PlayerMaxHangryNum);
    return gained;
}

}  // namespace GetState
