// Checks on the item catalogue and the drop, trade, recipe, dismantling and sale tables: row
// counts, sample cells from every region of each table, and the sums the tables promise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/ItemData.h"
#include "data/ItemDropData.h"

using namespace ItemData;

namespace {

// Taking the array by reference lets the compiler deduce its declared size. Passed as a pointer,
// the table would lose its row count and there would be nothing to compare.
template <typename T, size_t R, size_t C>
constexpr size_t Rows(const T (&)[R][C]) {
    return R;
}
template <typename T, size_t R, size_t C>
constexpr size_t Cols(const T (&)[R][C]) {
    return C;
}

// One expected value at a position. The row is a table index, which matches the item id in
// ItemDatas but not in the sale lists, where row 0 is item 1.
struct Cell {
    int row;
    int col;
    int value;
};

// Accepts only tables whose rows are ITEM_COLUMN_NUM wide. Rows and columns are not range-checked,
// so the listed cells must lie inside the table.
void ExpectCells(const int (*table)[ITEM_COLUMN_NUM], const std::vector<Cell>& cells) {
    for (const Cell& c : cells) {
        EXPECT_EQ(table[c.row][c.col], c.value) << "row " << c.row << " col " << c.col;
    }
}

// Sum of the weights of a row made of (item, weight) pairs.
template <size_t C>
int PairWeightSum(const int (&row)[C], int pairs) {
    // The weight is the second cell of each pair, hence column p * 2 + 1. Drop list 0 gives 45 +
    // 28 + 15 + 8 + 4 = 100. The caller sets the number of pairs, which must fit the row and may
    // leave out its tail.
    int sum = 0;
    for (int p = 0; p < pairs; ++p) sum += row[p * 2 + 1];
    return sum;
}

}  // namespace

// ---------------------------------------------------------------- item catalogue

TEST(ItemDatasTable, ShapeAndIdColumn) {
    EXPECT_EQ(Rows(ItemDatas), 117u);
    EXPECT_EQ(Cols(ItemDatas), 11u);
    for (int i = 0; i < ITEM_NUM; ++i) {
        // Each row carries its own index as the id. The lookups depend on this, since an item id
        // is used directly as a row number.
        EXPECT_EQ(ItemDatas[i][COL_ITEM_ID], i);
        EXPECT_EQ(ItemDatas[i][COL_ICON_SCALE], 100) << i;
    }
}

TEST(ItemDatasTable, KindOfEveryItem) {
    struct KindRange {
        int type;
        std::vector<std::pair<int, int>> ranges;
    };
    // Both ends of a range belong to it. Kinds are not contiguous: 49 is armour between two
    // weapons, and 106 to 112 and 113 to 116 are further weapons and armour placed after the first
    // armour block.
    const std::vector<KindRange> kinds = {
        {TYPE_HEALING, {{1, 5}, {44, 44}}},
        {TYPE_FOOD, {{6, 19}}},
        {TYPE_WEAPON, {{0, 0}, {48, 48}, {50, 89}, {106, 112}}},
        {TYPE_WEAPON_REPAIR, {{23, 23}}},
        {TYPE_MASTER_KEY, {{22, 22}}},
        {TYPE_ARMOR, {{49, 49}, {90, 105}, {113, 116}}},
        {TYPE_MATERIAL, {{25, 39}, {42, 43}}},
        {TYPE_ARMOR_REPAIR, {{24, 24}}},
        {TYPE_PERK_TICKET, {{40, 40}, {45, 47}}},
        {TYPE_TRANSFER_RING, {{41, 41}}},
        {TYPE_GOLD_COIN, {{21, 21}}},
        {TYPE_HEMOSTATIC, {{20, 20}}},
    };
    // Counts how often the ranges above name each item. A 0 is an item whose kind nobody checked
    // and a 2 an overlap, so a new item fails here until it is given a range. The ranges add up to
    // 117 items.
    std::vector<int> seen(ITEM_NUM, 0);
    for (const KindRange& k : kinds) {
        for (const auto& r : k.ranges) {
            for (int i = r.first; i <= r.second; ++i) {
                EXPECT_EQ(ItemDatas[i][COL_ITEM_TYPE], k.type) << "item " << i;
                ++seen[i];
            }
        }
    }
    for (int i = 0; i < ITEM_NUM; ++i) EXPECT_EQ(seen[i], 1) << "item " << i;
}

