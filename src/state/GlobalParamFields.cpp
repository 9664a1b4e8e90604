#include "state/GlobalParamFields.h"

#include "state/GlobalParam.h"

namespace {
std::string JoinArray(const int* a, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i) s += ' ';
        s += std::to_string(a[i]);
    }
    return s;
}
template <size_t R, size_t C>
std::string JoinGrid(const int (&g)[R][C]) {
    std::string s;
    for (size_t r = 0; r < R; ++r)
        for (size_t c = 0; c < C; ++c) {
            if (r || c) s += ' ';
            s += std::to_string(g[r][c]);
        }
    return s;
}
}  // namespace

const char* StepName(STEP s) {
    switch (s) {
        case STEP::NONE: return "NONE";
        case STEP::TITLE: return "TITLE";
        case STEP::GAMESTANDBY: return "GAMESTANDBY";
        case STEP::GAME: return "GAME";
        case STEP::GAMEOVER: return "GAMEOVER";
        case STEP::GAMECLEAR: return "GAMECLEAR";
        case STEP::NORMALBATTLE: return "NORMALBATTLE";
        case STEP::BOSSBATTLESANBUY: return "BOSSBATTLESANBUY";
        case STEP::BOSSBATTLE: return "BOSSBATTLE";
        case STEP::NORMALSTASTS: return "NORMALSTASTS";
        case STEP::MOVE: return "MOVE";
        case STEP::TURTREAL: return "TURTREAL";
        case STEP::BATTLE: return "BATTLE";
        case STEP::BATTLEWIN: return "BATTLEWIN";
        case STEP::PLAYERWAIT: return "PLAYERWAIT";
        case STEP::NUM: return "NUM";
    }
    return "?";
}

