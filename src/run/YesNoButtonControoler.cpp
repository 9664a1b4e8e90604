/*
 * Asks the player a two-answer question and carries out the answer. One table row per dialog type
 * ties together the question, the captions, an optional step on showing and a handler for each
 * answer; ShowYesNoWindow stores the type and its parameters, and the buttons look the row up
 * again by that stored type. Delayed steps read the same stored values, so these must stay
 * unchanged until the answer has run its course. Answers that play out over seconds set staged_,
 * which makes the buttons ignore taps meanwhile. Input is held and released through the scene's
 * modal stack, and scene parts such as the hub and the HUD are checked for null before use.
 */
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
// Item ids: the first is matched against column 0 of the bag's slots, the second serves to name
// the ring in its question.
constexpr int kMasterKey = 22;
constexpr int kTransferRing = 41;

std::string N(int v) { return std::to_string(v); }

// The balance is read when the question is built, so it shows the points before the price is
// taken. The colour opened in the caption is closed by the "[-]" after the number.
std::string GrowBalance() {
    return std::string(ByLangage("\n\n[ffdd88]成長ポイント:", "\n\n[ffdd88]Growth points : ")) + N(Keys::GrowPoints.Get()) +
           "[-]";
}

// A row outside the power table counts as 0, so a question with a bad row shows 0 instead of
// reading past the table.
int PowerAmount(int row) {
    if (row < 0 || row >= ParkData::POWER_NUM) return 0;
    return ParkData::PlayerPowerDatas[row][ParkData::COL_POWER_AMOUNT];
}

const char* AreaNameOf(int area) {
    if (area < 0 || area >= GameData::AREA_NUM) return "";
    return GameData::AreaName(area, CurrentLang());
}

// Ids of 0 and below, or past the table, give an empty name; AskTrade relies on this when it
// passes -1 for a slot out of range.
std::string ItemNameOf(int id) { return id > 0 && id < ItemData::ITEM_NUM ? ItemData::GetItemName(id, CurrentLang()) : ""; }
}  // namespace

