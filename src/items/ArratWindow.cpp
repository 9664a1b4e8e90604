#include "items/ArratWindow.h"

#include "data/EnemyData.h"
#include "data/GameData.h"
#include "data/ItemData.h"
#include "data/TextData.h"
#include "items/ItemDetealWindow.h"
#include "items/ItemWindow.h"
#include "items/ItemWindowHost.h"
#include "platform/ui/Widgets.h"
#include "state/GlobalParam.h"
#include "state/SettingManerger.h"

namespace {
std::string N(int hangryIndex) { return std::to_string(GameData::HangryData[hangryIndex]); }

// Effect sound of each message; -1 silent.
int MessageSound(int num) {
    switch (num) {
        case 0: return 7;
        case 1: case 2: case 3: case 5: case 8: case 10: case 11: case 15: return 3;
        case 12: return 46;
        case 16: return 8;
        case 17: case 18: case 19: return 10;
        default: return -1;
    }
}
}  // namespace

std::string ArratWindow::MessageText(int num) const {
    const bool en = IsEnglish();
    switch (num) {
        case 0: return ByLangage("トレードが成立しました", "Trade completed.");
        case 1: return ByLangage("これ以上パークを持てません", "You cannot carry any more perks.");
        case 2: return ByLangage("同じパークは装備できません", "You cannot equip more than one of the same perk.");
        case 3: return ByLangage("成長ポイントが足りません", "Insufficient growth points.");
        case 4: return en ? "Repairing requires at least " + N(8) + " stamina points." : "修理するにはスタミナが" + N(8) + "以上必要です";
        case 5:
            return en ? "Treating your injuries requires [ffdd88]" + N(9) + "[-] stamina points."
                      : "傷の治療をするにはスタミナが [ffdd88]" + N(9) + "[-] 必要です";
        case 6: return en ? "Developing equipment requires " + N(10) + " stamina points." : "装備を開発するにはスタミナが" + N(10) + "必要です";
        case 7: return en ? "Dismantling equipment requires " + N(11) + " stamina points." : "装備を解体するにはスタミナが" + N(11) + "必要です";
        case 8:
            return en ? "Returning to your hiding place requires " + N(7) + " stamina points."
                      : "キャンプに帰還するにはスタミナが" + N(7) + "必要です";
        case 9:
            if (param != -1)
                return en ? std::string("Dismantling succeeded.\nYou got a ") + ItemData::GetItemName(param) + "."
                          : std::string("解体に成功した\n") + ItemData::ItemNameJp[ItemData::IsValidItemID(param) ? param : 0] + "を手に入れた";
            return ByLangage("解体に失敗した…\nアイテムを失った", "Dismantling failed...\nThe item was lost.");
        case 10: case 15: return ByLangage("動画を正常に読み込めませんでした", "Video could not be loaded correctly.");
        case 11: return ByLangage("所持アイテムがいっぱいです", "You cannot carry any more items.");
        case 12:
            return en ? std::string("Got ") + TextData::AOrAn(ItemData::GetItemName(param)) + " [ffdd88]" + ItemData::GetItemName(param) + "[-]"
                      : std::string("[ffdd88]") + ItemData::GetItemName(param) + "[-]を手に入れました";
        case 16:
            return ByLangage("[ffdd88]ダメージ増加[-]と[ffdd88]LIFE増加[-]の\n能力強化上限が\n[ffdd88]20[-]から[ffdd88]25[-]に上がりました",
                             "[ffdd88]\"Power of Destruction\"[-] and [ffdd88]\"Power of Life\"[-] cap has been increased from "
                             "[ffdd88]20[-] to [ffdd88]25[-].");
        case 17: return ByLangage("パークガチャチケットをさらに3枚獲得しました!", "3 more Perk Machine tickets were awarded!");
        case 18: return ByLangage("スペシャルポイントを100獲得しました!", "100 special points earned!");
        case 19: return ByLangage("失ったアイテムが戻りました！", "Lost items have been returned!");
        default: return "";
    }
}

void ArratWindow::ShowText(int num) {
    type = num;
    if (windowObj) windowObj->active = true;
    const int se = MessageSound(num);
    if (se >= 0) ItemWindowHost::SoundPlay(setting, se);
    GlobalParam.WindowOpenFlg = true;
    if (num == 0) GlobalParam.buttonActiveFlg = false;
    if (num == 15 && setting && setting->gameOverWindow) setting->gameOverWindow->active = false;
    if (text) text->SetText(MessageText(num));
    if (closeCaption) closeCaption->SetText(ByLangage("閉じる", "Close"));
}

void ArratWindow::CloseWindow() {
    if (windowObj && !windowObj->active) return;
    GlobalParam.WindowOpenFlg = false;
    switch (type) {
        case 0:
            ItemWindowHost::AddLog(setting, IsEnglish() ? std::string("\nAfter completing the trade, the explorer left the area.")
                                                        : std::string("\n") + EnemyData::GetEnemyName() +
                                                              "はアイテムをトレードし終えるとこの場を去っていった");
            ItemWindowHost::HideEnemySprite(setting, 1);
            GlobalParam.NextEventID = 0;
            Invoke("CallNormalStats", 2.5f, [this] { CallNormalStats(); });
            break;
        case 8:
            GlobalParam.buttonActiveFlg = true;
            ItemWindowHost::ShowEventUI(setting);
            break;
        case 9: {
            ItemWindowHost::CloseItemDetealWindow(setting, false);
            ItemWindow* list = setting ? setting->itemWindow : nullptr;
            if (list && list->windowObj && !list->windowObj->active) {
                list->windowObj->active = true;
                list->OpenItemRecycleWindow();
            }
            break;
        }
        case 12:
            if (reopenShop) reopenShop();
            break;
        case 15:
            if (setting && setting->gameOverWindow) setting->gameOverWindow->active = true;
            break;
        case 16: GlobalParam.yesNoWindowShowFlg = false; break;
        default: break;
    }
    if (windowObj) windowObj->active = false;
}

void ArratWindow::CallNormalStats() { GlobalParam.nextStep = STEP::NORMALSTASTS; }
