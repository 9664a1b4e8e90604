#include "run/YesNoButtonControoler.h"

#include <algorithm>

#include "data/TextData.h"

#include "data/EnemyData.h"
#include "data/GameData.h"
#include "data/ItemData.h"
#include "data/ParkData.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "rules/Chances.h"
#include "rules/PlayerStats.h"
#include "run/EventButtonControoler.h"
#include "run/EventTextControoler.h"
#include "run/ItemObj.h"
#include "run/ResultWindow.h"
#include "run/UIView.h"
#include "services/SoundController.h"
#include "state/Bag.h"
#include "state/GlobalParam.h"
#include "state/Points.h"
#include "state/SaveKeys.h"
#include "state/HomeHub.h"
#include "state/ItemState.h"
#include "state/ParkState.h"
#include "state/SafeMath.h"
#include "state/SaveData.h"
#include "state/SettingManerger.h"

namespace {
constexpr int kMasterKey = 22;
constexpr int kTransferRing = 41;

std::string N(int v) { return std::to_string(v); }

std::string GrowBalance() {
    return std::string(ByLangage("\n\n[ffdd88]成長ポイント:", "\n\n[ffdd88]Growth points : ")) + N(Keys::GrowPoints.Get()) +
           "[-]";
}

int PowerAmount(int row) {
    if (row < 0 || row >= ParkData::POWER_NUM) return 0;
    return ParkData::PlayerPowerDatas[row][ParkData::COL_POWER_AMOUNT];
}

const char* AreaNameOf(int area) {
    if (area < 0 || area >= GameData::AREA_NUM) return "";
    return GameData::AreaName(area);
}

std::string ItemNameOf(int id) { return id > 0 && id < ItemData::ITEM_NUM ? ItemData::GetItemName(id) : ""; }
}  // namespace

