/*
 * Checks how a run's state passes between the GlobalParam globals and the Prefs key store when the
 * GetState functions reset, save, load, end or stash it. A test fills one side or both, makes the
 * call, and then reads back keys and fields that should have changed and some that should not.
 * Both sides are process-wide, so the fixture replaces them before a test, and loops clear them
 * again per case or overwrite what they use. In the tests of a run's end an autosave comes first,
 * because the result depends on what was already stored and what was still in memory.
 */
#include "state/SaveData.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "data/EnemyData.h"
#include "platform/Prefs.h"
#include "state/GlobalParam.h"
#include "state/ItemState.h"

namespace {

class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }

    // An empty store and a freshly reset run; table-driven tests call it per case.
    static void Fresh() {
        // The order matters: assigning a new GlobalParamState clears fields that GameDataReset
        // leaves alone, such as playerLevel and PlayerHP, and GameDataReset then puts in the marks
        // for "nothing", such as -1 in the carried slots.
        Prefs::UseMemory();
        GlobalParam = GlobalParamState{};
        GetState::GameDataReset();
        // The limits stay below the arrays, which hold 30 carried and 20 box slots, so a test can
        // tell code that works up to the limit from code that covers the whole array.
        GlobalParam.maxHaveItemNum = 20;
        GlobalParam.maxItemBoxNum = 10;
    }

    static std::string K(const char* name, int n) { return std::string(name) + std::to_string(n); }

    // First enemy id whose survivor flag (column 0) is as asked; -1 if none.
    static int FindEnemy(bool survivor) {
        // The row count comes from the table itself, so the search stays in range when rows are
        // added. Callers must check for -1 before using the result as an id.
        const int rows = static_cast<int>(std::size(EnemyData::EnemyDatas));
        for (int i = 0; i < rows; ++i)
            if ((EnemyData::EnemyDatas[i][0] != 0) == survivor) return i;
        return -1;
    }
};

// Fields to be cleared first get values that differ from their reset values, so one the reset
// skips still shows its 3, 4, 6 or true. The second group gets distinct values, which must come
// back unchanged.
TEST_F(SaveDataTest, RunResetClearsRunFieldsOnly) {
    GlobalParamState& g = GlobalParam;
    g.humanKillCount = g.monsterKillCount = g.NowEventID = g.NextEventID = 3;
    g.maxRoomID = g.nowRoomID = g.enemyType = g.getGrowPoint = g.enemyID = 3;
    g.nextRoomCheckID = g.bloodRecoverPar = 3;
    g.buttonActiveFlg = g.WindowOpenFlg = g.AttackPlayerFlg = g.hideFlg = g.humanFlg = true;
    g.humanAttackFlg = g.noGetNextEventFlg = g.treadEndFlg = g.tarkEndFlg = true;
    g.weponBreakFlg = g.armerBreakFlg = g.bloodStateFlg = g.loadEnemyIDFlg = true;
    g.backRoomByEventID = g.pickItemIndex = g.pickItemBoxIndex = 4;
    // The last slot of each array lies beyond the limits of 20 and 10 set by Fresh(), so a reset
    // that ran only to the limits would leave the 6 here and fail the loops below.
    g.itemData[29][0] = g.itemData[29][1] = 6;
    g.itemBoxData[19][0] = g.itemBoxData[19][1] = 6;
    // left alone
    g.playerLevel = 5;
    g.playerEXP = 6;
    g.PlayerHP = 70;
    g.PlayerHangryNum = 40;
    g.mainWeaponID = 2;
    g.mainArmerID = 1;
    g.roomObjID = 9;
    g.areaID = 3;
    g.LoadGameFlg = true;

    GetState::GameDataReset();

    for (int v : {g.humanKillCount, g.monsterKillCount, g.NowEventID, g.NextEventID, g.maxRoomID, g.nowRoomID, g.enemyType,
                  g.getGrowPoint, g.enemyID, g.nextRoomCheckID, g.bloodRecoverPar})
        EXPECT_EQ(v, 0);
    for (bool f : {g.buttonActiveFlg, g.WindowOpenFlg, g.AttackPlayerFlg, g.hideFlg, g.humanFlg, g.humanAttackFlg,
                   g.noGetNextEventFlg, g.treadEndFlg, g.tarkEndFlg, g.weponBreakFlg, g.armerBreakFlg, g.bloodStateFlg,
                   g.loadEnemyIDFlg})
        EXPECT_FALSE(f);
    EXPECT_EQ(g.backRoomByEventID, -1);
    EXPECT_EQ(g.pickItemIndex, -1);
    EXPECT_EQ(g.pickItemBoxIndex, -1);
    // An empty carried slot is -1 in both columns, while an empty box slot is 0 in both, so code
    // that scans the two lists can't share one test for emptiness.
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(g.itemData[i][0], -1);
        EXPECT_EQ(g.itemData[i][1], -1);
    }
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(g.itemBoxData[i][0], 0);
        EXPECT_EQ(g.itemBoxData[i][1], 0);
    }
    EXPECT_EQ(g.playerLevel, 5);
    EXPECT_EQ(g.playerEXP, 6);
    EXPECT_EQ(g.PlayerHP, 70);
    EXPECT_EQ(g.PlayerHangryNum, 40);
    EXPECT_EQ(g.mainWeaponID, 2);
    EXPECT_EQ(g.mainArmerID, 1);
    EXPECT_EQ(g.roomObjID, 9);
    EXPECT_EQ(g.areaID, 3);
    EXPECT_TRUE(g.LoadGameFlg);
}

