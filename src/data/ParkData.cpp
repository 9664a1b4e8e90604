/*
 * Holds fixed tables for perks and player powers, the range-checked lookups over them, and the
 * code that turns an effect id and an amount into a readable sentence. The tables are tied
 * together by position: a row number is the id, and names, descriptions and sentence fragments
 * follow the same order, with NegtiveParkDatas as the exception. Names and descriptions come back
 * as pointers to constant strings, while effect sentences are assembled on each call from a
 * fragment, a formatted amount and an ending. Unknown ids give an empty text, a cost of 0 or a
 * maximum level of -1. Nothing here changes at run time, so lookups need no set-up and can come in
 * any order.
 */
#include "data/ParkData.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace ParkData {

// The first figure repeats the row number, so a row must not be moved or removed without
// renumbering the names and fragments too. The other two figures are negative for ids 13, 22, 23,
// 25 and 29, where a lower value helps the player, as with bleeding. Readers can't take the second
// of them as the larger: id 13 goes from -2 to -4, and id 27 from 10 to 5.
const int ParkDatas[PARK_NUM][PARK_COLUMN_NUM] = {
    {0, 7, 9},
    {1, 10, 12},
    {2, 2, 2},
    {3, 5, 6},
    {4, 10, 15},
    {5, 10, 15},
    {6, 5, 10},
    {7, 5, 10},
    {8, 4, 4},
    {9, 4, 4},
    {10, 5, 5},
    {11, 5, 5},
    {12, 2, 2},
    {13, -2, -4},
    {14, 5, 6},
    {15, 6, 12},
    {16, 6, 10},
    {17, 10, 20},
    {18, 8, 14},
    {19, 5, 6},
    {20, 5, 6},
    {21, 4, 6},
    {22, -8, -14},
    {23, -10, -16},
    {24, 6, 16},
    {25, -6, -12},
    {26, 6, 12},
    {27, 10, 5},
    {28, 10, 5},
    {29, -6, -12},
    {30, 8, 13},
    {31, 5, 5},
    {32, 3, 3},
    {33, 10, 15},
    {34, 8, 12},
    {35, 2, 2},
    {36, 3, 4},
    {37, 3, 3},
    {38, 10, 11},
    {39, 2, 2},
    {40, 4, 4},
    {41, 5, 5},
    {42, 3, 3},
    {43, 3, 4},
};

// Indexed by perk id like ParkDatas, with values from 0 to 100. Ids 27, 28 and 29 hold 0, the same
// ids that TextEn notes as never drawn. Giving them another value would call for English sentences
// there first, since their wording is still Japanese.
const int ParkGetPar[PARK_NUM][PARK_GET_COLUMN_NUM] = {
    {0, 75},
    {1, 100},
    {2, 100},
    {3, 100},
    {4, 75},
    {5, 75},
    {6, 75},
    {7, 75},
    {8, 75},
    {9, 75},
    {10, 75},
    {11, 100},
    {12, 100},
    {13, 100},
    {14, 100},
    {15, 50},
    {16, 100},
    {17, 100},
    {18, 100},
    {19, 100},
    {20, 100},
    {21, 100},
    {22, 100},
    {23, 100},
    {24, 100},
    {25, 100},
    {26, 100},
    {27, 0},
    {28, 0},
    {29, 0},
    {30, 75},
    {31, 60},
    {32, 50},
    {33, 100},
    {34, 100},
    {35, 50},
    {36, 75},
    {37, 75},
    {38, 100},
    {39, 75},
    {40, 75},
    {41, 75},
    {42, 75},
    {43, 75},
};

