#pragma once

// What the castle yields and whom it sends, by the depth reached: the five
// weighted lists of the run and the draws from them and from the fixed drop
// and choice lists.

#include <vector>

#include "data/ItemDropData.h"

namespace GetState {

// Rebuilt for the deepest room of the run; replaced, never appended to.
extern std::vector<DropItemDataList> dropWeaponDataList;  // weapons, books, armour
extern std::vector<DropItemDataList> dropWeaponDataList2;  // the rare ones among them
extern std::vector<DropItemDataList> dropItemDataList;  // materials
extern std::vector<DropItemDataList> dropItemDataList2;  // the rare materials
extern std::vector<DropItemDataList> enemyEncountList;  // itemID holds the enemy id

// Depth of room `roomID` of the current area: roomID + the area's depth offset.
int GetDepth(int roomID);

void GetWeaponDropItemDataList(int roomID);
void GetMaterialDropItemDataList(int roomID);
void GetEnemyEncountList(int roomID);

// Draw from the normal (rank 0) or rare (rank 1) list; -1 for any other rank
// or an empty list.
int GetWeaponDropItemID(int rank);
int GetMaterialDropItemID(int rank);

// The content of a room object of drop rank `itemRank`; 0 or less = nothing.
int ChoiceDropItemID(int itemRank);

// The drop of the current opponent from drop list `itemListID`; 0 = nothing.
int ChoiceEnemyDropItemID(int itemListID, bool mustDrop);

// A monster drawn from the encounter list, or -1.
int GetEnemyID();

}  // namespace GetState