TEST(ItemDatasTable, SampleRowsFromEveryKind) {
    // Single cells are picked where neighbouring rows differ, such as drinks and meals among the
    // food. Rules that hold for a whole kind are left to ColumnsFollowTheKind.
    ExpectCells(ItemDatas, {
                               // the bare hand
                               {0, COL_MIN_POWER, 20},
                               {0, COL_MAX_POWER, 30},
                               {0, COL_USE_NUM, -1},
                               {0, COL_PHYSICAL_FLG, 1},
                               {0, COL_HIT_PAR, 100},
                               {0, COL_ATTACK_EFFECT, EFFECT_BLUNT},
                               {0, COL_SOUND_ID, 26},
                               // healing
                               {1, COL_EFFECT_NUM, 10},
                               {3, COL_EFFECT_NUM, 60},
                               {5, COL_EFFECT_NUM, 200},
                               {44, COL_EFFECT_NUM, 400},
                               {44, COL_SOUND_ID, 13},
                               {2, COL_USE_NUM, 1},
                               // food: drinks sound 11, meals 12
                               {6, COL_EFFECT_NUM, 2},
                               {6, COL_SOUND_ID, 11},
                               {7, COL_SOUND_ID, 12},
                               {10, COL_EFFECT_NUM, 20},
                               {11, COL_EFFECT_NUM, 20},
                               {12, COL_SOUND_ID, 11},
                               {14, COL_EFFECT_NUM, 45},
                               {14, COL_SOUND_ID, 11},
                               {15, COL_SOUND_ID, 12},
                               {16, COL_EFFECT_NUM, 55},
                               {16, COL_SOUND_ID, 11},
                               {19, COL_EFFECT_NUM, 100},
                               {19, COL_SOUND_ID, 12},
                               // tools, ring, silent items
                               {20, COL_SOUND_ID, 13},
                               {21, COL_SOUND_ID, -1},
                               {22, COL_SOUND_ID, -1},
                               {23, COL_SOUND_ID, 37},
                               {24, COL_SOUND_ID, 37},
                               {39, COL_SOUND_ID, -1},
                               {40, COL_SOUND_ID, -1},
                               {41, COL_SOUND_ID, 38},
                               {43, COL_SOUND_ID, -1},
                               {47, COL_SOUND_ID, -1},
                               {41, COL_EFFECT_NUM, 0},
                               {30, COL_USE_NUM, 1},
                               // physical weapons
                               {48, COL_MIN_POWER, 25},
                               {48, COL_MAX_POWER, 40},
                               {48, COL_USE_NUM, 6},
                               {48, COL_HIT_PAR, 95},
                               {51, COL_HIT_PAR, 120},
                               {51, COL_ATTACK_EFFECT, EFFECT_BLADE},
                               {53, COL_ATTACK_EFFECT, EFFECT_THRUST},
                               {53, COL_SOUND_ID, 28},
                               {57, COL_MAX_POWER, 117},
                               {57, COL_SOUND_ID, 26},
                               {63, COL_MIN_POWER, 104},
                               {67, COL_MAX_POWER, 171},
                               {67, COL_HIT_PAR, 85},
                               {69, COL_USE_NUM, 17},
                               {69, COL_SOUND_ID, 27},
                               {106, COL_MAX_POWER, 230},
                               {107, COL_USE_NUM, 22},
                               {107, COL_ATTACK_EFFECT, EFFECT_BLADE},
                               {108, COL_HIT_PAR, 105},
                               {109, COL_HIT_PAR, 125},
                               {109, COL_ATTACK_EFFECT, EFFECT_THRUST},
                               // magic books
                               {70, COL_MIN_POWER, 80},
                               {70, COL_PHYSICAL_FLG, 0},
                               {70, COL_ATTACK_EFFECT, EFFECT_FIRE},
                               {70, COL_SOUND_ID, 30},
                               {71, COL_USE_NUM, 1},
                               {71, COL_SOUND_ID, 31},
                               {72, COL_HIT_PAR, 90},
                               {73, COL_ATTACK_EFFECT, EFFECT_WIND},
                               {74, COL_ATTACK_EFFECT, EFFECT_GRAVITY},
                               {74, COL_SOUND_ID, 34},
                               {79, COL_MIN_POWER, 234},
                               {83, COL_MAX_POWER, 314},
                               {84, COL_MIN_POWER, 283},
                               {88, COL_MIN_POWER, 241},
                               {89, COL_MAX_POWER, 407},
                               {110, COL_MAX_POWER, 460},
                               {110, COL_ATTACK_EFFECT, EFFECT_THUNDER},
                               {111, COL_USE_NUM, 6},
                               {112, COL_MIN_POWER, 480},
                               {112, COL_USE_NUM, 2},
                               {112, COL_HIT_PAR, 95},
                               {112, COL_ATTACK_EFFECT, EFFECT_ICE},
                               // armour
                               {49, COL_EFFECT_NUM, 5},
                               {49, COL_USE_NUM, 5},
                               {49, COL_PHYSICAL_FLG, 1},
                               {49, COL_SOUND_ID, -1},
                               {94, COL_EFFECT_NUM, 16},
                               {94, COL_USE_NUM, 9},
                               {99, COL_EFFECT_NUM, 33},
                               {104, COL_EFFECT_NUM, 63},
                               {105, COL_USE_NUM, 17},
                               {113, COL_EFFECT_NUM, 98},
                               {114, COL_EFFECT_NUM, 130},
                               {114, COL_USE_NUM, 10},
                               {115, COL_USE_NUM, 24},
                               {116, COL_EFFECT_NUM, 138},
                               {116, COL_MIN_POWER, 0},
                               {116, COL_HIT_PAR, 0},
                           });
}