TEST_F(SaveDataTest, NewGameStoresTheStartingValues) {
    struct Case {
        int langage;
        const char* name;
    };
    for (const Case c : {Case{0, "zozuzer"}, Case{1, "Ziredudar"}}) {
        Fresh();
        GlobalParam.langage = c.langage;
        GetState::GameDataInstance();

        EXPECT_EQ(Prefs::GetString("PlayerName"), c.name);
        EXPECT_EQ(Prefs::GetInt("AbirtyPoints"), 80);
        EXPECT_EQ(Prefs::Get("BGMVol")->type, Prefs::Type::Float);
        EXPECT_FLOAT_EQ(Prefs::GetFloat("BGMVol"), 90.0f);
        EXPECT_FLOAT_EQ(Prefs::GetFloat("SEVol"), 100.0f);
        EXPECT_EQ(Prefs::GetInt("MainWeaponID"), -1);
        EXPECT_EQ(Prefs::GetInt("MainArmerID"), -1);
        // The default of 7 tells a stored -1 from a missing key, since a missing one would read as
        // 7.
        for (int n = 0; n < 4; ++n) EXPECT_EQ(Prefs::GetInt(K("EquipPark", n), 7), -1) << n;
        for (int n = 0; n < 20; ++n) {
            const bool known = n == 1 || n == 2 || n == 3 || n == 10 || n == 11 || n == 12 || n == 14;
            EXPECT_EQ(Prefs::GetInt(K("ItemResipi", n), -1), known ? 1 : -1) << n;
        }
        // Index 0 reads as 0 because its key is absent, not because 0 was stored, which the HasKey
        // line after the loop settles; indexes 1 to 8 are stored.
        const int base[9] = {0, 5, 30, 30, 30, 30, 30, 30, 5};
        for (int n = 0; n < 9; ++n) EXPECT_EQ(Prefs::GetInt(K("PlayerBaseAbirtyPoints", n)), base[n]) << n;
        EXPECT_FALSE(Prefs::HasKey("PlayerBaseAbirtyPoints0"));
        EXPECT_FALSE(Prefs::HasKey("PlayerDataInstance"));  // stored by character creation
    }
}