YesNoButtonControoler::Question YesNoButtonControoler::QuestionText(int type, int p1, int p2, int treadIndex,
                                                                    int treadItem) {
    Question q{"", "YES", "NO"};
    const bool en = IsEnglish();
    switch (type) {
        case 0:
            q.text = ByLangage("アイテムBOXを見つけた", "You found an item box.");
            q.caption1 = ByLangage("アイテムをしまう", "Put the item away");
            q.caption2 = ByLangage("アイテムを取り出す", "Take out the item");
            break;
        case 1: {
            q.text = ByLangage("宝箱には鍵がかかっている！", "The treasure chest is locked!");
            bool key = false;
            for (int i = 0; i < GlobalParam.maxHaveItemNum && i < 30; ++i)
                if (GlobalParam.itemData[i][0] == kMasterKey && GlobalParam.itemData[i][1] > 0) key = true;
            const std::string rate = EventButtonControoler::RateText(GetState::GetPicckingSuccesePar());
            q.caption1 = key ? ByLangage("万能鍵を使って開ける", "Use a master key to open it")
                             : std::string(ByLangage("開錠する\n成功率 ", "Open the lock\nsuccess rate : ")) + rate + "%";
            q.caption2 = ByLangage("何もしない", "Do nothing");
            break;
        }
        case 2: {
            const int wanted = treadIndex >= 0 && treadIndex < 30 ? GlobalParam.itemData[treadIndex][0] : -1;
            q.text = en ? "The explorer wants to trade for your [ffdd88]" + ItemNameOf(wanted) + "[-] and [ffdd88]" +
                              ItemNameOf(treadItem) + "[-]."
                        : std::string(EnemyData::GetEnemyName()) + "はあなたの持つ[ffdd88]" + ItemNameOf(wanted) +
                              "[-]と[ffdd88]" + ItemNameOf(treadItem) + "[-]のトレードを申し出てきました";
            q.caption1 = ByLangage("トレードする", "Trade");
            q.caption2 = ByLangage("トレードしない", "Don't trade");
            break;
        }
        case 3: {
            const std::string area = AreaNameOf(p1);
            if (p1 == 5)
                q.text = en ? "Begin in survival mode?\n\n[ff0000]When you start survival mode, your held items and any items "
                              "in your item box will vanish, and your level will be set to 1.\nWhen you leave survival mode, "
                              "your items and levels will be restored. However, any items collected in survival mode will "
                              "be lost at that time.[-]"
                            : area + "を開始しますか？\n\n[ff0000]サバイバルモードを開始すると所持アイテム及びアイテムBOXは空になり、"
                                     "レベルは1になります。\nアイテムやレベルはサバイバルモード終了時に戻りますがサバイバルモード中に"
                                     "手に入れたアイテムは全て消滅します[-]";
            else
                q.text = en ? "Start exploring\n" + TextData::WithThe(area) + "?" : area + "の\n探索を開始しますか？";
            break;
        }
        case 4: {
            const int tickets = Keys::ParkGatyaTcikets.Get();
            if (tickets >= 1)
                q.text = std::string(ByLangage("パークガチャチケットを使って\nパークガチャをしますか？",
                                               "Use a Perk Machine ticket to get a perk item?")) +
                         ByLangage("\n\n[ffdd88]パークガチャチケット:", "\n\n[ffdd88]Perk Machine ticket : ") + N(tickets) + "[-]";
            else
                q.text = (en ? "Use [ffdd88]" + N(GetState::GetGatyaPoint()) + "[-] growth points for an item from the Perk Machine?"
                             : "成長ポイントを[ffdd88]" + N(GetState::GetGatyaPoint()) + "[-]使って\nパークガチャをしますか？") +
                         GrowBalance();
            break;
        }
        case 5:
            q.text = en ? "Use [ffdd88]" + N(p1) + "[-] growth points to acquire [ffdd88]" + N(PowerAmount(p2)) + "[-] ability points?"
                        : "成長ポイントを[ffdd88]" + N(p1) + "[-]使って\nアビリティポイントを[ffdd88]" + N(PowerAmount(p2)) +
                              "[-]獲得しますか？";
            q.text += GrowBalance();
            break;
        case 6:
            q.text = en ? "Use [ffdd88]" + N(p1) + "[-] growth points to increase damage to enemies by [ffdd88]" +
                              N(PowerAmount(p2)) + "%[-]?"
                        : "成長ポイントを[ffdd88]" + N(p1) + "[-]使って\n敵に与えるダメージを[ffdd88]" + N(PowerAmount(p2)) +
                              "%[-]増加しますか？";
            q.text += GrowBalance();
            break;
        case 7:
            q.text = en ? "Use [ffdd88]" + N(p1) + "[-] growth points to increase maximum life points by [ffdd88]" +
                              N(PowerAmount(p2)) + "%[-]?"
                        : "成長ポイントを[ffdd88]" + N(p1) + "[-]使って\n最大LIFEを[ffdd88]" + N(PowerAmount(p2)) + "%[-]増加しますか？";
            q.text += GrowBalance();
            break;
        case 8:
            q.text = en ? "Use [ffdd88]" + N(p1) + "[-] growth points to increase inventory size by [ffdd88]1[-] item?"
                        : "成長ポイントを[ffdd88]" + N(p1) + "[-]使って\n持てるアイテムの数を[ffdd88]1[-]増やしますか？";
            q.text += GrowBalance();
            break;
        case 9:
            q.text = en ? "Use [ffdd88]" + N(p1) +
                              "[-] growth points to increase the number of items that each item box holds by [ffdd88]1[-]?"
                        : "成長ポイントを[ffdd88]" + N(p1) + "[-]使って\nアイテムBOXに入るアイテムの数を[ffdd88]1[-]増やしますか？";
            q.text += GrowBalance();
            break;
        case 10:
            q.text = en ? "Use [ffdd88]" + N(p1) + "[-] growth points to increase the number of perks you can equip by [ffdd88]1[-]?"
                        : "成長ポイントを[ffdd88]" + N(p1) + "[-]使って\n装備できるパークの数を[ffdd88]1[-]増やしますか？";
            q.text += GrowBalance();
            break;
        case 11:
            q.text = en ? "Use [ffdd88]" + N(p1) + "[-] growth points to reset the ability points?"
                        : "成長ポイントを[ffdd88]" + N(p1) + "[-]使って\nアビリティポイントを振り直しますか？";
            q.text += GrowBalance();
            break;
        case 12:
            q.text = ByLangage("アビリティポイントの\n振り分けを実行しますか？", "Apply this distribution of ability points?");
            break;
        case 13:
            q.text = ByLangage("アビリティポイントの\n振り分けを終了しますか？", "Apply this distribution of ability points?");
            break;
        case 14:
            q.text = en ? "Dismantle the " + ItemNameOf(p1) + "?" : ItemNameOf(p1) + "を解体しますか？";
            break;
        case 15: {
            const std::string n = N(GetState::GetHangryNum(GameData::HangryData[9]));
            q.text = en ? "Spend [ffdd88]" + n + "[-] stamina to treat injuries?"
                        : "スタミナを [ffdd88]" + n + "[-] 消費して\n傷の治療を行いますか？";
            break;
        }
        case 16: {
            const std::string area = AreaNameOf(Keys::AreaID.Get());
            const std::string room = N(Keys::NowRoomID.Get());
            q.text = en ? "Restart your adventure from " + TextData::WithThe(area) + ", progress level " + room + "?"
                        : area + "の進行度" + room + "から\n冒険を再開しますか？";
            break;
        }
        case 17:
            if (Keys::SuvevleMode.Get() == 1)
                q.text = ByLangage("サバイバルモードを終了しますか？\n\n[ff0000]※サバイバルモード中に手に入れたアイテムは全て失われます[-]",
                                   "Leave survival mode?");
            else
                q.text = ByLangage("休息を取りますか？\n\n※休息を取るとLIFEとスタミナは\n冒険開始値に戻りますが\n探索中のエリアの進行度が0に戻ります",
                                   "Take a break?\n\n* Life and stamina will revert to the levels at the start of your journey, "
                                   "but progress level will be 0 if you stop in the middle.");
            break;
        case 18:
            q.text = en ? "Use " + TextData::WithA(ItemNameOf(kTransferRing)) + " to return to your hiding place?"
                        : ItemNameOf(kTransferRing) + "を使用して\n隠れ家に戻りますか？";
            break;
        default:
            break;
    }
    return q;
}

