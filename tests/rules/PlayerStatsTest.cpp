/*
 * Pins the arithmetic that turns a stored character into play values, and the rules by which
 * experience, grow points, stamina and LIFE then change. The stored side lives in Prefs and the
 * live side in GlobalParam, so tests of GetPlayerStasts write preferences first and read the
 * global record after the call. Tests of the other rules mostly fill GlobalParam by hand and call
 * a single GetState function. The expected numbers depend on integer truncation at particular
 * steps, so reordering a formula can shift a result by one.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "rules/PlayerStats.h"
#include "state/GlobalParam.h"

namespace {

// A stored character as a new game leaves it: abilities 30 (appetite and slot 8: 5),
// no level, no upgrades, no perks equipped.
void StoreNewCharacter() {
    // The number in the key is also the index in playerParameta: key 1 comes back as
    // playerParameta[1]. Index 0 gets no key here, and the first test expects it to read 0.
    for (int n = 2; n <= 7; ++n) Prefs::SetInt("PlayerBaseAbirtyPoints" + std::to_string(n), 30);
    Prefs::SetInt("PlayerBaseAbirtyPoints1", 5);
    Prefs::SetInt("PlayerBaseAbirtyPoints8", 5);
    // Slots count from 0, so -1 stands for nothing equipped; a 0 here would select ParkData0.
    for (int e = 0; e < 4; ++e) Prefs::SetInt("EquipPark" + std::to_string(e), -1);
    Prefs::SetInt("MainWeaponID", -1);
    Prefs::SetInt("MainArmerID", -1);
}

// An empty builder is enough, because the stamina rules tested below differ between the scenes
// Main and Home without needing any content. A failing ASSERT returns from this helper, not from
// the test that called it.
void EnterScene(const std::string& name) {
    SceneManager::Register(name, [](Scene&) {});
    ASSERT_TRUE(SceneManager::LoadScene(name));
    ASSERT_EQ(SceneManager::CurrentName(), name);
}

// Table tests also call SetUp by hand for their rows, since gtest runs it once per test and not
// once per row.
class PlayerStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Prefs::UseMemory();
        Rand::ClearScripted();
        // Assigning a fresh record puts every field back to its initial value, so perk totals or
        // LIFE from one row cannot leak into the next.
        GlobalParam = GlobalParamState{};
    }
    void TearDown() override {
        SceneManager::Unload();
        Rand::ClearScripted();
    }
};

// ---------------------------------------------------------------- GetPlayerStasts

TEST_F(PlayerStatsTest, NewCharacterHas110LifeAnd100Stamina) {
    StoreNewCharacter();
    Prefs::SetInt("PlayerHP", 999);
    Prefs::SetInt("PlayerHangryNum", 999);
    GetState::GetPlayerStasts();

    const GlobalParamState& g = GlobalParam;
    EXPECT_EQ(g.PlayerMaxHP, 110);
    EXPECT_EQ(g.PlayerHP, 110);  // stored value above the maximum is lowered
    EXPECT_EQ(g.PlayerMaxHangryNum, 100);
    EXPECT_EQ(g.PlayerHangryNum, 100);
    EXPECT_EQ(g.maxHaveItemNum, 20);
    EXPECT_EQ(g.maxItemBoxNum, 10);
    EXPECT_EQ(g.maxParkNum, 1);
    EXPECT_EQ(g.mainWeaponID, -1);
    EXPECT_EQ(g.mainArmerID, -1);
    EXPECT_EQ(g.playerParameta[0], 0);
    EXPECT_EQ(g.playerParameta[1], 5);
    EXPECT_EQ(g.playerParameta[7], 30);
}

// With t as 80 plus the life force ability, the rows fit a maximum LIFE of t + 3 * level + t *
// PlayerPower2 * 5 / 100, and a maximum stamina of half the ability plus 85. Divisions truncate:
// an ability of 35 gives 35 / 2 + 85 = 17 + 85 = 102.
TEST_F(PlayerStatsTest, MaximaFollowLifeForceLevelAndUpgrades) {
    struct Case {
        int addLifeForce, level, power2;
        int maxHP, maxHangry;
    } cases[] = {
        {0, 0, 0, 110, 100}, {0, 2, 0, 116, 100},  // 3 per level
        {0, 0, 1, 115, 100},  // 110 * 1 * 5 / 100 = 5.5 -> 5
        {1, 0, 3, 127, 100},  // t 111: 1665 / 100 = 16.65 -> 16; 31 / 2 + 85 = 100
        {5, 4, 2, 138, 102},  // t 115: 12 + 115 + 11 (1150 / 100 = 11.5)
    };
    for (const Case& c : cases) {
        SetUp();
        StoreNewCharacter();
        Prefs::SetInt("PlayerAddAbirtyPoints3", c.addLifeForce);
        Prefs::SetInt("PlayerLevel", c.level);
        Prefs::SetInt("PlayerPower2", c.power2);
        // Both stored values lie below the maxima of every row, so the lowering seen in the
        // previous test must leave them alone.
        Prefs::SetInt("PlayerHP", 50);
        Prefs::SetInt("PlayerHangryNum", 40);
        GetState::GetPlayerStasts();
        SCOPED_TRACE(testing::Message() << "life force +" << c.addLifeForce << " level " << c.level);
        EXPECT_EQ(GlobalParam.PlayerMaxHP, c.maxHP);
        EXPECT_EQ(GlobalParam.PlayerMaxHangryNum, c.maxHangry);
        EXPECT_EQ(GlobalParam.PlayerHP, 50);  // below the maximum: kept
        EXPECT_EQ(GlobalParam.PlayerHangryNum, 40);
        EXPECT_EQ(GlobalParam.playerLevel, c.level);
        EXPECT_EQ(GlobalParam.playerParameta[3], 30 + c.addLifeForce);
    }
}

TEST_F(PlayerStatsTest, CapacitiesAreTheUpgradeLevelsAndPerksAreRebuilt) {
    StoreNewCharacter();
    Prefs::SetInt("PlayerPower3", 4);
    Prefs::SetInt("PlayerPower4", 3);
    Prefs::SetInt("PlayerPower5", 1);
    Prefs::SetInt("MainWeaponID", 2);
    Prefs::SetInt("PlayerEXP", 7);
    // Two equipped perks: grow points +12 (with stamina cost +4 as drawback) and regeneration +3.
    Prefs::SetString("ParkData0", "0:15:15:12:29:4:");
    // The second effect index is -1 here, so this perk raises one total only: effect 35 by 3. The
    // record before it raises two, effect 15 by 12 and effect 29 by 4.
    Prefs::SetString("ParkData1", "1:35:35:3:-1:0:");
    Prefs::SetInt("EquipPark0", 0);
    Prefs::SetInt("EquipPark1", 1);
    // The totals must be cleared before the equipped perks are summed. If the sums were added to
    // the old contents, this 99 would survive, and loading twice would double each perk.
    GlobalParam.playerPower[8] = 99;  // stale total from an earlier build
    GetState::GetPlayerStasts();

    // Capacities are a base plus the upgrade level: 20 + 4 items, 10 + 3 box places and 1 + 1 perk
    // slots.
    EXPECT_EQ(GlobalParam.maxHaveItemNum, 24);
    EXPECT_EQ(GlobalParam.maxItemBoxNum, 13);
    EXPECT_EQ(GlobalParam.maxParkNum, 2);
    EXPECT_EQ(GlobalParam.mainWeaponID, 2);
    EXPECT_EQ(GlobalParam.playerEXP, 7);
    EXPECT_EQ(GlobalParam.playerPower[15], 12);
    EXPECT_EQ(GlobalParam.playerPower[29], 4);
    EXPECT_EQ(GlobalParam.playerPower[35], 3);
    EXPECT_EQ(GlobalParam.playerPower[8], 0);
}

// ---------------------------------------------------------------- experience and levels

TEST_F(PlayerStatsTest, ExperienceOfMonstersAndSurvivors) {
    // Monsters ignore area and depth, while survivors are worth more the deeper the run. The
    // survival rows keep maxRoom at 0, so their depth can only come from nowRoom: 100 gives 5 +
    // 100 * 0.25 = 30.
    struct Case {
        int enemyID, area, maxRoom, nowRoom;
        bool survival;
        int exp;
    } cases[] = {
        {0, 0, 0, 0, false, 3},  // a monster gives its EXP column
        {13, 3, 50, 50, false, 27}, {23, 0, 20, 20, false, 11},  // 5 + (20*5/10)*0.1 + 5*10/10 = 5 + 1 + 5
        {23, 2, 33, 33, false, 24},  // 5 + 16*0.1 + 18 = 24.6
        {23, 0, 0, 0, false, 10},   {24, 0, 0, 100, true, 30},  // survival: 5 + (100*5/5)*0.25
        {24, 0, 0, 999, true, 70},  // room counted up to 260: 5 + 65
    };
    for (const Case& c : cases) {
        SetUp();
        GlobalParam.enemyID = c.enemyID;
        GlobalParam.areaID = c.area;
        GlobalParam.maxRoomID = c.maxRoom;
        GlobalParam.nowRoomID = c.nowRoom;
        Prefs::SetInt("SuvevleMode", c.survival ? 1 : 0);
        EXPECT_EQ(GetState::GetEXP(), c.exp) << "enemy " << c.enemyID << " room " << c.maxRoom;
    }
}

TEST_F(PlayerStatsTest, LevelUpGrowPoints) {
    // Up to level 20 the rows fit level * (level + 10), for instance 19 * 29 = 551 and 20 * 30 =
    // 600. Beyond that the award stays at 600.
    const int table[][2] = {{1, 11}, {2, 24}, {10, 200}, {19, 551}, {20, 600}, {21, 600}, {45, 600}};
    for (const auto& row : table) EXPECT_EQ(GetState::GetLevelUpGrowPoint(row[0]), row[1]) << "level " << row[0];
    // The requirement grows by 10 per level from 5: level 0 needs 5, level 1 needs 15 and level 7
    // needs 5 + 70 = 75.
    GlobalParam.playerLevel = 0;
    EXPECT_EQ(GetState::NeedNextLevelUPEXP(), 5);
    GlobalParam.playerLevel = 7;
    EXPECT_EQ(GetState::NeedNextLevelUPEXP(), 75);
}

// One reward can pay for several levels, and the remainder is carried over. Enemy 12 gives 20 EXP
// at level 0: 5 buys level 1 and 15 buys level 2, leaving 0 and awarding 11 + 24 = 35 grow points.
// At level 19 the need is 195, so 193 + 5 leaves 3.
TEST_F(PlayerStatsTest, DefeatRewardChainsLevelsAndKeepsLife) {
    struct Case {
        int enemyID, level, exp;  // enemy 1 gives 5 EXP, enemy 12 gives 20
        int newLevel, newExp, growPoints;
    } cases[] = {
        {0, 0, 0, 0, 3, 0},  // 3 < 5: no level
        {1, 0, 0, 1, 0, 11},      {12, 0, 0, 2, 0, 35},  // 5 then 15: both levels at once
        {1, 1, 10, 2, 0, 24},  // 15 more from level 1
        {1, 19, 193, 20, 3, 600},  // reaching level 20
    };
    for (const Case& c : cases) {
        SetUp();
        GlobalParam.enemyID = c.enemyID;
        GlobalParam.playerLevel = c.level;
        GlobalParam.playerEXP = c.exp;
        GlobalParam.PlayerMaxHP = 110;
        GlobalParam.PlayerHP = 40;
        // Starting from 100 shows that the award is added to the points already collected, while
        // the return value holds just the points of this call.
        GlobalParam.getGrowPoint = 100;
        SCOPED_TRACE(testing::Message() << "level " << c.level << " + enemy " << c.enemyID);
        EXPECT_EQ(GetState::AddDefeatReward(), c.growPoints);
        EXPECT_EQ(GlobalParam.playerLevel, c.newLevel);
        EXPECT_EQ(GlobalParam.playerEXP, c.newExp);
        EXPECT_EQ(GlobalParam.getGrowPoint, 100 + c.growPoints);
        EXPECT_EQ(GlobalParam.PlayerMaxHP, 110 + 3 * (c.newLevel - c.level));
        EXPECT_EQ(GlobalParam.PlayerHP, 40);
    }
}

// The maximum LIFE is reached in two ways: AddDefeatReward raises it by 3 per level, and
// GetPlayerStasts recomputes it from the stored level. Both must agree, here on 110 + 2 * 3 = 116,
// or LIFE would jump at the next load.
TEST_F(PlayerStatsTest, LevelledMaximumMatchesReloadedStatistics) {
    StoreNewCharacter();
    GetState::GetPlayerStasts();
    GlobalParam.enemyID = 12;  // 20 EXP: two levels
    GetState::AddDefeatReward();
    const int levelled = GlobalParam.PlayerMaxHP;
    Prefs::SetInt("PlayerLevel", GlobalParam.playerLevel);
    GetState::GetPlayerStasts();
    EXPECT_EQ(levelled, 116);
    EXPECT_EQ(GlobalParam.PlayerMaxHP, levelled);
}

// Effect 39 restores stamina for monsters and effect 40 for survivors; they do not add up. The
// survivor row with 10 and 25 goes from 50 to 75, not to 85.
TEST_F(PlayerStatsTest, StaminaForTheKill) {
    struct Case {
        bool survivor;
        int hangry, effect39, effect40;
        int newHangry, kills;
    } cases[] = {
        {false, 50, 10, 0, 60, 1}, {false, 95, 10, 0, 100, 1},  // lowered to the maximum
        {false, 50, 0, 30, 50, 1},  // a monster ignores the survivor perk
        {true, 50, 10, 25, 75, 0},  // a survivor is not a monster kill
        {true, 50, 0, 7, 57, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        GlobalParam.enemyID = c.survivor ? 23 : 0;
        GlobalParam.humanFlg = c.survivor;
        GlobalParam.playerEXP = 0;
        GlobalParam.PlayerMaxHangryNum = 100;
        GlobalParam.PlayerHangryNum = c.hangry;
        GlobalParam.playerPower[39] = c.effect39;
        GlobalParam.playerPower[40] = c.effect40;
        GetState::AddDefeatReward();
        EXPECT_EQ(GlobalParam.PlayerHangryNum, c.newHangry) << "survivor " << c.survivor;
        EXPECT_EQ(GlobalParam.monsterKillCount, c.kills);
    }
}

// ---------------------------------------------------------------- grow points for depth

TEST_F(PlayerStatsTest, GrowPointsForDepth) {
    // The perk percentage applies to the whole sum, and the cap of 50000 comes last: 13600 with
    // +300 becomes 54400 and is then cut. The percentage truncates towards zero, so -50 on 57
    // takes off 28 and leaves 29.
    struct Case {
        int area, maxRoom, effect15, points;
    } cases[] = {
        {0, 0, 0, 0},       {0, 4, 0, 8},  // no safe room passed: 2M only
        {0, 30, 0, 168},  // 60 + (6 * 60 * 30) / 100
        {1, 13, 0, 57},  // 26 + 3120 / 100
        {1, 13, 10, 62},  // + trunc(570 / 100)
        {1, 13, -50, 29},  // - trunc(2850 / 100)
        {3, 72, 0, 1828},  // 144 + 168480 / 100
        {4, 500, 0, 50000},  // 83500, capped
        {4, 200, 0, 13600}, {4, 200, 300, 50000},  // 54400 after the perk, capped
        {5, 600, 0, 50000},  // survival mode
    };
    for (const Case& c : cases) {
        // A leftover value proves that the call resets the field and keeps it out of the result.
        // No SetUp is needed per row, because both fields the rows depend on are written here.
        GlobalParam.tmpGrowPoints = 77;
        GlobalParam.playerPower[15] = c.effect15;
        EXPECT_EQ(GetState::GetGrowPoints(c.area, c.maxRoom), c.points) << "area " << c.area << " room " << c.maxRoom;
        EXPECT_EQ(GlobalParam.tmpGrowPoints, 0);
    }
}

// ---------------------------------------------------------------- stamina

TEST_F(PlayerStatsTest, StaminaCostFollowsAppetiteAndPerk) {
    // Appetite is applied first and the perk then works on that reduced or raised cost m. In the
    // last row m = 10 - 2 * 10 / 10 = 8, and 50 percent of 8 gives 12; taking the percentage from
    // the nominal 10 would give 13.
    struct Case {
        int appetite, effect29, nominal, cost;
    } cases[] = {
        {5, 0, 5, 5},    {5, 0, 3, 3}, {5, 0, 0, 0},  // neutral appetite: the nominal cost
        {3, 0, 5, 4},  // 5 - 2*5/10
        {1, 0, 3, 2},  // 3 - 4*3/10
        {8, 0, 5, 6},  // 5 - (-15/10 = -1)
        {5, 20, 5, 6},  // + 100/100
        {5, -50, 3, 2},  // + (-150/100 = -1)
        {3, 50, 10, 12},  // m = 8, + 4
    };
    for (const Case& c : cases) {
        GlobalParam.playerParameta[1] = c.appetite;
        GlobalParam.playerPower[29] = c.effect29;
        EXPECT_EQ(GetState::GetHangryNum(c.nominal), c.cost)
            << "appetite " << c.appetite << " perk " << c.effect29 << " cost " << c.nominal;
    }
}

// One payment of stamina. Each point that cannot be paid costs one percent of the maximum LIFE,
// truncated: a cost of 5 with 2 left lacks 3, which is 6 LIFE at a maximum of 200.
struct SpendCase {
    const char* what;
    int cost;
    // Gates bleeding and regeneration, but not starvation, which the two rows at 200 LIFE show
    // with the flag off.
    bool subFlg;
    bool bleeding;
    // Effect 23 is a percentage on the bleeding loss, and effect 35 restores that percentage of
    // the maximum LIFE.
    int effect23, effect35;
    int maxHP, hp, hangry;
    int newHP, newHangry;
    bool gameOver;
};

TEST_F(PlayerStatsTest, SpendingStaminaInTheRun) {
    const SpendCase cases[] = {
        {"plain walk", 5, true, false, 0, 0, 110, 110, 50, 110, 45, false},
        {"cost 5 with 2 left", 5, true, false, 0, 0, 110, 110, 2, 107, 0, false},  // -3: 3.3 -> 3
        {"starving at 200 LIFE", 5, false, false, 0, 0, 200, 200, 2, 194, 0, false},
        {"starving, empty", 3, false, false, 0, 0, 200, 150, 0, 144, 0, false},
        {"bleeding", 5, true, true, 0, 0, 110, 100, 50, 95, 45, false},  // 5.5 -> 5
        {"bleeding with perk", 5, true, true, 40, 0, 110, 100, 50, 93, 45, false},  // 5 + 2
        {"bleeding needs SubFlg", 5, false, true, 0, 0, 110, 100, 50, 100, 45, false},
        {"regeneration", 5, true, false, 0, 10, 110, 50, 50, 61, 45, false},
        {"regeneration capped", 5, true, false, 0, 10, 110, 105, 50, 110, 45, false},
        {"regeneration needs SubFlg", 5, false, false, 0, 10, 110, 50, 50, 50, 45, false},
        {"bled to death, no regeneration", 5, true, true, 0, 50, 110, 5, 50, 0, 45, true},
        {"starved to death", 5, true, false, 0, 0, 110, 2, 0, 0, 0, true},
    };
    for (const SpendCase& c : cases) {
        SetUp();
        EnterScene("Main");
        GlobalParam.nextStep = STEP::NONE;
        // Appetite 5 keeps the nominal cost. Left at the 0 of a fresh record, the formula above
        // would turn a cost of 5 into 3.
        GlobalParam.playerParameta[1] = 5;
        GlobalParam.bloodStateFlg = c.bleeding;
        GlobalParam.playerPower[23] = c.effect23;
        GlobalParam.playerPower[35] = c.effect35;
        GlobalParam.PlayerMaxHP = c.maxHP;
        GlobalParam.PlayerHP = c.hp;
        GlobalParam.PlayerMaxHangryNum = 100;
        GlobalParam.PlayerHangryNum = c.hangry;
        GetState::HangryNumMainus(c.cost, c.subFlg);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GlobalParam.PlayerHP, c.newHP);
        EXPECT_EQ(GlobalParam.PlayerHangryNum, c.newHangry);
        EXPECT_EQ(GlobalParam.nextStep, c.gameOver ? STEP::GAMEOVER : STEP::NONE);
        // TearDown runs once per test, so each row has to leave its own scene.
        SceneManager::Unload();
    }
}

// The same input in Main would give 60 - 2 for starvation - 5 for bleeding + 11 for regeneration =
// 64, so an unchanged 60 shows that all three are skipped.
TEST_F(PlayerStatsTest, OutsideTheRunOnlyTheCounterMoves) {
    EnterScene("Home");
    GlobalParam.nextStep = STEP::NONE;
    GlobalParam.playerParameta[1] = 5;
    GlobalParam.bloodStateFlg = true;
    GlobalParam.playerPower[35] = 10;
    GlobalParam.PlayerMaxHP = 110;
    GlobalParam.PlayerHP = 60;
    GlobalParam.PlayerHangryNum = 3;
    GetState::HangryNumMainus(5, true);
    EXPECT_EQ(GlobalParam.PlayerHangryNum, 0);  // still clamped at 0
    EXPECT_EQ(GlobalParam.PlayerHP, 60);  // no starvation, bleeding or regeneration
    EXPECT_EQ(GlobalParam.nextStep, STEP::NONE);
}

}  // namespace