// Each case writes a run, wipes the memory and loads the run again. WithoutRoom must leave the
// room keys as they were, so the load then gives the older room with the newer vitals and kill
// counts.
TEST_F(SaveDataTest, RunSaveAndLoadRoundTrip) {
    struct Case {
        SaveScope saveType;
        bool roomStored;
    };
    for (const Case c : {Case{SaveScope::WithRoom, true}, Case{SaveScope::WithoutRoom, false}}) {
        Fresh();
        // These play the part of an earlier save and differ from the values set below, so the
        // result shows which save a room field came from: room 13 if the room was stored, 4 if
        // not.
        Prefs::SetInt("NowRoomID", 4);
        Prefs::SetInt("NextEventID", 2);
        Prefs::SetInt("EnemyID", 1);
        GlobalParamState& g = GlobalParam;
        g.mainWeaponID = 3;
        g.mainArmerID = -1;
        g.humanKillCount = 1;
        g.monsterKillCount = 6;
        g.PlayerHP = 55;
        g.PlayerHangryNum = 21;
        g.areaID = 2;
        g.nowRoomID = 13;
        g.maxRoomID = 13;
        g.NextEventID = 1;
        g.nextRoomCheckID = 2;
        g.enemyID = 17;
        g.playerLevel = 0;
        g.playerEXP = 4;
        g.bloodStateFlg = true;
        g.bloodRecoverPar = 35;
        GetState::GetItem(7, 1);

        GetState::SaveState(c.saveType);

        EXPECT_EQ(Prefs::GetString("HaveItem0"), "7:1:");
        EXPECT_EQ(Prefs::GetInt("BloodStateFlg"), 1);
        EXPECT_EQ(Prefs::GetInt("NextRoomCheckID"), c.roomStored ? 2 : 0);
        GlobalParam = GlobalParamState{};
        GetState::GameDataReset();
        GetState::LoadState();

        EXPECT_EQ(g.mainWeaponID, 3);
        EXPECT_EQ(g.mainArmerID, -1);
        EXPECT_EQ(g.humanKillCount, 1);
        EXPECT_EQ(g.monsterKillCount, 6);
        EXPECT_EQ(g.PlayerHP, 55);
        EXPECT_EQ(g.PlayerHangryNum, 21);
        EXPECT_EQ(g.areaID, 2);
        EXPECT_EQ(g.nowRoomID, c.roomStored ? 13 : 4);
        // The deepest room is taken from the loaded room: without the room stored, 13 was reached
        // but both come back as 4.
        EXPECT_EQ(g.maxRoomID, g.nowRoomID);
        EXPECT_EQ(g.NextEventID, c.roomStored ? 1 : 2);
        EXPECT_EQ(g.enemyID, c.roomStored ? 17 : 1);
        EXPECT_EQ(g.nextRoomCheckID, c.roomStored ? 2 : 0);  // what was known of the room ahead
        EXPECT_TRUE(g.bloodStateFlg);
        EXPECT_EQ(g.bloodRecoverPar, 35);
    }
}

// A stored amount counts only together with a stored flag of 1. With the flag saved as 0, the load
// must neither turn bleeding on nor copy the earlier 60 over the 10 in memory.
TEST_F(SaveDataTest, BleedingIsRestoredOnlyWhenStored) {
    Prefs::SetInt("BloodRecoverPar", 60);  // left from an earlier bleeding
    GlobalParam.bloodStateFlg = false;
    GetState::SaveState(SaveScope::WithRoom);
    EXPECT_EQ(Prefs::GetInt("BloodStateFlg"), 0);

    GlobalParam.bloodStateFlg = true;
    GlobalParam.bloodRecoverPar = 10;
    GetState::LoadState();
    EXPECT_FALSE(GlobalParam.bloodStateFlg);
    EXPECT_EQ(GlobalParam.bloodRecoverPar, 10);
}

// Points earned by level-ups wait in getGrowPoint until a save finds the level above the stored
// one. With 2 stored and 3 reached, 100 + 30 gives 130 and getGrowPoint drops to 0; with 3 or 5
// stored, the bank stays at 100 and the 30 go on waiting.
TEST_F(SaveDataTest, SaveBanksGrowPointsOnlyAfterALevelUp) {
    struct Case {
        int storedLevel, level, expectBank;
    };
    const Case cases[] = {{2, 3, 30}, {3, 3, 0}, {5, 3, 0}};
    for (const Case& c : cases) {
        Fresh();
        Prefs::SetInt("PlayerLevel", c.storedLevel);
        Prefs::SetInt("GrowPoints", 100);
        GlobalParam.playerLevel = c.level;
        GlobalParam.getGrowPoint = 30;

        GetState::SaveState(SaveScope::WithRoom);

        EXPECT_EQ(Prefs::GetInt("GrowPoints"), 100 + c.expectBank) << c.storedLevel;
        EXPECT_EQ(GlobalParam.getGrowPoint, 30 - c.expectBank) << c.storedLevel;
        EXPECT_EQ(Prefs::GetInt("PlayerLevel"), c.level);
    }
}

