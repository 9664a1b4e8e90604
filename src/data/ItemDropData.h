#pragma once
// Where items come from and where they go: drop lists of monsters and room objects, the
// depth-weighted weapon and material lists, survivors' trade sheets, alchemy recipes,
// dismantling yields and the shop's sale lists. They belong to the same holder as the item
// catalogue. Fixed data, read-only; lists are walked in row (and pair) order.

namespace ItemData {

// Drop lists: five (item id, weight) pairs per row; item -1 is "nothing".
constexpr int DROP_ITEM_LIST_NUM = 47;
constexpr int DROP_ITEM_LIST_COLUMN_NUM = 10;
constexpr int DROP_ITEM_LIST_PAIR_NUM = 5;
extern const int DropItemList[DROP_ITEM_LIST_NUM][DROP_ITEM_LIST_COLUMN_NUM];

// Choice lists pick a drop list for a room object by its drop rank 0, 1, 2.
// Columns: 0 drop list (row of DropItemList), 1 weight, 2 area (-1 every area).
// The third list has no area column: its rows apply in every area.
constexpr int COICE_COL_DROP_LIST = 0;
constexpr int COICE_COL_PAR = 1;
constexpr int COICE_COL_AREA = 2;
constexpr int COICE_DROP_ITEM_LIST1_NUM = 4;
constexpr int COICE_DROP_ITEM_LIST2_NUM = 3;
constexpr int COICE_DROP_ITEM_LIST3_NUM = 4;
extern const int CoiceDropItemList1[COICE_DROP_ITEM_LIST1_NUM][3];
extern const int CoiceDropItemList2[COICE_DROP_ITEM_LIST2_NUM][3];
extern const int CoiceDropItemList3[COICE_DROP_ITEM_LIST3_NUM][2];

// Depth lists: one row per item whose weight follows the depth reached.
constexpr int DEPTH_COLUMN_NUM = 9;
constexpr int DEPTH_COL_ITEM_ID = 0;  // itemID
constexpr int DEPTH_COL_AREA_ID = 1;  // areaID
constexpr int DEPTH_COL_START_ROOM = 2;  // startRoom
constexpr int DEPTH_COL_BASE_PAR = 3;  // basePar
constexpr int DEPTH_COL_UP_PAR = 4;  // upPar
constexpr int DEPTH_COL_UP_MAX_PAR = 5;  // upMaxPar
constexpr int DEPTH_COL_DOWN_ROOM = 6;  // downRoom
constexpr int DEPTH_COL_DOWN_PAR = 7;  // downPar
constexpr int DEPTH_COL_RARE_FLG = 8;  // rareFlg
constexpr int WEAPON_DROP_ITEM_NUM = 58;
constexpr int MATERIAL_DROP_ITEM_NUM = 14;
extern const int weaponDropItemDatas[WEAPON_DROP_ITEM_NUM][DEPTH_COLUMN_NUM];
extern const int materialDropItemDatas[MATERIAL_DROP_ITEM_NUM][DEPTH_COLUMN_NUM];
// Survival-mode copies (area 5 on every row). No rule reads them: survival draws from the two above.
extern const int Subaivale_WeaponDropItemDatas[WEAPON_DROP_ITEM_NUM][DEPTH_COLUMN_NUM];
extern const int Subaivale_MaterialDropItemDatas[MATERIAL_DROP_ITEM_NUM][DEPTH_COLUMN_NUM];

// Trade sheets: five (wanted item, offered item) pairs, then the area (-1 every area) and the
// sheet's weight treadPar. An area's own sheets plus the -1 sheets weigh 100 in all.
constexpr int ITEM_TREAD_NUM = 58;
constexpr int ITEM_TREAD_COLUMN_NUM = 12;
constexpr int ITEM_TREAD_PAIR_NUM = 5;
constexpr int TREAD_COL_AREA = 10;
constexpr int TREAD_COL_PAR = 11;  // treadPar
extern const int ItemTreadData[ITEM_TREAD_NUM][ITEM_TREAD_COLUMN_NUM];

// Recipes, in crafting-list order. Columns: 0 recipe number (preference "ItemResipi" + number),
// 1 product, 2..7 material slots (-1 none; a repeated id is needed once per repeat),
// 8 known from the start.
constexpr int DEVEROP_ITEM_NUM = 84;
constexpr int DEVEROP_COLUMN_NUM = 9;
constexpr int DEVEROP_COL_RECIPE = 0;
constexpr int DEVEROP_COL_PRODUCT = 1;
constexpr int DEVEROP_COL_MATERIAL = 2;
constexpr int DEVEROP_MATERIAL_NUM = 6;
constexpr int DEVEROP_COL_KNOWN = 8;
extern const int DeveropItemDatas[DEVEROP_ITEM_NUM][DEVEROP_COLUMN_NUM];

// Dismantling yields, row = item id 0..32: four (result item, weight) pairs; -1 is nothing.
constexpr int ITEM_RECYCLE_NUM = 33;
constexpr int ITEM_RECYCLE_COLUMN_NUM = 8;
constexpr int ITEM_RECYCLE_PAIR_NUM = 4;
extern const int ItemRecycleDatas[ITEM_RECYCLE_NUM][ITEM_RECYCLE_COLUMN_NUM];

// Sale lists of the time sale. Columns: 0 item, 1 salePoint (price in special points),
// 2 area that must be open (-1 always, -2 never offered by the random sale).
constexpr int SALE_COL_ITEM_ID = 0;
constexpr int SALE_COL_POINT = 1;  // salePoint
constexpr int SALE_COL_AREA = 2;
constexpr int SALE_ITEM_NUM = 41;
constexpr int SALE_WEAPON_NUM = 56;
extern const int SaleItemData[SALE_ITEM_NUM][3];
extern const int SaleWeaponData[SALE_WEAPON_NUM][3];

}  // namespace ItemData

// One entry of a built drop or encounter list; itemID holds the enemy id in an encounter list.
struct DropItemDataList {
    int itemID;
    int dropPar;  // this entry's weight
    int totalDropPar;  // running total of the weights up to and including this entry
    DropItemDataList(int itemID_, int dropPar_, int totalDropPar_)
        : itemID(itemID_), dropPar(dropPar_), totalDropPar(totalDropPar_) {}
};