namespace {
// Column 0 of a slot is the item id and column 1 its number, so a slot with the key's id but a
// number of 0 does not count. CheckPikkingKey makes the same test for the answer itself; change
// both together, or the caption promises a key that is not used.
bool CarriesMasterKey() {
    for (int i = 0; i < GlobalParam.maxHaveItemNum && i < 30; ++i)
        if (GlobalParam.itemData[i][0] == kMasterKey && GlobalParam.itemData[i][1] > 0) return true;
    return false;
}

// The question of each type. `a.en` is the current language; the growth-point balance closes
// the upgrade questions.
std::string AskItemBox(const YesNoArgs&) { return ByLangage("アイテムBOXを見つけた", "You found an item box."); }

std::string AskLockedChest(const YesNoArgs&) {
    return ByLangage("宝箱には鍵がかかっている！", "The treasure chest is locked!");
}

// With a key the caption gives no rate, because YesLockedChest then opens the chest whatever the
// roll says.
std::string LockedChestYes(const YesNoArgs&) {
    const std::string rate = EventButtonControoler::RateText(GetState::GetPicckingSuccesePar());
    return CarriesMasterKey() ? ByLangage("万能鍵を使って開ける", "Use a master key to open it")
                              : std::string(ByLangage("開錠する\n成功率 ", "Open the lock\nsuccess rate : ")) + rate + "%";
}

// treadIndex is the bag slot the player would give up and treadItem the id offered for it. The
// Japanese text names the other side by the current enemy's name, the English one just says
// "explorer".
std::string AskTrade(const YesNoArgs& a) {
    const int wanted = a.treadIndex >= 0 && a.treadIndex < 30 ? GlobalParam.itemData[a.treadIndex][0] : -1;
    return a.en ? "The explorer wants to trade for your [ffdd88]" + ItemNameOf(wanted) + "[-] and [ffdd88]" +
                      ItemNameOf(a.treadItem) + "[-]."
                : std::string(EnemyData::GetEnemyName(GlobalParam.enemyID, CurrentLang())) + "はあなたの持つ[ffdd88]" +
                      ItemNameOf(wanted) + "[-]と[ffdd88]" + ItemNameOf(a.treadItem) + "[-]のトレードを申し出てきました";
}

std::string AskStartArea(const YesNoArgs& a) {
    const std::string area = AreaNameOf(a.p1);
    // Area 5 is survival mode; YesStartArea tests for the same number, so the warning and the
    // switch of mode must move together.
    if (a.p1 == 5)
        return a.en ? "Begin in survival mode?\n\n[ff0000]When you start survival mode, your held items and any items "
                      "in your item box will vanish, and your level will be set to 1.\nWhen you leave survival mode, "
                      "your items and levels will be restored. However, any items collected in survival mode will "
                      "be lost at that time.[-]"
                    : area +
                          "を開始しますか？\n\n[ff0000]サバイバルモードを開始すると所持アイテム及びアイテムBOXは空になり、"
                          "レベルは1になります。\nアイテムやレベルはサバイバルモード終了時に戻りますがサバイバルモード中に"
                          "手に入れたアイテムは全て消滅します[-]";
    return a.en ? "Start exploring\n" + TextData::WithThe(area) + "?" : area + "の\n探索を開始しますか？";
}

std::string AskPerkDraw(const YesNoArgs& a) {
    // Tickets go before points: with 2 tickets the question shows the ticket count and no price,
    // with 0 it shows the price and the point balance. YesPerkDraw keeps the same order.
    const int tickets = Keys::ParkGatyaTcikets.Get();
    if (tickets >= 1)
        return std::string(ByLangage("パークガチャチケットを使って\nパークガチャをしますか？",
                                     "Use a Perk Machine ticket to get a perk item?")) +
               ByLangage("\n\n[ffdd88]パークガチャチケット:", "\n\n[ffdd88]Perk Machine ticket : ") + N(tickets) + "[-]";
    return (a.en ? "Use [ffdd88]" + N(GetState::GetGatyaPoint()) + "[-] growth points for an item from the Perk Machine?"
                 : "成長ポイントを[ffdd88]" + N(GetState::GetGatyaPoint()) + "[-]使って\nパークガチャをしますか？") +
           GrowBalance();
}

// The upgrade questions read "Use <cost> growth points to <what>?" and end with the balance.
std::string AskBuyAbilityPoints(const YesNoArgs& a) {
    // p1 is the price and p2 the row of the power table. YesPowerUp charges and raises the same
    // pair, as both come from the stored parameters.
    return (a.en ? "Use [ffdd88]" + N(a.p1) + "[-] growth points to acquire [ffdd88]" + N(PowerAmount(a.p2)) +
                       "[-] ability points?"
                 : "成長ポイントを[ffdd88]" + N(a.p1) + "[-]使って\nアビリティポイントを[ffdd88]" + N(PowerAmount(a.p2)) +
                       "[-]獲得しますか？") +
           GrowBalance();
}

std::string AskBuyDamage(const YesNoArgs& a) {
    return (a.en ? "Use [ffdd88]" + N(a.p1) + "[-] growth points to increase damage to enemies by [ffdd88]" +
                       N(PowerAmount(a.p2)) + "%[-]?"
                 : "成長ポイントを[ffdd88]" + N(a.p1) + "[-]使って\n敵に与えるダメージを[ffdd88]" + N(PowerAmount(a.p2)) +
                       "%[-]増加しますか？") +
           GrowBalance();
}

std::string AskBuyLife(const YesNoArgs& a) {
    return (a.en ? "Use [ffdd88]" + N(a.p1) + "[-] growth points to increase maximum life points by [ffdd88]" +
                       N(PowerAmount(a.p2)) + "%[-]?"
                 : "成長ポイントを[ffdd88]" + N(a.p1) + "[-]使って\n最大LIFEを[ffdd88]" + N(PowerAmount(a.p2)) +
                       "%[-]増加しますか？") +
           GrowBalance();
}

// The gain of 1 is written into the text here and in the next two questions, not read from the
// power table, so a change to the table would not show.
std::string AskBuyBagSlot(const YesNoArgs& a) {
    return (a.en ? "Use [ffdd88]" + N(a.p1) + "[-] growth points to increase inventory size by [ffdd88]1[-] item?"
                 : "成長ポイントを[ffdd88]" + N(a.p1) + "[-]使って\n持てるアイテムの数を[ffdd88]1[-]増やしますか？") +
           GrowBalance();
}

std::string AskBuyBoxSlot(const YesNoArgs& a) {
    return (a.en ? "Use [ffdd88]" + N(a.p1) +
                       "[-] growth points to increase the number of items that each item box holds by [ffdd88]1[-]?"
                 : "成長ポイントを[ffdd88]" + N(a.p1) +
                       "[-]使って\nアイテムBOXに入るアイテムの数を[ffdd88]1[-]増やしますか？") +
           GrowBalance();
}

std::string AskBuyPerkSlot(const YesNoArgs& a) {
    return (a.en ? "Use [ffdd88]" + N(a.p1) + "[-] growth points to increase the number of perks you can equip by [ffdd88]1[-]?"
                 : "成長ポイントを[ffdd88]" + N(a.p1) + "[-]使って\n装備できるパークの数を[ffdd88]1[-]増やしますか？") +
           GrowBalance();
}

std::string AskResetAbilities(const YesNoArgs& a) {
    return (a.en ? "Use [ffdd88]" + N(a.p1) + "[-] growth points to reset the ability points?"
                 : "成長ポイントを[ffdd88]" + N(a.p1) + "[-]使って\nアビリティポイントを振り直しますか？") +
           GrowBalance();
}

std::string AskCommitBuild(const YesNoArgs&) {
    return ByLangage("アビリティポイントの\n振り分けを実行しますか？", "Apply this distribution of ability points?");
}

std::string AskCommitFirstBuild(const YesNoArgs&) {
    return ByLangage("アビリティポイントの\n振り分けを終了しますか？", "Apply this distribution of ability points?");
}

// Here p1 is an item id, not a price.
std::string AskDismantle(const YesNoArgs& a) {
    return a.en ? "Dismantle the " + ItemNameOf(a.p1) + "?" : ItemNameOf(a.p1) + "を解体しますか？";
}

std::string AskTreatInjuries(const YesNoArgs& a) {
    // The same stamina entry is checked by YesTreat and taken off in EndReflesh2; all three must
    // use one index, or the player pays something other than what was asked.
    const std::string n = N(GetState::GetHangryNum(GameData::HangryData[9]));
    return a.en ? "Spend [ffdd88]" + n + "[-] stamina to treat injuries?"
                : "スタミナを [ffdd88]" + n + "[-] 消費して\n傷の治療を行いますか？";
}

// The place shown comes from the saved keys, while YesResume takes the area from param1. The
// caller must pass the saved area for the two to agree.
std::string AskResumeRun(const YesNoArgs& a) {
    const std::string area = AreaNameOf(Keys::AreaID.Get());
    const std::string room = N(Keys::NowRoomID.Get());
    return a.en ? "Restart your adventure from " + TextData::WithThe(area) + ", progress level " + room + "?"
                : area + "の進行度" + room + "から\n冒険を再開しますか？";
}

std::string AskRest(const YesNoArgs&) {
    // Survival mode has its own question because the answer differs as well: YesRest then skips
    // the night's fade.
    if (Keys::SuvevleMode.Get() == 1)
        return ByLangage(
            "サバイバルモードを終了しますか？\n\n[ff0000]※サバイバルモード中に手に入れたアイテムは全て失われます[-]",
            "Leave survival mode?");
    return ByLangage(
        "休息を取りますか？\n\n※休息を取るとLIFEとスタミナは\n冒険開始値に戻りますが\n探索中のエリアの進行度が0に戻ります",
        "Take a break?\n\n* Life and stamina will revert to the levels at the start of your journey, "
        "but progress level will be 0 if you stop in the middle.");
}

std::string AskTransferRing(const YesNoArgs& a) {
    return a.en ? "Use " + TextData::WithA(ItemNameOf(kTransferRing)) + " to return to your hiding place?"
                : ItemNameOf(kTransferRing) + "を使用して\n隠れ家に戻りますか？";
}
}  // namespace

