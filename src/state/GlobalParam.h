#pragma once
// The one process-wide game record. Every component reads and writes it in place.
#include "data/Lang.h"

enum class STEP : int {
    NONE = -1,
    TITLE = 0,
    GAMESTANDBY = 1,
    GAME = 2,
    GAMEOVER = 3,
    GAMECLEAR = 4,
    NORMALBATTLE = 5,
    BOSSBATTLESANBUY = 6,
    BOSSBATTLE = 7,
    NORMALSTASTS = 8,
    MOVE = 9,
    TURTREAL = 10,
    BATTLE = 11,
    BATTLEWIN = 12,
    PLAYERWAIT = 13,
    NUM = 14,
};

struct GlobalParamState {
    // step machine
    STEP nextStep = STEP::TITLE;
    STEP nowStep = STEP::TITLE;

    // language, sound, input gating
    int langage = 0;
    bool audioFlg = false;
    bool buttonActiveFlg = false;
    bool yesNoWindowShowFlg = false;
    bool WindowOpenFlg = false;
    bool tyutorealButtonFlg = false;

    // position in the castle
    int areaID = 0;
    int nowRoomID = 0;
    int maxRoomID = 0;
    int safeRoomNum = 5;
    int roomObjID = 0;
    int nextRoomObjID = 0;
    bool backToCampButtonShowFlg = false;
    bool LoadGameFlg = false;

    // events of the current and next room
    int NowEventID = 0;
    int NextEventID = 0;
    int backRoomByEventID = -1;
    bool noGetNextEventFlg = false;
    int nextRoomCheckID = 0;
    int nextRoomCheckCount = 0;
    int enemyType = 0;
    bool treadEndFlg = false;
    bool tarkEndFlg = false;

    // current encounter
    int enemyID = 0;
    int enemyMaxHP = 0;
    int enemyHP = 0;
    bool humanFlg = false;
    bool humanAttackFlg = false;
    bool AttackPlayerFlg = false;
    bool hideFlg = false;
    bool escapeButtonHideFlg = false;
    bool hideAttackFlg = false;
    bool playerAsuultAttackFlg = false;
    bool loadEnemyIDFlg = false;
    bool playerCritexicalFlg = false;
    bool enemyCritexicalFlg = false;
    int criteicalShakeNum = 1;
    bool weponBreakFlg = false;
    bool armerBreakFlg = false;
    bool bloodTextFlg = false;
    bool stanTextFlg = false;
    bool deadRecoverTextFlg = false;

    // player vitals and character
    int PlayerHP = 0;
    int PlayerMaxHP = 0;
    int PlayerHangryNum = 0;
    int PlayerMaxHangryNum = 0;
    bool bloodStateFlg = false;
    int bloodRecoverPar = 0;
    int playerLevel = 0;
    int playerEXP = 0;
    int getGrowPoint = 0;
    int tmpGrowPoints = 0;
    int playerParameta[9] = {};
    int playerPower[45] = {};
    int humanKillCount = 0;
    int monsterKillCount = 0;

    // items and equipment
    int itemData[30][2] = {};
    int itemBoxData[20][2] = {};
    int nowHaveItemNum = 0;
    int maxHaveItemNum = 0;
    int maxItemBoxNum = 20;
    int mainWeaponID = -1;
    int mainArmerID = -1;
    int pickItemIndex = 0;
    int pickItemBoxIndex = 0;

    // home and meta values
    int areaMaxMum = 5;
    int parkGatyaPoint = 50;
    int startAbirtyPoints = 80;
    int maxHaveParkNum = 50;
    int maxParkNum = 4;
    bool endingFlg = false;
    bool loginAdButton = false;
    bool sabaibalModeFlg = false;
};

extern GlobalParamState GlobalParam;

// The display language, for choosing between a Japanese and an English text.
inline bool IsEnglish() { return GlobalParam.langage == 1; }
inline const char* ByLangage(const char* jp, const char* en) { return IsEnglish() ? en : jp; }
inline data::Lang CurrentLang() { return data::LangOf(GlobalParam.langage); }

// The current character's Alchemy ability, which lengthens the uses of what it makes or repairs.
inline int AlchemyAbirty() { return GlobalParam.playerParameta[5]; }

// The item in the equipped weapon slot (mainWeaponID); -1 when no slot of the grid is equipped.
inline int EquippedWeaponItem() {
    const int slot = GlobalParam.mainWeaponID;
    const int slots = static_cast<int>(sizeof(GlobalParam.itemData) / sizeof(GlobalParam.itemData[0]));
    return slot >= 0 && slot < slots ? GlobalParam.itemData[slot][0] : -1;
}