// Ties the meaning of the columns to the item type: power, hit rate and attack effect belong to
// weapons, and other kinds must hold 0 there. A value typed into the wrong column therefore fails
// even on rows with no sample cell.
TEST(ItemDatasTable, ColumnsFollowTheKind) {
    for (int i = 0; i < ITEM_NUM; ++i) {
        const int* r = ItemDatas[i];
        const int type = r[COL_ITEM_TYPE];
        SCOPED_TRACE("item " + std::to_string(i));
        if (type == TYPE_WEAPON) {
            EXPECT_EQ(r[COL_EFFECT_NUM], 0);
            EXPECT_GT(r[COL_MIN_POWER], 0);
            // Strictly less, so every weapon has a real spread between its lowest and highest
            // power.
            EXPECT_LT(r[COL_MIN_POWER], r[COL_MAX_POWER]);
            EXPECT_GT(r[COL_HIT_PAR], 0);
            // physical weapons sound like their blow, books like their element
            const int effect = r[COL_ATTACK_EFFECT];
            // Blunt blows are effect 0 and sound 26, thrusts effect 2 and sound 28. Books add one
            // more: fire is effect 3 and sounds 30, which leaves 29 unused by weapons. A new
            // effect placed between these would shift the sound of all the later ones.
            const int expectedSound = r[COL_PHYSICAL_FLG] == 1 ? 26 + effect : 27 + effect;
            EXPECT_EQ(r[COL_SOUND_ID], expectedSound);
            // Holds in both directions: a book must have an elemental effect, and a physical
            // weapon must not.
            EXPECT_EQ(r[COL_PHYSICAL_FLG] == 0, effect >= EFFECT_FIRE);
        } else {
            EXPECT_EQ(r[COL_MIN_POWER], 0);
            EXPECT_EQ(r[COL_MAX_POWER], 0);
            EXPECT_EQ(r[COL_HIT_PAR], 0);
            EXPECT_EQ(r[COL_ATTACK_EFFECT], 0);
            // Armour carries the physical flag too, so the flag alone does not tell a weapon from
            // other items; the item type has to be asked first.
            EXPECT_EQ(r[COL_PHYSICAL_FLG], type == TYPE_ARMOR ? 1 : 0);
            // Weapons and armour wear out over several uses. Whatever else there is gets used up
            // at once and counts 1, including materials and tickets.
            if (type != TYPE_ARMOR) {
                EXPECT_EQ(r[COL_USE_NUM], 1);
            }
            // The effect column is shared: it holds an amount for healing, food and armour, and
            // must be 0 for the remaining kinds.
            if (type != TYPE_ARMOR && type != TYPE_HEALING && type != TYPE_FOOD) {
                EXPECT_EQ(r[COL_EFFECT_NUM], 0);
            }
        }
    }
}

// ---------------------------------------------------------------- texts

TEST(ItemTexts, NamesInBothLanguages) {
    struct Name {
        int id;
        const char* jp;
        const char* en;
    };
    // Names need not be unique: 45 and 47 share the same placeholder in both languages, so an item
    // cannot be found again by its name.
    const Name names[] = {
        {0, "拳", "Fist"},
        {1, "癒しの実", "Fruit of healing"},
        {15, "魚のソテー", "Sauteed fish"},
        {23, "武器修理道具", "Weapons Repair Tool"},
        {32, "クリスタルのエレメンタルストーン", "Elemental Stone of Crystal"},
        {40, "パークガチャチケット", "Perk Machine Ticket"},
        {43, "ダークマター", "Dark matter"},
        {45, "???", "?"},
        {47, "???", "?"},
        {48, "棘棍棒", "Club"},
        {63, "ハルバート", "Halberd"},
        {67, "巨人の槌", "Giant's Hammer"},
        {89, "ブラックホールの書", "Book of Blackhole"},
        {99, "紋章の盾", "Shield of the Emblem"},
        {104, "ミスリルベスト", "Millrill Vest"},
        {109, "ジャッジメント", "JUDGEMENT"},
        {115, "マジッククローク", "Magic Robe"},
        {116, "不死の鎧", "Immortal Armor"},
    };
    for (const Name& n : names) {
        EXPECT_STREQ(ItemNameJp[n.id], n.jp) << n.id;
        EXPECT_STREQ(ItemNameEn[n.id], n.en) << n.id;
    }
}

TEST(ItemTexts, FixedDescriptions) {
    EXPECT_STREQ(ItemTextJp[0], "なし");
    EXPECT_STREQ(ItemTextEn[0], "None");
    EXPECT_STREQ(ItemTextJp[1], "小さな赤い実。潰して傷口に塗ることで痛みを和らげてくれる");
    EXPECT_STREQ(ItemTextEn[1], "Small red fruit. Smash and rub on a wound for pain relief. ");
    // These three have an empty description in Japanese but "None" in English, the same word as
    // item 0. The next test has to leave them out for that reason.
    for (int i = 45; i <= 47; ++i) {
        EXPECT_STREQ(ItemTextJp[i], "") << i;
        EXPECT_STREQ(ItemTextEn[i], "None") << i;
    }
}

TEST(ItemTexts, EveryRealItemHasNameAndDescription) {
    for (int i = 0; i < ITEM_NUM; ++i) {
        // Asserted, because strlen on a null pointer is undefined and the checks below would bring
        // down the whole test run.
        ASSERT_NE(ItemNameJp[i], nullptr);
        ASSERT_NE(ItemNameEn[i], nullptr);
        ASSERT_NE(ItemTextJp[i], nullptr);
        ASSERT_NE(ItemTextEn[i], nullptr);
        EXPECT_GT(std::strlen(ItemNameJp[i]), 0u) << i;
        EXPECT_GT(std::strlen(ItemNameEn[i]), 0u) << i;
        // Ids 45 to 47 still need names, but their descriptions are empty or repeated, so both the
        // length and the uniqueness checks are skipped.
        if (i >= 45 && i <= 47) continue;
        EXPECT_GT(std::strlen(ItemTextJp[i]), 0u) << i;
        EXPECT_GT(std::strlen(ItemTextEn[i]), 0u) << i;
        // a description shares no text with another item's (catches a shifted row)
        for (int j = 0; j < i; ++j) {
            // Item i is compared with earlier items only, which covers each pair once. The three
            // placeholders are left out on this side as well.
            if (j >= 45 && j <= 47) continue;
            EXPECT_STRNE(ItemTextEn[i], ItemTextEn[j]) << i << " vs " << j;
            EXPECT_STRNE(ItemTextJp[i], ItemTextJp[j]) << i << " vs " << j;
        }
    }
}

// ---------------------------------------------------------------- lookups

using data::Lang;

TEST(ItemLookupTest, NameAndTextFollowTheLanguage) {
    // The names are literals while the descriptions are compared with the tables, so this shows
    // which table a language selects; the wording itself is checked elsewhere.
    EXPECT_STREQ(GetItemName(41, Lang::Jp), "転送の指輪");
    EXPECT_STREQ(GetItemText(1, Lang::Jp), ItemTextJp[1]);
    EXPECT_STREQ(GetItemName(41, Lang::En), "Transfer Ring");
    EXPECT_STREQ(GetItemText(1, Lang::En), ItemTextEn[1]);
    EXPECT_STREQ(GetItemName(116, Lang::Jp), "不死の鎧");
}