// Position decides which perk a name belongs to; the trailing numbers are only an aid for the
// reader. Leaving a string out still compiles, but it shifts the later names by one and leaves a
// null pointer in the last place, which GetParkName would hand out.
const char* const ParkNameJp[PARK_NUM] = {
    "ハードヒッター",  // 0
    "マジシャンズソウル",  // 1
    "鍛冶屋の経験",  // 2
    "気配遮断",  // 3
    "腹持ちが良い",  // 4
    "薬品の知識",  // 5
    "第六感",  // 6
    "インビジブル",  // 7
    "フットワーク",  // 8
    "狙い澄ました一撃",  // 9
    "マジックコントロール",  // 10
    "ヘッドクラッシャー",  // 11
    "急所の知識",  // 12
    "防御姿勢",  // 13
    "カリスマ",  // 14
    "急成長",  // 15
    "悪あがき",  // 16
    "決死の覚悟",  // 17
    "冷静な頭脳",  // 18
    "俊足",  // 19
    "器用な手先",  // 20
    "強欲な目",  // 21
    "素早い止血",  // 22
    "出血に強い",  // 23
    "人体の知識",  // 24
    "威圧",  // 25
    "スカベンジャー",  // 26
    "打撃武器発見率増減",  // 27
    "重火器発見率増減",  // 28
    "空腹に強い",  // 29
    "魔物の知識",  // 30
    "殺人鬼",  // 31
    "モンスターハンター",  // 32
    "卑劣な一撃",  // 33
    "格闘家",  // 34
    "治癒能力",  // 35
    "リベンジャー",  // 36
    "鋭い眼光",  // 37
    "応急手当て",  // 38
    "モンスターイーター",  // 39
    "ソウルイーター",  // 40
    "不屈の闘志",  // 41
    "マウスイーター",  // 42
    "ラッシュ",  // 43
};

// Must stay in step with ParkNameJp entry by entry, since GetParkName uses the same index for both
// languages.
const char* const ParkNameEn[PARK_NUM] = {
    "Hard Hitter",  // 0
    "Magician's Soul",  // 1
    "Blacksmith Experience",  // 2
    "Silent",  // 3
    "Good Stomach",  // 4
    "Knowledge of Herbs",  // 5
    "Sixth sense",  // 6
    "invisible",  // 7
    "Footwork",  // 8
    "Aiming",  // 9
    "Magic Control",  // 10
    "Head Crusher",  // 11
    "Knowledge of Vitals",  // 12
    "Defensive posture",  // 13
    "Charisma",  // 14
    "Rapid Growth",  // 15
    "Concentration",  // 16
    "Rage",  // 17
    "Calm Brain",  // 18
    "Runner",  // 19
    "Handy Fingers",  // 20
    "Greedy Eyes",  // 21
    "Quick Hemostasis",  // 22
    "Resistant to Bleeding",  // 23
    "Knowledge of the human body",  // 24
    "Intimidation",  // 25
    "Scavenger",  // 26
    "Increase ",  // 27
    "Heavy weapon discovery rate increase",  // 28
    "Strong to hunger",  // 29
    "Knowledge of Demons",  // 30
    "Murderer",  // 31
    "Monster Hunter",  // 32
    "Sneaky Blow",  // 33
    "Fighter",  // 34
    "Ability to Healing",  // 35
    "Revenger",  // 36
    "Warcry",  // 37
    "First Aid",  // 38
    "Monster Eater",  // 39
    "Soul Eater",  // 40
    "Indomitable Fighting Spirit",  // 41
    "Mouse Eater",  // 42
    "Rusher",  // 43
};

// Unlike ParkDatas, the row number is not the perk id: ids 3, 27 to 29, 31, 32 and 35 upwards have
// no row, so id 4 sits in row 3 and id 34 in row 28. Find a perk by its first figure, and expect
// that it may be absent. Amounts have the opposite sign to those in ParkDatas, apart from the 0 of
// id 2; id 13 is therefore positive here, a higher enemy critical rate being the drawback.
const int NegtiveParkDatas[NEGTIVE_PARK_NUM][PARK_COLUMN_NUM] = {
    {0, -4, -1},  // 0
    {1, -4, -1},  // 1
    {2, -1, 0},  // 2
    {4, -5, -2},  // 3
    {5, -5, -2},  // 4
    {6, -2, -1},  // 5
    {7, -2, -1},  // 6
    {8, -1, -1},  // 7
    {9, -2, -1},  // 8
    {10, -2, -1},  // 9
    {11, -2, -1},  // 10
    {12, -1, -1},  // 11
    {13, 1, 1},  // 12
    {14, -2, -2},  // 13
    {15, -2, -2},  // 14
    {16, -2, -2},  // 15
    {17, -2, -2},  // 16
    {18, -2, -2},  // 17
    {19, -2, -2},  // 18
    {20, -2, -2},  // 19
    {21, -2, -1},  // 20
    {22, 2, 1},  // 21
    {23, 2, 2},  // 22
    {24, -5, -2},  // 23
    {25, 2, 2},  // 24
    {26, -3, -1},  // 25
    {30, -2, -2},  // 26
    {33, -2, -2},  // 27
    {34, -5, -2},  // 28
};