std::optional<std::string> GlobalParamField(const std::string& name) {
    if (name == "nextStep") return StepName(GlobalParam.nextStep);
    if (name == "nowStep") return StepName(GlobalParam.nowStep);
    if (name == "langage") return std::to_string(GlobalParam.langage);
    if (name == "audioFlg") return GlobalParam.audioFlg ? "true" : "false";
    if (name == "buttonActiveFlg") return GlobalParam.buttonActiveFlg ? "true" : "false";
    if (name == "yesNoWindowShowFlg") return GlobalParam.yesNoWindowShowFlg ? "true" : "false";
    if (name == "WindowOpenFlg") return GlobalParam.WindowOpenFlg ? "true" : "false";
    if (name == "tyutorealButtonFlg") return GlobalParam.tyutorealButtonFlg ? "true" : "false";
    if (name == "areaID") return std::to_string(GlobalParam.areaID);
    if (name == "nowRoomID") return std::to_string(GlobalParam.nowRoomID);
    if (name == "maxRoomID") return std::to_string(GlobalParam.maxRoomID);
    if (name == "safeRoomNum") return std::to_string(GlobalParam.safeRoomNum);
    if (name == "roomObjID") return std::to_string(GlobalParam.roomObjID);
    if (name == "nextRoomObjID") return std::to_string(GlobalParam.nextRoomObjID);
    if (name == "backToCampButtonShowFlg") return GlobalParam.backToCampButtonShowFlg ? "true" : "false";
    if (name == "LoadGameFlg") return GlobalParam.LoadGameFlg ? "true" : "false";
    if (name == "NowEventID") return std::to_string(GlobalParam.NowEventID);
    if (name == "NextEventID") return std::to_string(GlobalParam.NextEventID);
    if (name == "backRoomByEventID") return std::to_string(GlobalParam.backRoomByEventID);
    if (name == "noGetNextEventFlg") return GlobalParam.noGetNextEventFlg ? "true" : "false";
    if (name == "nextRoomCheckID") return std::to_string(GlobalParam.nextRoomCheckID);
    if (name == "nextRoomCheckCount") return std::to_string(GlobalParam.nextRoomCheckCount);
    if (name == "enemyType") return std::to_string(GlobalParam.enemyType);
    if (name == "treadEndFlg") return GlobalParam.treadEndFlg ? "true" : "false";
    if (name == "tarkEndFlg") return GlobalParam.tarkEndFlg ? "true" : "false";
    if (name == "enemyID") return std::to_string(GlobalParam.enemyID);
    if (name == "enemyMaxHP") return std::to_string(GlobalParam.enemyMaxHP);
    if (name == "enemyHP") return std::to_string(GlobalParam.enemyHP);
    if (name == "humanFlg") return GlobalParam.humanFlg ? "true" : "false";
    if (name == "humanAttackFlg") return GlobalParam.humanAttackFlg ? "true" : "false";
    if (name == "AttackPlayerFlg") return GlobalParam.AttackPlayerFlg ? "true" : "false";
    if (name == "hideFlg") return GlobalParam.hideFlg ? "true" : "false";
    if (name == "escapeButtonHideFlg") return GlobalParam.escapeButtonHideFlg ? "true" : "false";
    if (name == "hideAttackFlg") return GlobalParam.hideAttackFlg ? "true" : "false";
    if (name == "playerAsuultAttackFlg") return GlobalParam.playerAsuultAttackFlg ? "true" : "false";
    if (name == "loadEnemyIDFlg") return GlobalParam.loadEnemyIDFlg ? "true" : "false";
    if (name == "playerCritexicalFlg") return GlobalParam.playerCritexicalFlg ? "true" : "false";
    if (name == "enemyCritexicalFlg") return GlobalParam.enemyCritexicalFlg ? "true" : "false";
    if (name == "criteicalShakeNum") return std::to_string(GlobalParam.criteicalShakeNum);
    if (name == "weponBreakFlg") return GlobalParam.weponBreakFlg ? "true" : "false";
    if (name == "armerBreakFlg") return GlobalParam.armerBreakFlg ? "true" : "false";
    if (name == "bloodTextFlg") return GlobalParam.bloodTextFlg ? "true" : "false";
    if (name == "stanTextFlg") return GlobalParam.stanTextFlg ? "true" : "false";
    if (name == "deadRecoverTextFlg") return GlobalParam.deadRecoverTextFlg ? "true" : "false";
    if (name == "PlayerHP") return std::to_string(GlobalParam.PlayerHP);
    if (name == "PlayerMaxHP") return std::to_string(GlobalParam.PlayerMaxHP);
    if (name == "PlayerHangryNum") return std::to_string(GlobalParam.PlayerHangryNum);
    if (name == "PlayerMaxHangryNum") return std::to_string(GlobalParam.PlayerMaxHangryNum);
    if (name == "bloodStateFlg") return GlobalParam.bloodStateFlg ? "true" : "false";
    if (name == "bloodRecoverPar") return std::to_string(GlobalParam.bloodRecoverPar);
    if (name == "playerLevel") return std::to_string(GlobalParam.playerLevel);
    if (name == "playerEXP") return std::to_string(GlobalParam.playerEXP);
    if (name == "getGrowPoint") return std::to_string(GlobalParam.getGrowPoint);
    if (name == "tmpGrowPoints") return std::to_string(GlobalParam.tmpGrowPoints);
    if (name == "playerParameta") return JoinArray(GlobalParam.playerParameta, 9);
    if (name == "playerPower") return JoinArray(GlobalParam.playerPower, 45);
    if (name == "humanKillCount") return std::to_string(GlobalParam.humanKillCount);
    if (name == "monsterKillCount") return std::to_string(GlobalParam.monsterKillCount);
    if (name == "itemData") return JoinGrid(GlobalParam.itemData);
    if (name == "itemBoxData") return JoinGrid(GlobalParam.itemBoxData);
    if (name == "nowHaveItemNum") return std::to_string(GlobalParam.nowHaveItemNum);
    if (name == "maxHaveItemNum") return std::to_string(GlobalParam.maxHaveItemNum);
    if (name == "maxItemBoxNum") return std::to_string(GlobalParam.maxItemBoxNum);
    if (name == "mainWeaponID") return std::to_string(GlobalParam.mainWeaponID);
    if (name == "mainArmerID") return std::to_string(GlobalParam.mainArmerID);
    if (name == "pickItemIndex") return std::to_string(GlobalParam.pickItemIndex);
    if (name == "pickItemBoxIndex") return std::to_string(GlobalParam.pickItemBoxIndex);
    if (name == "areaMaxMum") return std::to_string(GlobalParam.areaMaxMum);
    if (name == "parkGatyaPoint") return std::to_string(GlobalParam.parkGatyaPoint);
    if (name == "startAbirtyPoints") return std::to_string(GlobalParam.startAbirtyPoints);
    if (name == "maxHaveParkNum") return std::to_string(GlobalParam.maxHaveParkNum);
    if (name == "maxParkNum") return std::to_string(GlobalParam.maxParkNum);
    if (name == "endingFlg") return GlobalParam.endingFlg ? "true" : "false";
    if (name == "loginAdButton") return GlobalParam.loginAdButton ? "true" : "false";
    if (name == "sabaibalModeFlg") return GlobalParam.sabaibalModeFlg ? "true" : "false";
    return std::nullopt;
}