TEST(ItemLookupTest, OutOfRangeIdsReadAsNothing) {
    // One id below the range, the first one past it, and one far beyond, so that an off-by-one in
    // the limit shows up at ITEM_NUM.
    for (int id : {-1, ITEM_NUM, 1000}) {
        EXPECT_FALSE(IsValidItemID(id));
        // Invalid ids answer -1 for the type but 0 for a column and for the maximum uses. A 0 from
        // GetItemColumn can therefore also be a genuine cell, and IsValidItemID is the way to tell
        // the two apart.
        EXPECT_EQ(GetItemType(id), -1);
        EXPECT_EQ(GetItemColumn(id, COL_USE_NUM), 0);
        EXPECT_STREQ(GetItemName(id, Lang::En), "");
        EXPECT_STREQ(GetItemText(id, Lang::Jp), "");
        EXPECT_EQ(GetMaxUseNum(id, 50), 0);
    }
    // The column is checked as well as the id: item 50 is valid, but columns -1 and
    // ITEM_COLUMN_NUM lie just outside its row.
    EXPECT_EQ(GetItemColumn(50, -1), 0);
    EXPECT_EQ(GetItemColumn(50, ITEM_COLUMN_NUM), 0);
    EXPECT_EQ(GetItemColumn(50, COL_MAX_POWER), 60);
    EXPECT_EQ(GetItemType(104), TYPE_ARMOR);
}

TEST(ItemLookupTest, MaxUsesAddTheAlchemyShareTruncated) {
    struct Case {
        int item;
        int alchemy;
        int expected;
    };
    // The share is useNum times alchemy divided by 100, added to useNum and cut off, not rounded:
    // 6 + 1.8 gives 7. Ability above 100 keeps adding, as 24 + 60 = 84 shows. Item 0 would come to
    // -2 by this sum, so its -1 has to be passed through untouched.
    const Case cases[] = {
        {50, 30, 13},  // 10 + 3
        {48, 30, 7},  // 6 + 1.8 -> 7
        {51, 0, 8},  // no ability, plain useNum
        {71, 99, 1},  // 1 + 0.99 -> 1
        {71, 100, 2},   {105, 33, 22},  // 17 + 5.61 -> 22
        {115, 250, 84},  // 24 + 60
        {3, 50, 1},  // 1 + 0.5 -> 1
        {0, 100, -1},  // the bare hand never wears
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetMaxUseNum(c.item, c.alchemy), c.expected) << c.item << " @" << c.alchemy;
    }
}

TEST(ItemListRecords, ConstructorsKeepFieldOrder) {
    // The constructor arguments are all plain numbers, so two of them swapped would still compile;
    // reading back each field is what exposes it.
    const ItemDataList entry(69, TYPE_WEAPON, 17, 35);
    EXPECT_EQ(entry.itemID, 69);
    EXPECT_EQ(entry.itemType, TYPE_WEAPON);
    EXPECT_EQ(entry.useNum, 17);
    EXPECT_EQ(entry.dataIndex, 35);
    const DropItemDataList drop(53, 499, 4495);
    EXPECT_EQ(drop.itemID, 53);
    EXPECT_EQ(drop.dropPar, 499);
    EXPECT_EQ(drop.totalDropPar, 4495);
}

// ---------------------------------------------------------------- drop lists

TEST(DropItemListTable, ShapeSamplesAndWeights) {
    // 47 lists of ten cells, which makes five pairs of item and weight.
    EXPECT_EQ(Rows(DropItemList), 47u);
    EXPECT_EQ(Cols(DropItemList), 10u);
    const struct {
        int row;
        int cells[10];
    } samples[] = {
        {0, {6, 45, 7, 28, 8, 15, 9, 8, 10, 4}},      {3, {37, 40, 38, 35, 40, 15, 39, 10, -1, 0}},
        {5, {3, 41, 38, 40, 4, 15, 5, 5, -1, -1}},    {16, {20, 40, 12, 30, 28, 15, 22, 10, 91, 5}},
        {23, {2, 40, 35, 30, 75, 15, 39, 10, 79, 5}}, {28, {7, 35, 1, 35, 9, 15, 61, 10, 39, 5}},
        {38, {2, 40, 3, 30, 37, 15, 100, 10, 43, 5}}, {44, {9, 40, 10, 30, 67, 15, 42, 10, 43, 5}},
        {46, {20, 40, 3, 30, 24, 15, 39, 10, 43, 5}},
    };
    for (const auto& s : samples) {
        for (int c = 0; c < 10; ++c) EXPECT_EQ(DropItemList[s.row][c], s.cells[c]) << "row " << s.row << " col " << c;
    }
    // Weights are shares of 100 in each list. An unused pair is written as item -1 with weight 0,
    // as in list 3, where 40 + 35 + 15 + 10 already fill the total.
    for (int r = 0; r < DROP_ITEM_LIST_NUM; ++r) {
        if (r == 5) {
            // the first four pairs already reach 101; the -1/-1 tail is never reached
            EXPECT_EQ(PairWeightSum(DropItemList[r], 4), 101);
            continue;
        }
        EXPECT_EQ(PairWeightSum(DropItemList[r], DROP_ITEM_LIST_PAIR_NUM), 100) << "list " << r;
        for (int p = 0; p < DROP_ITEM_LIST_PAIR_NUM; ++p) {
            const int item = DropItemList[r][p * 2];
            // Item 0 is not allowed as a drop, because it is the bare hand; -1 is the mark for no
            // item.
            EXPECT_TRUE(item == -1 || (item > 0 && item < ITEM_NUM)) << "list " << r << " pair " << p;
        }
    }
}