// The row number is the power id, shared with the power names and texts below. The last figure is
// the highest level, where -1 means no limit. No cost figure is negative, so a price never falls
// as the level rises.
const int PlayerPowerDatas[POWER_NUM][POWER_COLUMN_NUM] = {
    {25, 25, 5, 30},  // 0
    {50, 50, 5, 20},  // 1
    {50, 50, 5, 20},  // 2
    {100, 100, 1, 10},  // 3
    {100, 100, 1, 10},  // 4
    {100, 250, 1, 3},  // 5
    {100, 500, 1, -1},  // 6
};

const char* const PowerNameJp[POWER_NUM] = {
    "アビリティポイント追加",
    "ダメージ増加",
    "LIFE増加",
    "所持アイテム数増加",
    "アイテムBOX拡張",
    "装備パーク数増加",
    "アビリティポイントリセット",
};

const char* const PowerNameEn[POWER_NUM] = {
    "Awakening Ability",
    "Power of Destruction",
    "Power of Life",
    "Extension Backpack",
    "Extension Item Box",
    "Extension Perks",
    "Reset",
};

// The amounts are typed into the sentences, not read from a table. They equal the third figure of
// rows 0 to 5 in PlayerPowerDatas (5, 5, 5, 1, 1, 1), so a change there has to be repeated here
// and in PowerTextEn. The [ffdd88] and [-] marks belong to the string and are returned with it.
const char* const PowerTextJp[POWER_NUM] = {
    "振り分け可能なアビリティポイントを[ffdd88]5[-]追加する",
    "敵に与えるダメージが[ffdd88]5%[-]増加する",
    "最大LIFEが[ffdd88]5%[-]増加する",
    "所持できるアイテムの数が[ffdd88]1[-]増える",
    "アイテムBOXに入るアイテムの数が[ffdd88]1[-]増える",
    "装備できるパークの数が[ffdd88]1[-]増える",
    "振り分けたアビリティポイントをリセットし、再度振り分け可能にする",
};

const char* const PowerTextEn[POWER_NUM] = {
    "Gain [ffdd88]5[-] ability points to allocate as you wish.",
    "Increase your damage to enemies by [ffdd88]5%[-].",
    "Increase your maximum LIFE by [ffdd88]5%[-].",
    "Increase the maximum items you can possess by [ffdd88]1[-].",
    "Increase the maximum items your Item Box can hold by [ffdd88]1[-].",
    "Increase the number of perks you can equip by [ffdd88]1[-].",
    "Reset your allocated ability points and reallocate them.",
};

namespace {

// Ids are signed, so both ends are tested; without the lower test, -1 would read in front of the
// arrays.
bool IsParkID(int id) { return id >= 0 && id < PARK_NUM; }
bool IsPowerID(int id) { return id >= 0 && id < POWER_NUM; }

}  // namespace

// An unknown id gives an empty string, not null, so the result can be used as text without a
// check. The pointer refers to constant data and must not be freed. Any language other than En
// gets the Japanese name.
const char* GetParkName(int parkID, data::Lang lang) {
    if (!IsParkID(parkID)) return "";
    return lang == data::Lang::En ? ParkNameEn[parkID] : ParkNameJp[parkID];
}

