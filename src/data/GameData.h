#pragma once
#include "data/Lang.h"

// Fixed tables of the castle: stamina prices, areas, room layouts and tutorial hints.

namespace GameData {

// Nominal stamina prices by action (index meanings in GameData.cpp).
extern const int HangryData[12];

// One row per area (areaID): 0 boss room, 1 safe-room interval, 2 boss enemy id, 3 clear bonus,
// 4 depth offset, 5 survivor scale (tenths), 6 survivor damage scale (tenths),
// 7 grow-point depth factor (%), 8 lowest ordinary layout, 9 layout bound (excluded).
extern const int AreaData[6][10];

extern const char* const areaNameJp[6];
extern const char* const areaNameEn[6];

// One row per room layout: percentage points added to 0 search (next room's layout),
// 1 hiding, 2 passing by, 3 both sides' hit chances (current room's layout); 4 is not read.
extern const int RoomObjData[79][5];

extern const char* const tyutorealTextJp[5];
extern const char* const tyutorealTextEn[5];

constexpr int AREA_NUM = 6;
constexpr int ROOM_LAYOUT_NUM = 79;

// Family of a room layout: layouts come in threes, and layout 0 shares family 0 with 1-3.
inline int RoomFamily(int layoutID) { return (layoutID - 1) / 3; }

// The boss room of an area (-1: none), and whether a room is a safe room (a multiple of the run's
// safe-room interval; an interval of 0 has none).
int BossRoom(int areaID);
bool IsSafeRoom(int room, int safeRoomNum);

// Texts; an index out of range reads as "".
const char* AreaName(int areaID, data::Lang lang);
const char* TyutorealText(int index, data::Lang lang);

}  // namespace GameData