bool YesNoButtonControoler::Shown() const { return window && window->active; }

void YesNoButtonControoler::Sound(int n) {
    if (setting && setting->soundController) setting->soundController->SoundPlay(n);
}

void YesNoButtonControoler::ShowYesNoWindow(int t, int p1, int p2) {
    type = t;
    param1 = p1;
    param2 = p2;
    staged_ = false;
    if (window && depthFor) window->depth = depthFor(type);
    if (closeButton) closeButton->active = type == 0;
    if (type == 1) CheckPikkingKey();
    const Question q = QuestionText(type, param1, param2, playerTreadItemIndex, TreadItemID);
    if (text) text->SetText(q.text);
    if (buttonLabel[0]) buttonLabel[0]->SetText(q.caption1);
    if (buttonLabel[1]) buttonLabel[1]->SetText(q.caption2);
}

void YesNoButtonControoler::CheckPikkingKey() {
    pikingkeyItemIndex = -1;
    pikkingKeyFlg = false;
    for (int i = 0; i < GlobalParam.maxHaveItemNum && i < 30; ++i) {
        if (GlobalParam.itemData[i][0] == kMasterKey && GlobalParam.itemData[i][1] > 0) {
            pikingkeyItemIndex = i;
            pikkingKeyFlg = true;
            return;
        }
    }
}

void YesNoButtonControoler::CloseDialog() {
    if (setting && setting->homeHub) {
        setting->homeHub->CloseYesNoWindow();
    } else if (setting && setting->uIView) {
        setting->uIView->CloseYesNoWindow();
    } else if (window) {
        window->active = false;
        GlobalParam.yesNoWindowShowFlg = false;
    }
}

void YesNoButtonControoler::Alert(int num) {
    if (setting && setting->homeHub)
        setting->homeHub->OpenArratWindow(num);
    else if (setting && setting->uIView)
        setting->uIView->ShowAlert(num);
}

void YesNoButtonControoler::PayPower() {
    Points::SpendGrow(param1);
    const auto level = Keys::PlayerPower[param2];
    level.Set(level.Get() + 1);
}