// Finds the row by using the type's number as the index. A number outside the table gives null,
// which every caller has to handle.
const YesNoButtonControoler::Row* YesNoButtonControoler::RowOf(DialogType t) {
    using D = DialogType;
    using Y = YesNoButtonControoler;
    constexpr Caption kYes{"YES", "YES"}, kNo{"NO", "NO"};
    // The fields are, in order: type, question, first and second caption, a function that replaces
    // the first caption, whether the close button shows, the step run on showing, and the two
    // answer handlers. Only ItemBox has the close button; only LockedChest has a caption function
    // and a step on showing.
    static constexpr Row kRows[kDialogTypeCount] = {
        {D::ItemBox,
         AskItemBox,
         {"アイテムをしまう", "Put the item away"},
         {"アイテムを取り出す", "Take out the item"},
         nullptr,
         true,
         nullptr,
         &Y::YesItemBox,
         &Y::NoItemBox},
        {D::LockedChest,
         AskLockedChest,
         kYes,
         {"何もしない", "Do nothing"},
         LockedChestYes,
         false,
         &Y::CheckPikkingKey,
         &Y::YesLockedChest,
         &Y::NoClose},
        {D::Trade,
         AskTrade,
         {"トレードする", "Trade"},
         {"トレードしない", "Don't trade"},
         nullptr,
         false,
         nullptr,
         &Y::YesTrade,
         &Y::NoTrade},
        {D::StartArea, AskStartArea, kYes, kNo, nullptr, false, nullptr, &Y::YesStartArea, &Y::NoClose},
        {D::PerkDraw, AskPerkDraw, kYes, kNo, nullptr, false, nullptr, &Y::YesPerkDraw, &Y::NoClose},
        {D::BuyAbilityPoints, AskBuyAbilityPoints, kYes, kNo, nullptr, false, nullptr, &Y::YesPowerUp, &Y::NoClose},
        {D::BuyDamage, AskBuyDamage, kYes, kNo, nullptr, false, nullptr, &Y::YesPowerUp, &Y::NoClose},
        {D::BuyLife, AskBuyLife, kYes, kNo, nullptr, false, nullptr, &Y::YesPowerUp, &Y::NoClose},
        {D::BuyBagSlot, AskBuyBagSlot, kYes, kNo, nullptr, false, nullptr, &Y::YesPowerUp, &Y::NoClose},
        {D::BuyBoxSlot, AskBuyBoxSlot, kYes, kNo, nullptr, false, nullptr, &Y::YesPowerUp, &Y::NoClose},
        {D::BuyPerkSlot, AskBuyPerkSlot, kYes, kNo, nullptr, false, nullptr, &Y::YesPowerUp, &Y::NoClose},
        {D::ResetAbilities, AskResetAbilities, kYes, kNo, nullptr, false, nullptr, &Y::YesPowerUp, &Y::NoClose},
        {D::CommitBuild, AskCommitBuild, kYes, kNo, nullptr, false, nullptr, &Y::YesCommitBuild, &Y::NoClose},
        {D::CommitFirstBuild, AskCommitFirstBuild, kYes, kNo, nullptr, false, nullptr, &Y::YesCommitBuild, &Y::NoClose},
        {D::Dismantle, AskDismantle, kYes, kNo, nullptr, false, nullptr, &Y::YesDismantle, &Y::NoClose},
        {D::TreatInjuries, AskTreatInjuries, kYes, kNo, nullptr, false, nullptr, &Y::YesTreat, &Y::NoClose},
        {D::ResumeRun, AskResumeRun, kYes, kNo, nullptr, false, nullptr, &Y::YesResume, &Y::NoClose},
        {D::Rest, AskRest, kYes, kNo, nullptr, false, nullptr, &Y::YesRest, &Y::NoClose},
        {D::TransferRing, AskTransferRing, kYes, kNo, nullptr, false, nullptr, &Y::YesTransferRing, &Y::NoTransferRing},
    };
    // RowOf indexes without comparing types, so a misplaced row would ask one question and carry
    // out another. The check stops the build instead; a row left out in the middle shifts those
    // after it and is caught too.
    static_assert(
        [] {
            for (int i = 0; i < kDialogTypeCount; ++i)
                if (Num(kRows[i].type) != i) return false;
            return true;
        }(),
        "the dialog rows are in the order of their numbers");
    const int n = Num(t);
    return n >= 0 && n < kDialogTypeCount ? &kRows[n] : nullptr;
}

