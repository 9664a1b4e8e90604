/*
 * Shows one alert at a time and runs what belongs to its closing. The table kRows ties each
 * message to its text, sound and follow-up; ShowText looks up the row, takes the input and
 * remembers the message in type, and CloseWindow uses type to find the same row again. Messages
 * that name an item read param, so the caller must set param before ShowText. A new message
 * normally needs only a new row, while TradeDone and VideoFailedAfterDeath also have special steps
 * in ShowText.
 */
#include "items/ArratWindow.h"

#include <optional>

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
// One message: its text in each language (or built from the window's param), its sound and
// what closing it does besides hiding the window.
struct AlertRow {
    // The key RowOf searches by. The first match wins, so a second row with the same type would
    // never be reached.
    AlertType type;
    const char* jp;
    const char* en;
    std::string (*text)(const ArratWindow&);  // instead of jp/en when set
    std::optional<Sfx> sound;  // none: silent
    // Runs in CloseWindow after the input is released but before the window is hidden; null when
    // closing has no further effect.
    void (*onClose)(ArratWindow&);
};

// The stamina figures come from the game's table by index, so the messages follow a change of
// balance without new text.
std::string N(int hangryIndex) { return std::to_string(GameData::HangryData[hangryIndex]); }

std::string RepairText(const ArratWindow&) {
    return IsEnglish() ? "Repairing requires at least " + N(8) + " stamina points."
                       : "修理するにはスタミナが" + N(8) + "以上必要です";
}
std::string TreatText(const ArratWindow&) {
    return IsEnglish() ? "Treating your injuries requires [ffdd88]" + N(9) + "[-] stamina points."
                       : "傷の治療をするにはスタミナが [ffdd88]" + N(9) + "[-] 必要です";
}
std::string CraftText(const ArratWindow&) {
    return IsEnglish() ? "Developing equipment requires " + N(10) + " stamina points."
                       : "装備を開発するにはスタミナが" + N(10) + "必要です";
}
std::string DismantleText(const ArratWindow&) {
    return IsEnglish() ? "Dismantling equipment requires " + N(11) + " stamina points."
                       : "装備を解体するにはスタミナが" + N(11) + "必要です";
}
std::string ReturnText(const ArratWindow&) {
    return IsEnglish() ? "Returning to your hiding place requires " + N(7) + " stamina points."
                       : "キャンプに帰還するにはスタミナが" + N(7) + "必要です";
}

std::string DismantleResultText(const ArratWindow& w) {
    // Here param is the item gained, or -1 when the piece was lost; ItemDetealWindow::DoRecycle
    // sets it just before showing the alert.
    const int id = w.param;
    if (id == -1) return ByLangage("解体に失敗した…\nアイテムを失った", "Dismantling failed...\nThe item was lost.");
    // The Japanese name is read straight from the array, so an invalid id is replaced by 0 to stay
    // inside it.
    return IsEnglish() ? std::string("Dismantling succeeded.\nYou got a ") + ItemData::GetItemName(id, CurrentLang()) + "."
                       : std::string("解体に成功した\n") + ItemData::ItemNameJp[ItemData::IsValidItemID(id) ? id : 0] +
                             "を手に入れた";
}

std::string PurchasedText(const ArratWindow& w) {
    // The name is fetched first because the English sentence needs it twice, for choosing the
    // article and for the text itself.
    const std::string name = ItemData::GetItemName(w.param, CurrentLang());
    return IsEnglish() ? std::string("Got ") + TextData::AOrAn(name) + " [ffdd88]" + name + "[-]"
                       : std::string("[ffdd88]") + name + "[-]を手に入れました";
}

void CloseTrade(ArratWindow& w) {
    ItemWindowHost::AddLog(w.setting, IsEnglish()
                                          ? std::string("\nAfter completing the trade, the explorer left the area.")
                                          : std::string("\n") + EnemyData::GetEnemyName(GlobalParam.enemyID, CurrentLang()) +
                                                "はアイテムをトレードし終えるとこの場を去っていった");
    // The trader fades out slowly, and the step back to the normal state waits 2.5 seconds, so the
    // farewell in the log can be read meanwhile.
    ItemWindowHost::HideEnemySprite(w.setting, EnemyHide::SlowFade);
    GlobalParam.NextEventID = 0;
    w.Invoke("CallNormalStats", 2.5f, [&w] { w.CallNormalStats(); });
}

void CloseReturnNeedsStamina(ArratWindow& w) {
    // Gives the actions back and shows the event controls again, since the return to camp did not
    // take place.
    ModalOf(w.setting).SetActionsHeld(false);
    ItemWindowHost::ShowEventUI(w.setting);
}

void CloseDismantleResult(ArratWindow& w) {
    // The detail page still describes the piece that was dismantled, so it is closed before the
    // list comes back.
    ItemWindowHost::CloseItemDetealWindow(w.setting, false);
    ItemWindow* list = w.setting ? w.setting->itemWindow : nullptr;
    // The list is opened again only if it is hidden, which also rebuilds it with the changed bag.
    if (list && list->windowObj && !list->windowObj->active) {
        list->windowObj->active = true;
        list->OpenItemRecycleWindow();
    }
}

void ClosePurchased(ArratWindow& w) {
    // Scenes without a shop leave the callback empty, and calling an empty std::function would
    // throw.
    if (w.reopenShop) w.reopenShop();
}

void CloseVideoFailedAfterDeath(ArratWindow& w) {
    // Brings back the result window that ShowText hid for this message.
    if (w.setting && w.setting->gameOverWindow) w.setting->gameOverWindow->active = true;
}

