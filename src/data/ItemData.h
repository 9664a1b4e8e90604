#pragma once
#include "data/Lang.h"

// The item catalogue: one row per item id, plus the item names and descriptions in both languages.
// Fixed data; nothing writes to it at run time.

namespace ItemData {

constexpr int ITEM_NUM = 117;
constexpr int ITEM_COLUMN_NUM = 11;

// Columns of ItemDatas.
constexpr int COL_ITEM_ID = 0;  // itemID, equal to the row; icon sprite "item_" + id
constexpr int COL_ITEM_TYPE = 1;  // itemType, one of the TYPE_ codes below
constexpr int COL_EFFECT_NUM = 2;  // effectNum: LIFE healed, stamina restored, or armour damage reduction
constexpr int COL_MIN_POWER = 3;  // minPower (weapons)
constexpr int COL_MAX_POWER = 4;  // maxPower (weapons)
constexpr int COL_USE_NUM = 5;  // useNum: uses of a new item; -1 never wears (the bare hand)
constexpr int COL_PHYSICAL_FLG = 6;  // physicalFlg: 1 physical weapon or armour, 0 magic book / other
constexpr int COL_HIT_PAR = 7;  // hitPar: base hit chance in percent (weapons)
constexpr int COL_ATTACK_EFFECT = 8;  // attackEffect: 0 blunt .. 7 gravity (weapons)
constexpr int COL_SOUND_ID = 9;  // soundID: effect sound of attacking or using; -1 silent
constexpr int COL_ICON_SCALE = 10;  // iconScale: icon size in percent

// Item kinds (itemType). Codes 10 and 11 are unused.
constexpr int TYPE_HEALING = 0;
constexpr int TYPE_FOOD = 1;
constexpr int TYPE_WEAPON = 2;
constexpr int TYPE_WEAPON_REPAIR = 3;
constexpr int TYPE_MASTER_KEY = 4;
constexpr int TYPE_ARMOR = 5;
constexpr int TYPE_MATERIAL = 6;
constexpr int TYPE_ARMOR_REPAIR = 7;
constexpr int TYPE_PERK_TICKET = 8;
constexpr int TYPE_TRANSFER_RING = 9;
constexpr int TYPE_GOLD_COIN = 12;
constexpr int TYPE_HEMOSTATIC = 13;

// attackEffect codes.
constexpr int EFFECT_BLUNT = 0;
constexpr int EFFECT_BLADE = 1;
constexpr int EFFECT_THRUST = 2;
constexpr int EFFECT_FIRE = 3;
constexpr int EFFECT_ICE = 4;
constexpr int EFFECT_THUNDER = 5;
constexpr int EFFECT_WIND = 6;
constexpr int EFFECT_GRAVITY = 7;

// The bare hand: read whenever no weapon is equipped.
constexpr int FIST_ITEM_ID = 0;

extern const int ItemDatas[ITEM_NUM][ITEM_COLUMN_NUM];

extern const char* const ItemNameJp[ITEM_NUM];
extern const char* const ItemNameEn[ITEM_NUM];
extern const char* const ItemTextJp[ITEM_NUM];
extern const char* const ItemTextEn[ITEM_NUM];

// Lookups by item id. An id outside 0..116 (an empty slot's -1, say) reads as nothing:
// kind -1, numeric columns 0, empty texts, max uses 0.
bool IsValidItemID(int itemID);
int GetItemType(int itemID);
int GetItemColumn(int itemID, int column);

// Name and description.
const char* GetItemName(int itemID, data::Lang lang);
const char* GetItemText(int itemID, data::Lang lang);

// Max uses: useNum + trunc(useNum * Alchemy ability / 100), the product in floating point.
// An item that never wears (useNum < 0) keeps its useNum.
int GetMaxUseNum(int itemID, int alchemyAbirty);

}  // namespace ItemData

// One entry of the list of items alchemy can make at the moment.
struct ItemDataList {
    int itemID;
    int itemType;
    int useNum;  // the product's base useNum, before the Alchemy ability
    int dataIndex;  // row of ItemData::DeveropItemDatas
    ItemDataList(int itemID_, int itemType_, int useNum_, int dataIndex_)
        : itemID(itemID_), itemType(itemType_), useNum(useNum_), dataIndex(dataIndex_) {}
};
