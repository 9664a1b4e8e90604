/*
 * Checks the enemy tables in layers: sizes, sample rows written out by hand, rules that hold on
 * every row, and weighted column sums that cover the cells no sample touches. The tables are tied
 * together by ids: encounter rows name an enemy, and the enemy's text index leads on to its attack
 * line and weapon name. The lookup tests at the end take the same data through the functions that
 * choose a language and deal with ids outside the tables. The tests only read constant data, so
 * they can run in any order.
 */
#include "data/EnemyData.h"

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <set>
#include <string>

#include "data/GameData.h"
#include "data/ItemData.h"

namespace {

using namespace EnemyData;

// The position is the area number and the value the enemy id: area 0 ends with enemy 4, area 4
// with enemy 50. BossesAreTheAreaBosses relies on this order, while IsBoss uses the values alone.
constexpr int kBosses[] = {4, 9, 15, 22, 50};

bool IsBoss(int id) {
    for (int b : kBosses)
        if (b == id) return true;
    return false;
}

TEST(EnemyTablesTest, TablesHaveTheirRowCounts) {
    // The sizes are written as plain numbers, so changing a row count constant together with its
    // table still has to be confirmed here. 51 rows means ids 0 to 50.
    EXPECT_EQ(std::size(EnemyDatas), 51u);
    EXPECT_EQ(std::size(EnemyDatas[0]), 25u);
    EXPECT_EQ(std::size(EnemyNameJp), std::size(EnemyNameEn));
    EXPECT_EQ(std::size(EnemyNameJp), 51u);
    EXPECT_EQ(std::size(EnemyAttackTextJp), 30u);
    EXPECT_EQ(std::size(EnemyAttackTextEn), 30u);
    // One fewer than the attack lines: text index 29, which enemy 50 uses, has a line but no
    // weapon name.
    EXPECT_EQ(std::size(EnemyAttackItemNameJp), 29u);
    EXPECT_EQ(std::size(EnemyAttackItemNameEn), 29u);
    EXPECT_EQ(std::size(EnemyEncountDatas), 80u);
    EXPECT_EQ(std::size(EnemyEncountDatas[0]), 8u);
    EXPECT_EQ(std::size(SuviverEncountDatas), 6u);
    EXPECT_EQ(std::size(SuviverEncountDatas[0]), 3u);
}

// Whole rows from the start, the survivors, the variants and the last boss: a shifted column or a
// swapped row shows up as a mismatch somewhere in here.
TEST(EnemyTablesTest, SpotRowsMatchTheTable) {
    struct Case {
        int id;
        // All 25 values have to be written out, because an initializer that is too short is filled
        // up with zeros without a word from the compiler.
        std::array<int, 25> row;
    };
    const Case cases[] = {
        {0, {0, 0, 80, 10, 20, 80, 30, 30, 40, 7, 50, 0, 100, 10, 0, -1, 2, 3, 0, 0, 0, 0, 1, 0, 0}},
        {4, {0, 4, 489, 23, 35, 90, 40, 100, 165, 0, 0, 0, 110, 10, 20, -1, 2, 0, 0, 0, 0, 1, 1, 1, 4}},
        {8, {0, 8, 340, 35, 66, 92, 47, 45, 62, 14, 50, 0, 120, 20, 10, -1, 2, 19, 0, 0, 0, 1, 1, 0, 8}},
        {20, {0, 20, 830, 55, 80, 91, 68, 75, 65, 24, 50, 0, 100, 14, 25, -1, 2, 39, 0, 0, 0, 0, 1, 1, 20}},
        {26, {1, 26, 90, 8, 15, 96, 40, 35, 58, 0, 50, 0, 100, 0, 5, 3, 5, 5, 15, 12, 60, 1, 1, 1, 26}},
        {27, {1, 27, 120, 10, 35, 70, 10, 35, 58, 0, 50, 1, 100, 25, 15, 4, 4, 5, 45, 6, 80, 1, 1, 1, 27}},
        {33, {0, 4, 1638, 75, 234, 96, 48, 62, 78, 45, 50, 0, 110, 30, 20, -1, 2, 31, 0, 0, 0, 1, 1, 1, 4}},
        {44, {0, 16, 1376, 110, 135, 87, 39, 57, 76, 39, 50, 0, 100, 32, 0, -1, 2, 32, 0, 0, 0, 0, 1, 0, 16}},
        {50, {0, 29, 9631, 160, 196, 94, 51, 102, 62, 0, 0, 0, 115, 17, 15, -1, 2, 0, 0, 0, 0, 1, 1, 1, 29}},
    };
    for (const auto& c : cases) {
        for (int col = 0; col < ENEMY_COLUMN_NUM; ++col) {
            EXPECT_EQ(EnemyDatas[c.id][col], c.row[col]) << "enemy " << c.id << " column " << col;
        }
    }
}

TEST(EnemyTablesTest, ColumnRulesHoldOnEveryRow) {
    // Goes up by one for each survivor row met, in id order. The increment inside EXPECT_EQ
    // happens once, since gtest evaluates each argument a single time.
    int chatOfSurvivor = 0;
    for (int id = 0; id < ENEMY_NUM; ++id) {
        const int* r = EnemyDatas[id];
        SCOPED_TRACE("enemy " + std::to_string(id));
        // Ids 23 to 28, both included, which gives the same six enemies that SuviverEncountDatas
        // lists.
        const bool survivor = id >= 23 && id <= 28;
        EXPECT_EQ(r[COL_HUMAN], survivor ? 1 : 0);
        EXPECT_EQ(r[COL_BODY], 1);
        EXPECT_LE(r[COL_MIN_ATTACK], r[COL_MAX_ATTACK]);
        if (survivor) {
            EXPECT_EQ(r[COL_CHAT], chatOfSurvivor++);  // 23 -> 0 ... 28 -> 5
            // For survivors the text index equals the id, so their attack lines and weapon names
            // sit at 23 to 28 in the text tables.
            EXPECT_EQ(r[COL_TEXT_INDEX], id);
            EXPECT_EQ(r[COL_DROP_LIST], 0);
        } else {
            EXPECT_EQ(r[COL_CHAT], -1);
            EXPECT_EQ(r[COL_ASSAULT] + r[COL_PRESENT] + r[COL_TRADE], 0);
        }
        // Only the bosses never drop; they have no drop list either.
        EXPECT_EQ(r[COL_DROP_CHANCE] == 0, IsBoss(id));
        // Being a boss goes by id, not by looks. Enemy 33 has the text index and picture of boss
        // 4, yet it is not in kBosses, so the rule above demands a drop chance for it.
        if (IsBoss(id)) {
            EXPECT_EQ(r[COL_DROP_LIST], 0);
        }
        EXPECT_GE(r[COL_TEXT_INDEX], 0);
        // The index is used to subscript the attack lines, so it has to stay below their number;
        // 29 is the highest one allowed.
        EXPECT_LT(r[COL_TEXT_INDEX], ATTACK_TEXT_NUM);
    }
}

TEST(EnemyTablesTest, BossesAreTheAreaBosses) {
    for (int area = 0; area < 5; ++area) {
        // Column 2 of an area row holds the boss id. Area 5, which appears in the encounter table,
        // is not part of this comparison.
        EXPECT_EQ(GameData::AreaData[area][2], kBosses[area]) << "area " << area;
    }
}

// Ids 29..49 are stronger copies of 0..14 and 16..21: same text index, picture and English name,
// its own Japanese name and more LIFE.
TEST(EnemyTablesTest, VariantsShareTextPictureAndEnglishName) {
    for (int v = 29; v <= 49; ++v) {
        // The second formula steps over boss 15, which has no variant: 43 maps to 14, 44 to 16 and
        // 49 to 21.
        const int base = v - 29 < 15 ? v - 29 : v - 28;
        SCOPED_TRACE("variant " + std::to_string(v) + " of " + std::to_string(base));
        EXPECT_EQ(EnemyDatas[v][COL_TEXT_INDEX], EnemyDatas[base][COL_TEXT_INDEX]);
        EXPECT_EQ(EnemyDatas[v][COL_SPRITE], EnemyDatas[base][COL_SPRITE]);
        EXPECT_GT(EnemyDatas[v][COL_LIFE], EnemyDatas[base][COL_LIFE]);
        EXPECT_STREQ(EnemyNameEn[v], EnemyNameEn[base]);
        EXPECT_STRNE(EnemyNameJp[v], EnemyNameJp[base]);
    }
}

TEST(EnemyTablesTest, NamesSpotCheck) {
    struct Case {
        int id;
        const char* jp;
        const char* en;
    };
    // Ids 0 and 29 show the naming rule for variants: both are Slime in English, while the
    // Japanese name gains an adjective.
    const Case cases[] = {
        {0, "スライム", "Slime"},
        {6, "ゾンビ", "zombie"},
        {15, "錬金王の骸", "Corpse of the King of Alchemy"},
        {22, "異世界の神", "God of another world"},
        {25, "探索者", "Explorer"},
        {29, "不浄なスライム", "Slime"},
        {41, "狡猾なフライングデビル", "Flying Devil"},
        {49, "無慈悲なるマンハンター", "Man Hunter"},
        {50, "アンノウン", "UNKNOWN"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(EnemyNameJp[c.id], c.jp) << c.id;
        EXPECT_STREQ(EnemyNameEn[c.id], c.en) << c.id;
    }
}

TEST(EnemyTablesTest, AttackTexts) {
    struct Case {
        int index;
        const char* jp;
    };
    // The Japanese lines are sentence endings that follow the enemy's name, so they start with a
    // particle and make no sense alone.
    const Case cases[] = {
        {0, "は粘つく何かを吹きかけた！"},
        {15, "の口から黒い触手が飛び出した！"},
        {21, "は低い姿勢からナイフを振り上げた！"},
        {28, "は小太刀を華麗にふるった！"},
        {29, "は青白い光線を照射した"},  // the last boss's line has no exclamation mark
    };
    for (const auto& c : cases) EXPECT_STREQ(EnemyAttackTextJp[c.index], c.jp) << c.index;
    // A set drops duplicates, so reaching 30 entries proves that no two Japanese lines are equal.
    // The English line is the same for all of them and ends in a space, ready for the word that
    // follows.
    std::set<std::string> jp;
    for (int i = 0; i < ATTACK_TEXT_NUM; ++i) {
        EXPECT_STREQ(EnemyAttackTextEn[i], "You have been attacked by a ") << i;
        jp.insert(EnemyAttackTextJp[i]);
    }
    EXPECT_EQ(jp.size(), 30u);
}

TEST(EnemyTablesTest, OnlySurvivorsHaveWeaponNames) {
    // Both language tables hold the same Japanese placeholder for these rows, so a caller showing
    // English gets it as well.
    for (int i = 0; i <= 22; ++i) {
        EXPECT_STREQ(EnemyAttackItemNameJp[i], "なし") << i;
        EXPECT_STREQ(EnemyAttackItemNameEn[i], "なし") << i;
    }
    const char* jp[] = {"フレイル", "ロングソード", "魔法の杖", "拳", "ハンマー", "小太刀"};
    const char* en[] = {"Flail", "Long sword", "Magic wand", "Fist", "Hammer", "Katana"};
    for (int k = 0; k < 6; ++k) {
        // Goes through the text index instead of using 23 + k directly, so the test follows the
        // same path from enemy to weapon name as a lookup would.
        const int t = EnemyDatas[23 + k][COL_TEXT_INDEX];
        EXPECT_STREQ(EnemyAttackItemNameJp[t], jp[k]);
        EXPECT_STREQ(EnemyAttackItemNameEn[t], en[k]);
    }
}

TEST(EnemyTablesTest, EncounterSpotRows) {
    struct Case {
        int row;
        std::array<int, 8> values;
    };
    const Case cases[] = {
        {1, {1, 0, 5, 200, 100, 1000, 13, 100}},  {7, {8, 1, 20, 100, 40, 1000, 72, 0}},
        {12, {14, 2, 30, 0, 35, 1000, 128, 0}},   {17, {20, 3, 30, 0, 31, 1000, 190, 25}},
        {20, {29, 4, 0, 100, 56, 1000, 216, 50}}, {39, {49, 4, 76, 0, 63, 1000, 292, 50}},
        {41, {1, 5, 0, 200, 90, 900, 10, 80}},    {56, {19, 5, 96, 0, 50, 600, 123, 50}},
        {63, {33, 5, 148, 0, 20, 200, 173, 40}},  {79, {49, 5, 260, 0, 30, 300, 285, 0}},
    };
    for (const auto& c : cases) {
        for (int col = 0; col < ENEMY_ENCOUNT_COLUMN_NUM; ++col) {
            EXPECT_EQ(EnemyEncountDatas[c.row][col], c.values[col]) << "row " << c.row << " column " << col;
        }
    }
}

TEST(EnemyTablesTest, EncounterRowsByArea) {
    // The first row of each area is the monster met from the entrance on, at full weight.
    const int firstRow[6] = {0, 4, 8, 13, 19, 40};
    // The first rows above are the running totals of these counts: 4, 8, 13, 19 and 40, with 80
    // rows in all. Adding a monster to one area shifts the first row of every later area.
    const int rowCount[6] = {4, 4, 5, 6, 21, 40};
    int count[6] = {};
    int prevArea = 0;
    for (int i = 0; i < ENEMY_ENCOUNT_NUM; ++i) {
        const int* r = EnemyEncountDatas[i];
        const int area = r[ENC_AREA_ID];
        // Asserted rather than expected because the value subscripts count a few lines down; a bad
        // area must stop the test before that.
        ASSERT_GE(area, 0);
        ASSERT_LT(area, 6);
        EXPECT_GE(area, prevArea) << "rows are grouped by area, row " << i;
        prevArea = area;
        ++count[area];
        // Rooms draw only monsters from this table: bosses and survivors come another way.
        EXPECT_EQ(EnemyDatas[r[ENC_ENEMY_ID]][COL_HUMAN], 0) << i;
        EXPECT_FALSE(IsBoss(r[ENC_ENEMY_ID])) << i;
        // The starting weight may not lie above the cap it grows towards.
        EXPECT_LE(r[ENC_BASE_PAR], r[ENC_UP_MAX_PAR]) << i;
    }
    for (int a = 0; a < 6; ++a) {
        EXPECT_EQ(count[a], rowCount[a]) << "area " << a;
        const int* r = EnemyEncountDatas[firstRow[a]];
        EXPECT_EQ(r[ENC_AREA_ID], a);
        EXPECT_EQ(r[ENC_START_ROOM], 0) << "area " << a;
        EXPECT_EQ(r[ENC_BASE_PAR], 1000) << "area " << a;
    }
}

// Every non-boss monster is met exactly once in each area that holds it: the castle floors each
// their own four to six monsters, the extra dungeon the 21 variants, survival mode all 40.
TEST(EnemyTablesTest, EachAreaListsItsMonstersOnce) {
    // A multiset keeps repeats, so a monster listed twice in one area fails the comparison; a
    // plain set would hide it.
    std::multiset<int> byArea[6];
    for (const auto& r : EnemyEncountDatas) byArea[r[ENC_AREA_ID]].insert(r[ENC_ENEMY_ID]);
    const std::multiset<int> expected[6] = {
        {0, 1, 2, 3},
        {5, 6, 7, 8},
        {10, 11, 12, 13, 14},
        {16, 17, 18, 19, 20, 21},
        {29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49},
        {0,  1,  2,  3,  5,  6,  7,  8,  10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 29,
         30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49},
    };
    for (int a = 0; a < 6; ++a) EXPECT_EQ(byArea[a], expected[a]) << "area " << a;
    // The extra dungeon brings in a new monster every four rooms, each fading four rooms later.
    for (int i = 21; i <= 39; ++i) {
        // Row 21 starts at room 4 and begins to fade at 220; row 39 starts at 76 and fades from
        // 292. A changed spacing has to be carried through both columns.
        EXPECT_EQ(EnemyEncountDatas[i][ENC_START_ROOM], 4 * (i - 20)) << i;
        EXPECT_EQ(EnemyEncountDatas[i][ENC_DOWN_ROOM], 212 + 4 * (i - 19)) << i;
    }
}

// Fingerprint of the whole tables: per column, the sum of (row + 1) x value, taken from the source
// tables. A cell edited by accident, or two rows swapped, shows up here even where no spot check looks.
TEST(EnemyTablesTest, ColumnFingerprintsMatchTheSourceTables) {
    // The first column is 1 for enemies 23 to 28 and 0 elsewhere, so its sum is 24 + 25 + 26 + 27
    // + 28 + 29 = 159. After an intended edit, the entry moves by (row + 1) times the change in
    // the cell.
    const int enemySums[ENEMY_COLUMN_NUM] = {159,   19054, 2028992, 118372, 169669, 117524, 57165, 80067, 97585,
                                             35048, 61050, 57,      135040, 34476,  17750,  -752,  3120,  38249,
                                             4065,  2277,  11005,   1163,   1326,   1186,   19054};
    for (int c = 0; c < ENEMY_COLUMN_NUM; ++c) {
        int sum = 0;
        // Weighting by row is what reveals swapped rows, which a plain sum would miss. Counting
        // from 1 makes row 0 take part too.
        for (int i = 0; i < ENEMY_NUM; ++i) sum += (i + 1) * EnemyDatas[i][c];
        EXPECT_EQ(sum, enemySums[c]) << "EnemyDatas column " << c;
    }
    // The area column can be checked by hand: 26 + 110 + 297 + 2520 + 12100 = 15053 for areas 1 to
    // 5, area 0 adding nothing.
    const int encountSums[ENEMY_ENCOUNT_COLUMN_NUM] = {96807, 15053, 362410, 102400, 196933, 2395000, 576892, 153355};
    for (int c = 0; c < ENEMY_ENCOUNT_COLUMN_NUM; ++c) {
        int sum = 0;
        for (int i = 0; i < ENEMY_ENCOUNT_NUM; ++i) sum += (i + 1) * EnemyEncountDatas[i][c];
        EXPECT_EQ(sum, encountSums[c]) << "EnemyEncountDatas column " << c;
    }
}

TEST(EnemyTablesTest, SurvivorEncounterRows) {
    const int expected[6][3] = {{23, 100, 0}, {24, 90, 0}, {25, 80, 0}, {26, 70, 5}, {27, 60, 10}, {28, 50, 15}};
    for (int i = 0; i < SUVIVER_ENCOUNT_NUM; ++i) {
        for (int c = 0; c < SUVIVER_ENCOUNT_COLUMN_NUM; ++c) {
            EXPECT_EQ(SuviverEncountDatas[i][c], expected[i][c]) << i << "," << c;
        }
        // Follows the id back into the enemy table, so a row pointing at an ordinary monster fails
        // even if its own numbers look right.
        EXPECT_EQ(EnemyDatas[SuviverEncountDatas[i][SUV_ENEMY_ID]][COL_HUMAN], 1);
    }
}

TEST(EnemyLookupTest, OpponentTextsFollowTheLanguage) {
    struct Case {
        int enemyID;
        int langage;
        const char* name;
        const char* attack;
        const char* weapon;
    };
    // Language 0 asks for Japanese and 1 for English. Enemy 31 has a Japanese name of its own but
    // borrows the attack line of enemy 2, the monster it copies.
    const Case cases[] = {
        {0, 0, "スライム", "は粘つく何かを吹きかけた！", "なし"},
        {0, 1, "Slime", "You have been attacked by a ", "なし"},
        {31, 0, "狂ったゴブリン", "は錆びた剣で切りかかった！", "なし"},
        {31, 1, "Goblin", "You have been attacked by a ", "なし"},
        {23, 0, "探索者", "はフレイルで殴りかかってきた！", "フレイル"},
        {28, 1, "Explorer", "You have been attacked by a ", "Katana"},
        // the last boss's text index is past the weapon table
        {50, 0, "アンノウン", "は青白い光線を照射した", ""},
        // no opponent
        {-1, 0, "", "", ""},
        {51, 1, "", "", ""},
    };
    for (const auto& c : cases) {
        const data::Lang lang = data::LangOf(c.langage);
        SCOPED_TRACE("enemy " + std::to_string(c.enemyID) + " lang " + std::to_string(c.langage));
        EXPECT_STREQ(GetEnemyName(c.enemyID, lang), c.name);
        EXPECT_STREQ(GetEnemyAttackText(c.enemyID, lang), c.attack);
        EXPECT_STREQ(GetEnemyAttackItemName(c.enemyID, lang), c.weapon);
    }
}

TEST(EnemyLookupTest, WeaponNameIsTheItemOrTheBareHand) {
    struct Case {
        int itemID;
        int langage;
        int expectedItem;
    };
    // Ids just outside the item table, -1 and ITEM_NUM, must both come back as item 0, the bare
    // hand, and not as an empty name.
    const Case cases[] = {
        {-1, 0, 0}, {-1, 1, 0}, {50, 0, 50}, {50, 1, 50}, {0, 1, 0}, {ItemData::ITEM_NUM, 0, 0},
    };
    for (const auto& c : cases) {
        const char* expected = c.langage == 1 ? ItemData::ItemNameEn[c.expectedItem] : ItemData::ItemNameJp[c.expectedItem];
        EXPECT_STREQ(GetWeaponName(c.itemID, data::LangOf(c.langage)), expected)
            << "item " << c.itemID << " lang " << c.langage;
    }
    // The cases above take their expected names from the item table itself; this literal makes
    // sure that row 0 really is the fist.
    EXPECT_STREQ(GetWeaponName(-1, data::Lang::Jp), "拳");
}

}  // namespace
