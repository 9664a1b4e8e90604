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

// Effect sound of each message; false when it is silent.
bool MessageSound(AlertType num, Sfx& se) {
    using A = AlertType;
    switch (num) {
        case A::TradeDone: se = Sfx::Chime; return true;
        case A::PerkSlotsFull: case A::PerkAlreadyEquipped: case A::GrowPointsShort: case A::TreatNeedsStamina:
        case A::ReturnNeedsStamina: case A::VideoFailed: case A::BagFull: case A::VideoFailedAfterDeath: se = Sfx::Alert; return true;
        case A::Purchased: se = Sfx::ItemsBack; return true;
        case A::CapRaised: se = Sfx::Fanfare; return true;
        case A::TicketsAwarded: case A::SpecialPointsAwarded: case A::ItemsReturned: se = Sfx::Craft; return true;
        default: return false;
    }
}
}  // namespace

std::string ArratWindow::MessageText(AlertType num) const {
    using A = AlertType;
    const bool en = IsEnglish();
    switch (num) {
        case A::TradeDone: return ByLangage("トレードが成立しました", "Trade completed.");
        case A::PerkSlotsFull: return ByLangage("これ以上パークを持てません", "You cannot carry any more perks.");
        case A::PerkAlreadyEquipped: return ByLangage("同じパークは装備できません", "You cannot equip more than one of the same perk.");
        case A::GrowPointsShort: return ByLangage("成長ポイントが足りません", "Insufficient growth points.");
        case A::RepairNeedsStamina: return en ? "Repairing requires at least " + N(8) + " stamina points." : "修理するにはスタミナが" + N(8) + "以上必要です";
        case A::TreatNeedsStamina:
            return en ? "Treating your injuries requires [ffdd88]" + N(9) + "[-] stamina points."
                      : "傷の治療をするにはスタミナが [ffdd88]" + N(9) + "[-] 必要です";
        case A::CraftNeedsStamina: return en ? "Developing equipment requires " + N(10) + " stamina points." : "装備を開発するにはスタミナが" + N(10) + "必要です";
        case A::DismantleNeedsStamina: return en ? "Dismantling equipment requires " + N(11) + " stamina points." : "装備を解体するにはスタミナが" + N(11) + "必要です";
        case A::ReturnNeedsStamina:
            return en ? "Returning to your hiding place requires " + N(7) + " stamina points."
                      : "キャンプに帰還するにはスタミナが" + N(7) + "必要です";
        case A::DismantleResult:
            if (param != -1)
                return en ? std::string("Dismantling succeeded.\nYou got a ") + ItemData::GetItemName(param, CurrentLang()) + "."
                          : std::string("解体に成功した\n") + ItemData::ItemNameJp[ItemData::IsValidItemID(param) ? param : 0] + "を手に入れた";
            return ByLangage("解体に失敗した…\nアイテムを失った", "Dismantling failed...\nThe item was lost.");
        case A::VideoFailed: case A::VideoFailedAfterDeath: return ByLangage("動画を正常に読み込めませんでした", "Video could not be loaded correctly.");
        case A::BagFull: return ByLangage("所持アイテムがいっぱいです", "You cannot carry any more items.");
        case A::Purchased:
            return en ? std::string("Got ") + TextData::AOrAn(ItemData::GetItemName(param, CurrentLang())) + " [ffdd88]" + ItemData::GetItemName(param, CurrentLang()) + "[-]"
                      : std::string("[ffdd88]") + ItemData::GetItemName(param, CurrentLang()) + "[-]を手に入れました";
        case A::CapRaised:
            return ByLangage("[ffdd88]ダメージ増加[-]と[ffdd88]LIFE増加[-]の\n能力強化上限が\n[ffdd88]20[-]から[ffdd88]25[-]に上がりました",
                             "[ffdd88]\"Power of Destruction\"[-] and [ffdd88]\"Power of Life\"[-] cap has been increased from "
                             "[ffdd88]20[-] to [ffdd88]25[-].");
        case A::TicketsAwarded: return ByLangage("パークガチャチケットをさらに3枚獲得しました!", "3 more Perk Machine tickets were awarded!");
        case A::SpecialPointsAwarded: return ByLangage("スペシャルポイントを100獲得しました!", "100 special points earned!");
        case A::ItemsReturned: return ByLangage("失ったアイテムが戻りました！", "Lost items have been returned!");
        default: return "";
    }
}

void ArratWindow::ShowText(AlertType num) {
    type = num;
    if (windowObj) windowObj->active = true;
    Sfx se;
    if (MessageSound(num, se)) ItemWindowHost::SoundPlay(setting, se);
    ui::ModalStack& modal = ModalOf(setting);
    modal.Open(windowObj, ui::Hold::Cover);
    if (num == AlertType::TradeDone) modal.SetActionsHeld(true);
    if (num == AlertType::VideoFailedAfterDeath && setting && setting->gameOverWindow) setting->gameOverWindow->active = false;
    if (text) text->SetText(MessageText(num));
    if (closeCaption) closeCaption->SetText(ByLangage("閉じる", "Close"));
}

void ArratWindow::CloseWindow() {
    if (windowObj && !windowObj->active) return;
    // The alert lets go of the input before its follow-ups run; a window under it keeps its own.
    ModalOf(setting).Release(windowObj, ui::Hold::Cover);
    using A = AlertType;
    switch (type) {
        case A::TradeDone:
            ItemWindowHost::AddLog(setting, IsEnglish() ? std::string("\nAfter completing the trade, the explorer left the area.")
                                                        : std::string("\n") + EnemyData::GetEnemyName(GlobalParam.enemyID, CurrentLang()) +
                                                              "はアイテムをトレードし終えるとこの場を去っていった");
            ItemWindowHost::HideEnemySprite(setting, 1);
            GlobalParam.NextEventID = 0;
            Invoke("CallNormalStats", 2.5f, [this] { CallNormalStats(); });
            break;
        case A::ReturnNeedsStamina:
            ModalOf(setting).SetActionsHeld(false);
            ItemWindowHost::ShowEventUI(setting);
            break;
        case A::DismantleResult: {
            ItemWindowHost::CloseItemDetealWindow(setting, false);
            ItemWindow* list = setting ? setting->itemWindow : nullptr;
            if (list && list->windowObj && !list->windowObj->active) {
                list->windowObj->active = true;
                list->OpenItemRecycleWindow();
            }
            break;
        }
        case A::Purchased:
            if (reopenShop) reopenShop();
            break;
        case A::VideoFailedAfterDeath:
            if (setting && setting->gameOverWindow) setting->gameOverWindow->active = true;
            break;
        case A::CapRaised: ModalOf(setting).Settle(ui::Hold::Layer); break;  // the title's cover ends here
        default: break;
    }
    if (windowObj) windowObj->active = false;
}

void ArratWindow::CallNormalStats() { GlobalParam.nextStep = STEP::NORMALSTASTS; }