// Works from its arguments, not from the stored dialog. A type without a row gives an empty text
// with YES and NO; a row's caption function, where there is one, wins over its fixed first
// caption.
YesNoButtonControoler::Question YesNoButtonControoler::QuestionText(DialogType type, int p1, int p2, int treadIndex,
                                                                    int treadItem) {
    Question q{"", "YES", "NO"};
    const Row* row = RowOf(type);
    if (!row) return q;
    const YesNoArgs a{p1, p2, treadIndex, treadItem, IsEnglish()};
    q.text = row->question(a);
    q.caption1 = row->yesCaption ? row->yesCaption(a) : ByLangage(row->yes.jp, row->yes.en);
    q.caption2 = ByLangage(row->no.jp, row->no.en);
    return q;
}

bool YesNoButtonControoler::Shown() const { return window && window->active; }

void YesNoButtonControoler::Sound(Sfx n) {
    if (setting && setting->soundController) setting->soundController->SoundPlay(n);
}

// Everything the answers need is stored before the row's own step and the texts run. For a trade,
// playerTreadItemIndex and TreadItemID must be set before this call, since the question reads them
// here.
void YesNoButtonControoler::ShowYesNoWindow(DialogType t, int p1, int p2) {
    type = t;
    param1 = p1;
    param2 = p2;
    // A staged answer may have left this set; without the reset the new question would ignore its
    // buttons.
    staged_ = false;
    if (window && depthFor) window->depth = depthFor(type);
    const Row* row = RowOf(type);
    if (closeButton) closeButton->active = row && row->closeButton;
    // For the locked chest this looks for the key as the question appears, and YesLockedChest uses
    // the slot found here.
    if (row && row->onShow) (this->*row->onShow)();
    const Question q = QuestionText(type, param1, param2, playerTreadItemIndex, TreadItemID);
    if (text) text->SetText(q.text);
    if (buttonLabel[0]) buttonLabel[0]->SetText(q.caption1);
    if (buttonLabel[1]) buttonLabel[1]->SetText(q.caption2);
}

