#include "state/SaveData.h"

#include <iterator>
#include <string>

#include "data/EnemyData.h"
#include "data/GameData.h"
#include "platform/Prefs.h"
#include "platform/ui/ModalStack.h"
#include "state/Bag.h"
#include "state/GlobalParam.h"
#include "state/ItemState.h"
#include "state/Points.h"
#include "state/SafeMath.h"
#include "state/SaveKeys.h"

namespace GetState {

namespace {

constexpr int kCarriedRows = 30;
constexpr int kBoxRows = 20;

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
    const auto cleared = Keys::ClearRoom[GlobalParam.areaID];
    if (GlobalParam.maxRoomID > cleared.Get()) cleared.Set(GlobalParam.maxRoomID);
}

void MarkRunEnded() {
    Keys::NowRoomID.Set(0);
    Keys::NextEventID.Set(-1);
    Keys::NextRoomCheckID.Set(-1);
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

    // A fresh game: no window open and the buttons held until its first room (the question, if
    // one is up, is the caller's).
    ui::ModalStack::Reset({&g.WindowOpenFlg, &g.buttonActiveFlg, nullptr});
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

    Bag::EmptyRows();
    ItemBox::EmptyRows();
}

void SaveState(SaveScope saveType) {
    const GlobalParamState& g = GlobalParam;
    Keys::MainWeaponID.Set(g.mainWeaponID);
    Keys::MainArmerID.Set(g.mainArmerID);
    Keys::HumanKillCount.Set(g.humanKillCount);
    Keys::MonsterKillCount.Set(g.monsterKillCount);
    Keys::PlayerHP.Set(g.PlayerHP);
    Keys::PlayerHangryNum.Set(g.PlayerHangryNum);
    Keys::AreaID.Set(g.areaID);
    if (saveType == SaveScope::WithRoom) {
        Keys::NowRoomID.Set(g.nowRoomID);
        Keys::NextEventID.Set(g.NextEventID);
        Keys::NextRoomCheckID.Set(g.nextRoomCheckID);
        Keys::EnemyID.Set(g.enemyID);
    }
    // Grow points of level-ups are banked with the level that earned them.
    if (Keys::PlayerLevel.Get() < GlobalParam.playerLevel) {
        Points::AddGrow(GlobalParam.getGrowPoint);
        GlobalParam.getGrowPoint = 0;
    }
    Keys::PlayerLevel.Set(g.playerLevel);
    Keys::PlayerEXP.Set(g.playerEXP);
    StoreBleeding();
    SaveHaveItems();
    SaveItemBoxData();
}

void LoadState() {
    GlobalParamState& g = GlobalParam;
    g.PlayerHP = Keys::PlayerHP.Get();
    g.PlayerHangryNum = Keys::PlayerHangryNum.Get();
    // Stored vitals are capped at the maxima the statistics computed, as every read of them is.
    if (g.PlayerMaxHP > 0 && g.PlayerHP > g.PlayerMaxHP) g.PlayerHP = g.PlayerMaxHP;
    if (g.PlayerMaxHangryNum > 0 && g.PlayerHangryNum > g.PlayerMaxHangryNum) g.PlayerHangryNum = g.PlayerMaxHangryNum;
    g.humanKillCount = Keys::HumanKillCount.Get();
    g.monsterKillCount = Keys::MonsterKillCount.Get();
    Bag::SetEquipped(Keys::MainWeaponID.Get(), Keys::MainArmerID.Get());
    g.nowRoomID = Keys::NowRoomID.Get();
    g.maxRoomID = g.nowRoomID;
    g.NextEventID = Keys::NextEventID.Get();
    // What was known of the room ahead, so the resumed room offers the buttons it offered.
    g.nextRoomCheckID = Clamp(Keys::NextRoomCheckID.Get(), 2);
    g.enemyID = Keys::EnemyID.Get();
    g.areaID = Keys::AreaID.Get();
    // The monster waiting ahead is the one drawn before the save; a survivor is drawn anew.
    g.loadEnemyIDFlg = g.NextEventID == 1 && IsStoredMonster(g.enemyID);
    LoadBleeding();
}

void GameDataInstance() {
    Keys::MainWeaponID.Set(-1);
    Keys::MainArmerID.Set(-1);
    Keys::AbirtyPoints.Set(GlobalParam.startAbirtyPoints);
    for (int n = 0; n < 4; ++n) Keys::EquipPark[n].Set(-1);
    for (int n : {1, 2, 3, 10, 11, 12, 14}) Keys::ItemResipi[n].Set(1);
    Keys::BGMVol.Set(90.0f);
    Keys::SEVol.Set(100.0f);
    Keys::PlayerName.Set(GlobalParam.langage == 1 ? "Ziredudar" : "zozuzer");
    for (int n = 2; n <= 7; ++n) Keys::PlayerBaseAbirtyPoints[n].Set(30);
    Keys::PlayerBaseAbirtyPoints[1].Set(5);
    Keys::PlayerBaseAbirtyPoints[8].Set(5);
}

void HomeStateSave() {
    Keys::PlayerHP.Set(GlobalParam.PlayerHP);
    Keys::PlayerHangryNum.Set(GlobalParam.PlayerHangryNum);
    SaveHaveItems();
    SaveItemBoxData();
}

void SaveResultData() {
    Keys::Restart.Set(0);
    Keys::ReturnCanpe.Set(0);
    const int grow = GetGrowPoints(GlobalParam.areaID, GlobalParam.maxRoomID);
    GlobalParam.tmpGrowPoints = grow;
    BankGrowPoints();
    MarkRunEnded();
    Keys::PlayerLevel.Set(0);
    Keys::PlayerEXP.Set(0);
    SaveItemBoxData();
    DellethaveItemData();
    ForgetStoredBleeding();
    RaiseClearRoom();
}

void SaveGameClearData() {
    const GlobalParamState& g = GlobalParam;
    Keys::MainWeaponID.Set(g.mainWeaponID);
    Keys::MainArmerID.Set(g.mainArmerID);
    Keys::PlayerHP.Set(g.PlayerHP);
    Keys::PlayerHangryNum.Set(g.PlayerHangryNum);
    Keys::HumanKillCount.Set(0);
    Keys::MonsterKillCount.Set(0);
    Keys::BloodStateFlg.Set(0);
    ForgetStoredBleeding();
    Keys::Restart.Set(0);
    Keys::ReturnCanpe.Set(0);
    const int grow = GetGrowPoints(GlobalParam.areaID, GlobalParam.maxRoomID) + AreaClearBonus(GlobalParam.areaID);
    GlobalParam.tmpGrowPoints = grow;
    BankGrowPoints();
    MarkRunEnded();
    SaveHaveItems();
    SaveItemBoxData();
    RaiseClearRoom();
    Keys::ClreaAreaID[GlobalParam.areaID + 1].Set(1);
}

void TmpItemDataIn() {
    GlobalParamState& g = GlobalParam;
    const int carried = Clamp(g.maxHaveItemNum, kCarriedRows);
    Bag::EmptyRows(carried);
    for (int n = 0; n < carried; ++n) {
        const auto have = Keys::HaveItem[n];
        const auto tmp = Keys::TmpHaveItem[n];
        if (have.Has()) {
            tmp.Set(have.Get());
        } else {
            tmp.Delete();
        }
        have.Delete();
    }
    // Every counted row is now empty.
    Bag::SetCount(0);

    const int box = Clamp(g.maxItemBoxNum, kBoxRows);
    ItemBox::EmptyRows(box);
    for (int n = 0; n < box; ++n) {
        const auto id = Keys::ItemBox_ItemID[n];
        const auto uses = Keys::ItemBox_ItemUseNum[n];
        const auto tmpID = Keys::TmpItemBox_ItemID[n];
        const auto tmpUses = Keys::TmpItemBox_ItemUseNum[n];
        if (id.Get() != 0) {
            tmpID.Set(id.Get());
            tmpUses.Set(uses.Get());
        } else {
            tmpID.Delete();
            tmpUses.Delete();
        }
        id.Delete();
        uses.Delete();
    }

    Keys::TmpPlayerLevel.Set(Keys::PlayerLevel.Get());
    Keys::PlayerLevel.Set(0);
    g.playerLevel = 0;
    Keys::TmpPlayerEXP.Set(Keys::PlayerEXP.Get());
    Keys::PlayerEXP.Set(0);
    g.playerEXP = 0;

    g.PlayerHP = g.PlayerMaxHP;
    g.PlayerHangryNum = g.PlayerMaxHangryNum / 2;
    Keys::PlayerHP.Set(g.PlayerHP);
    Keys::PlayerHangryNum.Set(g.PlayerHangryNum);

    Keys::TmpMainWeaponID.Set(Keys::MainWeaponID.Get());
    Keys::TmpMainArmerID.Set(Keys::MainArmerID.Get());
    Bag::SetEquipped(-1, -1);
    Keys::MainWeaponID.Set(-1);
    Keys::MainArmerID.Set(-1);  // The emptied lists, in the form every save writes them.
    SaveHaveItems();
    SaveItemBoxData();
}

void TmpItemDataOut() {
    GlobalParamState& g = GlobalParam;
    const int carried = Clamp(g.maxHaveItemNum, kCarriedRows);
    int occupied = 0;
    for (int n = 0; n < carried; ++n) {
        const auto have = Keys::HaveItem[n];
        have.Delete();
        const auto tmp = Keys::TmpHaveItem[n];
        if (tmp.Has()) have.Set(tmp.Get());
        if (LoadHaveItemRow(n)) ++occupied;
    }
    // Keep the counter true to the refilled rows, as a load would.
    Bag::SetCount(occupied);

    const int box = Clamp(g.maxItemBoxNum, kBoxRows);
    ItemBox::EmptyRows(box);
    for (int n = 0; n < box; ++n) {
        const auto id = Keys::ItemBox_ItemID[n];
        const auto uses = Keys::ItemBox_ItemUseNum[n];
        id.Delete();
        uses.Delete();
        const int tmpID = Keys::TmpItemBox_ItemID[n].Get();
        if (tmpID != 0) {
            const int tmpUses = Keys::TmpItemBox_ItemUseNum[n].Get();
            id.Set(tmpID);
            uses.Set(tmpUses);
            ItemBox::Put(n, tmpID, tmpUses);
        }
    }

    g.playerLevel = Keys::TmpPlayerLevel.Get();
    g.playerEXP = Keys::TmpPlayerEXP.Get();
    Bag::SetEquipped(Keys::TmpMainWeaponID.Get(), Keys::TmpMainArmerID.Get());
    Keys::PlayerLevel.Set(g.playerLevel);
    Keys::PlayerEXP.Set(g.playerEXP);
    Keys::MainWeaponID.Set(g.mainWeaponID);
    Keys::MainArmerID.Set(g.mainArmerID);
    // The lists given back, in the form every save writes them (which also holds the carried
    // rows again after a death let go of them).
    SaveHaveItems();
    SaveItemBoxData();
}

}  // namespace GetState
