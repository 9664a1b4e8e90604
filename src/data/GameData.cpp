/*
 * Holds the castle's constant tables and the small lookups that read them. An area id picks a row
 * of AreaData and a name, while a room layout id picks a row of RoomObjData. The safe-room
 * interval does not travel by itself: a caller passes it to IsSafeRoom along with the room. The
 * two text lookups check their index and pick a language, but BossRoom and direct reads of the
 * tables rely on the caller for a valid index.
 */
#include "data/GameData.h"


namespace GameData {

// 0 search, 5 walking / retreating / resuming, 7 return home (compared raw), 8 repair,
// 9 treating injuries, 10 crafting, 11 dismantling; 1-4 and 6 are not read.
const int HangryData[12] = {3, 1000, 1000, 1000, 1000, 5, 2, 0, 5, 10, 0, 5};

// The depth offset is the sum of the boss rooms of the areas before: area 2 has 30 + 42 = 72 and
// area 3 has 72 + 56 = 128, so changing a boss room means changing the offsets after it. The last
// row uses -1 where survival mode has no boss or offset. Layout ranges overlap on purpose of the
// numbers: area 0 covers 1 to 17 and area 1 starts at 16.
const int AreaData[6][10] = {
    {30, 5, 4, 150, 0, 10, 10, 30, 1, 18},     {42, 6, 9, 250, 30, 22, 20, 60, 16, 36},
    {56, 7, 15, 400, 72, 36, 36, 100, 33, 56}, {72, 8, 22, 650, 128, 53, 45, 130, 52, 78},
    {90, 9, 50, 900, 200, 61, 52, 150, 1, 78}, {-1, 6, -1, 0, -1, -1, -1, 60, 1, 78},
};

const char* const areaNameJp[6] = {
    "rodir 1階", "rodir 2階", "rodir 3階", "rodir 最上階", "エクストラダンジョン", "サバイバルモード",
};

const char* const areaNameEn[6] = {
    "The Vaderez Evodiz 1F", "The Vaderez Evodiz 2F", "The Vaderez Evodiz 3F",
    "The Vaderez Evodiz 4F", "Extra Dungeon",         "Survival Mode",
};

// Row order matters, since RoomFamily computes the family from the row number: layouts 10, 11 and
// 12 all give 3. Layout 10 takes 12 points off searching, adds 16 to hiding and 14 to passing by,
// and takes 10 off both sides' hit chances.
const int RoomObjData[79][5] = {
    {0, 0, 0, 0, 0},  // 0
    {0, 0, 0, 0, 2},  // 1
    {-10, 10, 10, -10, 2},  // 2
    {4, -4, -4, 4, 2},  // 3
    {-4, 4, 4, -4, 0},  // 4
    {4, -4, -4, 4, 0},  // 5
    {-10, 10, 10, -10, 0},  // 6
    {-10, 10, 10, -10, -6},  // 7
    {-4, 4, 4, -4, -6},  // 8
    {2, -2, -2, 2, -6},  // 9
    {-12, 16, 14, -10, -4},  // 10
    {-8, 12, 10, -6, -4},  // 11
    {-2, 6, 4, 0, -4},  // 12
    {-7, 5, 6, -8, 2},  // 13
    {1, -3, -2, 0, 2},  // 14
    {5, -7, -6, 4, 2},  // 15
    {-6, 6, 6, -6, 0},  // 16
    {-10, 10, 10, -10, 0},  // 17
    {6, -6, -6, 6, 0},  // 18
    {-9, 7, 8, -10, 4},  // 19
    {-1, -1, 0, -2, 4},  // 20
    {1, -3, -2, 0, 4},  // 21
    {-12, 16, 14, -10, -4},  // 22
    {-4, 8, 6, -2, -4},  // 23
    {-6, 10, 8, -4, -4},  // 24
    {-3, 1, 2, -4, 4},  // 25
    {3, -5, -4, 2, 4},  // 26
    {3, -5, -4, 2, 4},  // 27
    {-3, 1, 2, -4, -2},  // 28
    {5, -7, -6, 4, -2},  // 29
    {3, -5, -4, 2, -2},  // 30
    {-9, 11, 10, -8, -4},  // 31
    {-3, 5, 4, -2, -4},  // 32
    {1, 1, 0, 2, -4},  // 33
    {7, -9, -8, 6, 0},  // 34
    {-9, 7, 8, -10, 0},  // 35
    {-3, 1, 2, -4, 0},  // 36
    {-2, -2, 0, -4, -2},  // 37
    {8, -12, -10, 6, -2},  // 38
    {6, -10, -8, 4, -2},  // 39
    {1, -7, -4, -2, 0},  // 40
    {5, -11, -8, 2, 0},  // 41
    {-3, -3, 0, -6, 0},  // 42
    {-2, -2, 0, -4, 0},  // 43
    {2, -6, -4, 0, 0},  // 44
    {6, -10, -8, 4, 0},  // 45
    {-9, 11, 10, -8, -6},  // 46
    {-5, 7, 6, -4, -6},  // 47
    {1, 1, 0, 2, -6},  // 48
    {-2, -6, -2, -6, 4},  // 49
    {8, -16, -12, 4, 4},  // 50
    {4, -12, -8, 0, 4},  // 51
    {-6, 2, 4, -8, 2},  // 52
    {2, -6, -4, 0, 2},  // 53
    {8, -12, -10, 6, 2},  // 54
    {-11, 13, 12, -10, -6},  // 55
    {-5, 7, 6, -4, -6},  // 56
    {3, -1, -2, 4, -6},  // 57
    {0, 0, 0, 0, -2},  // 58
    {2, -2, -2, 2, -2},  // 59
    {-6, 6, 6, -6, -2},  // 60
    {-7, 5, 6, -8, 0},  // 61
    {3, -5, -4, 2, 0},  // 62
    {1, -3, -2, 0, 0},  // 63
    {-7, 9, 8, -6, -2},  // 64
    {3, -1, -2, 4, -2},  // 65
    {1, 1, 0, 2, -2},  // 66
    {-4, 4, 4, -4, -6},  // 67
    {0, 0, 0, 0, -6},  // 68
    {4, -4, -4, 4, -6},  // 69
    {-7, 9, 8, -6, -2},  // 70
    {-1, 3, 2, 0, -2},  // 71
    {5, -3, -4, 6, -2},  // 72
    {-8, 12, 10, -6, -4},  // 73
    {-4, 8, 6, -2, -4},  // 74
    {-2, 6, 4, 0, -4},  // 75
    {-1, -1, 0, -2, 0},  // 76
    {-3, 1, 2, -4, 0},  // 77
    {1, -3, -2, 0, 0},  // 78
};

// The marks [ffdd88] and [-] are part of the string and TyutorealText returns them as they are, so
// keep them paired.
const char* const tyutorealTextJp[5] = {
    "ここはそなたの隠れ家だ\n異世界の神に挑むのであれば\nまずこの扉に触れてみよ",
    "そなたは弱い\n魔物との戦闘は極力避けよ\nまずは錬金の術に使う素材を集めるのだ",
    "薄く光る物は叩いてみよ\nアイテムが見つかるかもしれぬ",
    "大切なものはその箱に入れよ\nもしお前が力尽きても\nその箱に入れたものは消えることがない",
    "ここはそなたの[ffdd88]隠れ家と魔力で通じている[-]空間だ\n傷ついていたりアイテムが必要な時は\nここから隠れ家に戻ると良い\n隠れ家からも一度だけこの場所へ戻ってこられるぞ",
};

const char* const tyutorealTextEn[5] = {
    "This is your safe house.\nTry this door first if you wish to challenge otherworldly deities.",
    "You are weak.\nAvoid fighting monsters if at all possible and focus on gathering materials for alchemy.",
    "Try tapping on faintly shining objects.\nYou may discover an item within.",
    "Place your valuable items in that box.\nItems placed inside will remain even if your strength should fail you.",
    "This space is connected to your safe house by magic.\nUse it to return to your safe house should you find yourself hurt or in need of items.\nYou may return to this location from your safe house only once.",
};

// No range check here: areaID must be 0 to 5.
int BossRoom(int areaID) { return AreaData[areaID][0]; }

// The zero test comes first because a remainder by zero is undefined. Room 0 and the boss rooms of
// areas 0 to 4 also pass with their own area's interval (30 % 5 == 0), so a caller that treats
// those differently must test for them itself.
bool IsSafeRoom(int room, int safeRoomNum) { return safeRoomNum != 0 && room % safeRoomNum == 0; }

const char* AreaName(int areaID, data::Lang lang) {
    if (areaID < 0 || areaID >= AREA_NUM) return "";
    // A language other than En reads the Japanese table.
    return lang == data::Lang::En ? areaNameEn[areaID] : areaNameJp[areaID];
}

const char* TyutorealText(int index, data::Lang lang) {
    if (index < 0 || index >= 5) return "";
    return lang == data::Lang::En ? tyutorealTextEn[index] : tyutorealTextJp[index];
}

}  // namespace GameData
