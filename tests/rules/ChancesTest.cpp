/*
 * Checks the chance and damage formulas behind GetState against numbers worked out by hand. The
 * formulas take their input from globals, so each test first writes the character, enemy, room and
 * perks into GlobalParam and the mode or upgrades into Prefs, then asks GetState for the result.
 * Draws are fed through Rand::PushInt and used up in the order they were pushed, which lets a test
 * sit exactly on the edge between success and failure. Where nothing is pushed, a seeded generator
 * supplies the draws and a large sample shows the range. Most tests are tables whose trailing
 * comments give the sum behind a row.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "rules/Chances.h"
#include "state/GlobalParam.h"

namespace {

// A fresh character (abilities 30, no perks, level 0, bare-handed) in a neutral room
// (layout 0) facing enemy 0 (perception 30, pursuit 40, alertness 10, evasion 30).
class ChancesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::UseMemory();
        // A draw left over from another test would otherwise be the first one used here.
        Rand::ClearScripted();
        // Fixes the unscripted draws, so that the tests which sample thousands of rolls see the
        // same ones each run.
        Rand::Seed(7);
        GlobalParam = GlobalParamState{};
        // The tests below use index 2 as composure, 4 as strength, 6 as dexterity and 7 as luck.
        for (int n = 2; n <= 7; ++n) GlobalParam.playerParameta[n] = 30;
        GlobalParam.playerParameta[1] = 5;
        GlobalParam.PlayerMaxHP = 110;
        GlobalParam.PlayerHP = 110;
        GlobalParam.enemyID = 0;
        // No slot is equipped, which is what makes the character bare-handed.
        GlobalParam.mainWeaponID = -1;
    }
    void TearDown() override { Rand::ClearScripted(); }

    // mainWeaponID holds the number of an item slot and not the item's ID: the item goes into slot
    // 3, and the weapon then points at that slot.
    static void Equip(int itemID) {
        GlobalParam.itemData[3][0] = itemID;
        GlobalParam.itemData[3][1] = 5;
        GlobalParam.mainWeaponID = 3;
    }
};

// ---------------------------------------------------------------- scouting

TEST_F(ChancesTest, ScoutingChance) {
    // In these rows the attempts add n * (n + 4): 2 * 6 = 12, 3 * 7 = 21 and 5 * 9 = 45. The
    // chance is held at 90 from above but may go below 0: 0 + 44 - 60 - 12 = -28.
    struct Case {
        int composure, effect6, attempts, layout;
        float chance;
    } cases[] = {
        {30, 0, 0, 0, 50},  // 6 + 44
        {30, 0, 2, 0, 62},  // + 2 * 6
        {30, 0, 3, 0, 71},  {30, 0, 5, 0, 90},  // 95, capped
        {30, 0, 0, 54, 58},  // next room's layout column 0
        {30, 0, 0, 10, 38}, {0, -60, 0, 10, -28},  // no lower bound
    };
    for (const Case& c : cases) {
        GlobalParam.playerParameta[2] = c.composure;
        GlobalParam.playerPower[6] = c.effect6;
        GlobalParam.nextRoomCheckCount = c.attempts;
        // Layout 10 lowers the chance by 12 and layout 54 raises it by 8. If the current room's
        // layout were read by mistake, each row would come out wrong by an amount visible here.
        GlobalParam.nextRoomObjID = c.layout;
        GlobalParam.roomObjID = 10;  // the current room's layout is not read
        EXPECT_FLOAT_EQ(GetState::GetCheckNextRoomPar(), c.chance) << "attempts " << c.attempts << " layout " << c.layout;
    }
}

TEST_F(ChancesTest, ScoutingDraws) {
    // Chance 50: presence succeeds below 50.
    Rand::PushInt(49);
    EXPECT_TRUE(GetState::CheckNextRoom());
    // A success moves nextRoomCheckID on: 1 once presence is known, 2 once identity is known. A
    // failed check leaves it as it was.
    EXPECT_EQ(GlobalParam.nextRoomCheckID, 1);

    GlobalParam.nextRoomCheckID = 0;
    Rand::PushInt(50);
    EXPECT_FALSE(GetState::CheckNextRoom());
    EXPECT_EQ(GlobalParam.nextRoomCheckID, 0);

    // Identity without knowing presence: the chance is halved to 25.
    Rand::PushInt(25);
    // The failure keeps nextRoomCheckID at 0, so the next call is still at the halved chance.
    // Draws of 25 and 24 are the two sides of that edge.
    EXPECT_FALSE(GetState::CheckNextRoomEvent());
    Rand::PushInt(24);
    EXPECT_TRUE(GetState::CheckNextRoomEvent());
    EXPECT_EQ(GlobalParam.nextRoomCheckID, 2);

    // Knowing presence: the full 50.
    GlobalParam.nextRoomCheckID = 1;
    Rand::PushInt(49);
    EXPECT_TRUE(GetState::CheckNextRoomEvent());
    EXPECT_EQ(GlobalParam.nextRoomCheckID, 2);

    // A negative chance never succeeds, not even on a draw of 0.
    GlobalParam.nextRoomCheckID = 0;
    GlobalParam.playerPower[6] = -60;
    Rand::PushInt(0);
    EXPECT_FALSE(GetState::CheckNextRoom());
    Rand::PushInt(0);
    EXPECT_FALSE(GetState::CheckNextRoomEvent());
    EXPECT_EQ(GlobalParam.nextRoomCheckID, 0);
    // A hopeless attempt still uses up its draw. Skipping the draw when the chance is negative
    // would shift every later draw of a seeded game.
    EXPECT_EQ(Rand::PendingInts(), 0);
}

// ---------------------------------------------------------------- hiding

TEST_F(ChancesTest, HidingChance) {
    // The rows fit 50 + composure - perception, held between 10 and 90: perception 70 gives 50 +
    // 30 - 70 = 10, and perception 100 would give -20 and is raised to 10. Without the stop at
    // room 260, room 999 would take off about 50 and end at the lower bound and not at 32.
    struct Case {
        int enemyID, composure, layout, area, nowRoom;
        bool survival;
        float chance;
    } cases[] = {
        {0, 30, 0, 0, 0, false, 50},  // perception 30
        {18, 30, 0, 0, 0, false, 10},  // perception 70: exactly 10
        {4, 30, 0, 0, 0, false, 10},  // perception 100: never below 10
        {0, 80, 0, 0, 0, false, 90},  // 100, capped
        {0, 30, 10, 0, 0, false, 66},  // layout column 1 +16
        {0, 30, 0, 3, 0, false, 50},  // a monster ignores the area
        {23, 30, 0, 2, 0, false, 35},  // survivor, perception 35: 45 - 2 * 5
        {23, 30, 0, 0, 100, true, 40},  // survival: 45 - 100 / 20
        {23, 30, 0, 0, 999, true, 32},  // survival: room counted up to 260
    };
    // Each row writes all the inputs it uses, so nothing carries over from the row before.
    for (const Case& c : cases) {
        GlobalParam.enemyID = c.enemyID;
        GlobalParam.playerParameta[2] = c.composure;
        GlobalParam.roomObjID = c.layout;
        GlobalParam.areaID = c.area;
        GlobalParam.nowRoomID = c.nowRoom;
        // The mode is read from the store and not from GlobalParam, so it has to be switched off
        // again explicitly.
        Prefs::SetInt("SuvevleMode", c.survival ? 1 : 0);
        // With -1 the enemy is the one in GlobalParam.enemyID.
        EXPECT_FLOAT_EQ(GetState::GetHidePar(-1), c.chance) << "enemy " << c.enemyID << " room " << c.nowRoom;
    }
}

TEST_F(ChancesTest, OneHidingAttemptPerRoom) {
    GlobalParam.nowRoomID = 7;
    Rand::PushInt(50);  // chance 50 is not greater than 50
    EXPECT_FALSE(GetState::CheckHideEvent());
    // The room is stored even though the attempt failed; that is what uses up the one try.
    EXPECT_EQ(Prefs::GetInt("HideRoom"), 7);

    Rand::PushInt(0);  // a certain draw, but this room was already tried
    EXPECT_FALSE(GetState::CheckHideEvent());

    GlobalParam.nowRoomID = 8;
    Rand::PushInt(49);
    EXPECT_TRUE(GetState::CheckHideEvent());
    EXPECT_EQ(Prefs::GetInt("HideRoom"), 8);
    Rand::PushInt(0);
    EXPECT_FALSE(GetState::CheckHideEvent());

    // Once the autosave of another room removes the key, room 8 may be tried again.
    Prefs::DeleteKey("HideRoom");
    Rand::PushInt(0);
    EXPECT_TRUE(GetState::CheckHideEvent());
    // Five draws were pushed for five calls, so the two blocked attempts also used theirs. Had
    // they not, the 0 meant for the second call would have been taken by the third.
    EXPECT_EQ(Rand::PendingInts(), 0);
}

TEST_F(ChancesTest, HidingInRoomZeroWithoutStoredRoom) {
    // An absent "HideRoom" reads 0 but must not block room 0.
    GlobalParam.nowRoomID = 0;
    // If the code compared only the number read, room 0 would look as if it had been tried
    // already. This draw can succeed only when a missing key is told apart from a stored 0.
    Rand::PushInt(0);
    EXPECT_TRUE(GetState::CheckHideEvent());
}

// ---------------------------------------------------------------- passing by, escape

TEST_F(ChancesTest, PassingByChance) {
    // Without a survivor waiting, the chance is half the composure plus half the luck, less 10,
    // plus 50 and the perk, held between 10 and 90. With nextEvent 2 it is 100, above the usual
    // cap, even for the row whose perk of -90 would push it to the floor.
    struct Case {
        int enemyID, composure, luck, effect3, layout, nextEvent;
        float chance;
    } cases[] = {
        {0, 30, 30, 0, 0, 0, 70},  // 15 + 15 - 10 + 50
        {0, 30, 30, 0, 0, 2, 100},  // a survivor waits next: certain
        {4, 0, 0, -90, 0, 2, 100}, {0, 90, 90, 0, 0, 1, 90},  // 130, capped
        {0, 30, 30, 0, 10, 0, 84},  // layout column 2 +14
        {0, 30, 31, 0, 0, 0, 70},  // Luck / 2 truncates
        {0, 0, 0, -35, 0, 0, 10},  // 5: raised to 10
        {0, 0, 0, -30, 0, 0, 10},  // exactly 10
        {0, 0, 0, -29, 0, 0, 11},
    };
    for (const Case& c : cases) {
        GlobalParam.enemyID = c.enemyID;
        GlobalParam.playerParameta[2] = c.composure;
        GlobalParam.playerParameta[7] = c.luck;
        GlobalParam.playerPower[3] = c.effect3;
        GlobalParam.roomObjID = c.layout;
        GlobalParam.NextEventID = c.nextEvent;
        EXPECT_FLOAT_EQ(GetState::GetThrowPar(-1), c.chance) << "enemy " << c.enemyID << " effect " << c.effect3;
    }
    GlobalParam.NextEventID = 2;
    // A draw of 99 passes only at a chance of 100; the usual cap of 90 would fail it.
    Rand::PushInt(99);
    EXPECT_TRUE(GetState::CheckThrow());
}

TEST_F(ChancesTest, EscapeChance) {
    // The base is 80 - pursuit, held between 10 and 90: 80 - 165 is far below 0 and becomes 10.
    // The area takes 2 per step from survivors only, so the monster in area 4 stays at 40.
    struct Case {
        int enemyID, effect19, area;
        bool survival;
        float chance;
    } cases[] = {
        {0, 0, 0, false, 40},  // pursuit 40
        {0, 0, 4, false, 40},  {0, 100, 0, false, 90},  // capped
        {4, 0, 0, false, 10},  // pursuit 165
        {23, 0, 3, false, 16},  // survivor, pursuit 58: 22 - 6
        {23, 0, 3, true, 16},  // the area counts in survival mode too
    };
    for (const Case& c : cases) {
        GlobalParam.enemyID = c.enemyID;
        GlobalParam.playerPower[19] = c.effect19;
        GlobalParam.areaID = c.area;
        Prefs::SetInt("SuvevleMode", c.survival ? 1 : 0);
        EXPECT_FLOAT_EQ(GetState::GetEscapePar(-1), c.chance) << "enemy " << c.enemyID;
    }
    // The loop ends on survivor 23 in area 3. Back at enemy 0 in area 0 the chance is 40, so a
    // draw of 39 passes and 40 does not.
    GlobalParam.enemyID = 0;
    GlobalParam.areaID = 0;
    Rand::PushInt(39);
    EXPECT_TRUE(GetState::CheckEscape());
    Rand::PushInt(40);
    EXPECT_FALSE(GetState::CheckEscape());
}

// ---------------------------------------------------------------- survivors, locks

TEST_F(ChancesTest, TradePresentAndLockChances) {
    GlobalParam.enemyID = 23;  // trade 65, present 25
    // Each survivor killed takes off 5: 65 - 3 * 5 = 50, and 20 kills would give -35, which
    // becomes 0.
    struct TradeCase {
        int draw, kills;
        float chance;
    } trades[] = {{-10, 0, 55}, {9, 0, 74}, {0, 3, 50}, {0, 20, 0}};
    for (const TradeCase& c : trades) {
        GlobalParam.humanKillCount = c.kills;
        // The getter draws for itself, so two calls in the same state may give different chances.
        // Code that shows the chance and then uses it has to keep the value from one call.
        Rand::PushInt(c.draw);
        EXPECT_FLOAT_EQ(GetState::GetTreadSuccesePar(), c.chance) << "draw " << c.draw;
    }
    GlobalParam.enemyID = 27;  // trade 80
    GlobalParam.humanKillCount = 0;
    Rand::PushInt(9);
    EXPECT_FLOAT_EQ(GetState::GetTreadSuccesePar(), 89);
    // Each call draws in [-10, 10).
    std::set<float> seen;
    // Trade 80 with draws from -10 to 9 gives the whole numbers 70 to 89, which makes 20 values.
    // 400 calls are enough to meet each of them.
    for (int i = 0; i < 400; ++i) seen.insert(GetState::GetTreadSuccesePar());
    EXPECT_EQ(seen.size(), 20u);
    EXPECT_EQ(*seen.begin(), 70.0f);
    EXPECT_EQ(*seen.rbegin(), 89.0f);

    GlobalParam.enemyID = 23;
    // Each kill takes 2 here, against 5 for trading. The result is held between 0 and 100.
    struct PresentCase {
        int effect14, kills;
        float chance;
    } presents[] = {{0, 0, 20}, {0, 2, 16}, {90, 0, 100}, {-30, 0, 0}};
    for (const PresentCase& c : presents) {
        GlobalParam.playerPower[14] = c.effect14;
        GlobalParam.humanKillCount = c.kills;
        EXPECT_FLOAT_EQ(GetState::GetPlezentPar(), c.chance) << "perk " << c.effect14;
    }

    // Half the dexterity plus the perk, held between 0 and 100. The half is a whole number: 31
    // gives 15, the same as 30.
    struct LockCase {
        int effect20, dexterity;
        float chance;
    } locks[] = {{0, 30, 15}, {0, 31, 15}, {10, 50, 35}, {90, 30, 100}, {-20, 30, 0}};
    for (const LockCase& c : locks) {
        GlobalParam.playerPower[20] = c.effect20;
        GlobalParam.playerParameta[6] = c.dexterity;
        EXPECT_FLOAT_EQ(GetState::GetPicckingSuccesePar(), c.chance) << "perk " << c.effect20;
    }
    // Undoes the last row, so the chance is 30 / 2 = 15 again: 14 opens the lock and 15 does not.
    GlobalParam.playerPower[20] = 0;
    GlobalParam.playerParameta[6] = 30;
    Rand::PushInt(14);
    EXPECT_TRUE(GetState::CheckPicking());
    Rand::PushInt(15);
    EXPECT_FALSE(GetState::CheckPicking());
}

// ---------------------------------------------------------------- the player's hit chance

TEST_F(ChancesTest, PlayerHitChance) {
    // The body chance comes first, then the target scales it: 80 becomes 80 * 0.6 = 48 for the
    // head (targetPos 0) and 80 * 1.75 = 140 for the legs (2), capped at 100. The head perk is
    // added after scaling, 48 + 12 = 60, since adding it before would give 55.2. effect9 counts
    // for the bare hand and effect10 for the book, never both in these rows.
    struct Case {
        const char* what;
        int enemyID, weapon, targetPos;  // weapon -1: bare hand
        int effect9, effect10, effect11, effect18;
        int hp, area, nowRoom;
        bool survival;
        float chance;
    } cases[] = {
        {"body", 0, -1, 1, 0, 0, 0, 0, 110, 0, 0, false, 80},  // 100 + 10 - 30
        {"legs capped", 0, -1, 2, 0, 0, 0, 0, 110, 0, 0, false, 100},  // 140
        {"head", 0, -1, 0, 0, 0, 0, 0, 110, 0, 0, false, 48},
        {"legs", 12, -1, 2, 0, 0, 0, 0, 110, 0, 0, false, 87.5f},  // evasion 60: 50 * 1.75
        {"head below 0", 0, -1, 0, 0, 0, -60, 0, 110, 0, 0, false, 0},
        {"head perk", 0, -1, 0, 0, 0, 12, 0, 110, 0, 0, false, 60},
        {"physical perk", 0, -1, 1, 10, 5, 0, 0, 110, 0, 0, false, 90},
        {"book perk", 0, 71, 1, 10, 5, 0, 0, 110, 0, 0, false, 95},  // hit 110: 90 + 5
        {"knife", 12, 51, 1, 0, 0, 0, 0, 110, 0, 0, false, 70},  // 120 + 10 - 60
        {"survivor, area 2", 23, -1, 1, 0, 0, 0, 0, 110, 2, 0, false, 76},
        {"survivor, survival 50", 23, -1, 1, 0, 0, 0, 0, 110, 2, 50, true, 75},
        {"survivor, survival 200", 23, -1, 1, 0, 0, 0, 0, 110, 2, 200, true, 65},
        {"low life", 0, -1, 1, 0, 0, 0, 10, 32, 0, 0, false, 90},
        {"not low", 0, -1, 1, 0, 0, 0, 10, 33, 0, 0, false, 80},
        {"no negative cap", 4, -1, 1, 0, 0, 0, 0, 110, 0, 0, false, 70},
    };
    for (const Case& c : cases) {
        // Starts each row from a fresh character. Equip runs only for rows with a weapon, so
        // without this a weapon would stay equipped for the rows after it.
        SetUp();
        GlobalParam.enemyID = c.enemyID;
        if (c.weapon >= 0) Equip(c.weapon);
        GlobalParam.playerPower[9] = c.effect9;
        GlobalParam.playerPower[10] = c.effect10;
        GlobalParam.playerPower[11] = c.effect11;
        GlobalParam.playerPower[18] = c.effect18;
        GlobalParam.PlayerHP = c.hp;
        GlobalParam.areaID = c.area;
        GlobalParam.nowRoomID = c.nowRoom;
        Prefs::SetInt("SuvevleMode", c.survival ? 1 : 0);
        EXPECT_FLOAT_EQ(GetState::GetAttackPar(-1, c.targetPos), c.chance) << c.what;
    }
}

TEST_F(ChancesTest, LowLifeIsComparedInSinglePrecision) {
    // 100 * 0.3f is a hair above 30 in float (in double it is exactly 30), so 30 of 100 is low.
    GlobalParam.PlayerMaxHP = 100;
    GlobalParam.PlayerHP = 30;
    EXPECT_TRUE(GetState::IsLowLife());
    GlobalParam.playerPower[18] = 10;
    EXPECT_FLOAT_EQ(GetState::GetAttackPar(-1, 1), 90);
    GlobalParam.PlayerHP = 31;
    // The comparison is strict. With 110 as maximum the limit rounds to exactly 33, so 33 is not
    // low there, while 30 of 100 is.
    EXPECT_FALSE(GetState::IsLowLife());
    EXPECT_FLOAT_EQ(GetState::GetAttackPar(-1, 1), 80);
}

// ---------------------------------------------------------------- the player's damage

TEST_F(ChancesTest, PlayerDamageRange) {
    // The rows fit a weapon's range times 0.5 + strength / 100: the bare hand's 20 to 30 becomes
    // 16 to 24 at strength 30 and 26 to 39 at 80. Two points per level are added next, then the
    // head doubles the sum and the legs take 0.7 of it, cut to a whole number. The book's range
    // does not change with strength.
    struct Case {
        const char* what;
        int weapon, targetPos, strength, level;
        int low, high;
    } cases[] = {
        {"bare hand, body", -1, 1, 30, 0, 16, 24},
        {"bare hand, head", -1, 0, 30, 0, 32, 48},
        {"bare hand, legs", -1, 2, 30, 0, 11, 16},  // 16.8 -> 16
        {"strength 50", -1, 1, 50, 0, 20, 30},
        {"strength 80", -1, 1, 80, 0, 26, 39},
        {"level 5", -1, 1, 30, 5, 26, 34},
        // 24 + 66 = 90: 90 * 0.7f truncates to 63 (in double to 62).
        {"level 33, legs", -1, 2, 30, 33, 57, 63},
        {"iron sword", 50, 1, 30, 0, 28, 48},  // 35 - 7, 60 - 12
        {"book, no strength", 70, 1, 10, 0, 80, 120},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.weapon >= 0) Equip(c.weapon);
        GlobalParam.playerParameta[4] = c.strength;
        GlobalParam.playerLevel = c.level;
        // The first argument picks the end of the range, 0 for the low and 1 for the high. The
        // last one, -1, means whatever is equipped.
        EXPECT_EQ(GetState::GetDamageNum(0, c.targetPos, -1), c.low) << c.what;
        EXPECT_EQ(GetState::GetDamageNum(1, c.targetPos, -1), c.high) << c.what;
    }
}

TEST_F(ChancesTest, PlayerDamageBonuses) {
    // All results start from the bare hand's 24, or 32 with the club, and the percentage perks
    // scale that: 24 * 1.5 = 36. Both kill bonuses have a ceiling: 10 kills at 10 would double 24
    // to 48 but stop at 42, and 40 kills at 5 would give more still but stop at 39.
    struct Case {
        const char* what;
        int upgrade;  // "PlayerPower1"
        bool equipped, survivor, hidden, lowLife;
        int humanKills, effect31, monsterKills, effect32;
        int effect0, effect1, effect34, effect17, effect24, effect30, effect33;
        int high;  // bare-hand (or club) high end, body
    } cases[] = {
        {"upgrade: at least 5 a level", 2, false, false, false, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 34},
        {"unarmed perk", 0, false, false, false, false, 0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 0, 36},
        {"physical perk needs a weapon", 0, false, false, false, false, 0, 0, 0, 0, 50, 0, 0, 0, 0, 0, 0, 24},
        {"club, physical perk", 0, true, false, false, false, 0, 0, 0, 0, 50, 25, 50, 0, 0, 0, 0, 48},
        {"low life", 0, false, false, false, true, 0, 0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 36},
        {"against monsters", 0, false, false, false, false, 0, 0, 0, 0, 0, 0, 0, 0, 100, 25, 0, 30},
        {"against survivors", 0, false, true, false, false, 0, 0, 0, 0, 0, 0, 0, 0, 100, 25, 0, 48},
        {"from hiding", 0, false, false, true, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50, 36},
        // Kill-count bonuses count in whole hundredths of the product: 5 * 10 / 100 is 0.
        {"few survivor kills", 0, false, false, false, false, 5, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24},
        {"survivor kills, capped", 0, false, false, false, false, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 42},
        {"monster kills, capped", 0, false, false, false, false, 0, 0, 40, 5, 0, 0, 0, 0, 0, 0, 0, 39},
    };
    for (const Case& c : cases) {
        // Several fields below are set only when a row asks for them, so each row has to begin
        // from a fresh character.
        SetUp();
        if (c.equipped) Equip(48);  // Club 25-40: 40 - 8 = 32 at Strength 30
        if (c.survivor) GlobalParam.enemyID = 23;
        GlobalParam.hideAttackFlg = c.hidden;
        if (c.lowLife) GlobalParam.PlayerHP = 10;
        Prefs::SetInt("PlayerPower1", c.upgrade);
        GlobalParam.humanKillCount = c.humanKills;
        GlobalParam.playerPower[31] = c.effect31;
        GlobalParam.monsterKillCount = c.monsterKills;
        GlobalParam.playerPower[32] = c.effect32;
        GlobalParam.playerPower[0] = c.effect0;
        GlobalParam.playerPower[1] = c.effect1;
        GlobalParam.playerPower[34] = c.effect34;
        GlobalParam.playerPower[17] = c.effect17;
        GlobalParam.playerPower[24] = c.effect24;
        GlobalParam.playerPower[30] = c.effect30;
        GlobalParam.playerPower[33] = c.effect33;
        EXPECT_EQ(GetState::GetDamageNum(1, 1, -1), c.high) << c.what;
    }
}

TEST_F(ChancesTest, RatingAnotherItem) {
    // The item page rates an item that is not equipped; the bare-hand perk still applies
    // while nothing is equipped.
    GlobalParam.playerPower[34] = 50;
    // Both perks are set at once, so each result shows which one was picked: 50 percent for the
    // bare hand or 10 percent for a weapon.
    GlobalParam.playerPower[0] = 10;
    EXPECT_EQ(GetState::GetDamageNum(1, 1, 50), 72);  // 48 + 24
    Equip(48);
    // The rated item is the same as before, yet the perk has changed. It follows what is equipped,
    // not what is rated: 52.8 is cut to 52.
    EXPECT_EQ(GetState::GetDamageNum(1, 1, 50), 52);  // 48 + 4.8
    // An equipped slot that no longer holds an item rates as the bare hand.
    GlobalParam.itemData[3][0] = -1;
    // The base falls back to the bare hand's 16, but a slot is still selected, so the 10 percent
    // perk applies and not the 50 percent one: 17.6 is cut to 17.
    EXPECT_EQ(GetState::GetDamageNum(0, 1, -1), 17);  // 16 + 1.6
}

TEST_F(ChancesTest, PlayerDamageRollAndCritical) {
    // Dexterity 30, no perk: critical below 30 - 15 = 15 of 1000.
    struct Case {
        // The damage roll is drawn first and the critical draw second, so the pushes must keep
        // this order. A critical hit triples the roll: 20 becomes 60 and 16 becomes 48.
        int roll, critDraw;
        int damage;
        bool critical;
    } cases[] = {{20, 999, 20, false}, {20, 15, 20, false}, {20, 14, 60, true}, {16, 0, 48, true}};
    for (const Case& c : cases) {
        Rand::PushInt(c.roll);
        Rand::PushInt(c.critDraw);
        EXPECT_EQ(GetState::GetAttackDamageNum(-1, 1), c.damage) << "crit draw " << c.critDraw;
        EXPECT_EQ(GlobalParam.playerCritexicalFlg, c.critical);
    }
    // A point of this perk is worth 10 in 1000. The draw of 44 is just inside the new limit and
    // would have missed the old one of 15.
    GlobalParam.playerPower[12] = 3;  // 30 + 30 - 15 = 45
    Rand::PushInt(20);
    Rand::PushInt(44);
    EXPECT_EQ(GetState::GetAttackDamageNum(-1, 1), 60);
    EXPECT_EQ(Rand::PendingInts(), 0);
}

TEST_F(ChancesTest, BareHandRollsStayBelowTheHighEnd) {
    // 15 - 15 = 0, so no tripled value can get into the sampled set.
    GlobalParam.playerParameta[6] = 15;  // critical chance 0
    std::set<int> rolls;
    for (int i = 0; i < 3000; ++i) rolls.insert(GetState::GetAttackDamageNum(-1, 1));
    EXPECT_EQ(*rolls.begin(), 16);
    // The high end of 24 is never rolled, so GetDamageNum's upper figure lies one above the best
    // plain hit. From 16 to 23 there are 8 values.
    EXPECT_EQ(*rolls.rbegin(), 23);
    EXPECT_EQ(rolls.size(), 8u);
    EXPECT_FALSE(GlobalParam.playerCritexicalFlg);
}

// ---------------------------------------------------------------- the opponent

TEST_F(ChancesTest, EnemyHitChance) {
    // Luck takes off a fifth of its value as a fraction: 80 - 6.6 = 73.4 at Luck 33. Unlike the
    // player's own chance this one has a floor at 0 but no cap, so a survivor can reach 111. In
    // survival mode the room replaces the area: 102 + 100 / 20 = 107.
    struct Case {
        const char* what;
        int enemyID, luck, effect8, effect16, layout, area, nowRoom, hp;
        bool survival;
        float chance;
    } cases[] = {
        {"monster", 0, 30, 0, 0, 0, 0, 0, 110, false, 74},
        {"luck is not truncated", 0, 33, 0, 0, 0, 0, 0, 110, false, 73.4f},
        {"room helps both sides", 0, 30, 0, 0, 54, 0, 0, 110, false, 80},
        {"evasion perk", 0, 30, 10, 0, 0, 0, 0, 110, false, 64},
        {"never below 0", 0, 30, 200, 0, 0, 0, 0, 110, false, 0},
        {"survivor above 100", 28, 0, 0, 0, 0, 3, 0, 110, false, 111},  // 102 + 9
        {"survivor in survival", 28, 0, 0, 0, 0, 3, 100, 110, true, 107},
        {"low life perk", 0, 30, 0, 20, 0, 0, 0, 32, false, 54},
    };
    for (const Case& c : cases) {
        SetUp();
        GlobalParam.enemyID = c.enemyID;
        GlobalParam.playerParameta[7] = c.luck;
        GlobalParam.playerPower[8] = c.effect8;
        GlobalParam.playerPower[16] = c.effect16;
        GlobalParam.roomObjID = c.layout;
        GlobalParam.areaID = c.area;
        GlobalParam.nowRoomID = c.nowRoom;
        GlobalParam.PlayerHP = c.hp;
        Prefs::SetInt("SuvevleMode", c.survival ? 1 : 0);
        EXPECT_FLOAT_EQ(GetState::GetEnemyAttackPar(), c.chance) << c.what;
    }
}

TEST_F(ChancesTest, EnemyDamageRollAndCritical) {
    // Enemy 0, critical 2, Luck 30: below 20 - 7 = 13 of 1000.
    struct Case {
        // An enemy's critical hit doubles the roll, where the player's triples it. The limit is
        // strict: 13 misses and 12 hits.
        int roll, critDraw;
        int damage;
        bool critical;
    } cases[] = {{15, 13, 15, false}, {15, 12, 30, true}, {10, 0, 20, true}};
    for (const Case& c : cases) {
        Rand::PushInt(c.roll);
        Rand::PushInt(c.critDraw);
        EXPECT_EQ(GetState::GetEnemyAttackDamageNum(), c.damage) << "crit draw " << c.critDraw;
        EXPECT_EQ(GlobalParam.enemyCritexicalFlg, c.critical);
    }
    // A survivor draws twice: the plain draw is replaced by the depth-scaled one.
    GlobalParam.enemyID = 23;
    // The 9 is drawn and thrown away, 30 becomes the damage, and 999 rules out a critical hit.
    // Dropping the unused draw would shift all draws that follow in a seeded game.
    Rand::PushInt(9);
    Rand::PushInt(30);
    Rand::PushInt(999);
    EXPECT_EQ(GetState::GetEnemyAttackDamageNum(), 30);
    EXPECT_EQ(Rand::PendingInts(), 0);
}

TEST_F(ChancesTest, EnemyDamageRanges) {
    // A survivor's range is multiplied by the depth factor f: for enemy 23, 8 to 25 at f = 1.0
    // becomes 32 to 100 at 4.0. In survival mode f grows by 0.2 for every 5 rooms, so room 50
    // gives 10 * 0.2 + 1 = 3.0. Rooms count only up to 260, and 260 / 5 is the 52 in the last row.
    struct Case {
        const char* what;
        int enemyID, area, maxRoom, nowRoom;
        bool survival;
        int low, highExcluded;
    } cases[] = {
        {"monster", 0, 0, 0, 0, false, 10, 20},
        {"survivor at 1F room 4", 23, 0, 4, 4, false, 8, 25},  // f = 1.0
        {"survivor at 3F room 12", 23, 2, 12, 12, false, 32, 100},  // f = 0.4 + 3.6
        {"survivor, survival 50", 23, 0, 0, 50, true, 24, 75},  // f = 3.0
        {"survivor, survival 999", 24, 0, 0, 999, true, 114, 228},  // f = 52 * 0.2 + 1
    };
    // So much luck pushes the critical limit below 0. A doubled roll would otherwise break the
    // upper end of the sampled range.
    GlobalParam.playerParameta[7] = 200;  // no criticals
    for (const Case& c : cases) {
        GlobalParam.enemyID = c.enemyID;
        GlobalParam.areaID = c.area;
        GlobalParam.maxRoomID = c.maxRoom;
        GlobalParam.nowRoomID = c.nowRoom;
        Prefs::SetInt("SuvevleMode", c.survival ? 1 : 0);
        std::set<int> rolls;
        // The widest range here has 114 values, so 4000 rolls are ample for both ends to turn up.
        for (int i = 0; i < 4000; ++i) rolls.insert(GetState::GetEnemyAttackDamageNum());
        EXPECT_EQ(*rolls.begin(), c.low) << c.what;
        EXPECT_EQ(*rolls.rbegin(), c.highExcluded - 1) << c.what;
        EXPECT_FALSE(GlobalParam.enemyCritexicalFlg);
    }
}

}  // namespace
