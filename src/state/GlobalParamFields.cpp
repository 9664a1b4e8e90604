/*
 * Gives the fields of GlobalParam names and text forms, so that tools can read the game record
 * without knowing its types. One static table drives it all: each row pairs a field's name with a
 * function that formats its current value and with the address and size of its raw bytes. Lookup
 * by name, the visit of all rows, the count and the access by index all walk that same table, so
 * they agree on content and order. Nothing is cached: each read formats the record as it stands at
 * that moment, and nothing here writes to it.
 */
#include "state/GlobalParamFields.h"

#include <charconv>

#include "state/GlobalParam.h"

namespace {
// The probe reads these at every checkpoint: the numbers are written into one buffer and the
// text made once (the same digits and spaces as std::to_string with ' ' between).
std::string JoinArray(const int* a, size_t n) {
    // An int needs at most 11 characters (-2147483648) and its space one more, hence 12 per number
    // and room for 64 of the longest. The largest array in the table, itemData with 60 numbers,
    // needs at most 720 of the 768 bytes, so one pass is enough for it.
    char buf[12 * 64];
    std::string s;
    size_t i = 0;
    // Longer arrays take several passes, each refilling the buffer from its start. A pass always
    // writes at least one number, because 12 bytes fit in an empty buffer, so the loop ends. With
    // n of 0 the result is an empty string.
    while (i < n) {
        char* at = buf;
        // Asks for room for a whole worst-case number before writing it. That is why the error
        // code of to_chars can go unread below: after the space at least 11 characters remain.
        for (; i < n && at + 12 <= buf + sizeof buf; ++i) {
            // Tests the index in the array, not the position in the buffer, so the space is kept
            // between the last number of one pass and the first of the next, and the text never
            // starts with one.
            if (i) *at++ = ' ';
            at = std::to_chars(at, buf + sizeof buf, a[i]).ptr;
        }
        // The buffer has no terminating zero, so the length is passed along.
        s.append(buf, static_cast<size_t>(at - buf));
    }
    return s;
}
// Takes the grid by reference so that both dimensions are deduced and a resized grid needs no
// change here. The plain arrays pass their lengths by hand in the table (9 and 45), and those must
// follow the declarations.
template <size_t R, size_t C>
std::string JoinGrid(const int (&g)[R][C]) {
    // The rows of a grid lie one after another in memory, so it reads as one run of numbers with
    // nothing to mark the rows: {3, 5} and {-1, -1} give "3 5 -1 -1".
    return JoinArray(&g[0][0], R * C);
}
}  // namespace

// Returns string literals, so the pointer stays valid for good. The switch has no default, which
// lets a compiler that checks enum switches warn when a step is added without a name.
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
    // Reached only by a value that matches no enumerator, such as a number cast to STEP.
    return "?";
}

