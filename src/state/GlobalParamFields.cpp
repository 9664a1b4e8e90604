#include "state/GlobalParamFields.h"

#include <charconv>

#include "state/GlobalParam.h"

namespace {
// The probe reads these at every checkpoint: the numbers are written into one buffer and the
// text made once (the same digits and spaces as std::to_string with ' ' between).
std::string JoinArray(const int* a, size_t n) {
    char buf[12 * 64];
    std::string s;
    size_t i = 0;
    while (i < n) {
        char* at = buf;
        for (; i < n && at + 12 <= buf + sizeof buf; ++i) {
            if (i) *at++ = ' ';
            at = std::to_chars(at, buf + sizeof buf, a[i]).ptr;
        }
        s.append(buf, static_cast<size_t>(at - buf));
    }
    return s;
}
template <size_t R, size_t C>
std::string JoinGrid(const int (&g)[R][C]) {
    return JoinArray(&g[0][0], R * C);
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

namespace {
using Reader = std::string (*)();
struct FieldRow {
    const char* name;
    Reader read;
};
// Every field, in declaration order: `state FIELD` and the recordings' checkpoints read this.
const FieldRow kFields[] = {
    {"nextStep", [] { return std::string(StepName(GlobalParam.nextStep)); }},
    {"nowStep", [] { return std::string(StepName(GlobalParam.nowStep)); }},
    {"langage", [] { return std::string(std::to_string(GlobalParam.langage)); }},
    {"audioFlg", [] { return std::string(GlobalParam.audioFlg ? "true" : "false"); }},
    {"buttonActiveFlg", [] { return std::string(GlobalParam.buttonActiveFlg ? "true" : "false"); }},
    {"yesNoWindowShowFlg", [] { return std::string(GlobalParam.yesNoWindowShowFlg ? "true" : "false"); }},
    {"WindowOpenFlg", [] { return std::string(GlobalParam.WindowOpenFlg ? "true" : "false"); }},
    {"tyutorealButtonFlg", [] { return std::string(GlobalParam.tyutorealButtonFlg ? "true" : "false"); }},
    {"areaID", [] { return std::string(std::to_string(GlobalParam.areaID)); }},
    {"nowRoomID", [] { return std::string(std::to_string(GlobalParam.nowRoomID)); }},
    {"maxRoomID", [] { return std::string(std::to_string(GlobalParam.maxRoomID)); }},
    {"safeRoomNum", [] { return std::string(std::to_string(GlobalParam.safeRoomNum)); }},
    {"roomObjID", [] { return std::string(std::to_string(GlobalParam.roomObjID)); }},
    {"nextRoomObjID", [] { return std::string(std::to_string(GlobalParam.nextRoomObjID)); }},
    {"backToCampButtonShowFlg", [] { return std::string(GlobalParam.backToCampButtonShowFlg ? "true" : "false"); }},
    {"LoadGameFlg", [] { return std::string(GlobalParam.LoadGameFlg ? "true" : "false"); }},
    {"NowEventID", [] { return std::string(std::to_string(GlobalParam.NowEventID)); }},
    {"NextEventID", [] { return std::string(std::to_string(GlobalParam.NextEventID)); }},
    {"backRoomByEventID", [] { return std::string(std::to_string(GlobalParam.backRoomByEventID)); }},
    {"noGetNextEventFlg", [] { return std::string(GlobalParam.noGetNextEventFlg ? "true" : "false"); }},
    {"nextRoomCheckID", [] { return std::string(std::to_string(GlobalParam.nextRoomCheckID)); }},
    {"nextRoomCheckCount", [] { return std::string(std::to_string(GlobalParam.nextRoomCheckCount)); }},
    {"enemyType", [] { return std::string(std::to_string(GlobalParam.enemyType)); }},
    {"treadEndFlg", [] { return std::string(GlobalParam.treadEndFlg ? "true" : "false"); }},
    {"tarkEndFlg", [] { return std::string(GlobalParam.tarkEndFlg ? "true" : "false"); }},
    {"enemyID", [] { return std::string(std::to_string(GlobalParam.enemyID)); }},
    {"enemyMaxHP", [] { return std::string(std::to_string(GlobalParam.enemyMaxHP)); }},
    {"enemyHP", [] { return std::string(std::to_string(GlobalParam.enemyHP)); }},
    {"humanFlg", [] { return std::string(GlobalParam.humanFlg ? "true" : "false"); }},
    {"humanAttackFlg", [] { return std::string(GlobalParam.humanAttackFlg ? "true" : "false"); }},
    {"AttackPlayerFlg", [] { return std::string(GlobalParam.AttackPlayerFlg ? "true" : "false"); }},
    {"hideFlg", [] { return std::string(GlobalParam.hideFlg ? "true" : "false"); }},
    {"escapeButtonHideFlg", [] { return std::string(GlobalParam.escapeButtonHideFlg ? "true" : "false"); }},
    {"hideAttackFlg", [] { return std::string(GlobalParam.hideAttackFlg ? "true" : "false"); }},
    {"playerAsuultAttackFlg", [] { return std::string(GlobalParam.playerAsuultAttackFlg ? "true" : "false"); }},
    {"loadEnemyIDFlg", [] { return std::string(GlobalParam.loadEnemyIDFlg ? "true" : "false"); }},
    {"playerCritexicalFlg", [] { return std::string(GlobalParam.playerCritexicalFlg ? "true" : "false"); }},
    {"enemyCritexicalFlg", [] { return std::string(GlobalParam.enemyCritexicalFlg ? "true" : "false"); }},
    {"criteicalShakeNum", [] { return std::string(std::to_string(GlobalParam.criteicalShakeNum)); }},
    {"weponBreakFlg", [] { return std::string(GlobalParam.weponBreakFlg ? "true" : "false"); }},
    {"armerBreakFlg", [] { return std::string(GlobalParam.armerBreakFlg ? "true" : "false"); }},
    {"bloodTextFlg", [] { return std::string(GlobalParam.bloodTextFlg ? "true" : "false"); }},
    {"stanTextFlg", [] { return std::string(GlobalParam.stanTextFlg ? "true" : "false"); }},
    {"deadRecoverTextFlg", [] { return std::string(GlobalParam.deadRecoverTextFlg ? "true" : "false"); }},
    {"PlayerHP", [] { return std::string(std::to_string(GlobalParam.PlayerHP)); }},
    {"PlayerMaxHP", [] { return std::string(std::to_string(GlobalParam.PlayerMaxHP)); }},
    {"PlayerHangryNum", [] { return std::string(std::to_string(GlobalParam.PlayerHangryNum)); }},
    {"PlayerMaxHangryNum", [] { return std::string(std::to_string(GlobalParam.PlayerMaxHangryNum)); }},
    {"bloodStateFlg", [] { return std::string(GlobalParam.bloodStateFlg ? "true" : "false"); }},
    {"bloodRecoverPar", [] { return std::string(std::to_string(GlobalParam.bloodRecoverPar)); }},
    {"playerLevel", [] { return std::string(std::to_string(GlobalParam.playerLevel)); }},
    {"playerEXP", [] { return std::string(std::to_string(GlobalParam.playerEXP)); }},
    {"getGrowPoint", [] { return std::string(std::to_string(GlobalParam.getGrowPoint)); }},
    {"tmpGrowPoints", [] { return std::string(std::to_string(GlobalParam.tmpGrowPoints)); }},
    {"playerParameta", [] { return std::string(JoinArray(GlobalParam.playerParameta, 9)); }},
    {"playerPower", [] { return std::string(JoinArray(GlobalParam.playerPower, 45)); }},
    {"humanKillCount", [] { return std::string(std::to_string(GlobalParam.humanKillCount)); }},
    {"monsterKillCount", [] { return std::string(std::to_string(GlobalParam.monsterKillCount)); }},
    {"itemData", [] { return std::string(JoinGrid(GlobalParam.itemData)); }},
    {"itemBoxData", [] { return std::string(JoinGrid(GlobalParam.itemBoxData)); }},
    {"nowHaveItemNum", [] { return std::string(std::to_string(GlobalParam.nowHaveItemNum)); }},
    {"maxHaveItemNum", [] { return std::string(std::to_string(GlobalParam.maxHaveItemNum)); }},
    {"maxItemBoxNum", [] { return std::string(std::to_string(GlobalParam.maxItemBoxNum)); }},
    {"mainWeaponID", [] { return std::string(std::to_string(GlobalParam.mainWeaponID)); }},
    {"mainArmerID", [] { return std::string(std::to_string(GlobalParam.mainArmerID)); }},
    {"pickItemIndex", [] { return std::string(std::to_string(GlobalParam.pickItemIndex)); }},
    {"pickItemBoxIndex", [] { return std::string(std::to_string(GlobalParam.pickItemBoxIndex)); }},
    {"areaMaxMum", [] { return std::string(std::to_string(GlobalParam.areaMaxMum)); }},
    {"parkGatyaPoint", [] { return std::string(std::to_string(GlobalParam.parkGatyaPoint)); }},
    {"startAbirtyPoints", [] { return std::string(std::to_string(GlobalParam.startAbirtyPoints)); }},
    {"maxHaveParkNum", [] { return std::string(std::to_string(GlobalParam.maxHaveParkNum)); }},
    {"maxParkNum", [] { return std::string(std::to_string(GlobalParam.maxParkNum)); }},
    {"endingFlg", [] { return std::string(GlobalParam.endingFlg ? "true" : "false"); }},
    {"loginAdButton", [] { return std::string(GlobalParam.loginAdButton ? "true" : "false"); }},
    {"sabaibalModeFlg", [] { return std::string(GlobalParam.sabaibalModeFlg ? "true" : "false"); }},
};
}  // namespace

std::optional<std::string> GlobalParamField(const std::string& name) {
    for (const FieldRow& f : kFields)
        if (name == f.name) return f.read();
    return std::nullopt;
}

void ForEachGlobalParamField(const std::function<void(const char* name, const std::string& value)>& visit) {
    for (const FieldRow& f : kFields) visit(f.name, f.read());
}
