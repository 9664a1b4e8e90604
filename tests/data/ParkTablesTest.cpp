/*
 * Checks the perk tables, the random perk generator and the effect texts against fixed expected
 * values. Generator tests queue integers through Rand::PushInt, and the generator consumes them in
 * order before falling back on the seeded stream, so a test can fix every draw, only the first
 * few, or none. That queue is shared static state, which is why the fixture empties it around each
 * test. Table rows supply the base and step numbers from which the expected bonuses and drawbacks
 * follow, so changing a table usually means changing the generator cases too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "data/ParkData.h"
#include "data/ParkDataGenerate.h"
#include "platform/Rand.h"

namespace {

using Record = std::array<int, 6>;

// A failed ASSERT returns from the test at once and can leave queued draws behind. Clearing in
// TearDown as well as SetUp keeps them out of later tests, including those that don't use this
// fixture.
class ParkTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Rand::ClearScripted();
        // Reseeding per test makes the unscripted draws repeatable whichever tests run before.
        Rand::Seed(20240607);
    }
    void TearDown() override { Rand::ClearScripted(); }
};

// Taking the array by reference stops it decaying to a pointer, so the compiler deduces the row
// count from the declared type. Passing a plain pointer doesn't compile.
template <typename T, size_t R, size_t C>
constexpr size_t Rows(const T (&)[R][C]) {
    return R;
}

TEST_F(ParkTablesTest, TablesHaveTheirRowsAndKeyColumns) {
    EXPECT_EQ(Rows(ParkData::ParkDatas), 44u);
    EXPECT_EQ(Rows(ParkData::ParkGetPar), 44u);
    EXPECT_EQ(Rows(ParkData::NegtiveParkDatas), 29u);
    EXPECT_EQ(Rows(ParkData::PlayerPowerDatas), 7u);

    int weight = 0;
    for (int i = 0; i < ParkData::PARK_NUM; ++i) {
        // Column 0 must equal the row index, so a kind number can index its own row directly.
        EXPECT_EQ(ParkData::ParkDatas[i][0], i) << "row " << i;
        EXPECT_EQ(ParkData::ParkGetPar[i][0], i) << "row " << i;
        EXPECT_NE(std::string(ParkData::ParkNameJp[i]), "") << "row " << i;
        EXPECT_NE(std::string(ParkData::ParkNameEn[i]), "") << "row " << i;
        weight += ParkData::ParkGetPar[i][1];
    }
    EXPECT_EQ(weight, 3510);

    // Each drawback effect appears once, and the never-drawn kinds have none.
    std::vector<int> ids;
    // Drawback rows are not indexed by effect: row 12 holds effect 13 and row 26 holds effect 30,
    // so the effect has to be read from column 0.
    for (int r = 0; r < ParkData::NEGTIVE_PARK_NUM; ++r) ids.push_back(ParkData::NegtiveParkDatas[r][0]);
    std::vector<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    // Equal values sit side by side after sorting, so finding no adjacent pair proves there are no
    // duplicates.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    for (int never : {27, 28, 29}) {
        EXPECT_EQ(std::count(ids.begin(), ids.end(), never), 0) << never;
        EXPECT_EQ(ParkData::ParkGetPar[never][1], 0) << never;
    }
}

TEST_F(ParkTablesTest, SpotChecksOfEveryTable) {
    // Both tables have rows of three ints, so one pointer type lets a single list cover them. The
    // columns are effect, base and step.
    struct Row3 {
        const int (*table)[3];
        int row, c0, c1, c2;
    };
    const Row3 rows[] = {
        {ParkData::ParkDatas, 0, 0, 7, 9},
        {ParkData::ParkDatas, 13, 13, -2, -4},
        {ParkData::ParkDatas, 23, 23, -10, -16},
        {ParkData::ParkDatas, 38, 38, 10, 11},
        {ParkData::ParkDatas, 43, 43, 3, 4},
        {ParkData::NegtiveParkDatas, 0, 0, -4, -1},
        {ParkData::NegtiveParkDatas, 2, 2, -1, 0},
        {ParkData::NegtiveParkDatas, 12, 13, 1, 1},
        {ParkData::NegtiveParkDatas, 21, 22, 2, 1},
        {ParkData::NegtiveParkDatas, 26, 30, -2, -2},
        {ParkData::NegtiveParkDatas, 28, 34, -5, -2},
    };
    for (const Row3& r : rows) {
        EXPECT_EQ(r.table[r.row][0], r.c0) << "row " << r.row;
        EXPECT_EQ(r.table[r.row][1], r.c1) << "row " << r.row;
        EXPECT_EQ(r.table[r.row][2], r.c2) << "row " << r.row;
    }

    const std::pair<int, int> weights[] = {{0, 75}, {1, 100}, {15, 50}, {27, 0}, {31, 60}, {35, 50}, {43, 75}};
    for (const auto& w : weights) EXPECT_EQ(ParkData::ParkGetPar[w.first][1], w.second) << w.first;

    const std::array<int, 4> power[] = {{25, 25, 5, 30},   {50, 50, 5, 20},  {50, 50, 5, 20},  {100, 100, 1, 10},
                                        {100, 100, 1, 10}, {100, 250, 1, 3}, {100, 500, 1, -1}};
    for (int i = 0; i < ParkData::POWER_NUM; ++i) {
        for (int c = 0; c < 4; ++c) EXPECT_EQ(ParkData::PlayerPowerDatas[i][c], power[i][c]) << i << "," << c;
    }

    EXPECT_STREQ(ParkData::ParkNameJp[0], "ハードヒッター");
    EXPECT_STREQ(ParkData::ParkNameEn[1], "Magician's Soul");
    EXPECT_STREQ(ParkData::ParkNameEn[7], "invisible");
    EXPECT_STREQ(ParkData::ParkNameJp[27], "打撃武器発見率増減");
    // The trailing space is part of the stored string and of the comparison.
    EXPECT_STREQ(ParkData::ParkNameEn[27], "Increase ");
    EXPECT_STREQ(ParkData::ParkNameJp[43], "ラッシュ");
    EXPECT_STREQ(ParkData::ParkNameEn[24], "Knowledge of the human body");

    EXPECT_STREQ(ParkData::PowerNameJp[6], "アビリティポイントリセット");
    EXPECT_STREQ(ParkData::PowerNameEn[0], "Awakening Ability");
    EXPECT_STREQ(ParkData::PowerTextJp[1], "敵に与えるダメージが[ffdd88]5%[-]増加する");
    EXPECT_STREQ(ParkData::PowerTextEn[4], "Increase the maximum items your Item Box can hold by [ffdd88]1[-].");
    EXPECT_STREQ(ParkData::PowerTextJp[6], "振り分けたアビリティポイントをリセットし、再度振り分け可能にする");
}

TEST_F(ParkTablesTest, NamesFollowTheLanguage) {
    using data::Lang;
    EXPECT_STREQ(ParkData::GetParkName(17, Lang::Jp), "決死の覚悟");
    EXPECT_STREQ(ParkData::GetPowerText(5, Lang::Jp), "装備できるパークの数が[ffdd88]1[-]増える");
    EXPECT_STREQ(ParkData::GetParkName(17, Lang::En), "Rage");
    EXPECT_STREQ(ParkData::GetPowerName(3, Lang::En), "Extension Backpack");
    // Index 44 is one past the last row and -1 is before the first. Both must give an empty
    // string, since EXPECT_STREQ fails on a null pointer here.
    EXPECT_STREQ(ParkData::GetParkName(44, Lang::En), "");
    EXPECT_STREQ(ParkData::GetParkName(-1, Lang::En), "");
    EXPECT_STREQ(ParkData::GetPowerName(7, Lang::En), "");
}

// --- perk generation ---

TEST_F(ParkTablesTest, KindIsDrawnByRunningWeight) {
    // Running sums: kinds 0-12 reach 1100, kinds 13-26 reach 2450; 27-29 weigh nothing.
    const std::pair<int, int> cases[] = {{0, 0},     {74, 0},    {75, 1},    {1099, 12},
                                         {1100, 13}, {2449, 26}, {2450, 30}, {3509, 43}};
    // The cases sit on the edges of the sums. Kind 0 weighs 75, so draw 74 is its last and 75 is
    // the first for kind 1. Draw 2450 passes over the three weightless kinds and lands on 30.
    for (const auto& c : cases) {
        Rand::PushInt(c.first);
        EXPECT_EQ(ParkDataGenerate::GetParkID(), c.second) << "draw " << c.first;
    }
    // This has to agree with the sum of the weight column; the highest draw tested, 3509, is one
    // below it.
    EXPECT_EQ(ParkDataGenerate::maxPar, 3510);
}

TEST_F(ParkTablesTest, RarityBoundsAre60_85_95) {
    // Each bound is the first draw of the next rarity, giving widths of 60, 25, 10 and 5 out of
    // 100.
    const std::pair<int, int> cases[] = {{0, 0}, {59, 0}, {60, 1}, {84, 1}, {85, 2}, {94, 2}, {95, 3}, {99, 3}};
    for (const auto& c : cases) {
        Rand::PushInt(c.first);
        EXPECT_EQ(ParkDataGenerate::GetRearty(), c.second) << "draw " << c.first;
    }
}

TEST_F(ParkTablesTest, GenerationTakesItsDrawsInOrder) {
    // A record holds rarity, kind, the kind again as bonus effect, bonus value, drawback effect
    // and drawback value. In the first case kind 0 has base 7, so extra 27 gives 34; drawback row
    // 3 is effect 4 with base -5, so extra -2 gives -7.
    struct Case {
        const char* what;
        std::vector<int> draws;
        Record expected;
    };
    // The chance draw comes last, after the drawback has been worked out. A dropped drawback
    // therefore uses up just as many draws, and leaves effect -1 with value 0.
    const Case cases[] = {
        // kind, rarity, bonus extra, drawback row, drawback extra, drawback chance
        {"kind 0 epic, drawback on effect 4", {0, 95, 27, 3, -2, 50}, {3, 0, 0, 34, 4, -7}},
        // Kind 13 common takes no bonus draw; drawback row 12 (effect 13) is its own kind and is drawn again.
        {"kind 13 common, own-kind drawback redrawn", {1100, 0, 12, 0, -4, 5}, {0, 13, 13, -3, 0, -8}},
        {"drawback chance 4 drops the drawback", {75, 60, 12, 2, 0, 4}, {1, 1, 1, 22, -1, 0}},
        {"drawback chance 5 keeps it; step 0 gives the base", {75, 60, 12, 2, 0, 5}, {1, 1, 1, 22, 2, -1}},
        {"positive drawback on bleeding", {3509, 85, 9, 21, 1, 99}, {2, 43, 43, 12, 22, 3}},
    };
    for (const Case& c : cases) {
        Rand::ClearScripted();
        for (int d : c.draws) Rand::PushInt(d);
        EXPECT_EQ(ParkDataGenerate::ParkGenerate(), c.expected) << c.what;
        // Anything still queued means the generator took fewer draws than the case lists, even if
        // the record happens to match.
        EXPECT_EQ(Rand::PendingInts(), 0) << c.what << ": wrong number of draws";
    }
}

// Fixes kind and rarity, lets the generator draw the rest, and checks the whole bonus range is
// reached and never left.
TEST_F(ParkTablesTest, BonusRangeByKindAndRarity) {
    struct Case {
        int kindDraw, rarityDraw, kind, rarity, low, high;
    };
    // For kind 0 (base 7, step 9) the extra runs from 9*q to 9*(q+1)-1 at rarity q: 7 to 15 for
    // common, 34 to 42 for epic. Common kind 13 is fixed at -3, so low and high coincide.
    const Case cases[] = {
        {0, 95, 0, 3, 34, 42},      {0, 0, 0, 0, 7, 15},       {1100, 0, 13, 0, -3, -3},
        {1100, 60, 13, 1, -10, -7}, {3509, 95, 43, 3, 15, 18},
    };
    for (const Case& c : cases) {
        int low = INT_MAX, high = INT_MIN;
        // The widest range here has nine values, so 400 rounds make missing either end very
        // unlikely.
        for (int i = 0; i < 400; ++i) {
            // Kind must be queued before rarity, because the generator draws them in that order.
            Rand::PushInt(c.kindDraw);
            Rand::PushInt(c.rarityDraw);
            const Record r = ParkDataGenerate::ParkGenerate();
            ASSERT_EQ(r[0], c.rarity);
            ASSERT_EQ(r[1], c.kind);
            ASSERT_EQ(r[2], c.kind);
            low = std::min(low, r[3]);
            high = std::max(high, r[3]);
        }
        EXPECT_EQ(low, c.low) << "kind " << c.kind << " rarity " << c.rarity;
        EXPECT_EQ(high, c.high) << "kind " << c.kind << " rarity " << c.rarity;
    }
}

TEST_F(ParkTablesTest, UnscriptedPerksKeepTheirRules) {
    const int n = 20000;
    int without = 0;
    int rarity[4] = {};
    for (int i = 0; i < n; ++i) {
        const Record r = ParkDataGenerate::ParkGenerate();
        ASSERT_GE(r[0], 0);
        ASSERT_LE(r[0], 3);
        ++rarity[r[0]];
        ASSERT_TRUE(r[1] < 27 || r[1] > 29) << "kind " << r[1];
        ASSERT_NE(r[4], r[1]) << "drawback on the perk's own kind";
        if (r[4] == -1) {
            ++without;
            ASSERT_EQ(r[5], 0);
        }
        // Effect 2 has base -1 and step 0, so rarity can't change its drawback.
        if (r[4] == 2) {
            ASSERT_EQ(r[5], -1);
        }
        // The drawback of a rarer perk is smaller: effect 4 (base -5, step -2) spans -5-2*(4-q) .. -5.
        if (r[4] == 4) {
            // A common perk can reach -13, while an epic one stops at -7.
            ASSERT_LE(r[5], -5);
            ASSERT_GE(r[5], -5 - 2 * (4 - r[0]));
        }
    }
    // Chance draws 0 to 4 out of 100 drop the drawback, hence 5%. Over 20000 perks the tolerances
    // here are more than five standard deviations wide, so they catch a shifted bound and not
    // ordinary noise.
    EXPECT_NEAR(without / double(n), 0.05, 0.01);
    EXPECT_NEAR(rarity[0] / double(n), 0.60, 0.02);
    EXPECT_NEAR(rarity[3] / double(n), 0.05, 0.01);
}

// --- effect descriptions ---

TEST_F(ParkTablesTest, EffectTextsInBothLanguages) {
    struct Case {
        int lang, id, num;
        const char* text;
    };
    // Language 0 is Japanese and 1 is English. Signed Japanese texts print +5% or -2%, with no
    // sign on zero. English ones switch between "Increases" and "Decreases" and print the
    // magnitude, with zero counted as an increase. Effect 2 is a plain amount without a percent
    // sign, effect 29 has Japanese wording under English too, and ids outside the table give an
    // empty string.
    const Case cases[] = {
        {0, 9, 5, "物理攻撃の命中率 +5%"},
        {0, 9, -2, "物理攻撃の命中率 -2%"},
        {1, 8, -3, "Decreases attack evasion rate by 3%."},
        {1, 9, 5, "Increases accuracy of physical attacks by 5%."},
        {0, 0, 0, "武器のダメージ 0%"},
        {1, 13, 0, "Increases enemy critical hit rate by 0%."},
        {0, 36, 4, "カウンター攻撃発生率 +4%"},
        {0, 16, 7, "LIFE30%以下の時、攻撃回避率 +7%"},
        {1, 17, 20, "Increases damage rate by 20% when under 30% of life points."},
        {1, 31, -1, "Decreases damage by 1% each time you kill an explorer."},
        {1, 32, 3, "Increases damage by 3% each time you kill an monster."},
        {0, 2, 3, "武器・防具修理時の耐久力回復値 +3"},
        {0, 2, -1, "武器・防具修理時の耐久力回復値 -1"},
        {1, 2, -1, "Decreases the durability restored when repairing weapons and armor by 1."},
        {0, 35, 2, "移動する度にLIFEが2%回復する"},
        {1, 35, 2, "Recover 2% of life points each time you move."},
        {0, 37, 3, "3%の確率で攻撃成功時に敵を怯ませる"},
        {1, 41, 5, "Gives a 5% chance of survival when life points reach 0 in battle."},
        {0, 43, 5, "5%の確率で追加攻撃を行う"},
        {1, 43, 5, "Recover 5% chance of adding a follow-up attack."},
        {0, 27, 4, "近接の発見率 +4%"},
        {1, 29, -6, "空腹値の減少率 6%"},
        {0, 44, 5, ""},
        {1, -1, 5, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParkAbirtyText::GetParkAbirtyText(c.id, c.num, data::LangOf(c.lang)), c.text)
            << "lang " << c.lang << " id " << c.id << " num " << c.num;
    }
}

TEST_F(ParkTablesTest, EveryEffectHasATextInBothLanguages) {
    for (int lang = 0; lang < 2; ++lang) {
        for (int id = 0; id < ParkData::PARK_NUM; ++id) {
            const std::string text = ParkAbirtyText::GetParkAbirtyText(id, 3, data::LangOf(lang));
            // Only the digit is searched for, because wording and sign differ between effects. An
            // empty text has no '3' and fails.
            EXPECT_NE(text.find('3'), std::string::npos) << "lang " << lang << " id " << id << ": " << text;
        }
    }
}

}  // namespace