// The flag tells that the stored enemy is to be kept, which needs event 1 and an id in the table
// whose survivor column is 0. enemyID is loaded in each case, so the flag alone carries the
// decision.
TEST_F(SaveDataTest, ResumedMonsterRoomKeepsTheStoredEnemyButNotASurvivor) {
    const int monster = FindEnemy(false);
    const int survivor = FindEnemy(true);
    ASSERT_GE(monster, 0);
    ASSERT_GE(survivor, 0);
    struct Case {
        int nextEvent, enemy;
        bool keep;
    };
    const Case cases[] = {
        {1, monster, true},
        {1, survivor, false},
        {2, monster, false},  // a survivor event ahead: drawn anew
        {0, monster, false},
        {1, -1, false},  // outside the table
        {1, static_cast<int>(std::size(EnemyData::EnemyDatas)), false},
    };
    for (const Case& c : cases) {
        Prefs::SetInt("NextEventID", c.nextEvent);
        Prefs::SetInt("EnemyID", c.enemy);
        GlobalParam.loadEnemyIDFlg = !c.keep;  // a stale value must not survive the load
        GetState::LoadState();
        EXPECT_EQ(GlobalParam.loadEnemyIDFlg, c.keep) << c.nextEvent << " " << c.enemy;
        EXPECT_EQ(GlobalParam.enemyID, c.enemy);
    }
}

// A run in area 0 that reached room 12: 2*12 + ((12/5) * 2*12 * 30) / 100 = 38 grow points.
constexpr int kRoom = 12;
// The divisions truncate: 12/5 is 2, then 2*24*30 = 1440 and 1440/100 is 14, so the sum is 24 + 14
// = 38.
constexpr int kDepthPoints = 38;

