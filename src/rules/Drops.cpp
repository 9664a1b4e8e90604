/*
 * Builds weighted lists of what can be found or met at the current depth, then draws single ids
 * from them. The three Get...List functions refill the shared vectors from data tables for one
 * room, and the draw functions only read them, so a list must be rebuilt before a draw can reflect
 * a new room or area. Room objects choose between those lists and fixed percentage tables, while
 * an opponent's drop comes from the fixed tables alone. The chance of getting anything also grows
 * with the player's ability slot 7 and some perk totals.
 */
#include "rules/Drops.h"

#include <algorithm>

#include "data/EnemyData.h"
#include "data/GameData.h"
#include "data/ItemData.h"
#include "rules/Chances.h"
#include "state/GlobalParam.h"

namespace GetState {

// In each list an entry holds its own weight and the running total up to it. The last entry's
// total is therefore the bound of the draw, so entries must stay in the order they were appended.
std::vector<DropItemDataList> dropWeaponDataList;
std::vector<DropItemDataList> dropWeaponDataList2;
std::vector<DropItemDataList> dropItemDataList;
std::vector<DropItemDataList> dropItemDataList2;
std::vector<DropItemDataList> enemyEncountList;

namespace {

// An area outside the table counts as offset 0, which keeps the index within AreaData.
int AreaDepthOffset(int area) {
    if (area < 0 || area >= GameData::AREA_NUM) return 0;
    return GameData::AreaData[area][4];
}

// Weight lost past downRoom.
int Fade(int depth, int downRoom, int downPar) { return depth > downRoom ? downPar * (depth - downRoom) : 0; }

// Fills the normal list and its rare subset in one pass over the table. Rows of earlier areas stay
// eligible whatever the room number; rows of the current area wait for their start room, and rows
// of later areas are skipped.
template <int N>
void BuildItemLists(const int (&table)[N][ItemData::DEPTH_COLUMN_NUM], int roomID, std::vector<DropItemDataList>& normal,
                    std::vector<DropItemDataList>& rare) {
    using namespace ItemData;
    normal.clear();
    rare.clear();
    int total = 0;
    int rareTotal = 0;
    const int area = GlobalParam.areaID;
    const int depth = GetDepth(roomID);
    for (const auto& row : table) {
        const int a = row[DEPTH_COL_AREA_ID];
        if (a > area) continue;
        if (a == area && roomID < row[DEPTH_COL_START_ROOM]) continue;
        // Rooms passed since the row opened, measured in depth so that rows of earlier areas keep
        // growing across area borders.
        const int seniority = depth - row[DEPTH_COL_START_ROOM] - AreaDepthOffset(a);
        // Only the growth is capped here, and the base is added afterwards. With base 10, growth 2
        // per room, cap 15 and seniority 10, the weight is min(15, 20) + 10 = 25; a fade of 3 per
        // room, 5 rooms past the down room, leaves 10.
        const int c = std::min(row[DEPTH_COL_UP_MAX_PAR], row[DEPTH_COL_UP_PAR] * seniority);
        const int w = c + row[DEPTH_COL_BASE_PAR] - Fade(depth, row[DEPTH_COL_DOWN_ROOM], row[DEPTH_COL_DOWN_PAR]);
        // Dropping weights of 0 or less keeps the running totals strictly rising, so the bound of
        // the draw stays positive.
        if (w <= 0) continue;
        total += w;
        normal.emplace_back(row[DEPTH_COL_ITEM_ID], w, total);
        if (row[DEPTH_COL_RARE_FLG] == 1) {
            // The rare list needs a total of its own, because its draw is bounded by its own last
            // entry and not by the full list.
            rareTotal += w;
            rare.emplace_back(row[DEPTH_COL_ITEM_ID], w, rareTotal);
        }
    }
}

// Weighted walk: the first entry whose running sum is at least the draw.
int DrawFromList(const std::vector<DropItemDataList>& list) {
    if (list.empty()) return -1;
    // With weights 3 and 5 the draw is 0 to 7: 0 to 3 give the first entry, 4 to 7 the second.
    const int r = GetRandNum(list.back().totalDropPar);
    int sum = 0;
    for (const DropItemDataList& e : list) {
        sum += e.dropPar;
        if (sum >= r) return e.itemID;
    }
    return -1;
}

// The drop list a room object of this rank draws its item from.
int ChoiceDropList(int itemRank) {
    using namespace ItemData;
    const int c = GetRandNum(100);
    const int area = GlobalParam.areaID;
    int sum = 0;
    switch (itemRank) {
        case 0:
            // For ranks 0 and 1 a row counts when it names the current area or -1, which stands
            // for any area. Skipped rows add nothing to the sum, so the percentages are those of
            // the matching rows alone.
            for (const auto& row : CoiceDropItemList1) {
                if (row[COICE_COL_AREA] != area && row[COICE_COL_AREA] != -1) continue;
                sum += row[COICE_COL_PAR];
                if (sum >= c) return row[COICE_COL_DROP_LIST];
            }
            break;
        case 1:
            for (const auto& row : CoiceDropItemList2) {
                if (row[COICE_COL_AREA] != area && row[COICE_COL_AREA] != -1) continue;
                sum += row[COICE_COL_PAR];
                if (sum >= c) return row[COICE_COL_DROP_LIST];
            }
            break;
        case 2:
            // Rank 2 has no area filter; its rows apply everywhere.
            for (const auto& row : CoiceDropItemList3) {
                sum += row[COICE_COL_PAR];
                if (sum >= c) return row[COICE_COL_DROP_LIST];
            }
            break;
        default: break;
    }
    // List 0 is the fallback for an unknown rank, or when the matching rows sum to less than the
    // draw.
    return 0;
}

bool IsValidDropList(int list) { return list >= 0 && list < ItemData::DROP_ITEM_LIST_NUM; }

}  // namespace

int GetDepth(int roomID) { return roomID + AreaDepthOffset(GlobalParam.areaID); }

void GetWeaponDropItemDataList(int roomID) {
    BuildItemLists(ItemData::weaponDropItemDatas, roomID, dropWeaponDataList, dropWeaponDataList2);
}

void GetMaterialDropItemDataList(int roomID) {
    BuildItemLists(ItemData::materialDropItemDatas, roomID, dropItemDataList, dropItemDataList2);
}

// Only rows of the current area take part, so seniority comes down to roomID minus the start room,
// while the fade still works on depth.
void GetEnemyEncountList(int roomID) {
    enemyEncountList.clear();
    int total = 0;
    const int area = GlobalParam.areaID;
    const int depth = GetDepth(roomID);
    for (const auto& row : EnemyData::EnemyEncountDatas) {
        using namespace EnemyData;
        if (row[ENC_AREA_ID] != area || roomID < row[ENC_START_ROOM]) continue;
        const int seniority = depth - row[ENC_START_ROOM] - AreaDepthOffset(area);
        // Unlike the item lists, the cap covers base and growth together.
        const int w = std::min(row[ENC_UP_MAX_PAR], row[ENC_BASE_PAR] + row[ENC_UP_PAR] * seniority) -
                      Fade(depth, row[ENC_DOWN_ROOM], row[ENC_DOWN_PAR]);
        if (w <= 0) continue;
        total += w;
        enemyEncountList.emplace_back(row[ENC_ENEMY_ID], w, total);
    }
}

int GetWeaponDropItemID(int rank) {
    if (rank == 0) return DrawFromList(dropWeaponDataList);
    if (rank == 1) return DrawFromList(dropWeaponDataList2);
    return -1;
}

int GetMaterialDropItemID(int rank) {
    if (rank == 0) return DrawFromList(dropItemDataList);
    if (rank == 1) return DrawFromList(dropItemDataList2);
    return -1;
}

int GetEnemyID() { return DrawFromList(enemyEncountList); }

int ChoiceDropItemID(int itemRank) {
    const GlobalParamState& g = GlobalParam;
    if (g.LoadGameFlg) return 0;

    const int a = GetRandNum(100);
    // Only ranks of 0 or less can come up empty at this gate. With perk total 21 at 10 and slot 7
    // at 15, the limit is 10 + 7 + 30 = 47, so 47 draws in 100 go on.
    if (itemRank <= 0 && a >= g.playerPower[21] + g.playerParameta[7] / 2 + 30) return 0;

    const int b = GetRandNum(100);
    // Draws 0 to 2 go to the weapon list, 3 to 39 to the materials and the remaining 60 to the
    // fixed lists. A rank other than 0 or 1 gets -1 from the first two, which counts as nothing.
    if (b < 3) return GetWeaponDropItemID(itemRank);
    if (b < 40) return GetMaterialDropItemID(itemRank);

    const int list = ChoiceDropList(itemRank);
    const int e = GetRandNum(100);
    if (!IsValidDropList(list)) return 0;
    const int* row = ItemData::DropItemList[list];
    int sum = 0;
    // Each row is a flat run of pairs, item id then percentage. If the percentages end below the
    // draw, the result is nothing.
    for (int i = 0; i < ItemData::DROP_ITEM_LIST_PAIR_NUM; ++i) {
        sum += row[2 * i + 1];
        if (sum >= e) return row[2 * i];
    }
    return 0;
}

int ChoiceEnemyDropItemID(int itemListID, bool mustDrop) {
    const GlobalParamState& g = GlobalParam;
    if (g.enemyID < 0 || g.enemyID >= EnemyData::ENEMY_NUM) return 0;
    const int dropChance = EnemyData::EnemyDatas[g.enemyID][EnemyData::COL_DROP_CHANCE];
    // A chance of 0 means the opponent carries nothing, and this holds even with mustDrop.
    if (dropChance == 0) return 0;

    const int a = GetRandNum(100);
    // mustDrop skips this roll only; the list below can still yield nothing.
    if (!mustDrop && a >= dropChance + g.playerParameta[7] / 2 + g.playerPower[26]) return 0;

    const int b = GetRandNum(100);
    if (!IsValidDropList(itemListID)) return 0;
    const int* row = ItemData::DropItemList[itemListID];
    int sum = 0;
    for (int i = 0; i < ItemData::DROP_ITEM_LIST_PAIR_NUM; ++i) {
        const int item = row[2 * i];
        sum += row[2 * i + 1];
        // The perk bonus widens the weapon's own window without entering the running sum, so it is
        // taken from the entry after it. A weapon at 10 with a bonus of 5 wins draws 0 to 15, and
        // a following pair of 20 wins 16 to 30.
        int tested = sum;
        if (ItemData::GetItemType(item) == ItemData::TYPE_WEAPON)
            tested += ItemData::GetItemColumn(item, ItemData::COL_PHYSICAL_FLG) == 1 ? g.playerPower[28] : g.playerPower[27];
        // A "nothing" pair (-1) is no drop, like 0.
        if (tested >= b) return std::max(item, 0);
    }
    return 0;
}

}  // namespace GetState