// The old result is cleared first, so a key found for an earlier chest is never used for this one.
// The first slot that holds a key wins; -1 means there is none. The index stays right only while
// the bag is not rearranged before the answer.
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

// The hub closes the dialog if there is one, else the HUD does; with neither, the window is closed
// directly on the modal stack, giving up the Prompt hold.
void YesNoButtonControoler::CloseDialog() {
    if (setting && setting->homeHub) {
        setting->homeHub->CloseYesNoWindow();
    } else if (setting && setting->uIView) {
        setting->uIView->CloseYesNoWindow();
    } else if (window) {
        ModalOf(setting).Close(window, ui::Hold::Prompt);
    }
}

// Picks the hub before the HUD, as CloseDialog does; with neither, no alert appears.
void YesNoButtonControoler::Alert(AlertType num) {
    if (setting && setting->homeHub)
        setting->homeHub->OpenArratWindow(num);
    else if (setting && setting->uIView)
        setting->uIView->ShowAlert(num);
}

// Takes the price in param1 and raises the level at index param2 by one. It checks neither: the
// caller must have compared the balance with the price, as YesPowerUp does, and param2 must be a
// valid index.
void YesNoButtonControoler::PayPower() {
    Points::SpendGrow(param1);
    const auto level = Keys::PlayerPower[param2];
    level.Set(level.Get() + 1);
}

void YesNoButtonControoler::Button1() {
    // A tap is dropped while a window is open or an earlier answer is still playing out, so no
    // answer can be paid for or started twice during its delay.
    if (GlobalParam.WindowOpenFlg || staged_) return;
    if (const Row* row = RowOf(type)) (this->*row->onYes)();
}

void YesNoButtonControoler::Button2() {
    if (GlobalParam.WindowOpenFlg || staged_) return;
    // A type without a row falls back to plain closing, so such a dialog can still be dismissed,
    // while its first button does nothing.
    const Row* row = RowOf(type);
    (this->*(row ? row->onNo : &YesNoButtonControoler::NoClose))();
}

// ---------------------------------------------------------------- first answers

void YesNoButtonControoler::YesItemBox() {
    // The actions are released before the list opens. CloseDialog is not called here, unlike in
    // most answers.
    ModalOf(setting).SetActionsHeld(false);
    if (setting && setting->uIView) setting->uIView->OpenItemWindow(-1, ItemListMode::PutAway);
    Sound(Sfx::Tap);
}

// Plays a two-second attempt: sounds at 0, 0.7 and 1.2 seconds, a dot added to the text at 0.5,
// 1.0 and 1.5, and the result at 2.0.
void YesNoButtonControoler::YesLockedChest() {
    staged_ = true;
    for (float t : {0.5f, 1.0f, 1.5f}) Invoke("AddTextFoeHide", t, [this] { AddTextFoeHide(); });
    PikkingSoundPlay();
    for (float t : {0.7f, 1.2f}) Invoke("PikkingSoundPlay", t, [this] { PikkingSoundPlay(); });
    // The result is settled now and only shown later. The roll is made in any case, and a key then
    // overrides it with success.
    bool ok = GetState::CheckPicking();
    if (pikkingKeyFlg && pikingkeyItemIndex >= 0) {
        // The key is spent and the bag saved before the delay, so leaving during the two seconds
        // does not bring it back.
        Bag::Clear(pikingkeyItemIndex);
        GetState::SaveHaveItems();
        ok = true;
    }
    // ok is captured by value, since the local is gone when this runs.
    Invoke("Picking", 2.0f, [this, ok] {
        staged_ = false;
        CloseDialog();
        if (setting && setting->eventButtonControoler) setting->eventButtonControoler->HideAllButton();
        // Set after the close, so the hold stands whatever closing did to it. PicckingDefeat
        // releases it at once, PicckingSuccese a second later through OpenItemBox.
        ModalOf(setting).SetActionsHeld(true);
        if (ok)
            PicckingSuccese();
        else
            PicckingDefeat();
    });
}