// A death banks two sums, the 38 for depth and the 7 still waiting from level-ups, so 100 becomes
// 145. The stored best room only rises: 20 stays, while 5 and 0 become 12.
TEST_F(SaveDataTest, DeathBanksGrowPointsAndLosesTheCarriedItems) {
    struct Case {
        int storedClearRoom, expectClearRoom;
    };
    for (const Case c : {Case{20, 20}, Case{5, kRoom}, Case{0, kRoom}}) {
        Fresh();
        GlobalParamState& g = GlobalParam;
        Prefs::SetInt("ClearRoom0", c.storedClearRoom);
        Prefs::SetInt("GrowPoints", 100);
        Prefs::SetInt("Restart", 1);
        Prefs::SetInt("ReturnCanpe", 1);
        Prefs::SetInt("PlayerLevel", 4);
        Prefs::SetInt("PlayerEXP", 9);
        g.areaID = 0;
        g.maxRoomID = kRoom;
        g.nowRoomID = kRoom;
        g.playerLevel = 4;  // as stored: these points are not banked by the autosave
        g.playerEXP = 9;
        g.getGrowPoint = 7;
        GetState::GetItem(7, 1);
        GetState::GetItem(15, 40);
        g.mainWeaponID = 1;
        // The autosave puts both items into the store, so the missing HaveItem keys at the end
        // show that the death removed them.
        GetState::SaveState(SaveScope::WithRoom);
        ASSERT_EQ(Prefs::GetInt("GrowPoints"), 100);
        // Put into the box after the autosave, so its keys can reach the store only through
        // SaveResultData.
        g.itemBoxData[0][0] = 40;
        g.itemBoxData[0][1] = 2;

        GetState::SaveResultData();

        EXPECT_EQ(Prefs::GetInt("ClearRoom0"), c.expectClearRoom);
        EXPECT_EQ(g.tmpGrowPoints, kDepthPoints);
        EXPECT_EQ(Prefs::GetInt("GrowPoints"), 100 + kDepthPoints + 7);
        EXPECT_EQ(g.getGrowPoint, 0);
        // The default of -9 tells a stored 0 from a key that was removed, since a missing key
        // would also read as 0 without it.
        EXPECT_EQ(Prefs::GetInt("PlayerLevel", -9), 0);
        EXPECT_EQ(Prefs::GetInt("PlayerEXP", -9), 0);
        EXPECT_EQ(Prefs::GetInt("Restart", -9), 0);
        EXPECT_EQ(Prefs::GetInt("ReturnCanpe", -9), 0);
        EXPECT_EQ(Prefs::GetInt("NowRoomID", -9), 0);
        EXPECT_EQ(Prefs::GetInt("NextEventID"), -1);
        EXPECT_EQ(Prefs::GetInt("NextRoomCheckID"), -1);
        // the box survives, the carried items do not, except in memory for the result's video
        EXPECT_EQ(Prefs::GetInt("ItemBox_ItemID0"), 40);
        EXPECT_EQ(Prefs::GetInt("ItemBox_ItemUseNum0"), 2);
        EXPECT_FALSE(Prefs::HasKey("HaveItem0"));
        EXPECT_FALSE(Prefs::HasKey("HaveItem1"));
        EXPECT_EQ(Prefs::GetInt("MainWeaponID"), -1);
        EXPECT_EQ(Prefs::GetInt("MainArmerID"), -1);
        EXPECT_EQ(g.itemData[0][0], 7);
        EXPECT_EQ(g.itemData[1][0], 15);
        EXPECT_EQ(g.nowHaveItemNum, 2);
    }
}

// The clear differs from a death in what it keeps: vitals, equipment and carried items are stored
// from memory, but level and experience stay at the last autosave, although the points of the
// later levels are banked.
TEST_F(SaveDataTest, ClearRightAfterLevelUpsBanksTheirPointsButKeepsTheSavedLevel) {
    GlobalParamState& g = GlobalParam;
    Prefs::SetInt("GrowPoints", 10);
    Prefs::SetInt("ClearRoom0", 12);
    Prefs::SetInt("BloodStateFlg", 1);
    Prefs::SetInt("Restart", 1);
    g.areaID = 0;
    g.playerLevel = 2;
    g.playerEXP = 3;
    g.nowRoomID = g.maxRoomID = 29;
    // This save must come before the level-ups: it fixes level 2 and experience 3 in the store,
    // the values that are still expected after the clear.
    GetState::SaveState(SaveScope::WithRoom);  // last autosave of the run

    // the boss falls: two levels at once, then the clear
    g.playerLevel = 4;
    g.playerEXP = 1;
    g.getGrowPoint = 28;
    g.maxRoomID = g.nowRoomID = 30;
    g.humanKillCount = 2;
    g.monsterKillCount = 9;
    g.PlayerHP = 33;
    g.PlayerHangryNum = 12;
    g.mainWeaponID = 0;
    GetState::GetItem(7, 1);

    GetState::SaveGameClearData();

    // 2*30 + ((30/5) * 60 * 30) / 100 = 168, plus the clear bonus of area 0 (150)
    EXPECT_EQ(g.tmpGrowPoints, 318);
    EXPECT_EQ(Prefs::GetInt("GrowPoints"), 10 + 318 + 28);
    EXPECT_EQ(g.getGrowPoint, 0);
    EXPECT_EQ(Prefs::GetInt("PlayerLevel"), 2);
    EXPECT_EQ(Prefs::GetInt("PlayerEXP"), 3);
    EXPECT_EQ(Prefs::GetInt("ClearRoom0"), 30);
    // Clearing area 0 sets the key numbered 1, one above the area itself, and leaves ClreaAreaID0
    // absent.
    EXPECT_EQ(Prefs::GetInt("ClreaAreaID1"), 1);
    EXPECT_FALSE(Prefs::HasKey("ClreaAreaID0"));
    EXPECT_EQ(Prefs::GetInt("HumanKillCount", -9), 0);
    EXPECT_EQ(Prefs::GetInt("MonsterKillCount", -9), 0);
    EXPECT_EQ(Prefs::GetInt("BloodStateFlg", -9), 0);
    EXPECT_EQ(Prefs::GetInt("Restart", -9), 0);
    EXPECT_EQ(Prefs::GetInt("ReturnCanpe", -9), 0);
    EXPECT_EQ(Prefs::GetInt("NowRoomID", -9), 0);
    EXPECT_EQ(Prefs::GetInt("NextEventID"), -1);
    EXPECT_EQ(Prefs::GetInt("NextRoomCheckID"), -1);
    EXPECT_EQ(Prefs::GetInt("PlayerHP"), 33);
    EXPECT_EQ(Prefs::GetInt("PlayerHangryNum"), 12);
    EXPECT_EQ(Prefs::GetInt("MainWeaponID"), 0);
    EXPECT_EQ(Prefs::GetString("HaveItem0"), "7:1:");
}

