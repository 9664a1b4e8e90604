/*
 * GoogleTest cases that pin down how weighted drop and encounter lists are built for a room, and
 * how items and enemies are drawn from them. The code under test works on shared static state:
 * GlobalParam supplies area, stats and flags, the GetState builders fill the lists, and the
 * choosers read both. A typical test therefore sets GlobalParam first, rebuilds the lists, queues
 * exact draws with Rand::PushInt and then calls a chooser. Rand::PendingInts afterwards shows how
 * many queued draws were left, which checks the number of draws as well as the result.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "rules/Drops.h"
#include "state/GlobalParam.h"

namespace {

using Entries = std::vector<std::pair<int, int>>;  // (id, weight)

// Checks ids and weights, and that every running total is the sum so far.
void ExpectList(const std::vector<DropItemDataList>& list, const Entries& expected, const char* what) {
    SCOPED_TRACE(what);
    // The loop indexes expected by the list's position, so a size mismatch has to stop here.
    // ASSERT_EQ leaves only this helper; the calling test carries on.
    ASSERT_EQ(list.size(), expected.size());
    int total = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        total += expected[i].second;
        EXPECT_EQ(list[i].itemID, expected[i].first) << "entry " << i;
        EXPECT_EQ(list[i].dropPar, expected[i].second) << "entry " << i;
        EXPECT_EQ(list[i].totalDropPar, total) << "entry " << i;
    }
}

// An absent id yields 0, so an expectation of 0 holds both for a row left out of the list and for
// one present with weight 0.
int WeightOf(const std::vector<DropItemDataList>& list, int id) {
    for (const DropItemDataList& e : list)
        if (e.itemID == id) return e.dropPar;
    return 0;
}

class DropsTest : public ::testing::Test {
protected:
    // Also called by hand from EnemyDrops to get a fresh state for each case, so it must stay safe
    // to run repeatedly within one test.
    void SetUp() override {
        Prefs::UseMemory();
        Rand::ClearScripted();
        GlobalParam = GlobalParamState{};
        // Index 7 is the Luck value; at 30 it adds 15 to the find and drop chances checked below.
        for (int n = 2; n <= 7; ++n) GlobalParam.playerParameta[n] = 30;
        GlobalParam.areaID = 0;
        BuildAll(0);
    }
    void TearDown() override { Rand::ClearScripted(); }

    // The builders read GlobalParam.areaID, so set the area before calling this. The lists keep
    // their contents until the next build, even if the area changes afterwards.
    static void BuildAll(int room) {
        GetState::GetWeaponDropItemDataList(room);
        GetState::GetMaterialDropItemDataList(room);
        GetState::GetEnemyEncountList(room);
    }
};

// ---------------------------------------------------------------- building the lists

TEST_F(DropsTest, FirstRoomOfTheCastle) {
    ExpectList(GetState::dropWeaponDataList,
               {{48, 999},
                {49, 999},
                {50, 999},
                {51, 999},
                {52, 999},
                {53, 499},
                {70, 699},
                {71, 699},
                {72, 699},
                {73, 299},
                {90, 700},
                {91, 300},
                {92, 100}},
               "weapons");
    EXPECT_EQ(GetState::dropWeaponDataList.back().totalDropPar, 8990);
    // Entries of the rare list also stand in the full list with the same weight, but their totals
    // are summed separately: 499, 798, 898.
    ExpectList(GetState::dropWeaponDataList2, {{53, 499}, {73, 299}, {92, 100}}, "rare weapons");
    ExpectList(GetState::dropItemDataList, {{25, 999}, {26, 599}, {33, 699}}, "materials");
    ExpectList(GetState::dropItemDataList2, {{26, 599}}, "rare materials");
    ExpectList(GetState::enemyEncountList, {{0, 1000}}, "encounters");
}

TEST_F(DropsTest, EncountersGrowAndFade) {
    BuildAll(5);
    ExpectList(GetState::enemyEncountList, {{0, 1000}, {1, 200}}, "room 5");
    BuildAll(10);
    // Enemy 0 fades by 80 a room past depth 8; enemy 1 grows by 100 a room from room 5.
    ExpectList(GetState::enemyEncountList, {{0, 840}, {1, 700}, {2, 100}}, "room 10");
    BuildAll(20);
    // Enemy 0 is down to 1000 - 12 * 80; enemy 1 is capped at 1000 and fades by 100 past depth 13.
    ExpectList(GetState::enemyEncountList, {{0, 40}, {1, 300}, {2, 900}, {3, 450}}, "room 20");
    BuildAll(21);
    // Enemy 0 would come to 1000 - 13 * 80 = -40, and a row whose weight is no longer positive is
    // dropped rather than stored.
    ExpectList(GetState::enemyEncountList, {{1, 200}, {2, 960}, {3, 520}}, "room 21");  // enemy 0 gone
}

TEST_F(DropsTest, ItemListsFadeAndCarryOverAreas) {
    BuildAll(25);
    // Item 48 fades by 20 a room past depth 20; item 54 (from room 10) joins; item 55 grows from room 20.
    EXPECT_EQ(WeightOf(GetState::dropWeaponDataList, 48), 899);
    EXPECT_EQ(WeightOf(GetState::dropWeaponDataList, 54), 99);
    EXPECT_EQ(WeightOf(GetState::dropWeaponDataList, 55), 150);
    EXPECT_EQ(WeightOf(GetState::dropWeaponDataList2, 54), 99);
    EXPECT_EQ(WeightOf(GetState::dropWeaponDataList, 58), 0);  // a later area's row

    // 2F, room 0 is depth 30: the rows of 1F keep appearing until they fade.
    GlobalParam.areaID = 1;
    BuildAll(0);
    EXPECT_EQ(WeightOf(GetState::dropWeaponDataList, 48), 799);
    EXPECT_EQ(WeightOf(GetState::dropWeaponDataList, 50), 999);  // depth 30 is not past 30
    EXPECT_EQ(WeightOf(GetState::dropWeaponDataList, 58), 0);  // no seniority yet: weight 0
    BuildAll(1);
    EXPECT_EQ(WeightOf(GetState::dropWeaponDataList, 58), 17);
    EXPECT_EQ(WeightOf(GetState::dropWeaponDataList2, 58), 17);
    // Depth 31 is the first one past 30 for item 50, so one step of 20 comes off 999.
    EXPECT_EQ(WeightOf(GetState::dropWeaponDataList, 50), 979);

    // Item 48 reaches 0 at depth 70 (999 - 50 * 20 = -1) and leaves the list.
    BuildAll(39);
    // Room 39 of this area is depth 69, which gives 999 - 49 * 20 = 19, the last positive weight.
    EXPECT_EQ(WeightOf(GetState::dropWeaponDataList, 48), 19);
    BuildAll(40);
    EXPECT_EQ(WeightOf(GetState::dropWeaponDataList, 48), 0);

    // Encounters only ever come from the current area.
    for (const DropItemDataList& e : GetState::enemyEncountList) EXPECT_GE(e.itemID, 5);
}

// Room 25 has extra rows such as items 54 and 55, so a builder that appended without clearing
// would leave more than the 13 entries of room 0.
TEST_F(DropsTest, RebuildReplacesTheLists) {
    BuildAll(25);
    BuildAll(0);
    EXPECT_EQ(GetState::dropWeaponDataList.size(), 13u);
    EXPECT_EQ(GetState::dropWeaponDataList2.size(), 3u);
    EXPECT_EQ(GetState::enemyEncountList.size(), 1u);
    // The rare list keeps its own running total.
    EXPECT_EQ(GetState::dropWeaponDataList2.back().totalDropPar, 898);
}

// ---------------------------------------------------------------- drawing from a list

TEST_F(DropsTest, WeightedWalkTakesTheFirstSumAtLeastTheDraw) {
    BuildAll(10);  // enemy 0: 840, enemy 1: 700 (1540), enemy 2: 100 (1640)
    // Each pair sits on either side of a running total: 840 still belongs to enemy 0 and 841 to
    // enemy 1. A draw of 0 also lands on the first entry, and 1639 is one below the full total.
    const int table[][2] = {{0, 0}, {840, 0}, {841, 1}, {1540, 1}, {1541, 2}, {1639, 2}};
    for (const auto& row : table) {
        Rand::PushInt(row[0]);
        EXPECT_EQ(GetState::GetEnemyID(), row[1]) << "draw " << row[0];
    }
    BuildAll(0);
    Rand::PushInt(0);
    EXPECT_EQ(GetState::GetWeaponDropItemID(0), 48);
    Rand::PushInt(999);
    EXPECT_EQ(GetState::GetWeaponDropItemID(0), 48);
    Rand::PushInt(1000);
    EXPECT_EQ(GetState::GetWeaponDropItemID(0), 49);
    Rand::PushInt(8989);
    EXPECT_EQ(GetState::GetWeaponDropItemID(0), 92);
    Rand::PushInt(500);
    // The rare totals are 499, 798 and 898, so 500 is the first step past item 53.
    EXPECT_EQ(GetState::GetWeaponDropItemID(1), 73);
    Rand::PushInt(1598);
    EXPECT_EQ(GetState::GetMaterialDropItemID(0), 26);
    Rand::PushInt(1599);
    EXPECT_EQ(GetState::GetMaterialDropItemID(0), 33);
    Rand::PushInt(0);
    EXPECT_EQ(GetState::GetMaterialDropItemID(1), 26);
    EXPECT_EQ(Rand::PendingInts(), 0);
}

TEST_F(DropsTest, OtherRanksAndEmptyListsYieldNothingWithoutDrawing) {
    EXPECT_EQ(GetState::GetWeaponDropItemID(2), -1);
    EXPECT_EQ(GetState::GetMaterialDropItemID(-1), -1);
    // The lists are public static state and can be emptied directly; the next SetUp builds them
    // again.
    GetState::enemyEncountList.clear();
    GetState::dropItemDataList2.clear();
    // This queued value must survive both calls below, showing that an empty list returns -1
    // before asking for a random number.
    Rand::PushInt(0);
    EXPECT_EQ(GetState::GetEnemyID(), -1);
    EXPECT_EQ(GetState::GetMaterialDropItemID(1), -1);
    EXPECT_EQ(Rand::PendingInts(), 1);
}

// With no scripted draws the seeded generator is used, so the run is repeatable. 16400 draws over
// a total weight of 1640 give about ten hits per unit of weight, hence 8400, 7000 and 1000. The
// tolerances are several standard deviations wide.
TEST_F(DropsTest, DrawsFollowTheWeights) {
    Rand::Seed(11);
    BuildAll(10);
    int counts[3] = {};
    for (int i = 0; i < 16400; ++i) {
        const int id = GetState::GetEnemyID();
        // The range checks must abort the test, because id indexes the three counters next.
        ASSERT_GE(id, 0);
        ASSERT_LE(id, 2);
        ++counts[id];
    }
    EXPECT_NEAR(counts[0], 8400, 400);
    EXPECT_NEAR(counts[1], 7000, 400);
    EXPECT_NEAR(counts[2], 1000, 200);
}

// ---------------------------------------------------------------- room objects

TEST_F(DropsTest, OrdinaryObjectWithLuck30FindsSomethingIn45Of100) {
    int found = 0;
    for (int a = 0; a < 100; ++a) {
        Rand::PushInt(a);  // find
        Rand::PushInt(50);  // kind: drop list
        Rand::PushInt(0);  // choice list: drop list 0
        Rand::PushInt(0);  // pair: item 6
        const int item = GetState::ChoiceDropItemID(0);
        if (item > 0) {
            EXPECT_EQ(item, 6);
            ++found;
        }
        // A failed find uses only the first of the four draws; the other three would otherwise be
        // read by the next pass.
        Rand::ClearScripted();
    }
    EXPECT_EQ(found, 45);

    // Luck and the finding perk move the threshold.
    GlobalParam.playerParameta[7] = 50;
    // Both thresholds fit 30 + Luck / 2 + this perk: 30 + 15 = 45 above, and 30 + 25 + 4 = 59
    // here. The draw must be below the threshold, so 58 finds and 59 does not.
    GlobalParam.playerPower[21] = 4;
    Rand::PushInt(58);
    Rand::PushInt(50);
    Rand::PushInt(0);
    Rand::PushInt(0);
    EXPECT_EQ(GetState::ChoiceDropItemID(0), 6);
    Rand::PushInt(59);
    EXPECT_EQ(GetState::ChoiceDropItemID(0), 0);
    EXPECT_EQ(Rand::PendingInts(), 0);
}

TEST_F(DropsTest, RoomObjectContents) {
    struct Case {
        const char* what;
        int rank;
        // Draws are consumed in order: find, kind, then either one weighted draw from an item list
        // or a choice-list draw followed by a pair draw. The kind values straddle the borders: 2
        // is still a weapon, 3 to 39 a material, 40 a drop list. Rank 2 has no weapon or material
        // list, so those cases stop after two draws with -1.
        std::vector<int> draws;
        int item;
    } cases[] = {
        {"weapon", 0, {0, 2, 0}, 48},
        {"material", 0, {0, 3, 999}, 25},
        {"material, last", 0, {0, 39, 2296}, 33},
        {"rare weapon", 1, {99, 0, 800}, 92},  // better objects always find something
        {"rare material", 1, {99, 10, 5}, 26},
        {"best object, weapon kind", 2, {99, 1}, -1},
        {"best object, material kind", 2, {99, 20}, -1},
        {"list 0 up to 56", 0, {0, 40, 56, 45}, 6},
        {"list 0, second pair", 0, {0, 40, 56, 46}, 7},
        {"list 0, last pair", 0, {0, 40, 56, 99}, 10},
        {"list 1", 0, {0, 40, 57, 60}, 1},
        {"list 2", 0, {0, 40, 80, 0}, 20},
        {"list 3", 0, {0, 40, 81, 99}, 39},
        {"rank 1: list 4", 1, {0, 40, 60, 41}, 12},
        {"rank 1: list 5", 1, {0, 40, 61, 0}, 3},
        {"rank 1: list 6", 1, {0, 40, 99, 99}, 39},
        {"rank 2: list 8", 2, {0, 40, 30, 99}, 49},
        {"rank 2: list 9", 2, {0, 40, 31, 0}, 7},
        {"rank 2: list 11", 2, {0, 40, 99, 45}, 6},
        {"rank 3 has no choice list", 3, {0, 40, 99, 46}, 7},
    };
    for (const Case& c : cases) {
        // The area must return to 0 before each build, since the previous pass left it at 2 and
        // the expected items come from the lists of area 0.
        GlobalParam.areaID = 0;
        BuildAll(0);
        GlobalParam.areaID = 2;  // choice rows marked -1 count in every area
        Rand::ClearScripted();
        for (int d : c.draws) Rand::PushInt(d);
        EXPECT_EQ(GetState::ChoiceDropItemID(c.rank), c.item) << c.what;
        EXPECT_EQ(Rand::PendingInts(), 0) << c.what;
    }
}

TEST_F(DropsTest, NothingWhileARunIsRestored) {
    GlobalParam.LoadGameFlg = true;
    Rand::PushInt(0);
    // Rank 1 finds something even on a draw of 99, so the 0 here can only come from the flag.
    EXPECT_EQ(GetState::ChoiceDropItemID(1), 0);
    EXPECT_EQ(Rand::PendingInts(), 1);  // no draw at all
}

// ---------------------------------------------------------------- defeated opponents

TEST_F(DropsTest, EnemyDrops) {
    struct Case {
        const char* what;
        int enemyID, list;
        bool mustDrop;
        // Copied to playerPower[26], [27] and [28]: the drop chance perk, the book bonus and the
        // physical weapon bonus.
        int effect26, effect27, effect28;
        // The first draw is the drop roll, which must be below the chance; it is consumed even
        // when the drop is forced. The second picks the pair and matches up to and including the
        // limit, so a draw of 90 hits 85 + 5 but misses 85 + 4.
        std::vector<int> draws;
        int item;
    } cases[] = {
        // Enemy 0: drop chance 50, + Luck / 2 = 65.
        {"drop", 0, 0, false, 0, 0, 0, {64, 0}, 6},
        {"no drop", 0, 0, false, 0, 0, 0, {65}, 0},
        {"drop perk", 0, 0, false, 5, 0, 0, {69, 99}, 10},
        {"must drop", 0, 0, true, 0, 0, 0, {99, 45}, 6},
        {"list 15, no weapon bonus", 0, 15, false, 0, 0, 0, {0, 90}, 10},
        {"physical weapon bonus", 0, 15, false, 0, 0, 5, {0, 90}, 51},  // 85 + 5
        {"bonus not carried over", 0, 15, false, 0, 0, 4, {0, 90}, 10},
        {"book bonus is separate", 0, 15, false, 0, 30, 0, {0, 90}, 10},
        {"list 23, no book bonus", 0, 23, false, 0, 0, 0, {0, 90}, 39},
        {"physical bonus misses a book", 0, 23, false, 0, 0, 10, {0, 90}, 39},
        {"book bonus", 0, 23, false, 0, 10, 0, {0, 90}, 75},  // 85 + 10
        {"list 9", 0, 9, false, 0, 0, 0, {0, 90}, 48},
        {"negative bonus skips a weapon", 0, 9, false, 0, 0, -20, {0, 90}, 26},  // 95 - 20
    };
    for (const Case& c : cases) {
        // Wipes the previous case's bonuses and leftover draws, so it has to run before this
        // case's values are set.
        SetUp();
        GlobalParam.enemyID = c.enemyID;
        GlobalParam.playerPower[26] = c.effect26;
        GlobalParam.playerPower[27] = c.effect27;
        GlobalParam.playerPower[28] = c.effect28;
        for (int d : c.draws) Rand::PushInt(d);
        EXPECT_EQ(GetState::ChoiceEnemyDropItemID(c.list, c.mustDrop), c.item) << c.what;
        EXPECT_EQ(Rand::PendingInts(), 0) << c.what;
    }
}

TEST_F(DropsTest, BossNeverDrops) {
    // A draw of 0 would pass the drop roll of an ordinary enemy. Both queued values remaining
    // shows that these ids return before any roll, even with a forced drop.
    for (int boss : {4, 9, 15, 22, 50}) {
        GlobalParam.enemyID = boss;
        Rand::PushInt(0);
        Rand::PushInt(0);
        EXPECT_EQ(GetState::ChoiceEnemyDropItemID(0, true), 0) << "enemy " << boss;
        EXPECT_EQ(GetState::ChoiceEnemyDropItemID(0, false), 0) << "enemy " << boss;
        EXPECT_EQ(Rand::PendingInts(), 2);
        Rand::ClearScripted();
    }
}

}  // namespace