void YesNoButtonControoler::YesTrade() {
    GlobalParamState& g = GlobalParam;
    const int slot = playerTreadItemIndex;
    // The swap needs a slot from 0 to 29 and a positive item id; the id must also be a row of the
    // item table, which is read next for the number of uses.
    if (slot >= 0 && slot < 30 && TreadItemID > 0) {
        Bag::Replace(slot, TreadItemID, ItemData::ItemDatas[TreadItemID][ItemData::COL_USE_NUM]);
        GetState::SaveHaveItems();
        // The equipped ids are saved along with the bag, so the saved equipment matches the state
        // after the swap.
        Keys::MainWeaponID.Set(g.mainWeaponID);
        Keys::MainArmerID.Set(g.mainArmerID);
    }
    CloseDialog();
    Alert(AlertType::TradeDone);
}

// Starts the fade and loads the scene three seconds later. staged_ stays set to the end, because
// GoToFloor reads param1 again and a second answer must not start another load.
void YesNoButtonControoler::YesStartArea() {
    staged_ = true;
    Sound(Sfx::Confirm);
    if (HomeHub* hub = setting ? setting->homeHub : nullptr) hub->StartLoadingFade();
    GlobalParam.areaID = param1;
    if (param1 == 5) {
        Keys::SuvevleMode.Set(1);
        GetState::TmpItemDataIn();
    }
    Invoke("GoToFloor", 3.0f, [this] { GoToFloor(); });
}

void YesNoButtonControoler::YesPerkDraw() {
    // Points matter only without a ticket, and a balance equal to the price is enough. Nothing is
    // charged here: the answer only opens the draw window. When points are short the question
    // stays open under the alert.
    if (Keys::ParkGatyaTcikets.Get() <= 0 && Keys::GrowPoints.Get() < GetState::GetGatyaPoint()) {
        Alert(AlertType::GrowPointsShort);
    } else {
        CloseDialog();
        if (HomeHub* hub = setting ? setting->homeHub : nullptr) hub->OpenGatyaWindow(param1);
    }
}

void YesNoButtonControoler::YesPowerUp() {
    GlobalParamState& g = GlobalParam;
    // Tested before anything is written; a refused purchase leaves the points and the level as
    // they were.
    if (Keys::GrowPoints.Get() < param1) {
        Alert(AlertType::GrowPointsShort);
        return;
    }
    // Must come before the reset below, which counts the levels bought, and before the hub is
    // told.
    PayPower();
    if (type == DialogType::BuyAbilityPoints)  // unspent points stop at the cap the save check keeps
        Keys::AbirtyPoints.Set(std::min(Keys::AbirtyPoints.Get() + PowerAmount(param2), SaveKeys::kMaxAbirtyPoints));
    if (type == DialogType::ResetAbilities) {
        // Gives back all points as if unspent: the starting points plus row 0's amount for each
        // level bought there. With 10 at the start, 5 a level and 3 levels, that is 10 + 5 * 3 =
        // 25.
        Keys::AbirtyPoints.Set(g.startAbirtyPoints + PowerAmount(0) * Keys::PlayerPower[0].Get());
        // The added points are cleared from index 2 on; 0 and 1 are left alone. The bound follows
        // the length of playerParameta, so the key array must be at least as long.
        for (int c = 2; c < static_cast<int>(sizeof(g.playerParameta) / sizeof(g.playerParameta[0])); ++c)
            Keys::PlayerAddAbirtyPoints[c].Set(0);
    }
    if (HomeHub* hub = setting ? setting->homeHub : nullptr) hub->PowerUpDo(param2);
}

void YesNoButtonControoler::YesCommitBuild() {
    if (HomeHub* hub = setting ? setting->homeHub : nullptr) hub->BuildOKButtonDo();
    Sound(Sfx::Confirm);
    CloseDialog();
}

void YesNoButtonControoler::YesDismantle() {
    // Only tests that the stamina is there, exact cost included; the dismantling itself is left to
    // the HUD's DoRecycle.
    if (GlobalParam.PlayerHangryNum < GetState::GetHangryNum(GameData::HangryData[11])) {
        Alert(AlertType::DismantleNeedsStamina);
    } else {
        CloseDialog();
        Recycle();
    }
}

void YesNoButtonControoler::YesTreat() {
    if (GlobalParam.PlayerHangryNum < GetState::GetHangryNum(GameData::HangryData[9])) {
        Alert(AlertType::TreatNeedsStamina);
    } else {
        // The order matters: the dialog closes, the Layer hold is taken, and EndReflesh2 settles
        // that same hold at its end. Taking it afterwards would leave it held.
        CloseDialog();
        // The treatment takes every tap until it is over.
        ModalOf(setting).Take(ui::Hold::Layer);
        EndReflesh2();
        Sound(Sfx::Treat);
    }
}