TEST_F(SaveDataTest, HomeSaveStoresVitalsAndBothLists) {
    GlobalParam.PlayerHP = 44;
    GlobalParam.PlayerHangryNum = 8;
    GetState::GetItem(9, 1);
    GlobalParam.itemBoxData[2][0] = 30;
    GlobalParam.itemBoxData[2][1] = 5;
    GetState::HomeStateSave();
    EXPECT_EQ(Prefs::GetInt("PlayerHP"), 44);
    EXPECT_EQ(Prefs::GetInt("PlayerHangryNum"), 8);
    EXPECT_EQ(Prefs::GetString("HaveItem0"), "9:1:");
    EXPECT_EQ(Prefs::GetInt("ItemBox_ItemID2"), 30);
    EXPECT_EQ(Prefs::GetInt("ItemBox_ItemUseNum2"), 5);
}

// Everything the player owns, as the store holds it.
std::map<std::string, std::optional<std::string>> Belongings() {
    std::map<std::string, std::optional<std::string>> out;
    for (int n = 0; n < 30; ++n) {
        const std::string k = "HaveItem" + std::to_string(n);
        // For carried items a missing key and a stored text are kept apart, so a slot that comes
        // back as an empty record instead of no key counts as a difference.
        out[k] = Prefs::HasKey(k) ? std::optional<std::string>(Prefs::GetString(k)) : std::nullopt;
    }
    for (int n = 0; n < 20; ++n)
        for (const char* name : {"ItemBox_ItemID", "ItemBox_ItemUseNum"}) {
            const std::string k = name + std::to_string(n);
            out[k] = std::to_string(Prefs::GetInt(k));  // absent and 0 both mean empty
        }
    for (const char* k : {"PlayerLevel", "PlayerEXP", "MainWeaponID", "MainArmerID"})
        out[k] = std::to_string(Prefs::GetInt(k));
    return out;
}

