/*
 * Turns the state in GlobalParam, the data tables and a few saved keys into percent chances and
 * damage numbers, and rolls against some of them. A Check function draws its roll, asks the
 * matching chance function for a percentage and compares the two. The opponent comes from
 * GlobalParam.enemyID, not from the unnamed enemyID parameters, so it must be set before a call.
 * Some calls also write shared state: the scouting step, the room of the last hiding try and the
 * two critical flags.
 */
#include "rules/Chances.h"

#include <algorithm>

#include "data/EnemyData.h"
#include "data/GameData.h"
#include "data/ItemData.h"
#include "data/ParkData.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "state/GlobalParam.h"
#include "state/SaveKeys.h"

namespace GetState {

namespace {

// Survival-mode scaling stops growing here: at room 260 the hide and enemy-hit adjustments reach
// 260 / 20 = 13 points.
constexpr int kSurvivorRoomCap = 260;

int Composure() { return GlobalParam.playerParameta[2]; }
int Strength() { return GlobalParam.playerParameta[4]; }
int Dexterity() { return GlobalParam.playerParameta[6]; }
int Luck() { return GlobalParam.playerParameta[7]; }
// The id indexes the array with no range check, unlike the table readers below.
int Effect(int id) { return GlobalParam.playerPower[id]; }

// A column of the current opponent's row; an unset opponent (-1) reads as 0.
int Enemy(int column) {
    const int id = GlobalParam.enemyID;
    if (id < 0 || id >= EnemyData::ENEMY_NUM) return 0;
    return EnemyData::EnemyDatas[id][column];
}

// With no opponent set the column reads 0, so the survivor branches are skipped.
bool IsSurvivor() { return Enemy(EnemyData::COL_HUMAN) == 1; }
bool InSurvivalMode() { return Keys::SuvevleMode.Get() == 1; }

// Column of a room layout; an id outside the table reads as a neutral room.
int RoomObj(int layoutID, int column) {
    if (layoutID < 0 || layoutID >= GameData::ROOM_LAYOUT_NUM) return 0;
    return GameData::RoomObjData[layoutID][column];
}

int AreaColumn(int column) {
    const int area = GlobalParam.areaID;
    if (area < 0 || area >= GameData::AREA_NUM) return 0;
    return GameData::AreaData[area][column];
}

// The item the damage and hit rules read: the equipped weapon, or the bare hand.
// A slot that no longer holds an item also rates as the bare hand.
int RatedWeaponID() {
    // mainWeaponID is a slot in itemData, not an item id; the item id is in the slot's first
    // element.
    const int slot = GlobalParam.mainWeaponID;
    if (slot < 0 || slot >= 30) return ItemData::FIST_ITEM_ID;
    const int item = GlobalParam.itemData[slot][0];
    return ItemData::IsValidItemID(item) ? item : ItemData::FIST_ITEM_ID;
}

// Strict comparison: a roll equal to the chance fails, so a chance of 0 cannot beat a roll of 0.
bool Succeeds(float chance, int r) { return chance > static_cast<float>(r); }

}  // namespace

int GetRandNum(int maxRand) { return Rand::Range(0, maxRand); }

// The product is a float, so integer arithmetic could move the boundary. With 100 max HP, 29 is
// low and 31 is not.
bool IsLowLife() { return static_cast<float>(GlobalParam.PlayerMaxHP) * 0.3f > static_cast<float>(GlobalParam.PlayerHP); }

// --- scouting -------------------------------------------------------------

float GetCheckNextRoomPar() {
    const int c = GlobalParam.nextRoomCheckCount;
    // Repeated scouting pays progressively: counts 0, 1, 2 and 3 add 0, 5, 12 and 21. With
    // composure 50, count 2 and nothing else, the sum is 10 + 12 + 44 = 66. Only the top is
    // capped.
    const int x = Effect(6) + Composure() / 5 + c * (c + 4) + RoomObj(GlobalParam.nextRoomObjID, 0) + 44;
    return static_cast<float>(std::min(90, x));
}

bool CheckNextRoom() {
    const int r = GetRandNum(100);
    if (Succeeds(GetCheckNextRoomPar(), r)) {
        GlobalParam.nextRoomCheckID = 1;
        return true;
    }
    return false;
}

bool CheckNextRoomEvent() {
    const int r = GetRandNum(100);
    float p = GetCheckNextRoomPar();
    // Without an earlier success that set nextRoomCheckID, the chance is halved: 66 becomes 33.
    // Success here moves the step on to 2; failure leaves it as it was.
    if (GlobalParam.nextRoomCheckID == 0) p *= 0.5f;
    if (static_cast<float>(r) < p) {
        GlobalParam.nextRoomCheckID = 2;
        return true;
    }
    return false;
}

// --- hiding, passing by, running away ------------------------------------

float GetHidePar(int /*enemyID*/) {
    const GlobalParamState& g = GlobalParam;
    int x = Composure() + Effect(7) + RoomObj(g.roomObjID, 1) - Enemy(EnemyData::COL_PERCEPTION) + 50;
    // Survivors get harder to hide from with progress: one point per 20 rooms in survival mode,
    // otherwise five per area.
    if (IsSurvivor()) x -= InSurvivalMode() ? std::min(g.nowRoomID, kSurvivorRoomCap) / 20 : g.areaID * 5;
    return static_cast<float>(std::clamp(x, 10, 90));
}

bool CheckHideEvent() {
    const int r = GetRandNum(100);
    const float chance = GetHidePar(GlobalParam.enemyID);
    const int room = GlobalParam.nowRoomID;
    // A second try in the same room fails whatever the roll. The room is stored before the result
    // is known, so a failed try uses it up too.
    if (Keys::HideRoom.Has() && Keys::HideRoom.Get() == room) return false;
    Keys::HideRoom.Set(room);
    return Succeeds(chance, r);
}

float GetThrowPar(int /*enemyID*/) {
    const GlobalParamState& g = GlobalParam;
    const int a = std::min(90, Composure() / 2 + Luck() / 2 + Effect(3) + RoomObj(g.roomObjID, 2) -
                                   Enemy(EnemyData::COL_ALERTNESS) + 50);
    // This event bypasses the cap of 90 and gives a certain 100.
    if (g.NextEventID == 2) return 100.0f;
    return static_cast<float>(a <= 10 ? 10 : a);
}

bool CheckThrow() {
    const int r = GetRandNum(100);
    return Succeeds(GetThrowPar(GlobalParam.enemyID), r);
}

float GetEscapePar(int /*enemyID*/) {
    int x = Composure() + Effect(19) - Enemy(EnemyData::COL_PURSUIT) + 50;
    if (IsSurvivor()) x -= GlobalParam.areaID * 2;
    return static_cast<float>(std::clamp(x, 10, 90));
}

bool CheckEscape() {
    const int r = GetRandNum(100);
    return Succeeds(GetEscapePar(GlobalParam.enemyID), r);
}

// --- survivors and locks --------------------------------------------------

float GetTreadSuccesePar() {
    // The chance itself contains a random draw, so two calls in the same state can differ. Keep
    // one result if it is both shown and rolled against.
    const int d = Rand::Range(-10, 10);
    const int x = Enemy(EnemyData::COL_TRADE) + d - GlobalParam.humanKillCount * 5;
    return static_cast<float>(std::clamp(x, 0, 90));
}

float GetPlezentPar() {
    const int x = Effect(14) + Enemy(EnemyData::COL_PRESENT) - GlobalParam.humanKillCount * 2 - 5;
    return static_cast<float>(std::clamp(x, 0, 100));
}

float GetPicckingSuccesePar() { return static_cast<float>(std::clamp(Effect(20) + Dexterity() / 2, 0, 100)); }

bool CheckPicking() {
    const int r = GetRandNum(100);
    return Succeeds(GetPicckingSuccesePar(), r);
}

// --- the player's attack --------------------------------------------------

float GetAttackPar(int /*enemyID*/, int targetPos) {
    const GlobalParamState& g = GlobalParam;
    const int weapon = RatedWeaponID();
    int x = ItemData::ItemDatas[weapon][ItemData::COL_HIT_PAR] + Dexterity() / 3 + RoomObj(g.roomObjID, 3) -
            Enemy(EnemyData::COL_EVASION);
    if (IsSurvivor()) {
        if (InSurvivalMode())
            x -= g.nowRoomID < 160 ? g.nowRoomID / 10 : 15;
        else
            x -= g.areaID * 2;
    }
    // The physical flag of the rated weapon picks which of two effects helps the aim.
    x += ItemData::ItemDatas[weapon][ItemData::COL_PHYSICAL_FLG] == 1 ? Effect(9) : Effect(10);
    if (IsLowLife()) x += Effect(18);

    float f = static_cast<float>(x);
    // Effect(11) is added after the scaling and so counts in full. A base of 60 becomes 105,
    // capped to 100, for position 2, and 36 plus the effect for position 0.
    if (targetPos == 2)
        f = f * 1.75f;
    else if (targetPos == 0)
        f = f * 0.6f + static_cast<float>(Effect(11));
    if (f < 0.0f) return 0.0f;
    return std::min(f, 100.0f);
}

int GetDamageNum(int maxFlg, int targetPos, int itemId) {
    const GlobalParamState& g = GlobalParam;
    // An itemId of -1 means the equipped weapon; another invalid id rates as the bare hand.
    const int item = itemId == -1 ? RatedWeaponID() : (ItemData::IsValidItemID(itemId) ? itemId : ItemData::FIST_ITEM_ID);
    const int* row = ItemData::ItemDatas[item];
    const bool physical = row[ItemData::COL_PHYSICAL_FLG] == 1;

    float v = static_cast<float>(maxFlg == 1 ? row[ItemData::COL_MAX_POWER] : row[ItemData::COL_MIN_POWER]);
    // Strength 50 is neutral, and the change is cut to a whole number: power 10 with strength 65
    // gains 1.5, counted as 1.
    if (physical) v = v + static_cast<float>(static_cast<int>(v * static_cast<float>(Strength() - 50) / 100.0f));

    // Kill-count bonuses: integer quotients, so they count in whole steps before the caps.
    const float kH = std::min(0.75f, static_cast<float>(g.humanKillCount * Effect(31) / 100));
    const float kM = std::min(0.65f, static_cast<float>(g.monsterKillCount * Effect(32) / 100));

    int w;
    // This tests the equipped slot, not the rated item, so Effect(34) also applies to an explicit
    // itemId when nothing is equipped.
    if (g.mainWeaponID == -1)
        w = Effect(34);
    else
        w = physical ? Effect(0) : Effect(1);

    const float a = static_cast<float>(ParkData::PlayerPowerDatas[ParkData::POWER_DAMAGE][ParkData::COL_POWER_AMOUNT]);
    const float p = static_cast<float>(Keys::PlayerPower[1].Get());
    // Each bonus is a share of v, so bonuses add up instead of compounding. Each step of p is
    // worth at least 5: with v 40 and a 10 the share is 4, so 5 is used.
    float b = v + std::max(5.0f, v * a / 100.0f) * p + v * kH + v * kM + v * static_cast<float>(w) / 100.0f;
    if (IsLowLife()) b += v * static_cast<float>(Effect(17)) / 100.0f;
    b += v * static_cast<float>(IsSurvivor() ? Effect(24) : Effect(30)) / 100.0f;
    if (g.hideAttackFlg) b += v * static_cast<float>(Effect(33)) / 100.0f;
    // Added before the position factor, so level 5 gives 10 points, which become 20 at position 0
    // and 7 at position 2.
    b += static_cast<float>(2 * g.playerLevel);

    if (targetPos == 2)
        b = b * 0.7f;
    else if (targetPos == 0)
        b = b * 2.0f;
    return static_cast<int>(b);
}

int GetAttackDamageNum(int /*enemyID*/, int targetPos) {
    const int lo = GetDamageNum(0, targetPos, -1);
    const int hi = GetDamageNum(1, targetPos, -1);
    const int d = Rand::Range(lo, hi);
    // Cleared on each attack so that the flag describes this hit alone.
    GlobalParam.playerCritexicalFlg = false;
    const int c = GetRandNum(1000);
    // The roll is in thousandths: Effect(12) of 5 and dexterity 50 give 50 + 50 - 15 = 85, about
    // 8.5 percent.
    if (c < Effect(12) * 10 + Dexterity() - 15) {
        GlobalParam.playerCritexicalFlg = true;
        return 3 * d;
    }
    return d;
}

// --- the opponent's attack ------------------------------------------------

float GetEnemyAttackPar() {
    const GlobalParamState& g = GlobalParam;
    // The room column is the one the player's hit chance adds, so it raises both sides alike.
    // There is no upper cap here, only a floor of 0.
    float x = static_cast<float>(Enemy(EnemyData::COL_ACCURACY)) - static_cast<float>(Luck()) / 5.0f -
              static_cast<float>(Effect(8)) + static_cast<float>(RoomObj(g.roomObjID, 3));
    if (IsSurvivor())
        x += static_cast<float>(InSurvivalMode() ? std::min(g.nowRoomID, kSurvivorRoomCap) / 20 : g.areaID * 3);
    if (IsLowLife()) x -= static_cast<float>(Effect(16));
    return std::max(x, 0.0f);
}

int GetEnemyAttackDamageNum() {
    const GlobalParamState& g = GlobalParam;
    const int minAttack = Enemy(EnemyData::COL_MIN_ATTACK);
    const int maxAttack = Enemy(EnemyData::COL_MAX_ATTACK);
    int d = Rand::Range(minAttack, maxAttack);
    // A survivor's damage is drawn again from a scaled range, replacing the first draw. In
    // survival mode room 100 gives 20 * 0.2 + 1 = 5, so an attack of 10 to 14 becomes 50 to 70.
    if (IsSurvivor()) {
        float f;
        if (InSurvivalMode())
            f = static_cast<float>(std::min(g.nowRoomID, kSurvivorRoomCap) / 5) * 0.2f + 1.0f;
        else
            f = static_cast<float>(g.maxRoomID / 5) * 0.2f + static_cast<float>(AreaColumn(6)) / 10.0f;
        d = Rand::Range(static_cast<int>(f * static_cast<float>(minAttack)),
                        static_cast<int>(f * static_cast<float>(maxAttack)));
    }
    GlobalParam.enemyCritexicalFlg = false;
    const int c = GetRandNum(1000);
    // Also in thousandths: a critical sum of 5 and luck 40 give 50 - 10 = 40, about 4 percent.
    if (c < (Effect(13) + Enemy(EnemyData::COL_CRITICAL)) * 10 - Luck() / 4) {
        GlobalParam.enemyCritexicalFlg = true;
        return 2 * d;
    }
    return d;
}

}  // namespace GetState