void YesNoButtonControoler::Button1() {
    if (GlobalParam.WindowOpenFlg || staged_) return;
    GlobalParamState& g = GlobalParam;
    HomeHub* hub = setting ? setting->homeHub : nullptr;
    switch (type) {
        case 0:
            g.buttonActiveFlg = true;
            if (setting && setting->uIView) setting->uIView->OpenItemWindow(-1, 1);
            Sound(0);
            break;
        case 1: {
            staged_ = true;
            for (float t : {0.5f, 1.0f, 1.5f}) Invoke("AddTextFoeHide", t, [this] { AddTextFoeHide(); });
            PikkingSoundPlay();
            for (float t : {0.7f, 1.2f}) Invoke("PikkingSoundPlay", t, [this] { PikkingSoundPlay(); });
            bool ok = GetState::CheckPicking();
            if (pikkingKeyFlg && pikingkeyItemIndex >= 0) {
                Bag::Clear(pikingkeyItemIndex);
                GetState::SaveHaveItems();
                ok = true;
            }
            Invoke("Picking", 2.0f, [this, ok] {
                staged_ = false;
                CloseDialog();
                if (setting && setting->eventButtonControoler) setting->eventButtonControoler->HideAllButton();
                GlobalParam.buttonActiveFlg = false;
                if (ok)
                    PicckingSuccese();
                else
                    PicckingDefeat();
            });
            break;
        }
        case 2: {
            const int slot = playerTreadItemIndex;
            if (slot >= 0 && slot < 30 && TreadItemID > 0) {
                Bag::Replace(slot, TreadItemID, ItemData::ItemDatas[TreadItemID][ItemData::COL_USE_NUM]);
                GetState::SaveHaveItems();
                Keys::MainWeaponID.Set(g.mainWeaponID);
                Keys::MainArmerID.Set(g.mainArmerID);
            }
            CloseDialog();
            Alert(0);
            break;
        }
        case 3:
            staged_ = true;
            Sound(1);
            if (hub) hub->StartLoadingFade();
            g.areaID = param1;
            if (param1 == 5) {
                Keys::SuvevleMode.Set(1);
                GetState::TmpItemDataIn();
            }
            Invoke("GoToFloor", 3.0f, [this] { GoToFloor(); });
            break;
        case 4:
            if (Keys::ParkGatyaTcikets.Get() <= 0 && Keys::GrowPoints.Get() < GetState::GetGatyaPoint()) {
                Alert(3);
            } else {
                CloseDialog();
                if (hub) hub->OpenGatyaWindow(param1);
            }
            break;
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
            if (Keys::GrowPoints.Get() < param1) {
                Alert(3);
                break;
            }
            PayPower();
            if (type == 5)  // unspent points stop at the cap the save check keeps
                Keys::AbirtyPoints.Set(std::min(Keys::AbirtyPoints.Get() + PowerAmount(param2),
                                                       SaveKeys::kMaxAbirtyPoints));
            if (type == 11) {
                Keys::AbirtyPoints.Set(g.startAbirtyPoints + PowerAmount(0) * Keys::PlayerPower[0].Get());
                for (int c = 2; c < static_cast<int>(sizeof(g.playerParameta) / sizeof(g.playerParameta[0])); ++c)
                    Keys::PlayerAddAbirtyPoints[c].Set(0);
            }
            if (hub) hub->PowerUpDo(param2);
            break;
        case 12:
        case 13:
            if (hub) hub->BuildOKButtonDo();
            Sound(1);
            CloseDialog();
            break;
        case 14:
            if (g.PlayerHangryNum < GetState::GetHangryNum(GameData::HangryData[11])) {
                Alert(7);
            } else {
                CloseDialog();
                Recycle();
            }
            break;
        case 15:
            if (g.PlayerHangryNum < GetState::GetHangryNum(GameData::HangryData[9])) {
                Alert(5);
            } else {
                CloseDialog();
                g.yesNoWindowShowFlg = true;
                EndReflesh2();
                Sound(13);
            }
            break;
        case 16:
            staged_ = true;
            g.LoadGameFlg = true;
            if (hub) hub->StartLoadingFade();
            g.areaID = param1;
            Sound(1);
            Invoke("GoToFloor", 3.0f, [this] { GoToFloor(); });
            break;
        case 17:
            CloseDialog();
            g.yesNoWindowShowFlg = true;
            if (Keys::SuvevleMode.Get() == 1) {
                EndReflesh2();
            } else {
                staged_ = true;
                if (hub) hub->PlayBlackFade(true);
                Invoke("EndReflesh", 3.0f, [this] { EndReflesh(); });
                if (setting && setting->soundController) setting->soundController->StopBGM();
                Sound(9);
            }
            break;
        case 18: {
            const int slot = param1;
            if (Bag::Holds(slot)) Bag::Clear(slot);
            g.yesNoWindowShowFlg = false;
            GetState::SaveState(1);
            Keys::Restart.Set(0);
            Keys::ReturnCanpe.Set(1);
            Keys::HumanKillCount.Set(0);
            Keys::MonsterKillCount.Set(0);
            if (window) window->active = false;
            g.buttonActiveFlg = false;
            // The ring is used from the item page: no window may keep the way out closed.
            g.WindowOpenFlg = false;
            if (setting && setting->resultWindow) setting->resultWindow->Button();
            break;
        }
        default:
            break;
    }
}