void YesNoButtonControoler::YesResume() {
    staged_ = true;
    // This flag sets the path apart from YesStartArea, which starts the area without it; from here
    // on both go through GoToFloor.
    GlobalParam.LoadGameFlg = true;
    if (HomeHub* hub = setting ? setting->homeHub : nullptr) hub->StartLoadingFade();
    GlobalParam.areaID = param1;
    Sound(Sfx::Confirm);
    Invoke("GoToFloor", 3.0f, [this] { GoToFloor(); });
}

void YesNoButtonControoler::YesRest() {
    CloseDialog();
    // The night's fade takes every tap until it is over.
    ModalOf(setting).Take(ui::Hold::Layer);
    // Survival mode ends at once. Otherwise the screen fades for three seconds, EndReflesh fades
    // it back, and EndReflesh2 follows two seconds later, five in all; it also clears staged_ and
    // brings back the music stopped here.
    if (Keys::SuvevleMode.Get() == 1) {
        EndReflesh2();
    } else {
        staged_ = true;
        if (HomeHub* hub = setting ? setting->homeHub : nullptr) hub->PlayBlackFade(true);
        Invoke("EndReflesh", 3.0f, [this] { EndReflesh(); });
        if (setting && setting->soundController) setting->soundController->StopBGM();
        Sound(Sfx::Sleep);
    }
}

// param1 is the bag slot of the ring, emptied before the state is saved so that the save no longer
// holds it. The holds are released here one by one instead of through CloseDialog, as the result
// window's button takes over at the end.
void YesNoButtonControoler::YesTransferRing() {
    const int slot = param1;
    if (Bag::Holds(slot)) Bag::Clear(slot);
    ui::ModalStack& modal = ModalOf(setting);
    modal.LetGo(ui::Hold::Prompt);
    GetState::SaveState(SaveScope::WithoutRoom);
    Keys::Restart.Set(0);
    // EndReflesh2 reads this flag at the next rest: 1 makes that rest pay out growth points and
    // show the result.
    Keys::ReturnCanpe.Set(1);
    Keys::HumanKillCount.Set(0);
    Keys::MonsterKillCount.Set(0);
    if (window) window->active = false;
    modal.SetActionsHeld(true);
    // The ring is used from the item page: no window may keep the way out closed.
    modal.LetGo(ui::Hold::Window);
    if (setting && setting->resultWindow) setting->resultWindow->Button();
}

// ---------------------------------------------------------------- second answers

void YesNoButtonControoler::NoClose() {
    CloseDialog();
    Sound(Sfx::Close);
}

void YesNoButtonControoler::NoItemBox() {
    if (!setting || !setting->itemWindow) {  // no box list in this scene: nothing to open
        Sound(Sfx::Close);
        return;
    }
    GlobalParamState& g = GlobalParam;
    // The box list's hold, taken before it shows itself.
    ModalOf(setting).Take(ui::Hold::Window);
    // -1 drops whatever was picked in an earlier list, so the box list does not open on an old
    // choice.
    g.pickItemIndex = -1;
    g.pickItemBoxIndex = -1;
    if (setting->uIView) setting->uIView->OpenItemBoxWindow(BoxListMode::TakeOut);
    Sound(Sfx::Tap);
}

// Shows the current event's buttons again after the refusal.
void YesNoButtonControoler::NoTrade() {
    CloseDialog();
    if (setting && setting->eventButtonControoler) setting->eventButtonControoler->ShowEventUI(GlobalParam.NowEventID);
    Sound(Sfx::Close);
}

// Undoes the question by hand: releases the Prompt hold and the actions and hides the window,
// without going through CloseDialog.
void YesNoButtonControoler::NoTransferRing() {
    ui::ModalStack& modal = ModalOf(setting);
    modal.LetGo(ui::Hold::Prompt);
    modal.SetActionsHeld(false);
    if (window) window->active = false;
    // The bag and its page closed when the ring was chosen: the dimming panel goes too.
    if (setting && setting->uIView) setting->uIView->RefreshWindowPanel();
    Sound(Sfx::Close);
}

void YesNoButtonControoler::CloseButton() {
    // The close button is not routed through Button2, so it needs the same guard of its own.
    if (GlobalParam.WindowOpenFlg || staged_) return;
    CloseDialog();
    Sound(Sfx::Close);
}

// Adds to what the label shows now, so the three timed calls leave three dots after the question.
void YesNoButtonControoler::AddTextFoeHide() {
    if (text) text->SetText(text->Text() + "・");
}

void YesNoButtonControoler::PikkingSoundPlay() { Sound(Sfx::Picking); }

