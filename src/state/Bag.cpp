/*
 * Moves items between the carried grid, the home box and the two equipped slots, all of which live
 * in the shared GlobalParam record, with each grid row an {id, uses} pair. Put and Replace count a
 * row in, Free and Break count it out, and a swap with the box leaves the count alone. Only the
 * Kept operations, the two Break calls and DropStaleEquipment write to the store here; the rest
 * change memory alone.
 */
#include "state/Bag.h"

#include <algorithm>
#include <utility>

#include "state/GlobalParam.h"
#include "state/ItemState.h"
#include "state/SaveKeys.h"

namespace Bag {

namespace {
using EquipKey = decltype(Keys::MainWeaponID);
// Returns the live pair by reference, so writing to it changes the record. The index is not
// checked: callers pass a slot below kRows.
int (&Row(int slot))[2] { return GlobalParam.itemData[slot]; }
void CountOut() { GlobalParam.nowHaveItemNum = std::max(0, GlobalParam.nowHaveItemNum - 1); }
}  // namespace

bool InRange(int slot) { return slot >= 0 && slot < kRows; }
bool Holds(int slot) { return InRange(slot) && Row(slot)[1] >= 0; }
int Id(int slot) { return Row(slot)[0]; }
int Uses(int slot) { return Row(slot)[1]; }
// Compares the count with the capacity, not with the rows, so the bag can be full while some of
// the 30 rows are still free.
bool Full() { return GlobalParam.nowHaveItemNum >= GlobalParam.maxHaveItemNum; }

int Add(int id, int uses) {
    for (int i = 0; i < kRows; ++i) {
        // The capacity plays no part here; a caller that must respect it asks Full first.
        if (Row(i)[1] == -1) {
            Put(i, id, uses);
            return i;
        }
    }
    return -1;
}

void Put(int slot, int id, int uses) {
    Row(slot)[0] = id;
    Row(slot)[1] = uses;
    GlobalParam.nowHaveItemNum += 1;
}

void PutKept(int slot, int id, int uses) {
    Put(slot, id, uses);
    GetState::SetItemData(id, uses, slot);
}

void Free(int slot) {
    // Without this guard, freeing the same row twice would count it out twice.
    if (!Holds(slot)) return;
    Row(slot)[1] = -1;
    CountOut();
    Unequip(slot);
}

void Clear(int slot) {
    if (!InRange(slot)) return;
    Free(slot);
    // Free leaves the old id behind, and does nothing on a row already free, so the id is cleared
    // separately.
    Row(slot)[0] = -1;
}

void Replace(int slot, int id, int uses) {
    Unequip(slot);
    // Must come before the uses are overwritten, because the old value tells whether the row was
    // free.
    if (Row(slot)[1] < 0) GlobalParam.nowHaveItemNum += 1;
    Row(slot)[0] = id;
    Row(slot)[1] = uses;
}

void SetUses(int slot, int uses) { Row(slot)[1] = uses; }

bool Wear(int slot) {
    // From 1 use the row drops to 0, from 0 to -1; both report worn out, but the row is not freed
    // or counted out until it is broken.
    Row(slot)[1] -= 1;
    return Row(slot)[1] < 1;
}

namespace {
// Worn out, the row may already read as free (an item worn at 0 uses): it is counted out all
// the same, as it was counted in.
void Break(int& equipped, const EquipKey& key) {
    if (InRange(equipped)) Row(equipped)[1] = -1;
    equipped = -1;
    key.Set(-1);
    CountOut();
}
}  // namespace

void BreakWeapon() { Break(GlobalParam.mainWeaponID, Keys::MainWeaponID); }
void BreakArmour() { Break(GlobalParam.mainArmerID, Keys::MainArmerID); }

int Weapon() { return GlobalParam.mainWeaponID; }
int Armour() { return GlobalParam.mainArmerID; }

void SetEquipped(int weapon, int armour) {
    GlobalParam.mainWeaponID = weapon;
    GlobalParam.mainArmerID = armour;
}

void ToggleEquip(bool weapon, int slot) {
    int& equipped = weapon ? GlobalParam.mainWeaponID : GlobalParam.mainArmerID;
    equipped = equipped == slot ? -1 : slot;
}

void Unequip(int slot) {
    if (slot == GlobalParam.mainWeaponID) GlobalParam.mainWeaponID = -1;
    if (slot == GlobalParam.mainArmerID) GlobalParam.mainArmerID = -1;
}

void TakeOffKept(int slot) {
    if (slot == GlobalParam.mainWeaponID) {
        GlobalParam.mainWeaponID = -1;
        Keys::MainWeaponID.Set(-1);
    } else if (slot == GlobalParam.mainArmerID) {
        GlobalParam.mainArmerID = -1;
        Keys::MainArmerID.Set(-1);
    }
}

void DropStaleEquipment() {
    auto check = [](int& slot, const EquipKey& key) {
        if (slot == -1) return;
        // The range test comes first so that Row is never indexed with a bad slot. A row at 0 uses
        // is stale here, although Holds accepts it.
        const bool bad = !InRange(slot) || Row(slot)[0] == -1 || Row(slot)[1] <= 0;  // uses -1: a free slot
        if (bad) {
            slot = -1;
            key.Set(-1);
        }
    };
    check(GlobalParam.mainWeaponID, Keys::MainWeaponID);
    check(GlobalParam.mainArmerID, Keys::MainArmerID);
}

void EmptyRows(int rows) {
    for (int i = 0; i < rows && i < kRows; ++i) {
        Row(i)[0] = -1;
        Row(i)[1] = -1;
    }
}

void SetCount(int n) { GlobalParam.nowHaveItemNum = std::max(0, n); }

void MoveToBox(int slot, int boxRow) {
    if (!InRange(slot) || !ItemBox::InRange(boxRow)) return;
    auto& c = Row(slot);
    auto& x = GlobalParam.itemBoxData[boxRow];
    // The moved item's id stays in the bag row; uses of -1 alone mark it free. In the swap branch
    // both rows stay taken, so the count is untouched.
    if (x[0] <= 0) {
        x[0] = c[0];
        x[1] = c[1];
        c[1] = -1;
        CountOut();
    } else {
        std::swap(c[0], x[0]);
        std::swap(c[1], x[1]);
    }
    // Needed after either branch, since the slot no longer holds the item that was worn.
    Unequip(slot);
}

void MoveFromBox(int boxRow, int swapWith) {
    if (!ItemBox::InRange(boxRow)) return;
    auto& x = GlobalParam.itemBoxData[boxRow];
    // A swap keeps the count as it is, so it works at full capacity. With room left, swapWith is
    // ignored.
    if (Full()) {
        if (!InRange(swapWith)) return;
        auto& c = Row(swapWith);
        std::swap(c[0], x[0]);
        std::swap(c[1], x[1]);
        Unequip(swapWith);
        return;
    }
    for (auto& c : GlobalParam.itemData)
        if (c[1] == -1) {
            c[0] = x[0];
            c[1] = x[1];
            x[0] = 0;
            x[1] = 0;
            GlobalParam.nowHaveItemNum += 1;
            return;
        }
}

}  // namespace Bag

namespace ItemBox {

bool InRange(int row) { return row >= 0 && row < kRows; }
int Id(int row) { return GlobalParam.itemBoxData[row][0]; }
int Uses(int row) { return GlobalParam.itemBoxData[row][1]; }

int FirstEmpty() {
    // The smaller limit wins: a capacity above 20 must not lead the scan past the array.
    const int n = std::min(GlobalParam.maxItemBoxNum, kRows);
    for (int i = 0; i < n; ++i)
        if (GlobalParam.itemBoxData[i][0] == 0) return i;
    return -1;
}

void Put(int row, int id, int uses) {
    GlobalParam.itemBoxData[row][0] = id;
    GlobalParam.itemBoxData[row][1] = uses;
}

void PutKept(int row, int id, int uses) {
    Put(row, id, uses);
    Keys::ItemBox_ItemID[row].Set(id);
    Keys::ItemBox_ItemUseNum[row].Set(uses);
}

void SetUses(int row, int uses) { GlobalParam.itemBoxData[row][1] = uses; }

void EmptyRows(int rows) {
    for (int i = 0; i < rows && i < kRows; ++i) Put(i, 0, 0);
}

}  // namespace ItemBox
