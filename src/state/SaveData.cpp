#include "state/SaveData.h"

#include <iterator>
#include <string>

#include "data/EnemyData.h"
#include "data/GameData.h"
#include "platform/Prefs.h"
#include "state/GlobalParam.h"
#include "state/ItemState.h"
#include "state/Points.h"
#include "state/SafeMath.h"

namespace GetState {

namespace {

constexpr int kCarriedRows = 30;
constexpr int kBoxRows = 20;

std::string Key(const char* name, int n) { return std::string(name) + std::to_string(n); }

int Clamp(int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

bool IsStoredMonster(int enemyID) {
    // The stored id is not validated; an id outside the table is no monster to keep.
    const int rows = static_cast<int>(std::size(EnemyData::EnemyDatas));
    return enemyID >= 0 && enemyID < rows && EnemyData::EnemyDatas[enemyID][0] == 0;
}

int AreaClearBonus(int areaID) {
    if (areaID < 0 || areaID >= GameData::AREA_NUM) return 0;
    return GameData::AreaData[areaID][3];
}

void BankGrowPoints() {
    // Banked points saturate at INT_MAX rather than wrap after very long play.
    Points::AddGrow(GlobalParam.tmpGrowPoints);
    Points::AddGrow(GlobalParam.getGrowPoint);
    GlobalParam.getGrowPoint = 0;
}

void RaiseClearRoom() {
    const std::string key = Key("ClearRoom", GlobalParam.areaID);
    if (GlobalParam.maxRoomID > Prefs::GetInt(key)) Prefs::SetInt(key, GlobalParam.maxRoomID);
}

void MarkRunEnded() {
    Prefs::SetInt("NowRoomID", 0);
    Prefs::SetInt("NextEventID", -1);
    Prefs::SetInt("NextRoomCheckID", -1);
}

}  // namespace

void GameDataReset() {
    GlobalParamState& g = GlobalParam;
    g.humanKillCount = 0;
    g.monsterKillCount = 0;
    g.NowEventID = 0;
    g.NextEventID = 0;
    g.maxRoomID = 0;
    g.nowRoomID = 0;
    g.enemyType = 0;
    g.getGrowPoint = 0;
    g.enemyID = 0;
    g.nextRoomCheckID = 0;
    g.bloodRecoverPar = 0;

    g.buttonActiveFlg = false;
    g.WindowOpenFlg = false;
    g.AttackPlayerFlg = false;
    g.hideFlg = false;
    g.humanFlg = false;
    g.humanAttackFlg = false;
    g.noGetNextEventFlg = false;
    g.treadEndFlg = false;
    g.tarkEndFlg = false;
    g.weponBreakFlg = false;
    g.armerBreakFlg = false;
    g.bloodStateFlg = false;
    // A resume sets it again in LoadState; left over from an earlier resume whose monster was
    // never met, it would make the first monster of a fresh run the reset enemy 0.
    g.loadEnemyIDFlg = false;

    g.backRoomByEventID = -1;
    g.pickItemIndex = -1;
    g.pickItemBoxIndex = -1;

    for (auto& row : g.itemData) {
        row[0] = -1;
        row[1] = -1;
    }
    for (auto& row : g.itemBoxData) {
        row[0] = 0;
        row[1] = 0;
    }
}

void SaveState(int saveType) {
    const GlobalParamState& g = GlobalParam;
    Prefs::SetInt("MainWeaponID", g.mainWeaponID);
    Prefs::SetInt("MainArmerID", g.mainArmerID);
    Prefs::SetInt("HumanKillCount", g.humanKillCount);
    Prefs::SetInt("MonsterKillCount", g.monsterKillCount);
    Prefs::SetInt("PlayerHP", g.PlayerHP);
    Prefs::SetInt("PlayerHangryNum", g.PlayerHangryNum);
    Prefs::SetInt("AreaID", g.areaID);
    if (saveType == 0) {
        Prefs::SetInt("NowRoomID", g.nowRoomID);
        Prefs::SetInt("NextEventID", g.NextEventID);
        Prefs::SetInt("NextRoomCheckID", g.nextRoomCheckID);
        Prefs::SetInt("EnemyID", g.enemyID);
    }
    // Grow points of level-ups are banked with the level that earned them.
    if (Prefs::GetInt("PlayerLevel") < GlobalParam.playerLevel) {
        Points::AddGrow(GlobalParam.getGrowPoint);
        GlobalParam.getGrowPoint = 0;
    }
    Prefs::SetInt("PlayerLevel", g.playerLevel);
    Prefs::SetInt("PlayerEXP", g.playerEXP);
    StoreBleeding();
    SaveHaveItems();
    SaveItemBoxData();
}

void LoadState() {
    GlobalParamState& g = GlobalParam;
    g.PlayerHP = Prefs::GetInt("PlayerHP");
    g.PlayerHangryNum = Prefs::GetInt("PlayerHangryNum");
    // Stored vitals are capped at the maxima the statistics computed, as every read of them is.
    if (g.PlayerMaxHP > 0 && g.PlayerHP > g.PlayerMaxHP) g.PlayerHP = g.PlayerMaxHP;
    if (g.PlayerMaxHangryNum > 0 && g.PlayerHangryNum > g.PlayerMaxHangryNum) g.PlayerHangryNum = g.PlayerMaxHangryNum;
    g.humanKillCount = Prefs::GetInt("HumanKillCount");
    g.monsterKillCount = Prefs::GetInt("MonsterKillCount");
    g.mainWeaponID = Prefs::GetInt("MainWeaponID");
    g.mainArmerID = Prefs::GetInt("MainArmerID");
    g.nowRoomID = Prefs::GetInt("NowRoomID");
    g.maxRoomID = g.nowRoomID;
    g.NextEventID = Prefs::GetInt("NextEventID");
    // What was known of the room ahead, so the resumed room offers the buttons it offered.
    g.nextRoomCheckID = Clamp(Prefs::GetInt("NextRoomCheckID"), 2);
    g.enemyID = Prefs::GetInt("EnemyID");
    g.areaID = Prefs::GetInt("AreaID");
    // The monster waiting ahead is the one drawn before the save; a survivor is drawn anew.
    g.loadEnemyIDFlg = g.NextEventID == 1 && IsStoredMonster(g.enemyID);
    LoadBleeding();
}

void GameDataInstance() {
    Prefs::SetInt("MainWeaponID", -1);
    Prefs::SetInt("MainArmerID", -1);
    Prefs::SetInt("AbirtyPoints", GlobalParam.startAbirtyPoints);
    for (int n = 0; n < 4; ++n) Prefs::SetInt(Key("EquipPark", n), -1);
    for (int n : {1, 2, 3, 10, 11, 12, 14}) Prefs::SetInt(Key("ItemResipi", n), 1);
    Prefs::SetFloat("BGMVol", 90.0f);
    Prefs::SetFloat("SEVol", 100.0f);
    Prefs::SetString("PlayerName", GlobalParam.langage == 1 ? "Ziredudar" : "zozuzer");
    for (int n = 2; n <= 7; ++n) Prefs::SetInt(Key("PlayerBaseAbirtyPoints", n), 30);
    Prefs::SetInt("PlayerBaseAbirtyPoints1", 5);
    Prefs::SetInt("PlayerBaseAbirtyPoints8", 5);
}

void HomeStateSave() {
    Prefs::SetInt("PlayerHP", GlobalParam.PlayerHP);
    Prefs::SetInt("PlayerHangryNum", GlobalParam.PlayerHangryNum);
    SaveHaveItems();
    SaveItemBoxData();
}

void SaveResultData() {
    Prefs::SetInt("Restart", 0);
    Prefs::SetInt("ReturnCanpe", 0);
    const int grow = GetGrowPoints(GlobalParam.areaID, GlobalParam.maxRoomID);
    GlobalParam.tmpGrowPoints = grow;
    BankGrowPoints();
    MarkRunEnded();
    Prefs::SetInt("PlayerLevel", 0);
    Prefs::SetInt("PlayerEXP", 0);
    SaveItemBoxData();
    DellethaveItemData();
    ForgetStoredBleeding();
    RaiseClearRoom();
}

void SaveGameClearData() {
    const GlobalParamState& g = GlobalParam;
    Prefs::SetInt("MainWeaponID", g.mainWeaponID);
    Prefs::SetInt("MainArmerID", g.mainArmerID);
    Prefs::SetInt("PlayerHP", g.PlayerHP);
    Prefs::SetInt("PlayerHangryNum", g.PlayerHangryNum);
    Prefs::SetInt("HumanKillCount", 0);
    Prefs::SetInt("MonsterKillCount", 0);
    Prefs::SetInt("BloodStateFlg", 0);
    ForgetStoredBleeding();
    Prefs::SetInt("Restart", 0);
    Prefs::SetInt("ReturnCanpe", 0);
    const int grow = GetGrowPoints(GlobalParam.areaID, GlobalParam.maxRoomID) + AreaClearBonus(GlobalParam.areaID);
    GlobalParam.tmpGrowPoints = grow;
    BankGrowPoints();
    MarkRunEnded();
    SaveHaveItems();
    SaveItemBoxData();
    RaiseClearRoom();
    Prefs::SetInt(Key("ClreaAreaID", GlobalParam.areaID + 1), 1);
}

void TmpItemDataIn() {
    GlobalParamState& g = GlobalParam;
    const int carried = Clamp(g.maxHaveItemNum, kCarriedRows);
    for (int n = 0; n < carried; ++n) {
        g.itemData[n][0] = -1;
        g.itemData[n][1] = -1;
        const std::string have = Key("HaveItem", n);
        const std::string tmp = Key("TmpHaveItem", n);
        if (Prefs::HasKey(have)) {
            Prefs::SetString(tmp, Prefs::GetString(have));
        } else {
            Prefs::DeleteKey(tmp);
        }
        Prefs::DeleteKey(have);
    }
    // Every counted row is now empty.
    g.nowHaveItemNum = 0;

    const int box = Clamp(g.maxItemBoxNum, kBoxRows);
    for (int n = 0; n < box; ++n) {
        g.itemBoxData[n][0] = 0;
        g.itemBoxData[n][1] = 0;
        const std::string id = Key("ItemBox_ItemID", n);
        const std::string uses = Key("ItemBox_ItemUseNum", n);
        const std::string tmpID = Key("TmpItemBox_ItemID", n);
        const std::string tmpUses = Key("TmpItemBox_ItemUseNum", n);
        if (Prefs::GetInt(id) != 0) {
            Prefs::SetInt(tmpID, Prefs::GetInt(id));
            Prefs::SetInt(tmpUses, Prefs::GetInt(uses));
        } else {
            Prefs::DeleteKey(tmpID);
            Prefs::DeleteKey(tmpUses);
        }
        Prefs::DeleteKey(id);
        Prefs::DeleteKey(uses);
    }

    Prefs::SetInt("TmpPlayerLevel", Prefs::GetInt("PlayerLevel"));
    Prefs::SetInt("PlayerLevel", 0);
    g.playerLevel = 0;
    Prefs::SetInt("TmpPlayerEXP", Prefs::GetInt("PlayerEXP"));
    Prefs::SetInt("PlayerEXP", 0);
    g.playerEXP = 0;

    g.PlayerHP = g.PlayerMaxHP;
    g.PlayerHangryNum = g.PlayerMaxHangryNum / 2;
    Prefs::SetInt("PlayerHP", g.PlayerHP);
    Prefs::SetInt("PlayerHangryNum", g.PlayerHangryNum);

    Prefs::SetInt("TmpMainWeaponID", Prefs::GetInt("MainWeaponID"));
    Prefs::SetInt("TmpMainArmerID", Prefs::GetInt("MainArmerID"));
    g.mainWeaponID = -1;
    g.mainArmerID = -1;
    Prefs::SetInt("MainWeaponID", -1);
    Prefs::SetInt("MainArmerID", -1);    // The emptied lists, in the form every save writes them.
    SaveHaveItems();
    SaveItemBoxData();
}

void TmpItemDataOut() {
    GlobalParamState& g = GlobalParam;
    const int carried = Clamp(g.maxHaveItemNum, kCarriedRows);
    int occupied = 0;
    for (int n = 0; n < carried; ++n) {
        g.itemData[n][0] = -1;
        g.itemData[n][1] = -1;
        const std::string have = Key("HaveItem", n);
        Prefs::DeleteKey(have);
        const std::string tmp = Key("TmpHaveItem", n);
        if (Prefs::HasKey(tmp)) {
            Prefs::SetString(have, Prefs::GetString(tmp));
            const std::array<int, 2> slot = GetItemData(n);
            g.itemData[n][0] = slot[0];
            g.itemData[n][1] = slot[1];
            ++occupied;
        }
    }
    // Keep the counter true to the refilled rows, as a load would.
    g.nowHaveItemNum = occupied;

    const int box = Clamp(g.maxItemBoxNum, kBoxRows);
    for (int n = 0; n < box; ++n) {
        g.itemBoxData[n][0] = 0;
        g.itemBoxData[n][1] = 0;
        const std::string id = Key("ItemBox_ItemID", n);
        const std::string uses = Key("ItemBox_ItemUseNum", n);
        Prefs::DeleteKey(id);
        Prefs::DeleteKey(uses);
        const int tmpID = Prefs::GetInt(Key("TmpItemBox_ItemID", n));
        if (tmpID != 0) {
            const int tmpUses = Prefs::GetInt(Key("TmpItemBox_ItemUseNum", n));
            Prefs::SetInt(id, tmpID);
            Prefs::SetInt(uses, tmpUses);
            g.itemBoxData[n][0] = tmpID;
            g.itemBoxData[n][1] = tmpUses;
        }
    }

    g.playerLevel = Prefs::GetInt("TmpPlayerLevel");
    g.playerEXP = Prefs::GetInt("TmpPlayerEXP");
    g.mainWeaponID = Prefs::GetInt("TmpMainWeaponID");
    g.mainArmerID = Prefs::GetInt("TmpMainArmerID");
    Prefs::SetInt("PlayerLevel", g.playerLevel);
    Prefs::SetInt("PlayerEXP", g.playerEXP);
    Prefs::SetInt("MainWeaponID", g.mainWeaponID);
    Prefs::SetInt("MainArmerID", g.mainArmerID);
    // The lists given back, in the form every save writes them (which also holds the carried
    // rows again after a death let go of them).
    SaveHaveItems();
    SaveItemBoxData();
}

}  // namespace GetState
