#pragma once
#include <array>

// Carried items (GlobalParam.itemData, 30 rows) and the item box (GlobalParam.itemBoxData,
// 20 rows), and their stored forms. A carried slot is free when its uses are -1 (the id may
// linger); a box slot is free when its id is 0.
//
// Stored forms:
//   "HaveItem" + slot            string "id:uses:"; absent = empty slot
//   "ItemBox_ItemID" + slot      int id; 0 = empty slot
//   "ItemBox_ItemUseNum" + slot  int uses; 0 for an empty slot
//   "ItemResipi" + id            int 1 once an item of that id was saved in either list
namespace GetState {

// Put the item into the first free carried row (all 30 rows are searched) and count it.
// Nothing happens when no row is free; callers check nowHaveItemNum < maxHaveItemNum first.
void GetItem(int itemID, int useNum);

// Parse the stored carried slot "HaveItem" + itemIndex into {item id, uses}.
// A value that does not split at ':' into exactly three parts (or whose numbers are not
// integers) reads as {0, 0}; an empty number reads as -1.
std::array<int, 2> GetItemData(int itemIndex);

// Store one carried slot and mark the item as known to crafting.
void SetItemData(int itemID, int useNum, int itemIndex);

// Read carried row `itemIndex` from the store (free when absent); true when it is occupied.
// The count is the caller's.
bool LoadHaveItemRow(int itemIndex);

// Store every carried row (0-29); free rows and non-items (id <= 0) are deleted.
void SaveHaveItems();

// Read the carried rows below maxHaveItemNum and recount nowHaveItemNum.
// Rows at or above the capacity are left as they are.
void LoadhaveItemData();

// Delete the stored carried slots below maxHaveItemNum and the stored equipment.
// The grid in memory is kept, and no longer stored (ForgetStoredItems).
void DellethaveItemData();

// Set the capacities in play (maxHaveItemNum, maxItemBoxNum). The rows a raise exposes were
// never loaded: each reads from the store as a load reads it (an absent carried slot is free)
// and is counted, so the counts stay true and the next store keeps what the file holds.
void SetHaveItemCapacity(int num);
void SetItemBoxCapacity(int num);

// Store the item box rows below maxItemBoxNum.
void SaveItemBoxData();

// Read the item box rows below maxItemBoxNum.
void LoadItemBoxData();

// What a player keeps is stored at the end of the frame that changed it, by one owner: every
// commit of the store (Prefs::BeforeCommit, so the last one before the program ends too) first
// stores what changed since it was last stored or loaded — the carried rows, the box rows, the
// equipped slots, and LIFE and stamina while LIFE is at least 1 (a run is never kept at 0).
// Nothing is stored before the first load or save, after the store was wiped or replaced, or
// after ForgetStoredItems, until the next load or save. A frame that changes nothing costs a
// compare of the two grids.
void SaveItemsIfChanged();
// The store no longer holds the carried rows on purpose (a death deleted them while the grid
// keeps them for the item-return video): nothing is stored until the next load or save.
void ForgetStoredItems();
// Bleeding belongs to a run that can be resumed, and a resumed run reads it: from the run's
// save or load until the run ends (a death, a clear), every commit also stores it when it
// changed, while LIFE is at least 1, so the run resumes bleeding exactly when it was left so.
// StoreBleeding stores it as a run save does ("BloodStateFlg", and "BloodRecoverPar" while
// bleeding); LoadBleeding reads it back into GlobalParam; ForgetStoredBleeding: the run ended.
void StoreBleeding();
void LoadBleeding();
void ForgetStoredBleeding();
// Tests: every commit stores all of it, changed or not.
extern bool alwaysStoreItems;

}  // namespace GetState