namespace {
using Reader = std::string (*)();
// One row of the table. The reader is a plain function pointer, which the lambdas below can become
// because they capture nothing; they reach the record through the global.
struct FieldRow {
    const char* name;
    Reader read;
    // Points into the live record, not at a copy. A caller can compare these bytes with ones it
    // saved earlier and format the field only when they differ.
    const void* bytes;  // where the field lives, `read` formats these bytes alone
    size_t size;
};
// Expands to two initialisers, the address and the size, which fill the last two columns of a row;
// wrapping it in parentheses would break that. For an array field the size covers the whole array:
// with 4-byte ints, playerPower gives 45 * 4 = 180. The address holds for the whole run, since
// GlobalParam is a static object.
#define VZ_AT(field) &GlobalParam.field, sizeof GlobalParam.field
// Every field, in declaration order: `state FIELD` and the recordings' checkpoints read this.
const FieldRow kFields[] = {
    {"nextStep", [] { return std::string(StepName(GlobalParam.nextStep)); }, VZ_AT(nextStep)},
    {"nowStep", [] { return std::string(StepName(GlobalParam.nowStep)); }, VZ_AT(nowStep)},
    {"langage", [] { return std::string(std::to_string(GlobalParam.langage)); }, VZ_AT(langage)},
    {"audioFlg", [] { return std::string(GlobalParam.audioFlg ? "true" : "false"); }, VZ_AT(audioFlg)},
    {"buttonActiveFlg", [] { return std::string(GlobalParam.buttonActiveFlg ? "true" : "false"); }, VZ_AT(buttonActiveFlg)},
    {"yesNoWindowShowFlg", [] { return std::string(GlobalParam.yesNoWindowShowFlg ? "true" : "false"); },
     VZ_AT(yesNoWindowShowFlg)},
    {"WindowOpenFlg", [] { return std::string(GlobalParam.WindowOpenFlg ? "true" : "false"); }, VZ_AT(WindowOpenFlg)},
    {"tyutorealButtonFlg", [] { return std::string(GlobalParam.tyutorealButtonFlg ? "true" : "false"); },
     VZ_AT(tyutorealButtonFlg)},
    {"areaID", [] { return std::string(std::to_string(GlobalParam.areaID)); }, VZ_AT(areaID)},
    {"nowRoomID", [] { return std::string(std::to_string(GlobalParam.nowRoomID)); }, VZ_AT(nowRoomID)},
    {"maxRoomID", [] { return std::string(std::to_string(GlobalParam.maxRoomID)); }, VZ_AT(maxRoomID)},
    {"safeRoomNum", [] { return std::string(std::to_string(GlobalParam.safeRoomNum)); }, VZ_AT(safeRoomNum)},
    {"roomObjID", [] { return std::string(std::to_string(GlobalParam.roomObjID)); }, VZ_AT(roomObjID)},
    {"nextRoomObjID", [] { return std::string(std::to_string(GlobalParam.nextRoomObjID)); }, VZ_AT(nextRoomObjID)},
    {"backToCampButtonShowFlg", [] { return std::string(GlobalParam.backToCampButtonShowFlg ? "true" : "false"); },
     VZ_AT(backToCampButtonShowFlg)},
    {"LoadGameFlg", [] { return std::string(GlobalParam.LoadGameFlg ? "true" : "false"); }, VZ_AT(LoadGameFlg)},
    {"NowEventID", [] { return std::string(std::to_string(GlobalParam.NowEventID)); }, VZ_AT(NowEventID)},
    {"NextEventID", [] { return std::string(std::to_string(GlobalParam.NextEventID)); }, VZ_AT(NextEventID)},
    {"backRoomByEventID", [] { return std::string(std::to_string(GlobalParam.backRoomByEventID)); }, VZ_AT(backRoomByEventID)},
    {"noGetNextEventFlg", [] { return std::string(GlobalParam.noGetNextEventFlg ? "true" : "false"); },
     VZ_AT(noGetNextEventFlg)},
    {"nextRoomCheckID", [] { return std::string(std::to_string(GlobalParam.nextRoomCheckID)); }, VZ_AT(nextRoomCheckID)},
    {"nextRoomCheckCount", [] { return std::string(std::to_string(GlobalParam.nextRoomCheckCount)); },
     VZ_AT(nextRoomCheckCount)},
    {"enemyType", [] { return std::string(std::to_string(GlobalParam.enemyType)); }, VZ_AT(enemyType)},
    {"treadEndFlg", [] { return std::string(GlobalParam.treadEndFlg ? "true" : "false"); }, VZ_AT(treadEndFlg)},
    {"tarkEndFlg", [] { return std::string(GlobalParam.tarkEndFlg ? "true" : "false"); }, VZ_AT(tarkEndFlg)},
    {"enemyID", [] { return std::string(std::to_string(GlobalParam.enemyID)); }, VZ_AT(enemyID)},
    {"enemyMaxHP", [] { return std::string(std::to_string(GlobalParam.enemyMaxHP)); }, VZ_AT(enemyMaxHP)},
    {"enemyHP", [] { return std::string(std::to_string(GlobalParam.enemyHP)); }, VZ_AT(enemyHP)},
    {"humanFlg", [] { return std::string(GlobalParam.humanFlg ? "true" : "false"); }, VZ_AT(humanFlg)},
    {"humanAttackFlg", [] { return std::string(GlobalParam.humanAttackFlg ? "true" : "false"); }, VZ_AT(humanAttackFlg)},
    {"AttackPlayerFlg", [] { return std::string(GlobalParam.AttackPlayerFlg ? "true" : "false"); }, VZ_AT(AttackPlayerFlg)},
    {"hideFlg", [] { return std::string(GlobalParam.hideFlg ? "true" : "false"); }, VZ_AT(hideFlg)},
    {"escapeButtonHideFlg", [] { return std::string(GlobalParam.escapeButtonHideFlg ? "true" : "false"); },
     VZ_AT(escapeButtonHideFlg)},
    {"hideAttackFlg", [] { return std::string(GlobalParam.hideAttackFlg ? "true" : "false"); }, VZ_AT(hideAttackFlg)},
    {"playerAsuultAttackFlg", [] { return std::string(GlobalParam.playerAsuultAttackFlg ? "true" : "false"); },
     VZ_AT(playerAsuultAttackFlg)},
    {"loadEnemyIDFlg", [] { return std::string(GlobalParam.loadEnemyIDFlg ? "true" : "false"); }, VZ_AT(loadEnemyIDFlg)},
    {"playerCritexicalFlg", [] { return std::string(GlobalParam.playerCritexicalFlg ? "true" : "false"); },
     VZ_AT(playerCritexicalFlg)},
    {"enemyCritexicalFlg", [] { return std::string(GlobalParam.enemyCritexicalFlg ? "true" : "false"); },
     VZ_AT(enemyCritexicalFlg)},
    {"criteicalShakeNum", [] { return std::string(std::to_string(GlobalParam.criteicalShakeNum)); }, VZ_AT(criteicalShakeNum)},
    {"weponBreakFlg", [] { return std::string(GlobalParam.weponBreakFlg ? "true" : "false"); }, VZ_AT(weponBreakFlg)},
    {"armerBreakFlg", [] { return std::string(GlobalParam.armerBreakFlg ? "true" : "false"); }, VZ_AT(armerBreakFlg)},
    {"bloodTextFlg", [] { return std::string(GlobalParam.bloodTextFlg ? "true" : "false"); }, VZ_AT(bloodTextFlg)},
    {"stanTextFlg", [] { return std::string(GlobalParam.stanTextFlg ? "true" : "false"); }, VZ_AT(stanTextFlg)},
    {"deadRecoverTextFlg", [] { return std::string(GlobalParam.deadRecoverTextFlg ? "true" : "false"); },
     VZ_AT(deadRecoverTextFlg)},
    {"PlayerHP", [] { return std::string(std::to_string(GlobalParam.PlayerHP)); }, VZ_AT(PlayerHP)},
    {"PlayerMaxHP", [] { return std::string(std::to_string(GlobalParam.PlayerMaxHP)); }, VZ_AT(PlayerMaxHP)},
    {"PlayerHangryNum", [] { return std::string(std::to_string(GlobalParam.PlayerHangryNum)); }, VZ_AT(PlayerHangryNum)},
    {"PlayerMaxHangryNum", [] { return std::string(std::to_string(GlobalParam.PlayerMaxHangryNum)); },
     VZ_AT(PlayerMaxHangryNum)},
    {"bloodStateFlg", [] { return std::string(GlobalParam.bloodStateFlg ? "true" : "false"); }, VZ_AT(bloodStateFlg)},
    {"bloodRecoverPar", [] { return std::string(std::to_string(GlobalParam.bloodRecoverPar)); }, VZ_AT(bloodRecoverPar)},
    {"playerLevel", [] { return std::string(std::to_string(GlobalParam.playerLevel)); }, VZ_AT(playerLevel)},
    {"playerEXP", [] { return std::string(std::to_string(GlobalParam.playerEXP)); }, VZ_AT(playerEXP)},
    {"getGrowPoint", [] { return std::string(std::to_string(GlobalParam.getGrowPoint)); }, VZ_AT(getGrowPoint)},
    {"tmpGrowPoints", [] { return std::string(std::to_string(GlobalParam.tmpGrowPoints)); }, VZ_AT(tmpGrowPoints)},
    {"playerParameta", [] { return std::string(JoinArray(GlobalParam.playerParameta, 9)); }, VZ_AT(playerParameta)},
    {"playerPower", [] { return std::string(JoinArray(GlobalParam.playerPower, 45)); }, VZ_AT(playerPower)},
    {"humanKillCount", [] { return std::string(std::to_string(GlobalParam.humanKillCount)); }, VZ_AT(humanKillCount)},
    {"monsterKillCount", [] { return std::string(std::to_string(GlobalParam.monsterKillCount)); }, VZ_AT(monsterKillCount)},
    {"itemData", [] { return std::string(JoinGrid(GlobalParam.itemData)); }, VZ_AT(itemData)},
    {"itemBoxData", [] { return std::string(JoinGrid(GlobalParam.itemBoxData)); }, VZ_AT(itemBoxData)},
    {"nowHaveItemNum", [] { return std::string(std::to_string(GlobalParam.nowHaveItemNum)); }, VZ_AT(nowHaveItemNum)},
    {"maxHaveItemNum", [] { return std::string(std::to_string(GlobalParam.maxHaveItemNum)); }, VZ_AT(maxHaveItemNum)},
    {"maxItemBoxNum", [] { return std::string(std::to_string(GlobalParam.maxItemBoxNum)); }, VZ_AT(maxItemBoxNum)},
    {"mainWeaponID", [] { return std::string(std::to_string(GlobalParam.mainWeaponID)); }, VZ_AT(mainWeaponID)},
    {"mainArmerID", [] { return std::string(std::to_string(GlobalParam.mainArmerID)); }, VZ_AT(mainArmerID)},
    {"pickItemIndex", [] { return std::string(std::to_string(GlobalParam.pickItemIndex)); }, VZ_AT(pickItemIndex)},
    {"pickItemBoxIndex", [] { return std::string(std::to_string(GlobalParam.pickItemBoxIndex)); }, VZ_AT(pickItemBoxIndex)},
    {"areaMaxMum", [] { return std::string(std::to_string(GlobalParam.areaMaxMum)); }, VZ_AT(areaMaxMum)},
    {"parkGatyaPoint", [] { return std::string(std::to_string(GlobalParam.parkGatyaPoint)); }, VZ_AT(parkGatyaPoint)},
    {"startAbirtyPoints", [] { return std::string(std::to_string(GlobalParam.startAbirtyPoints)); }, VZ_AT(startAbirtyPoints)},
    {"maxHaveParkNum", [] { return std::string(std::to_string(GlobalParam.maxHaveParkNum)); }, VZ_AT(maxHaveParkNum)},
    {"maxParkNum", [] { return std::string(std::to_string(GlobalParam.maxParkNum)); }, VZ_AT(maxParkNum)},
    {"endingFlg", [] { return std::string(GlobalParam.endingFlg ? "true" : "false"); }, VZ_AT(endingFlg)},
    {"loginAdButton", [] { return std::string(GlobalParam.loginAdButton ? "true" : "false"); }, VZ_AT(loginAdButton)},
    {"sabaibalModeFlg", [] { return std::string(GlobalParam.sabaibalModeFlg ? "true" : "false"); }, VZ_AT(sabaibalModeFlg)},
};
#undef VZ_AT
}  // namespace

