#pragma once
#include "data/Lang.h"

// Everything the castle can put in front of the player: the fighting numbers and behaviour flags of
// the 51 opponents (monsters, the six roaming survivors, the area bosses), their names and attack
// lines in both languages, and the depth tables a room's monster or survivor is drawn from.
// Fixed data; nothing writes to it at run time.

namespace EnemyData {

constexpr int ENEMY_NUM = 51;
constexpr int ENEMY_COLUMN_NUM = 25;
constexpr int ATTACK_TEXT_NUM = 30;  // rows of EnemyAttackTextJp/En (text index 0..29)
constexpr int ATTACK_ITEM_NAME_NUM = 29;  // rows of EnemyAttackItemNameJp/En (text index 0..28)
constexpr int ENEMY_ENCOUNT_NUM = 80;
constexpr int ENEMY_ENCOUNT_COLUMN_NUM = 8;
constexpr int SUVIVER_ENCOUNT_NUM = 6;
constexpr int SUVIVER_ENCOUNT_COLUMN_NUM = 3;

// Columns of EnemyDatas.
constexpr int COL_HUMAN = 0;  // 1 survivor (ids 23..28), 0 monster; copied to humanFlg
constexpr int COL_TEXT_INDEX = 1;  // row of the attack-text and weapon-name arrays
constexpr int COL_LIFE = 2;  // base max LIFE, scaled by depth
constexpr int COL_MIN_ATTACK = 3;  // low end of the damage draw
constexpr int COL_MAX_ATTACK = 4;  // high end of the damage draw
constexpr int COL_ACCURACY = 5;  // base hit chance in percent
constexpr int COL_EVASION = 6;  // taken off the player's hit chance
constexpr int COL_PERCEPTION = 7;  // taken off the player's hide chance
constexpr int COL_PURSUIT = 8;  // taken off the player's escape chance
constexpr int COL_DROP_LIST = 9;  // row of DropItemList when a monster falls; 0 bosses, survivors
constexpr int COL_DROP_CHANCE = 10;  // base drop chance in percent; 0 never (bosses)
constexpr int COL_NO_LUNGE = 11;  // 1: the attack does not play the picture's lunge
constexpr int COL_SPRITE_SCALE = 12;  // picture drawn at (1 + value / 100) times the sprite size
constexpr int COL_ALERTNESS = 13;  // taken off the pass-by chance; survivors: added to leave-attack chance
constexpr int COL_BLEED = 14;  // chance in percent that a hit makes the player bleed
constexpr int COL_CHAT = 15;  // survivors: chat character 0..5 (TextData index); -1 monsters
constexpr int COL_CRITICAL = 16;  // critical rate; chance in thousandths (this + perk 13) * 10 - Luck / 4
constexpr int COL_EXP = 17;  // base experience for defeating it
constexpr int COL_ASSAULT = 18;  // survivors: base chance in percent of attacking when talked to
constexpr int COL_PRESENT = 19;  // survivors: base chance in percent of a present
constexpr int COL_TRADE = 20;  // survivors: base chance in percent that a trade succeeds
constexpr int COL_HEAD = 21;  // 1: the head can be targeted
constexpr int COL_BODY = 22;  // 1: the body can be targeted (every row)
constexpr int COL_LEG = 23;  // 1: the legs can be targeted
constexpr int COL_SPRITE = 24;  // picture is sprite "Chara_" + this number

// Columns of EnemyEncountDatas (the same names as the item depth lists).
constexpr int ENC_ENEMY_ID = 0;
constexpr int ENC_AREA_ID = 1;  // areaID
constexpr int ENC_START_ROOM = 2;  // startRoom: room of that area from which it can appear
constexpr int ENC_BASE_PAR = 3;  // basePar
constexpr int ENC_UP_PAR = 4;  // upPar: weight added per room of depth
constexpr int ENC_UP_MAX_PAR = 5;  // upMaxPar: cap of the added weight
constexpr int ENC_DOWN_ROOM = 6;  // downRoom: global depth after which the weight falls
constexpr int ENC_DOWN_PAR = 7;  // downPar: weight taken off per room past downRoom

// Columns of SuviverEncountDatas.
constexpr int SUV_ENEMY_ID = 0;
constexpr int SUV_BASE_PAR = 1;  // base weight
constexpr int SUV_START_ROOM = 2;  // first room (within the area) from which the row counts

// One row per enemy id, columns COL_* above.
extern const int EnemyDatas[ENEMY_NUM][ENEMY_COLUMN_NUM];

// Names by enemy id. The stronger variants (29..49) have longer Japanese names, the same English ones.
extern const char* const EnemyNameJp[ENEMY_NUM];
extern const char* const EnemyNameEn[ENEMY_NUM];

// Attack lines by text index. Japanese: follows the enemy name. English: every entry is
// "You have been attacked by a ", followed by the enemy name.
extern const char* const EnemyAttackTextJp[ATTACK_TEXT_NUM];
extern const char* const EnemyAttackTextEn[ATTACK_TEXT_NUM];

// Weapon a survivor draws when it turns hostile, by text index (23..28); 0..22 hold "なし".
extern const char* const EnemyAttackItemNameJp[ATTACK_ITEM_NAME_NUM];
extern const char* const EnemyAttackItemNameEn[ATTACK_ITEM_NAME_NUM];

// Encounter weights by depth: rows 0..39 areas 0..4, rows 40..79 survival mode (area 5).
extern const int EnemyEncountDatas[ENEMY_ENCOUNT_NUM][ENEMY_ENCOUNT_COLUMN_NUM];

// The survivors that can be met, in order: enemy id, base weight, first room.
extern const int SuviverEncountDatas[SUVIVER_ENCOUNT_NUM][SUVIVER_ENCOUNT_COLUMN_NUM];

// Texts about an opponent. An enemy id or text index outside its table reads as "".
const char* GetEnemyName(int enemyID, data::Lang lang);
const char* GetEnemyAttackText(int enemyID, data::Lang lang);
// Only survivors have a real weapon; monsters read the placeholder of the table.
const char* GetEnemyAttackItemName(int enemyID, data::Lang lang);

// Item name of the weapon the player fights with, or of the bare hand (item 0) when itemID is not
// an item (no weapon equipped, an empty slot).
const char* GetWeaponName(int itemID, data::Lang lang);

}  // namespace EnemyData

// One entry of the list of survivors that can be met.
struct EnemyDataList {
    int ID;  // enemy id
    int par;  // weight
    int rank;  // row of EnemyData::SuviverEncountDatas it came from
    EnemyDataList(int ID_, int par_, int rank_) : ID(ID_), par(par_), rank(rank_) {}
};