void YesNoButtonControoler::PicckingSuccese() {
    Sound(Sfx::Unlocked);
    if (setting && setting->eventTextControoler)
        setting->eventTextControoler->AddText(ByLangage("鍵の解除に成功した！", "You successfully unlocked it!"));
    // The actions stay held during this second; OpenItemBox releases them.
    Invoke("OpenItemBox", 1.0f, [this] { OpenItemBox(); });
}

void YesNoButtonControoler::PicckingDefeat() {
    Sound(Sfx::PickFailed);
    if (setting && setting->eventTextControoler)
        setting->eventTextControoler->AddText(
            ByLangage("鍵の解除に失敗した！\n鍵は壊れてしまった！", "You failed to unlock it!\nThe lock broke!"));
    // A failed attempt uses the chest up: its item is cleared before the event's buttons are shown
    // again.
    if (tmpItemObj) {
        tmpItemObj->itemID = -1;
        tmpItemObj->EmiitOff();
    }
    ModalOf(setting).SetActionsHeld(false);
    if (setting && setting->eventButtonControoler) setting->eventButtonControoler->ShowEventUI(GlobalParam.NowEventID);
}

void YesNoButtonControoler::OpenItemBox() {
    ModalOf(setting).SetActionsHeld(false);
    if (tmpItemObj) tmpItemObj->OpenPiccikngBox();
    if (setting && setting->eventButtonControoler) setting->eventButtonControoler->ShowEventUI(GlobalParam.NowEventID);
}

// Last step of both starting and resuming, so param1 must be the area for either type.
void YesNoButtonControoler::GoToFloor() {
    Keys::MainWeaponID.Set(GlobalParam.mainWeaponID);
    Keys::MainArmerID.Set(GlobalParam.mainArmerID);
    // The scene goes: its question and windows let go of the input.
    ui::ModalStack& modal = ModalOf(setting);
    modal.LetGo(ui::Hold::Prompt);
    modal.LetGo(ui::Hold::Window);
    GlobalParam.areaID = param1;
    SceneManager::LoadScene("Main");
}

// Middle step of the night: the black screen fades back, and the values change two seconds later.
void YesNoButtonControoler::EndReflesh() {
    if (setting && setting->homeHub) setting->homeHub->PlayBlackFade(false);
    Invoke("EndReflesh2", 2.0f, [this] { EndReflesh2(); });
}

// Shared end of a rest and of a treatment; the stored type decides which, so it must still be that
// of the question answered.
void YesNoButtonControoler::EndReflesh2() {
    GlobalParamState& g = GlobalParam;
    staged_ = false;
    if (type == DialogType::Rest) {
        // Only the first rest after a return pays out. The flag is cleared at once, so resting
        // again gives no points.
        if (Keys::ReturnCanpe.Get() == 1) {
            Keys::ReturnCanpe.Set(0);
            // One more than the saved room: room 12 gives 13.
            g.maxRoomID = Keys::NowRoomID.Get() + 1;
            g.tmpGrowPoints = GetState::GetGrowPoints(Keys::AreaID.Get(), Keys::NowRoomID.Get());
            Points::AddGrow(g.tmpGrowPoints);
            g.getGrowPoint = 0;
            if (setting && setting->uIView) setting->uIView->ShowResult(false);
        } else {
            // Without a result to show, the Layer hold taken in YesRest ends here.
            ModalOf(setting).Settle(ui::Hold::Layer);
        }
        // The saved keys and the live state are both written, so they agree after a rest. Life is
        // filled, stamina set to half: a maximum of 100 gives 50.
        Keys::PlayerHP.Set(g.PlayerMaxHP);
        Keys::PlayerHangryNum.Set(g.PlayerMaxHangryNum / 2);
        g.PlayerHP = g.PlayerMaxHP;
        g.PlayerHangryNum = g.PlayerMaxHangryNum / 2;
    } else {
        // Heals 80, never past the maximum: 150 of 200 becomes 230 and is cut to 200.
        g.PlayerHP += 80;
        if (g.PlayerHP > g.PlayerMaxHP) g.PlayerHP = g.PlayerMaxHP;
        // No lower bound is needed as long as YesTreat has checked the stamina against this same
        // cost.
        g.PlayerHangryNum -= GetState::GetHangryNum(GameData::HangryData[9]);
        // Saved only once life and stamina have both changed, so the save holds the healing
        // together with its price.
        GetState::HomeStateSave();
        ModalOf(setting).Settle(ui::Hold::Layer);
    }
    if (setting && setting->soundController) setting->soundController->CallBGMChange(Music::Explore);
}

void YesNoButtonControoler::Recycle() {
    if (setting && setting->uIView) setting->uIView->DoRecycle();
}