const char* GetPowerName(int powerID, data::Lang lang) {
    if (!IsPowerID(powerID)) return "";
    return lang == data::Lang::En ? PowerNameEn[powerID] : PowerNameJp[powerID];
}

const char* GetPowerText(int powerID, data::Lang lang) {
    if (!IsPowerID(powerID)) return "";
    return lang == data::Lang::En ? PowerTextEn[powerID] : PowerTextJp[powerID];
}

// The price is linear in the level: with a cost of 50 and a step of 50, level 0 costs 50 and level
// 2 costs 50 + 50 * 2 = 150. The level is not compared with the power's maximum, so callers have
// to check GetPowerMaxLevel themselves. An unknown power costs 0, which must not be mistaken for a
// free purchase.
int GetPowerCost(int powerID, int level) {
    if (!IsPowerID(powerID)) return 0;
    // The unlimited reset's stored "maximum" (-1) costs as level 0: a price below the first
    // level's would pay the player. Widened, and capped at what an int holds.
    const long long price = PlayerPowerDatas[powerID][COL_POWER_COST] +
                            static_cast<long long>(PlayerPowerDatas[powerID][COL_POWER_COST_STEP]) * std::max(level, 0);
    // The cap has to come before the cast. With a step of 500, level 5,000,000 already passes
    // 2,500,000,000, more than a 32-bit int holds, and the result is then INT_MAX. The explicit
    // template argument is needed because price and INT_MAX differ in type.
    return static_cast<int>(std::min<long long>(price, INT_MAX));
}

// A result of -1 has two meanings, an unknown power or one without a limit, so callers that must
// tell them apart have to check the id first. Comparing a level directly with -1 would make an
// unlimited power look used up.
int GetPowerMaxLevel(int powerID, bool extraDungeonCleared) {
    if (!IsPowerID(powerID)) return -1;
    const int max = PlayerPowerDatas[powerID][COL_POWER_MAX_LEVEL];
    // Only the damage and life powers gain levels from the cleared extra dungeon. The test for max
    // >= 0 keeps the -1 mark intact: adding to it would turn "no limit" into a real, small limit.
    if (max >= 0 && extraDungeonCleared && (powerID == POWER_DAMAGE || powerID == POWER_LIFE)) {
        return max + POWER_EXTRA_LEVELS;
    }
    return max;
}

}  // namespace ParkData

