#pragma once

// The owners of what a player carries and keeps at home. They wrap GlobalParam's fields
// (itemData, nowHaveItemNum, mainWeaponID, mainArmerID; itemBoxData), which keep their names
// and values (the recordings' checkpoints read them); everything that changes those fields
// goes through here (or, for loads from the store, through ItemState.h), so that these hold:
//  - nowHaveItemNum counts the carried rows taken and given back, and never goes below 0;
//  - an equipped slot (mainWeaponID, mainArmerID) is -1 or a carried row: a row whose item
//    goes (freed, broken, replaced, moved to the box) is no longer equipped;
//  - a carried row is free when its uses are -1 (the id may linger); a box row when its id is 0.
// What changed is stored at the end of the frame (GetState::SaveItemsIfChanged); the *Kept
// operations also store the row at once, for the home screens that read the store back.
namespace Bag {

constexpr int kRows = 30;

bool InRange(int slot);
// The row holds an item (in range, uses >= 0).
bool Holds(int slot);
int Id(int slot);
int Uses(int slot);
// No row left to take (the count has reached the capacity).
bool Full();

// Into the first free row of all 30: the item and its uses; the row, or -1 when none is free.
int Add(int id, int uses);
// Into free row `slot`, counted.
void Put(int slot, int id, int uses);
// Put, and the row stored now ("HaveItem" + slot, the item known to crafting).
void PutKept(int slot, int id, int uses);
// The row's item is used up or given away: free, no longer equipped, counted out. Nothing
// happens for a free or out-of-range row.
void Free(int slot);
// Free, and its id cleared too (also on a free row).
void Clear(int slot);
// The row now holds another item with fresh uses, no longer equipped; a free row is counted in.
void Replace(int slot, int id, int uses);
void SetUses(int slot, int uses);
// One use of worn equipment; true when it is worn out (fewer than 1 left).
bool Wear(int slot);
// Worn-out equipment breaks: the row is freed and counted out, and it is no longer equipped
// (its stored slot too: a resumed run must not find it pointing at a free row).
void BreakWeapon();
void BreakArmour();

int Weapon();
int Armour();
// The equipped slots as a load or the survival stash gives them.
void SetEquipped(int weapon, int armour);
// Wears the weapon (or armour) in `slot`, or takes it off when it is the one worn.
void ToggleEquip(bool weapon, int slot);
// Takes off whatever is worn from `slot`.
void Unequip(int slot);
// Takes off what is worn from `slot` (the weapon, else the armour), in memory and in the store.
void TakeOffKept(int slot);
// An equipped slot that is out of range, or whose row is gone or used up, is taken off, in
// memory and in the store.
void DropStaleEquipment();

// The first `rows` rows free (the count is for the caller to set, or the next load's).
void EmptyRows(int rows = kRows);
// The count, for the loads that count the rows they read.
void SetCount(int n);

// Between the bag and the box. Into the box: an empty box row takes the item (the bag row is
// freed), a taken one swaps with it. Out of the box: into the first free bag row, or, with the
// bag full, a swap with bag row `swapWith`.
void MoveToBox(int slot, int boxRow);
void MoveFromBox(int boxRow, int swapWith);

}  // namespace Bag

namespace ItemBox {

constexpr int kRows = 20;

bool InRange(int row);
int Id(int row);
int Uses(int row);
// The first empty row below the capacity, or -1.
int FirstEmpty();

void Put(int row, int id, int uses);
// Put, and the row stored now ("ItemBox_ItemID"/"ItemBox_ItemUseNum" + row).
void PutKept(int row, int id, int uses);
void SetUses(int row, int uses);
// The first `rows` rows empty.
void EmptyRows(int rows = kRows);

}  // namespace ItemBox