// The stash has to survive both ends of a survival run, since a death also clears carried items,
// level and equipment from the store before the stash is taken out.
TEST_F(SaveDataTest, SurvivalStashGivesBackExactlyWhatWasStashed) {
    enum class End { ReturnHome, Death };
    for (const End end : {End::ReturnHome, End::Death}) {
        Fresh();
        GlobalParamState& g = GlobalParam;
        g.PlayerMaxHP = 120;
        g.PlayerMaxHangryNum = 91;
        // The arguments are id, use count and slot. Slots 1 and 2 stay empty, so a restore that
        // closed the gap would fail.
        GetState::SetItemData(5, 1, 0);
        GetState::SetItemData(12, 30, 3);
        Prefs::SetInt("ItemBox_ItemID0", 40);
        Prefs::SetInt("ItemBox_ItemUseNum0", 2);
        Prefs::SetInt("ItemBox_ItemID4", 7);
        Prefs::SetInt("ItemBox_ItemUseNum4", 1);
        Prefs::SetInt("PlayerLevel", 6);
        Prefs::SetInt("PlayerEXP", 11);
        Prefs::SetInt("MainWeaponID", 3);
        Prefs::SetInt("MainArmerID", -1);
        // left over from an earlier survival run
        Prefs::SetString("TmpHaveItem1", "9:9:");
        Prefs::SetInt("TmpItemBox_ItemID2", 8);
        Prefs::SetInt("TmpItemBox_ItemUseNum2", 8);
        GetState::LoadhaveItemData();
        GetState::LoadItemBoxData();
        g.playerLevel = 6;
        g.playerEXP = 11;
        g.mainWeaponID = 3;
        const auto before = Belongings();

        GetState::TmpItemDataIn();

        for (int n = 0; n < 20; ++n) {
            EXPECT_EQ(g.itemData[n][1], -1);
            EXPECT_FALSE(Prefs::HasKey(K("HaveItem", n)));
        }
        for (int n = 0; n < 10; ++n) {
            EXPECT_EQ(g.itemBoxData[n][0], 0);
            EXPECT_EQ(Prefs::GetInt(K("ItemBox_ItemID", n)), 0);
        }
        EXPECT_EQ(g.nowHaveItemNum, 0);
        EXPECT_EQ(g.playerLevel, 0);
        EXPECT_EQ(g.playerEXP, 0);
        EXPECT_EQ(Prefs::GetInt("PlayerLevel", -9), 0);
        EXPECT_EQ(Prefs::GetInt("PlayerEXP", -9), 0);
        EXPECT_EQ(g.PlayerHP, 120);
        // PlayerHangryNum starts at half its maximum, rounded down (91/2 = 45), while PlayerHP
        // starts at its full 120.
        EXPECT_EQ(g.PlayerHangryNum, 45);
        EXPECT_EQ(Prefs::GetInt("PlayerHP"), 120);
        EXPECT_EQ(Prefs::GetInt("PlayerHangryNum"), 45);
        EXPECT_EQ(g.mainWeaponID, -1);
        EXPECT_EQ(Prefs::GetInt("MainWeaponID"), -1);
        EXPECT_EQ(Prefs::GetInt("MainArmerID"), -1);

        // the survival run: finds, levels and equips, autosaves
        GetState::GameDataReset();
        GetState::LoadhaveItemData();
        GetState::LoadItemBoxData();
        GetState::GetItem(20, 1);
        GetState::GetItem(21, 1);
        GetState::GetItem(22, 1);
        GetState::GetItem(23, 1);
        g.itemBoxData[2][0] = 33;
        g.itemBoxData[2][1] = 1;
        g.playerLevel = 3;
        g.playerEXP = 2;
        g.mainWeaponID = 1;
        g.maxRoomID = 8;
        g.areaID = 5;
        GetState::SaveState(SaveScope::WithRoom);
        if (end == End::Death) GetState::SaveResultData();

        GetState::TmpItemDataOut();

        // The maps hold an entry for each of the 30 carried and 20 box slots, so a leftover such
        // as the old TmpHaveItem1 coming back as HaveItem1 fails here as well.
        EXPECT_EQ(Belongings(), before);
        EXPECT_EQ(g.itemData[0][0], 5);
        EXPECT_EQ(g.itemData[0][1], 1);
        EXPECT_EQ(g.itemData[3][0], 12);
        EXPECT_EQ(g.itemData[3][1], 30);
        for (int n : {1, 2, 4, 5}) EXPECT_EQ(g.itemData[n][1], -1) << n;
        EXPECT_EQ(g.nowHaveItemNum, 2);
        EXPECT_EQ(g.itemBoxData[0][0], 40);
        EXPECT_EQ(g.itemBoxData[0][1], 2);
        EXPECT_EQ(g.itemBoxData[2][0], 0);
        EXPECT_EQ(g.itemBoxData[4][0], 7);
        EXPECT_EQ(g.playerLevel, 6);
        EXPECT_EQ(g.playerEXP, 11);
        EXPECT_EQ(g.mainWeaponID, 3);
        EXPECT_EQ(g.mainArmerID, -1);
    }
}

}  // namespace
