#pragma once
#include <string>

#include "data/Lang.h"

// Perk kinds, perk drawbacks and power upgrades, with their names and texts in both languages.
// Fixed data; nothing writes to it at run time.
//
// An effect id (0-43) is at once the row of ParkDatas / ParkGetPar / ParkNameJp / ParkNameEn,
// the kind of a perk, the buffID / debuffID of a perk record and the index into
// the player's power levels (playerPower).
namespace ParkData {

constexpr int PARK_NUM = 44;  // perk kinds = effect ids
constexpr int PARK_COLUMN_NUM = 3;  // ParkDatas columns
constexpr int PARK_GET_COLUMN_NUM = 2;  // ParkGetPar columns
constexpr int NEGTIVE_PARK_NUM = 29;  // possible drawbacks
constexpr int POWER_NUM = 7;  // power upgrades
constexpr int POWER_COLUMN_NUM = 4;  // PlayerPowerDatas columns
constexpr int RARITY_NUM = 4;  // COMMON, UNCOMMON, RARE, EPIC

// Columns of ParkDatas.
constexpr int COL_PARK_ID = 0;  // effect id, equal to the row
constexpr int COL_PARK_BASE = 1;  // base amount of the bonus
constexpr int COL_PARK_STEP = 2;  // rarity step of the bonus

// Columns of ParkGetPar.
constexpr int COL_GET_PARK_ID = 0;  // perk kind, equal to the row
constexpr int COL_GET_PAR = 1;  // draw weight (relative; the rows add up to 3510)

// Columns of NegtiveParkDatas.
constexpr int COL_NEG_PARK_ID = 0;  // effect id the drawback worsens
constexpr int COL_NEG_BASE = 1;  // base amount
constexpr int COL_NEG_STEP = 2;  // drawback step

// Columns of PlayerPowerDatas.
constexpr int COL_POWER_COST = 0;  // grow points of the first level
constexpr int COL_POWER_COST_STEP = 1;  // added per level already bought
constexpr int COL_POWER_AMOUNT = 2;  // amount per level
constexpr int COL_POWER_MAX_LEVEL = 3;  // -1 = no limit

// Power upgrade ids.
constexpr int POWER_ABIRTY_POINTS = 0;
constexpr int POWER_DAMAGE = 1;
constexpr int POWER_LIFE = 2;
constexpr int POWER_HAVE_ITEM = 3;
constexpr int POWER_ITEM_BOX = 4;
constexpr int POWER_PARK_SLOT = 5;
constexpr int POWER_RESET = 6;

// Extra levels of the damage and LIFE upgrades once the extra dungeon is cleared.
constexpr int POWER_EXTRA_LEVELS = 5;

extern const int ParkDatas[PARK_NUM][PARK_COLUMN_NUM];
extern const int ParkGetPar[PARK_NUM][PARK_GET_COLUMN_NUM];
extern const int NegtiveParkDatas[NEGTIVE_PARK_NUM][PARK_COLUMN_NUM];
extern const char* const ParkNameJp[PARK_NUM];
extern const char* const ParkNameEn[PARK_NUM];

extern const int PlayerPowerDatas[POWER_NUM][POWER_COLUMN_NUM];
extern const char* const PowerNameJp[POWER_NUM];
extern const char* const PowerNameEn[POWER_NUM];
extern const char* const PowerTextJp[POWER_NUM];
extern const char* const PowerTextEn[POWER_NUM];

// Texts; an id out of range reads as the empty text.
const char* GetParkName(int parkID, data::Lang lang);
const char* GetPowerName(int powerID, data::Lang lang);
const char* GetPowerText(int powerID, data::Lang lang);

// Grow points for the next level of upgrade powerID when `level` levels are bought:
// base cost + cost step * level. 0 for an id out of range.
int GetPowerCost(int powerID, int level);

// Maximum level of upgrade powerID; the damage and LIFE upgrades get POWER_EXTRA_LEVELS more
// once the extra dungeon is cleared. -1 = no limit (and for an id out of range).
int GetPowerMaxLevel(int powerID, bool extraDungeonCleared);

}  // namespace ParkData

// The description of one perk effect with a signed amount.
namespace ParkAbirtyText {

// An effect id without a description gives "".
std::string GetParkAbirtyText(int abirtyID, int abirtyNum, data::Lang lang);

}  // namespace ParkAbirtyText