TEST(ChoiceDropItemLists, RowsAndWeights) {
    EXPECT_EQ(Rows(CoiceDropItemList1), 4u);
    EXPECT_EQ(Cols(CoiceDropItemList1), 3u);
    EXPECT_EQ(Rows(CoiceDropItemList2), 3u);
    EXPECT_EQ(Cols(CoiceDropItemList2), 3u);
    EXPECT_EQ(Rows(CoiceDropItemList3), 4u);
    EXPECT_EQ(Cols(CoiceDropItemList3), 2u);
    // The weights are the second column: 56 + 12 + 12 + 20, then 60 + 20 + 20, then 30 + 25 + 30 +
    // 15, each making 100. The first two tables have a third column that is -1 throughout; the
    // last one has none.
    const int l1[4][3] = {{0, 56, -1}, {1, 12, -1}, {2, 12, -1}, {3, 20, -1}};
    const int l2[3][3] = {{4, 60, -1}, {5, 20, -1}, {6, 20, -1}};
    const int l3[4][2] = {{8, 30}, {9, 25}, {10, 30}, {11, 15}};
    int s1 = 0, s2 = 0, s3 = 0;
    // Tables 1 and 3 both have four rows and share this loop, but differ in width, hence the two
    // inner loops. Table 2 has three rows and is handled separately.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) EXPECT_EQ(CoiceDropItemList1[r][c], l1[r][c]);
        for (int c = 0; c < 2; ++c) EXPECT_EQ(CoiceDropItemList3[r][c], l3[r][c]);
        s1 += CoiceDropItemList1[r][COICE_COL_PAR];
        s3 += CoiceDropItemList3[r][COICE_COL_PAR];
    }
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) EXPECT_EQ(CoiceDropItemList2[r][c], l2[r][c]);
        s2 += CoiceDropItemList2[r][COICE_COL_PAR];
    }
    EXPECT_EQ(s1, 100);
    EXPECT_EQ(s2, 100);
    EXPECT_EQ(s3, 100);
}

// ---------------------------------------------------------------- depth lists

namespace {

// The item-list weight of a depth row at depth 0 of area 0, room 0.
int WeightAtCastleEntrance(const int* row) {
    // A row that belongs to a later area or room is not open yet and weighs nothing at the
    // entrance.
    if (row[DEPTH_COL_AREA_ID] > 0 || row[DEPTH_COL_START_ROOM] > 0) return 0;
    // Growth is still 0 in room 0, and the cap is applied to it. A cap of -1 wins over 0 and takes
    // one off: item 48 weighs 1000 - 1 = 999, while item 90, with a cap of 1000, keeps its 700.
    const int c = std::min(row[DEPTH_COL_UP_MAX_PAR], 0);
    return c + row[DEPTH_COL_BASE_PAR];
}

}  // namespace

TEST(DepthDropTables, ShapeAndSamples) {
    EXPECT_EQ(Rows(weaponDropItemDatas), 58u);
    EXPECT_EQ(Cols(weaponDropItemDatas), 9u);
    EXPECT_EQ(Rows(materialDropItemDatas), 14u);
    EXPECT_EQ(Cols(materialDropItemDatas), 9u);
    const struct {
        int row;
        int cells[9];
    } weapons[] = {
        {0, {48, 0, 0, 1000, 0, -1, 20, 20, 0}},   {6, {54, 0, 10, 100, 0, -1, 50, 3, 1}},
        {11, {59, 1, 15, 0, 3, 100, 80, 3, 1}},    {18, {66, 2, 20, 0, 25, 1000, 130, 0, 0}},
        {21, {69, 3, 40, 0, 0, 100, 150, 0, 1}},   {26, {74, 0, 10, 100, 0, -1, 50, 15, 1}},
        {37, {85, 2, 45, 0, 14, 700, 150, 0, 0}},  {41, {89, 3, 25, 0, 0, 100, 200, 0, 1}},
        {42, {90, 0, 0, 700, 5, 1000, 30, 25, 0}}, {50, {98, 2, 0, 0, 33, 1000, 102, 25, 0}},
        {57, {105, 3, 45, 0, 3, 100, 110, 0, 1}},
    };
    for (const auto& s : weapons) {
        for (int c = 0; c < 9; ++c) EXPECT_EQ(weaponDropItemDatas[s.row][c], s.cells[c]) << "row " << s.row << " col " << c;
    }
    const struct {
        int row;
        int cells[9];
    } materials[] = {
        {0, {25, 0, 0, 1000, 0, -1, 35, 32, 0}}, {4, {29, 1, 25, 0, 33, 1000, 143, 22, 0}},
        {9, {34, 0, 20, 0, 20, 700, 90, 11, 1}}, {12, {42, 4, 20, 0, 10, 400, 290, 0, 1}},
        {13, {43, 4, 35, 0, 5, 200, 290, 0, 1}},
    };
    for (const auto& s : materials) {
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(materialDropItemDatas[s.row][c], s.cells[c]) << "row " << s.row << " col " << c;
    }
    // one row per item, in item order: weapons and books 48..89 (item 49 is the shield), armour 90..105
    for (int r = 0; r < WEAPON_DROP_ITEM_NUM; ++r) EXPECT_EQ(weaponDropItemDatas[r][DEPTH_COL_ITEM_ID], 48 + r);
    for (int r = 0; r < WEAPON_DROP_ITEM_NUM; ++r) {
        const int* row = weaponDropItemDatas[r];
        // A cap of -1 marks rows that never grow and are open from area 0. Both conditions count:
        // item 69 has no growth either, but it belongs to area 3 and has a cap of 100.
        EXPECT_EQ(row[DEPTH_COL_UP_PAR] == 0 && row[DEPTH_COL_AREA_ID] == 0, row[DEPTH_COL_UP_MAX_PAR] == -1) << r;
    }
}