void CloseCapRaised(ArratWindow& w) {
    ModalOf(w.setting).Settle(ui::Hold::Layer);  // the title's cover ends here
}

using A = AlertType;
// A row with null texts must set a text function, since MessageText would otherwise pass null
// captions to ByLangage. The order of the rows has no meaning.
const AlertRow kRows[] = {
    {A::TradeDone, "トレードが成立しました", "Trade completed.", nullptr, Sfx::Chime, CloseTrade},
    {A::PerkSlotsFull, "これ以上パークを持てません", "You cannot carry any more perks.", nullptr, Sfx::Alert, nullptr},
    {A::PerkAlreadyEquipped, "同じパークは装備できません", "You cannot equip more than one of the same perk.", nullptr,
     Sfx::Alert, nullptr},
    {A::GrowPointsShort, "成長ポイントが足りません", "Insufficient growth points.", nullptr, Sfx::Alert, nullptr},
    {A::RepairNeedsStamina, nullptr, nullptr, RepairText, std::nullopt, nullptr},
    {A::TreatNeedsStamina, nullptr, nullptr, TreatText, Sfx::Alert, nullptr},
    {A::CraftNeedsStamina, nullptr, nullptr, CraftText, std::nullopt, nullptr},
    {A::DismantleNeedsStamina, nullptr, nullptr, DismantleText, std::nullopt, nullptr},
    {A::ReturnNeedsStamina, nullptr, nullptr, ReturnText, Sfx::Alert, CloseReturnNeedsStamina},
    {A::DismantleResult, nullptr, nullptr, DismantleResultText, std::nullopt, CloseDismantleResult},
    {A::VideoFailed, "動画を正常に読み込めませんでした", "Video could not be loaded correctly.", nullptr, Sfx::Alert, nullptr},
    {A::BagFull, "所持アイテムがいっぱいです", "You cannot carry any more items.", nullptr, Sfx::Alert, nullptr},
    {A::Purchased, nullptr, nullptr, PurchasedText, Sfx::ItemsBack, ClosePurchased},
    {A::VideoFailedAfterDeath, "動画を正常に読み込めませんでした", "Video could not be loaded correctly.", nullptr,
     Sfx::Alert, CloseVideoFailedAfterDeath},
    {A::CapRaised,
     "[ffdd88]ダメージ増加[-]と[ffdd88]LIFE増加[-]の\n能力強化上限が\n[ffdd88]20[-]から[ffdd88]25[-]に上がりました",
     "[ffdd88]\"Power of Destruction\"[-] and [ffdd88]\"Power of Life\"[-] cap has been increased from [ffdd88]20[-] to [ffdd88]25[-].",
     nullptr, Sfx::Fanfare, CloseCapRaised},
    {A::TicketsAwarded, "パークガチャチケットをさらに3枚獲得しました!", "3 more Perk Machine tickets were awarded!", nullptr,
     Sfx::Craft, nullptr},
    {A::SpecialPointsAwarded, "スペシャルポイントを100獲得しました!", "100 special points earned!", nullptr, Sfx::Craft,
     nullptr},
    {A::ItemsReturned, "失ったアイテムが戻りました！", "Lost items have been returned!", nullptr, Sfx::Craft, nullptr},
};

// The row of a message; nullptr for a number without one (13, 14 and anything unknown).
const AlertRow* RowOf(AlertType num) {
    for (const AlertRow& row : kRows)
        if (row.type == num) return &row;
    return nullptr;
}
}  // namespace

std::string ArratWindow::MessageText(AlertType num) const {
    const AlertRow* row = RowOf(num);
    if (!row) return "";
    // A text function wins over the fixed captions; it gets the window so that it can read param.
    if (row->text) return row->text(*this);
    return ByLangage(row->jp, row->en);
}

void ArratWindow::ShowText(AlertType num) {
    buildWidgets();
    // Remembered for CloseWindow, which has no argument and must find the same row.
    type = num;
    if (windowObj) windowObj->active = true;
    const AlertRow* row = RowOf(num);
    // A message without a row or without a sound opens silently, as the repair and craft stamina
    // alerts do.
    if (row && row->sound) ItemWindowHost::SoundPlay(setting, *row->sound);
    ui::ModalStack& modal = ModalOf(setting);
    // The window and hold given here must match those released in CloseWindow, or the input would
    // stay taken.
    modal.Open(windowObj, ui::Hold::Cover);
    if (num == AlertType::TradeDone) modal.SetActionsHeld(true);
    // The result window steps aside for this alert, and the row's follow-up brings it back on
    // closing.
    if (num == AlertType::VideoFailedAfterDeath && setting && setting->gameOverWindow)
        setting->gameOverWindow->active = false;
    if (text) text->SetText(MessageText(num));
    if (closeCaption) closeCaption->SetText(ByLangage("閉じる", "Close"));
}

void ArratWindow::CloseWindow() {
    // A second tap on the closing button ends here, so a follow-up such as the trade's farewell
    // runs once for each showing.
    if (windowObj && !windowObj->active) return;
    // The alert lets go of the input before its follow-ups run; a window under it keeps its own.
    ModalOf(setting).Release(windowObj, ui::Hold::Cover);
    const AlertRow* row = RowOf(type);
    if (row && row->onClose) row->onClose(*this);
    // The window is hidden after the follow-up, so a follow-up that called ShowText on this same
    // window would have its new message hidden at once.
    if (windowObj) windowObj->active = false;
}

// Reached by the delayed call that CloseTrade sets up.
void ArratWindow::CallNormalStats() { GlobalParam.nextStep = STEP::NORMALSTASTS; }