// Scans the table for an exact match, upper and lower case included: "LoadGameFlg" is found,
// "loadGameFlg" is not. Only the matching field is formatted.
std::optional<std::string> GlobalParamField(const std::string& name) {
    for (const FieldRow& f : kFields)
        if (name == f.name) return f.read();
    // An unknown name gives an empty optional, which a caller can tell apart from any field's
    // text.
    return std::nullopt;
}

// Calls the visitor once per row, in table order. The value is a temporary that lives only for
// that call, so a visitor that wants to keep it must copy it; the name is a literal and can be
// kept as a pointer. An empty function object throws on the first call.
void ForEachGlobalParamField(const std::function<void(const char* name, const std::string& value)>& visit) {
    for (const FieldRow& f : kFields) visit(f.name, f.read());
}

// Worked out from the table itself, so adding a row needs no change here.
size_t GlobalParamFieldCount() { return sizeof kFields / sizeof kFields[0]; }

// The index is not checked: it must be below GlobalParamFieldCount(). A row's index is its place
// in the table, so inserting a field shifts those after it.
GlobalParamFieldBytes GlobalParamFieldAt(size_t i) {
    const FieldRow& f = kFields[i];
    // The bytes and the reader both refer to the live record, so what they show changes as the
    // game runs; a caller that needs a snapshot copies the bytes itself.
    return {f.name, f.bytes, f.size, f.read};
}