TEST(DepthDropTables, CastleEntranceWeights) {
    // At area 0, room 0 the rows without growth weigh basePar - 1 and the growing ones basePar.
    // The itemised weights add up to 8990, the rare ones to 898.
    using Entry = std::pair<int, int>;
    // The entries keep the order of the table rows, and comparing vectors is sensitive to order,
    // so the expected lists must be in item order too.
    std::vector<Entry> weapons, rareWeapons, materials, rareMaterials;
    for (const auto& row : weaponDropItemDatas) {
        const int w = WeightAtCastleEntrance(row);
        // Rows that are not open yet come back as 0 and are left out instead of being listed
        // without weight.
        if (w <= 0) continue;
        weapons.emplace_back(row[DEPTH_COL_ITEM_ID], w);
        if (row[DEPTH_COL_RARE_FLG] == 1) rareWeapons.emplace_back(row[DEPTH_COL_ITEM_ID], w);
    }
    for (const auto& row : materialDropItemDatas) {
        const int w = WeightAtCastleEntrance(row);
        if (w <= 0) continue;
        materials.emplace_back(row[DEPTH_COL_ITEM_ID], w);
        if (row[DEPTH_COL_RARE_FLG] == 1) rareMaterials.emplace_back(row[DEPTH_COL_ITEM_ID], w);
    }
    // Missing ids are rows that open later: 54 waits for room 10 and 59 for area 1. The rare lists
    // below are subsets of these, with unchanged weights.
    const std::vector<Entry> expectedWeapons = {
        {48, 999}, {49, 999}, {50, 999}, {51, 999}, {52, 999}, {53, 499}, {70, 699},
        {71, 699}, {72, 699}, {73, 299}, {90, 700}, {91, 300}, {92, 100},
    };
    EXPECT_EQ(weapons, expectedWeapons);
    EXPECT_EQ(rareWeapons, (std::vector<Entry>{{53, 499}, {73, 299}, {92, 100}}));
    EXPECT_EQ(materials, (std::vector<Entry>{{25, 999}, {26, 599}, {33, 699}}));
    EXPECT_EQ(rareMaterials, (std::vector<Entry>{{26, 599}}));
    // By hand: 5 x 999 + 499 + 3 x 699 + 299 + 700 + 300 + 100 = 8990, of which 499 + 299 + 100 =
    // 898 are rare. Armour is counted along with the weapons because both sit in the same table.
    int total = 0, rare = 0;
    for (const Entry& e : weapons) total += e.second;
    for (const Entry& e : rareWeapons) rare += e.second;
    EXPECT_EQ(total, 8990);
    EXPECT_EQ(rare, 898);
}

// Survival mode has its own tables, equal to the normal ones except that each row says area 5. A
// weight changed in one table must be changed in the other as well, or the cell comparison here
// fails.
TEST(DepthDropTables, SurvivalCopiesDifferOnlyInArea) {
    EXPECT_EQ(Rows(Subaivale_WeaponDropItemDatas), 58u);
    EXPECT_EQ(Rows(Subaivale_MaterialDropItemDatas), 14u);
    for (int r = 0; r < WEAPON_DROP_ITEM_NUM; ++r) {
        EXPECT_EQ(Subaivale_WeaponDropItemDatas[r][DEPTH_COL_AREA_ID], 5) << r;
        for (int c = 0; c < DEPTH_COLUMN_NUM; ++c) {
            if (c != DEPTH_COL_AREA_ID) {
                EXPECT_EQ(Subaivale_WeaponDropItemDatas[r][c], weaponDropItemDatas[r][c]);
            }
        }
    }
    for (int r = 0; r < MATERIAL_DROP_ITEM_NUM; ++r) {
        EXPECT_EQ(Subaivale_MaterialDropItemDatas[r][DEPTH_COL_AREA_ID], 5) << r;
        for (int c = 0; c < DEPTH_COLUMN_NUM; ++c) {
            if (c != DEPTH_COL_AREA_ID) {
                EXPECT_EQ(Subaivale_MaterialDropItemDatas[r][c], materialDropItemDatas[r][c]);
            }
        }
    }
}

// ---------------------------------------------------------------- trade sheets

TEST(ItemTreadTable, ShapeAndSamples) {
    EXPECT_EQ(Rows(ItemTreadData), 58u);
    EXPECT_EQ(Cols(ItemTreadData), 12u);
    // Ten item cells come first, then the area and last the weight. Sheet 0 ends in -1 and 10: it
    // belongs to no single area and weighs 10.
    const struct {
        int row;
        int cells[12];
    } samples[] = {
        {0, {21, 41, 4, 41, 23, 22, 24, 22, 16, 39, -1, 10}}, {1, {21, 24, 4, 23, 4, 24, 22, 41, 14, 39, -1, 5}},
        {11, {21, 4, 24, 4, 26, 3, 11, 20, 37, 38, 0, 5}},    {19, {21, 26, 41, 38, 26, 39, 33, 26, 25, 26, 0, 5}},
        {29, {21, 58, 78, 58, 76, 55, 77, 56, 10, 57, 1, 5}}, {37, {21, 102, 24, 104, 23, 103, 18, 102, 4, 98, 3, 5}},
        {38, {21, 73, 4, 72, 41, 71, 22, 70, -1, -1, 0, 5}},  {43, {21, 17, 31, 14, 36, 15, 2, 12, 39, 10, 4, 10}},
        {47, {21, 43, 41, 32, 39, 36, 36, 32, 32, 36, 4, 5}}, {53, {21, 17, 3, 14, 37, 15, 2, 12, 39, 10, 5, 9}},
        {57, {21, 39, 41, 18, 38, 39, 17, 39, 22, 18, 5, 9}},
    };
    for (const auto& s : samples) {
        for (int c = 0; c < 12; ++c) EXPECT_EQ(ItemTreadData[s.row][c], s.cells[c]) << "row " << s.row << " col " << c;
    }
}