namespace ParkAbirtyText {

namespace {

// The part of the general form between the sign and the amount, by effect id; nullptr for the
// effects that have a form of their own.
const char* const FragmentJp[ParkData::PARK_NUM] = {
    "武器のダメージ ",  // 0
    "魔法のダメージ ",  // 1
    nullptr,  // 2
    "「やり過ごす」の成功率 ",  // 3
    "スタミナ回復アイテムの効果 ",  // 4
    "LIFE回復アイテムの効果 ",  // 5
    "「索敵」の成功率 ",  // 6
    "「隠れる」の成功率 ",  // 7
    "攻撃回避率 ",  // 8
    "物理攻撃の命中率 ",  // 9
    "魔法攻撃の命中率 ",  // 10
    "頭への攻撃命中率 ",  // 11
    "クリティカル発生率 ",  // 12
    "敵のクリティカルアタック発生率 ",  // 13
    "探索者からアイテムをもらえる確率 ",  // 14
    "獲得成長ポイント ",  // 15
    "LIFE30%以下の時、攻撃回避率 ",  // 16
    "LIFE30%以下の時、敵に与えるダメージ ",  // 17
    "LIFE30%以下の時、全ての攻撃命中率 ",  // 18
    "「逃げる」の成功率 ",  // 19
    "「開錠する」の成功率 ",  // 20
    "オブジェクトからのアイテム発見率 ",  // 21
    "出血率 ",  // 22
    "出血ダメージ ",  // 23
    "探索者へのダメージ ",  // 24
    "探索者の敵対率 ",  // 25
    "敵のアイテムドロップ率 ",  // 26
    nullptr,  // 27
    nullptr,  // 28
    nullptr,  // 29
    "モンスターへのダメージ ",  // 30
    "探索者を殺すごとにダメージ ",  // 31
    "モンスターを殺すごとにダメージ ",  // 32
    "不意打ち時のダメージ ",  // 33
    "素手のダメージ ",  // 34
    nullptr,  // 35
    "カウンター攻撃発生率 ",  // 36
    nullptr,  // 37
    nullptr,  // 38
    nullptr,  // 39
    nullptr,  // 40
    nullptr,  // 41
    nullptr,  // 42
    nullptr,  // 43
};

// Null entries stand at the same ids as in FragmentJp, and each of them needs its own case in
// TextEn, or the effect's text comes out empty. Fragments end in a space because the amount is
// appended directly. Ids 8 and 16, and likewise 31 and 32, share a fragment; EndingEn is what
// tells their sentences apart.
const char* const FragmentEn[ParkData::PARK_NUM] = {
    "weapon damage by ",  // 0
    "magic damage by ",  // 1
    nullptr,  // 2
    "the success rate of passing by ",  // 3
    "the effectiveness of stamina recovery items by ",  // 4
    "the effectiveness of life point recovery items by ",  // 5
    "the success rate of searching by ",  // 6
    "the success rate of hiding by ",  // 7
    "attack evasion rate by ",  // 8
    "accuracy of physical attacks by ",  // 9
    "accuracy of magic attacks by ",  // 10
    "the accuracy of attacks to the head by ",  // 11
    "critical hit rate by ",  // 12
    "enemy critical hit rate by ",  // 13
    "the chance of getting items from explorers by ",  // 14
    "growth points acquired by ",  // 15
    "attack evasion rate by ",  // 16
    "damage rate by ",  // 17
    "accuracy rate by ",  // 18
    "the success rate of escape by ",  // 19
    "the success rate of open the lock by ",  // 20
    "the chance of finding an item when searching an object by ",  // 21
    "bleeding by ",  // 22
    "bleeding damage by ",  // 23
    "damage to explorers by ",  // 24
    "explorer confrontation rate by ",  // 25
    "enemy drop rate by ",  // 26
    nullptr,  // 27
    nullptr,  // 28
    nullptr,  // 29
    "damage to monsters by ",  // 30
    "damage by ",  // 31
    "damage by ",  // 32
    "surprise attack damage by ",  // 33
    "damage with your bare hands by ",  // 34
    nullptr,  // 35
    "counterattack rate by ",  // 36
    nullptr,  // 37
    nullptr,  // 38
    nullptr,  // 39
    nullptr,  // 40
    nullptr,  // 41
    nullptr,  // 42
    nullptr,  // 43
};

// Written as "Increases <fragment>N<ending>" in English.
const char* EndingEn(int id) {
    // English places the condition after the amount, whereas FragmentJp has it in front. The
    // percent sign is part of each ending, so the caller must not add one.
    switch (id) {
        case 16:
        case 17:
        case 18:
            return "% when under 30% of life points.";
        case 31:
            return "% each time you kill an explorer.";
        case 32:
            return "% each time you kill an monster.";
        default:
            return "%.";
    }
}

// The Japanese amount: bonuses of the percentage effects carry an explicit "+".
std::string AmountJp(int id, int n) {
    // Ids 35 and 37 to 43 are left out because their sentences state a chance or a recovery, where
    // a plus would read wrongly: 5 becomes "+5" for id 0 but stays "5" for id 35.
    const bool signedEffect = (id >= 0 && id <= 34) || id == 36;
    std::string amount = std::to_string(n);
    // Negative amounts already have their minus from to_string, and 0 stays without a sign.
    if (n >= 1 && signedEffect) amount.insert(0, 1, '+');
    return amount;
}

// English amounts are always unsigned; the sign is in the verb. Wide so that INT_MIN stays exact.
std::string AmountEn(int n) { return std::to_string(std::llabs(static_cast<long long>(n))); }

// Goes together with AmountEn, which drops the sign: -4 gives "Decreases " and "4". Zero counts as
// an increase. The trailing space joins it to the fragment.
std::string SignEn(int n) { return n >= 0 ? "Increases " : "Decreases "; }

// Effects whose amount is not simply the last thing before a percent sign, or whose wording is
// special, return from the switch; the rest use fragment, amount and "%". Id 0 with 7 ends in
// "+7%". Id 2 has no percent sign, as it restores durability points.
std::string TextJp(int id, int n) {
    const std::string a = AmountJp(id, n);
    switch (id) {
        case 2: return "武器・防具修理時の耐久力回復値 " + a;
        case 27: return "近接の発見率 " + a + "%";
        case 28: return "射撃武器の発見率 " + a + "%";
        case 29: return "空腹値の減少率 " + a + "%";
        case 35: return "移動する度にLIFEが" + a + "%回復する";
        case 37: return a + "%の確率で攻撃成功時に敵を怯ませる";
        case 38: return "探索中、アイテムBOXのある場所に着くたびにLIFEが" + a + "%回復する";
        case 39: return "モンスターを倒すとスタミナが" + a + "%回復する";
        case 40: return "探索者を倒すとスタミナが" + a + "%回復する";
        case 41: return "戦闘時にLIFEが0になっても" + a + "%の確率で戦闘不能にならない";
        case 42: return "ネズミのいる場所へ行くとスタミナが" + a + "%回復する";
        case 43: return a + "%の確率で追加攻撃を行う";
        default: break;
    }
    // The order of the tests matters: the range must be settled before the array is read, and the
    // null test must come before the join, because adding a null pointer to a string is undefined.
    if (id < 0 || id >= ParkData::PARK_NUM || FragmentJp[id] == nullptr) return "";
    return FragmentJp[id] + a + "%";
}

// The sentences for ids 35 and 37 to 43 have no SignEn, so a negative amount would read like a
// positive one. The tables fit this: ParkDatas holds positive amounts for these ids, and
// NegtiveParkDatas has no rows for them.
std::string TextEn(int id, int n) {
    const std::string a = AmountEn(n);
    switch (id) {
        case 2: return SignEn(n) + "the durability restored when repairing weapons and armor by " + a + ".";
        // Never drawn; these keep their Japanese wording in both languages.
        case 27: return "近接の発見率 " + a + "%";
        case 28: return "射撃武器の発見率 " + a + "%";
        case 29: return "空腹値の減少率 " + a + "%";
        case 35: return "Recover " + a + "% of life points each time you move.";
        case 37: return "Gives a " + a + "% chance for the enemy to recoil after a successful attack.";
        case 38: return "Recover " + a + "% of life points each time you arrive in a location with an item box.";
        case 39: return "Recover " + a + "% of stamina each time you defeat an enemy.";
        case 40: return "Recover " + a + "% of stamina each time you defeat an explorer.";
        case 41: return "Gives a " + a + "% chance of survival when life points reach 0 in battle.";
        case 42: return "Recover " + a + "% of stamina each time you go to a place where there are rats.";
        case 43: return "Recover " + a + "% chance of adding a follow-up attack.";
        default: break;
    }
    if (id < 0 || id >= ParkData::PARK_NUM || FragmentEn[id] == nullptr) return "";
    // Id 0 with -4 becomes "Decreases weapon damage by 4%.", and id 31 with 5 becomes "Increases
    // damage by 5% each time you kill an explorer."
    return SignEn(n) + FragmentEn[id] + a + EndingEn(id);
}

}  // namespace

// The amount is printed as given, without a check against ParkDatas, so drawbacks from
// NegtiveParkDatas can be passed too. The caller owns the returned string, unlike the pointers
// from GetParkName.
std::string GetParkAbirtyText(int abirtyID, int abirtyNum, data::Lang lang) {
    return lang == data::Lang::En ? TextEn(abirtyID, abirtyNum) : TextJp(abirtyID, abirtyNum);
}

}  // namespace ParkAbirtyText