void YesNoButtonControoler::Button2() {
    if (GlobalParam.WindowOpenFlg || staged_) return;
    GlobalParamState& g = GlobalParam;
    switch (type) {
        case 0:
            if (!setting || !setting->itemWindow) break;  // no box list in this scene: nothing to open
            g.buttonActiveFlg = false;
            g.WindowOpenFlg = true;
            g.pickItemIndex = -1;
            g.pickItemBoxIndex = -1;
            if (setting && setting->uIView) setting->uIView->OpenItemBoxWindow(0);
            Sound(0);
            return;
        case 1:
            CloseDialog();
            break;
        case 2:
            CloseDialog();
            if (setting && setting->eventButtonControoler) setting->eventButtonControoler->ShowEventUI(g.NowEventID);
            break;
        case 18:
            g.yesNoWindowShowFlg = false;
            g.buttonActiveFlg = true;
            if (window) window->active = false;
            // The bag and its page closed when the ring was chosen: the dimming panel goes too.
            if (setting && setting->uIView) setting->uIView->RefreshWindowPanel();
            break;
        default:
            if (setting && setting->homeHub)
                setting->homeHub->CloseYesNoWindow();
            else
                CloseDialog();
            break;
    }
    Sound(2);
}

void YesNoButtonControoler::CloseButton() {
    if (GlobalParam.WindowOpenFlg || staged_) return;
    CloseDialog();
    Sound(2);
}

void YesNoButtonControoler::AddTextFoeHide() {
    if (text) text->SetText(text->Text() + "・");
}

void YesNoButtonControoler::PikkingSoundPlay() { Sound(43); }

void YesNoButtonControoler::PicckingSuccese() {
    Sound(23);
    if (setting && setting->eventTextControoler)
        setting->eventTextControoler->AddText(ByLangage("鍵の解除に成功した！", "You successfully unlocked it!"));
    Invoke("OpenItemBox", 1.0f, [this] { OpenItemBox(); });
}

void YesNoButtonControoler::PicckingDefeat() {
    Sound(44);
    if (setting && setting->eventTextControoler)
        setting->eventTextControoler->AddText(
            ByLangage("鍵の解除に失敗した！\n鍵は壊れてしまった！", "You failed to unlock it!\nThe lock broke!"));
    if (tmpItemObj) {
        tmpItemObj->itemID = -1;
        tmpItemObj->EmiitOff();
    }
    GlobalParam.buttonActiveFlg = true;
    if (setting && setting->eventButtonControoler) setting->eventButtonControoler->ShowEventUI(GlobalParam.NowEventID);
}

void YesNoButtonControoler::OpenItemBox() {
    GlobalParam.buttonActiveFlg = true;
    if (tmpItemObj) tmpItemObj->OpenPiccikngBox();
    if (setting && setting->eventButtonControoler) setting->eventButtonControoler->ShowEventUI(GlobalParam.NowEventID);
}

void YesNoButtonControoler::GoToFloor() {
    Keys::MainWeaponID.Set(GlobalParam.mainWeaponID);
    Keys::MainArmerID.Set(GlobalParam.mainArmerID);
    GlobalParam.yesNoWindowShowFlg = false;
    GlobalParam.WindowOpenFlg = false;
    GlobalParam.areaID = param1;
    SceneManager::LoadScene("Main");
}

void YesNoButtonControoler::EndReflesh() {
    if (setting && setting->homeHub) setting->homeHub->PlayBlackFade(false);
    Invoke("EndReflesh2", 2.0f, [this] { EndReflesh2(); });
}

void YesNoButtonControoler::EndReflesh2() {
    GlobalParamState& g = GlobalParam;
    staged_ = false;
    if (type == 17) {
        if (Keys::ReturnCanpe.Get() == 1) {
            Keys::ReturnCanpe.Set(0);
            g.maxRoomID = Keys::NowRoomID.Get() + 1;
            g.tmpGrowPoints = GetState::GetGrowPoints(Keys::AreaID.Get(), Keys::NowRoomID.Get());
            Points::AddGrow(g.tmpGrowPoints);
            g.getGrowPoint = 0;
            if (setting && setting->uIView) setting->uIView->ShowResult(false);
        } else {
            g.yesNoWindowShowFlg = false;
        }
        Keys::PlayerHP.Set(g.PlayerMaxHP);
        Keys::PlayerHangryNum.Set(g.PlayerMaxHangryNum / 2);
        g.PlayerHP = g.PlayerMaxHP;
        g.PlayerHangryNum = g.PlayerMaxHangryNum / 2;
    } else {
        g.PlayerHP += 80;
        if (g.PlayerHP > g.PlayerMaxHP) g.PlayerHP = g.PlayerMaxHP;
        g.PlayerHangryNum -= GetState::GetHangryNum(GameData::HangryData[9]);
        GetState::HomeStateSave();
        g.yesNoWindowShowFlg = false;
    }
    if (setting && setting->soundController) setting->soundController->CallBGMChange(0);
}

void YesNoButtonControoler::Recycle() {
    if (setting && setting->uIView) setting->uIView->DoRecycle();
}