TEST(ItemTreadTable, EachAreaWithTheCommonSheetsWeighs100) {
    for (int area = 0; area <= 5; ++area) {
        int sum = 0;
        int own = 0;
        for (const auto& row : ItemTreadData) {
            // Sheets marked -1 are offered in every area, so they count towards all six totals.
            // Changing the weight of one of them means rebalancing the sheets of each area.
            if (row[TREAD_COL_AREA] == area || row[TREAD_COL_AREA] == -1) sum += row[TREAD_COL_PAR];
            if (row[TREAD_COL_AREA] == area) ++own;
        }
        EXPECT_EQ(sum, 100) << "area " << area;
        // The total alone would not show an area without sheets of its own if the common ones
        // happened to reach 100.
        EXPECT_GT(own, 0) << "area " << area;
    }
    for (const auto& row : ItemTreadData) {
        EXPECT_GE(row[TREAD_COL_AREA], -1);
        EXPECT_LE(row[TREAD_COL_AREA], 5);
        // Both cells of a pair hold item ids here, unlike the drop lists, where the second cell is
        // a weight; that is why all of them go through the same id check.
        for (int c = 0; c < ITEM_TREAD_PAIR_NUM * 2; ++c) EXPECT_TRUE(row[c] == -1 || (row[c] > 0 && row[c] < ITEM_NUM));
    }
}

// ---------------------------------------------------------------- recipes

TEST(DeveropItemTable, ShapeAndSamples) {
    EXPECT_EQ(Rows(DeveropItemDatas), 84u);
    EXPECT_EQ(Cols(DeveropItemDatas), 9u);
    // The columns are recipe number, product, materials and the known flag. Recipe number and
    // product can differ: row 20 is recipe 34 and makes item 54, while row 0 has 11 for both.
    const struct {
        int row;
        int cells[9];
    } samples[] = {
        {0, {11, 11, 6, 7, -1, -1, -1, -1, 1}},     {9, {22, 22, 39, -1, -1, -1, -1, -1, 1}},
        {10, {2, 2, 1, 1, -1, -1, -1, -1, 1}},      {14, {86, 48, 25, -1, -1, -1, -1, -1, 1}},
        {20, {34, 54, 26, 27, 39, 33, -1, -1, 1}},  {35, {49, 69, 32, 32, 32, 39, 36, -1, 1}},
        {44, {58, 78, 34, 34, 40, -1, -1, -1, 1}},  {55, {69, 89, 36, 36, 36, 36, 39, -1, 1}},
        {66, {80, 100, 29, 30, 31, -1, -1, -1, 1}}, {74, {88, 108, 32, 39, 36, 42, 43, -1, 1}},
        {81, {95, 115, 39, 39, 36, 36, 43, -1, 1}}, {83, {97, 44, 5, 38, 39, 43, -1, -1, 1}},
    };
    for (const auto& s : samples) {
        for (int c = 0; c < 9; ++c) EXPECT_EQ(DeveropItemDatas[s.row][c], s.cells[c]) << "row " << s.row << " col " << c;
    }
}

TEST(DeveropItemTable, Invariants) {
    int count86 = 0, count87 = 0;
    for (int r = 0; r < DEVEROP_ITEM_NUM; ++r) {
        const int* row = DeveropItemDatas[r];
        SCOPED_TRACE("recipe row " + std::to_string(r));
        // The last material cell is empty in all rows, so no recipe asks for more than five
        // materials. The same material may fill several cells when more than one piece is needed,
        // as 32 does three times in row 35.
        EXPECT_EQ(row[7], -1);
        EXPECT_EQ(row[DEVEROP_COL_KNOWN], 1);
        EXPECT_GT(row[DEVEROP_COL_MATERIAL], 0);  // every recipe needs something
        // Materials are packed to the left. Once a -1 has been seen, a later id fails, so code
        // reading the cells may stop at the first empty one.
        bool ended = false;
        for (int m = 0; m < DEVEROP_MATERIAL_NUM; ++m) {
            const int id = row[DEVEROP_COL_MATERIAL + m];
            if (id == -1)
                ended = true;
            else
                EXPECT_FALSE(ended) << "material after an empty slot";
            EXPECT_TRUE(id == -1 || (id > 0 && id < ITEM_NUM));
        }
        if (row[DEVEROP_COL_RECIPE] == 86) ++count86;
        if (row[DEVEROP_COL_RECIPE] == 87) ++count87;
    }
    // Two recipe numbers occur twice, so a number alone does not single out a row. The product
    // does, as the next check shows.
    EXPECT_EQ(count86, 2);
    EXPECT_EQ(count87, 2);
    // every product has one recipe, and every weapon and armour from 48 up can be made
    std::vector<int> products;
    for (const auto& row : DeveropItemDatas) products.push_back(row[DEVEROP_COL_PRODUCT]);
    // Sorting a copy puts equal products side by side, where adjacent_find can see them; without
    // the sort it would notice only neighbouring rows.
    std::vector<int> sorted = products;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    // Covers the whole span from 48 to the last item, 116, so a new weapon or armour put into that
    // span needs a recipe as well.
    for (int p = 48; p <= 116; ++p) EXPECT_NE(std::find(products.begin(), products.end(), p), products.end()) << p;
}

// ---------------------------------------------------------------- dismantling

TEST(ItemRecycleTable, TwoYieldPatterns) {
    EXPECT_EQ(Rows(ItemRecycleDatas), 33u);
    EXPECT_EQ(Cols(ItemRecycleDatas), 8u);
    // Both patterns are pairs of item and weight. The entry with item -1 takes the largest share,
    // 55 in the first and 50 in the second, and an unused or small last pair brings each total to
    // 100.
    const int element[8] = {-1, 55, 38, 40, 41, 5, -1, 0};
    const int magic[8] = {-1, 50, 33, 30, 34, 15, 35, 5};
    for (int r = 0; r < ITEM_RECYCLE_NUM; ++r) {
        // Two blocks of four rows, 10 to 13 and 26 to 29, use the first pattern; the other 25 rows
        // use the second.
        const bool special = (r >= 10 && r <= 13) || (r >= 26 && r <= 29);
        const int* expected = special ? element : magic;
        for (int c = 0; c < 8; ++c) EXPECT_EQ(ItemRecycleDatas[r][c], expected[c]) << "row " << r << " col " << c;
        EXPECT_EQ(PairWeightSum(ItemRecycleDatas[r], ITEM_RECYCLE_PAIR_NUM), 100) << r;
    }
}

// ---------------------------------------------------------------- sale lists

TEST(SaleTables, ItemSaleRows) {
    EXPECT_EQ(Rows(SaleItemData), 41u);
    EXPECT_EQ(Cols(SaleItemData), 3u);
    // Row r sells item r + 1, since item 0 cannot be bought. The rows in the cell list below are
    // therefore one less than the item id: row 24 is item 25.
    for (int r = 0; r < SALE_ITEM_NUM; ++r) EXPECT_EQ(SaleItemData[r][SALE_COL_ITEM_ID], r + 1);
    const Cell cells[] = {
        {0, SALE_COL_POINT, 20},  {0, SALE_COL_AREA, -1},    {3, SALE_COL_POINT, 175},  {5, SALE_COL_POINT, 10},
        {10, SALE_COL_POINT, 80}, {18, SALE_COL_POINT, 275}, {19, SALE_COL_POINT, 50},  {23, SALE_COL_POINT, 100},
        {24, SALE_COL_AREA, 0},   {26, SALE_COL_AREA, 1},    {29, SALE_COL_AREA, 2},    {31, SALE_COL_AREA, 3},
        {32, SALE_COL_AREA, 0},   {35, SALE_COL_AREA, 3},    {36, SALE_COL_AREA, -1},   {38, SALE_COL_POINT, 150},
        {39, SALE_COL_POINT, 50}, {39, SALE_COL_AREA, -2},   {40, SALE_COL_POINT, 100}, {40, SALE_COL_AREA, -2},
    };
    for (const Cell& c : cells) EXPECT_EQ(SaleItemData[c.row][c.col], c.value) << "row " << c.row << " col " << c.col;
    // the area gate of every row: supplies always, ingots and stones by area, tickets and rings never
    const int area[SALE_ITEM_NUM] = {
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        -1, -1, -1, 0,  0,  1,  1,  2,  2,  3,  3,  0,  1,  2,  3,  -1, -1, -1, -2, -2,
    };
    // The message adds 1 to the row so that a failure names the item and not the table position.
    for (int r = 0; r < SALE_ITEM_NUM; ++r) EXPECT_EQ(SaleItemData[r][SALE_COL_AREA], area[r]) << "item " << r + 1;
}

TEST(SaleTables, WeaponSaleRows) {
    // 40 weapons and books, 50 to 89, followed by 16 pieces of armour, 90 to 105. Items from 106
    // on are not in this list.
    EXPECT_EQ(Rows(SaleWeaponData), 56u);
    EXPECT_EQ(Cols(SaleWeaponData), 3u);
    // Prices repeat within a group: weapons come in groups of five, one group for each area, and
    // armour in groups of four.
    const int weaponPrice[5] = {150, 150, 150, 225, 300};
    const int armourPrice[4] = {150, 200, 250, 300};
    for (int r = 0; r < SALE_WEAPON_NUM; ++r) {
        const int item = SaleWeaponData[r][SALE_COL_ITEM_ID];
        EXPECT_EQ(item, 50 + r);
        if (item <= 89) {
            const int k = item - 50;
            // Item 73 is k = 23: 23 % 5 = 3 gives the price 225.
            EXPECT_EQ(SaleWeaponData[r][SALE_COL_POINT], weaponPrice[k % 5]) << item;
            // Groups of five run through areas 0 to 3, and the % 4 starts again at area 0 with the
            // books from 70 on. Item 89 is k = 39: 39 / 5 = 7 and 7 % 4 = 3.
            EXPECT_EQ(SaleWeaponData[r][SALE_COL_AREA], (k / 5) % 4) << item;
        } else {
            const int k = item - 90;
            EXPECT_EQ(SaleWeaponData[r][SALE_COL_POINT], armourPrice[k % 4]) << item;
            // No % is needed here, as 16 pieces in groups of four end exactly at area 3. Item 98
            // is k = 8 and falls into area 2 at price 150.
            EXPECT_EQ(SaleWeaponData[r][SALE_COL_AREA], k / 4) << item;
        }
    }
    // Fixed values beside the formulas above, so that a mistake made in both the table and the
    // formula still has something to fail against. Row 23 is item 73 and row 39 is item 89.
    EXPECT_EQ(SaleWeaponData[23][SALE_COL_POINT], 225);  // Book of Storm
    EXPECT_EQ(SaleWeaponData[39][SALE_COL_AREA], 3);  // Book of Blackhole
}
