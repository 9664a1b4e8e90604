/*
 * Shows one item and carries out what its buttons do: take, use, equip, drop, store, repair or
 * dismantle. Each opening method ends in ShowPage, which records the item, slot, uses and page
 * kind; RowOf then gives the captions and handlers for that page, and Button and NowUseButton call
 * them. The handlers change the shared bag and box in GlobalParam, mostly through Bag and
 * ItemWindow, and then close the page or open the next list. Swaps with a full bag or box span two
 * pages, with the first choice kept in pickItemIndex, pickItemBoxIndex or tmpItemObj until the
 * second is made.
 */
#include "items/ItemDetealWindow.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/ItemData.h"
#include "data/ItemDropData.h"
#include "items/ArratWindow.h"
#include "items/ItemWindow.h"
#include "items/ItemWindowHost.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "platform/SpriteAtlas.h"
#include "platform/ui/Widgets.h"
#include "rules/Chances.h"
#include "rules/PlayerStats.h"
#include "state/Bag.h"
#include "state/GlobalParam.h"
#include "state/ItemState.h"
#include "state/Points.h"
#include "state/SaveData.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

namespace {
// The longer side of an item's picture is fitted to this size before the item's own scale is
// applied.
constexpr float kPictureBox = 300.0f;

// Dismantling: equipment breaks down like the metal it was forged from, so each dismantlable
// item reads the yield row of the first ingot or elemental stone of its recipe. The three
// items forged without one (JUDGEMENT, Magic Robe, Immortal Armor) read the crystal row, the
// finest metal.
struct RecycleRow {
    int itemID;
    // Index into ItemData::ItemRecycleDatas, where DoRecycle finds the possible yields and their
    // chances.
    int row;
};
// An item that can be dismantled needs an entry here; without one, DoRecycle has no yield to draw
// from and the piece is lost.
const RecycleRow kRecycleRows[] = {
    {48, 25},  {49, 25},  {50, 25},  {51, 25},  {52, 25},  {53, 25},  {54, 26},  {55, 27},  {56, 27},  {57, 27},
    {58, 27},  {59, 28},  {60, 29},  {61, 29},  {62, 29},  {63, 29},  {64, 30},  {65, 31},  {66, 31},  {67, 31},
    {68, 31},  {69, 32},  {90, 25},  {91, 25},  {92, 25},  {93, 26},  {94, 27},  {95, 27},  {96, 27},  {97, 28},
    {98, 29},  {99, 29},  {100, 29}, {101, 30}, {102, 31}, {103, 31}, {104, 31}, {105, 32}, {106, 31}, {107, 31},
    {108, 32}, {109, 32}, {113, 31}, {114, 31}, {115, 32}, {116, 32},
};

bool IsWeapon(int id) { return ItemData::GetItemType(id) == ItemData::TYPE_WEAPON; }
bool IsArmor(int id) { return ItemData::GetItemType(id) == ItemData::TYPE_ARMOR; }

// The equipped weapon or armour slot, when it really holds one.
bool SlotHolds(int slot, bool weapon) {
    // The range check comes first because the slot is used as an index, and it may hold a value
    // that stands for nothing worn. The kind is checked too, so a slot that now holds something
    // else does not count.
    if (slot < 0 || slot >= 30) return false;
    const int id = GlobalParam.itemData[slot][0];
    return id > 0 && GlobalParam.itemData[slot][1] >= 0 && (weapon ? IsWeapon(id) : IsArmor(id));
}

}  // namespace

// Gives -1 for an item without an entry, which DoRecycle treats as a failed dismantling.
int RecycleRowOf(int itemID) {
    for (const auto& r : kRecycleRows)
        if (r.itemID == itemID) return r.row;
    return -1;
}

// ---------------------------------------------------------------- showing

void ItemDetealWindow::SetMainButton(const char* jp, const char* en, bool enabled) {
    if (!button) return;
    button->active = true;
    button->SetEnabled(enabled);
    if (buttonText) {
        buttonText->SetText(ByLangage(jp, en));
        // The shared colours are used when present, entry 0 for normal and entry 1 for dimmed;
        // white and grey stand in when the list is too short.
        const ui::Color normal = setting && !setting->color.empty() ? setting->color[0] : ui::Color{1, 1, 1, 1};
        const ui::Color dim = setting && setting->color.size() > 1 ? setting->color[1] : ui::Color{0.5f, 0.5f, 0.5f, 1};
        buttonText->color = enabled ? normal : dim;
        button->disabledColor = dim;
    }
}

namespace {
// Only recovery items can be used straight from the ground. UseFoundNow checks this again.
bool UseNow(int itemID) {
    const int t = ItemData::GetItemType(itemID);
    return t == ItemData::TYPE_HEALING || t == ItemData::TYPE_FOOD;
}
}  // namespace

// Finds the rule for a page: captions, conditions and handlers for its two buttons, and whether
// the item may be thrown away. The table is static because a pointer into it is returned.
// ItemPage::None has no row, so buttons do nothing on a closed page.
const ItemDetealWindow::Row* ItemDetealWindow::RowOf(ItemPage page) {
    using P = ItemPage;
    using W = ItemDetealWindow;
    // A caption without text has a meaning of its own: for the main button it leaves the choice to
    // ShowButton, and for the second it keeps the button hidden.
    constexpr Caption kNone{nullptr, nullptr}, kSwap{"このアイテムと入れ替える", "Switch with this item"};
    static constexpr Row kRows[] = {
        {P::Found,
         {"取る", "Take"},
         nullptr,
         &W::TakeFound,
         {"すぐに使う", "Use immediately"},
         [](const W& w) { return UseNow(w.itemID); },
         &W::UseFoundNow,
         false},
        {P::Carried, kNone, nullptr, &W::UseCarried, kNone, nullptr, nullptr, true},
        {P::GiveUp, {"捨てる", "Discard"}, nullptr, &W::DiscardForFound, kNone, nullptr, nullptr, false},
        {P::PutAway, {"アイテムBOXに入れる", "Put inside the item box"}, nullptr, &W::PutIntoBox, kNone, nullptr, nullptr, false},
        {P::BoxFullSwap, kSwap, nullptr, &W::SwapIntoFullBox, kNone, nullptr, nullptr, false},
        {P::TakeOut, {"アイテムBOXから出す", "Take out of the item box"}, nullptr, &W::TakeOutOfBox, kNone, nullptr, nullptr, false},
        {P::BagFullSwap, kSwap, nullptr, &W::SwapIntoFullBag, kNone, nullptr, nullptr, false},
        // The safe house's repair page speaks the player's language like every other page; it
        // repairs only what has worn.
        {P::Repair,
         {"修理する", "Repair"},
         [](const W& w) { return w.useNum != ItemData::GetItemColumn(w.itemID, ItemData::COL_USE_NUM); },
         &W::RepairAtHome,
         {"解体する", "Dismantle"},
         nullptr,
         &W::AskDismantle,
         false},
    };
    for (const Row& r : kRows)
        if (r.page == page) return &r;
    return nullptr;
}

// The common path of all pages. The fields are set before anything is drawn, because the icon, the
// figures and the button conditions read them. The main button is reset to enabled first, and
// ShowRowButtons then gives it its real caption and state.
void ItemDetealWindow::ShowPage(ItemPage page, int id, int slot, int uses) {
    buildWidgets();
    itemID = id;
    itemDataIndex = slot;
    buttonType = page;
    useNum = uses;
    SetMainButton("", "", true);
    ShowSprite();
    if (itemNameLabel) itemNameLabel->SetText(ItemData::GetItemName(id, CurrentLang()));
    if (itemTextLabel) {
        // The figures already end in a line break, so the one added after them leaves a blank line
        // before the description. Items without figures show the description alone.
        std::string figures = ShowItemText(id, true, true);
        itemTextLabel->SetText(figures + (figures.empty() ? "" : "\n") + ItemData::GetItemText(id, CurrentLang()));
    }
    // The optional buttons start hidden, so that none is left over from the page before;
    // ShowRowButtons brings back those this page allows.
    if (nowUseButton) nowUseButton->active = false;
    if (throwButtonObj) throwButtonObj->active = false;
    if (throwButtonText) throwButtonText->SetText(ByLangage("捨てる", "Throw away"));
    if (closeButtonText) closeButtonText->SetText(ByLangage("閉じる", "Close"));
    ShowRowButtons();
}

void ItemDetealWindow::ShowRowButtons() {
    const Row* row = RowOf(buttonType);
    if (!row) return;
    // Pages with a fixed caption may still disable the button through mainEnabled. The carried
    // page has none, since its caption depends on the kind of item.
    if (row->main.jp)
        SetMainButton(row->main.jp, row->main.en, !row->mainEnabled || row->mainEnabled(*this));
    else
        ShowButton();
    if (nowUseButton && row->second.jp && (!row->secondShown || row->secondShown(*this))) {
        nowUseButton->active = true;
        if (nowUseButtonText) nowUseButtonText->SetText(ByLangage(row->second.jp, row->second.en));
    }
    // Throwing also needs a room for the item to land in; with no such room the button stays
    // hidden.
    if (throwButtonObj && row->canThrow) throwButtonObj->active = ItemWindowHost::DropRoom(setting, homeRoom) != nullptr;
}

// The item is not in the bag yet, so the slot is -1 and the object it lies in is remembered for
// the handlers.
void ItemDetealWindow::ShowGetItemDeteal(int id, ItemObj* obj, int uses) {
    itemObj = obj;
    ShowPage(ItemPage::Found, id, -1, uses);
}

void ItemDetealWindow::ShowItemDeteal(int slot, int uses) {
    if (slot < 0 || slot >= 30) return;
    ShowPage(ItemPage::Carried, GlobalParam.itemData[slot][0], slot, uses);
}

// Opened while choosing what to give up for a found item; tmpItemObj still points to the object
// that holds the new one.
void ItemDetealWindow::ShowThrowItemDeteal(int slot) {
    if (slot < 0 || slot >= 30) return;
    ShowPage(ItemPage::GiveUp, GlobalParam.itemData[slot][0], slot, GlobalParam.itemData[slot][1]);
}

void ItemDetealWindow::ShowItemBoxDeteal(int slot, ItemPage page, int uses) {
    // The slot counts in the box's 20 places for these two pages and in the bag's 30 for the
    // others, so the page decides both the limit and the list read.
    const bool box = page == ItemPage::BoxFullSwap || page == ItemPage::TakeOut;
    if (slot < 0 || slot >= (box ? 20 : 30)) return;
    ShowPage(page, box ? GlobalParam.itemBoxData[slot][0] : GlobalParam.itemData[slot][0], slot, uses);
}

void ItemDetealWindow::ShowItemRecycleDeteal(int slot, int uses) {
    if (slot < 0 || slot >= 30) return;
    ShowPage(ItemPage::Repair, GlobalParam.itemData[slot][0], slot, uses);
}

// Builds the lines of figures for an item, or an empty string for kinds without figures. With
// useNumFlg the durability shows the uses of the item on the page; without it, a full one. The
// flag kaigyouFlg adds a closing line break.
std::string ItemDetealWindow::ShowItemText(int id, bool useNumFlg, bool kaigyouFlg) const {
    const int maxUse = ItemData::GetMaxUseNum(id, AlchemyAbirty());
    const int value = ItemData::GetItemColumn(id, ItemData::COL_EFFECT_NUM);
    const std::string durability = std::to_string(useNumFlg ? useNum : maxUse) + "/" + std::to_string(maxUse) + "[-]";
    std::string s;
    switch (ItemData::GetItemType(id)) {
        case ItemData::TYPE_HEALING:
            // The bonus is a percentage in whole numbers: a value of 40 with a power of 20 gives
            // 40 * 20 / 100 + 40 = 48. UseButtonDo uses the same sum, so the two must change
            // together or the page would promise a wrong amount.
            s = std::string(ByLangage("LIFE回復量:[ffdd88]", "LIFE Recovery : [ffdd88]")) +
                std::to_string(value * GlobalParam.playerPower[5] / 100 + value) + "[-]";
            break;
        case ItemData::TYPE_FOOD:
            s = std::string(ByLangage("スタミナ回復量:[ffdd88]", "Stamina Recovery : [ffdd88]")) +
                std::to_string(value * GlobalParam.playerPower[4] / 100 + value) + "[-]";
            break;
        case ItemData::TYPE_WEAPON:
            // The two damage figures are the lower and upper ends of the weapon's range, told
            // apart by the first argument.
            s = std::string(ByLangage("威力:[ffdd88]", "Power : [ffdd88]")) +
                std::to_string(GetState::GetDamageNum(0, 1, id)) + " - " + std::to_string(GetState::GetDamageNum(1, 1, id)) +
                "[-]\n" + ByLangage("基本命中率:[ffdd88]", "Base accuracy : [ffdd88]") +
                std::to_string(ItemData::GetItemColumn(id, ItemData::COL_HIT_PAR)) + "%[-]\n" +
                ByLangage("耐久力:[ffdd88]", "Durability : [ffdd88]") + durability;
            break;
        case ItemData::TYPE_ARMOR:
            s = std::string(ByLangage("ダメージ軽減:[ffdd88]", "Damage reduction : [ffdd88]")) + std::to_string(value) +
                "[-]\n" + ByLangage("耐久値:[ffdd88]", "Durability : [ffdd88]") + durability;
            break;
        default: return "";
    }
    if (kaigyouFlg) s += "\n";
    return s;
}

void ItemDetealWindow::ShowSprite() {
    if (!iconSprite) return;
    iconSprite->spriteName = "item_" + std::to_string(ItemData::GetItemColumn(itemID, ItemData::COL_ITEM_ID));
    const ui::Vec2 px = SpriteAtlas::Size(iconSprite->spriteName);
    const float larger = std::max(px.x, px.y);
    const int pct = ItemData::GetItemColumn(itemID, ItemData::COL_ICON_SCALE);
    // A picture of 200 by 100 becomes 300 by 150, and a scale of 80 then makes it 240 by 120. A
    // picture without a size gives 0 instead of a division by zero.
    int w = larger > 0 ? static_cast<int>(px.x * (kPictureBox / larger)) : 0;
    int h = larger > 0 ? static_cast<int>(px.y * (kPictureBox / larger)) : 0;
    iconSprite->size = {static_cast<float>(w * pct / 100), static_cast<float>(h * pct / 100)};
}

// Sets the main button of a carried item by its kind. UseButtonDo carries out the choice and
// repeats the conditions for repair kits and the transfer ring.
void ItemDetealWindow::ShowButton() {
    const int t = ItemData::GetItemType(itemID);
    // Despite their names, mainWeaponID and mainArmerID hold bag slots, not item ids, so they are
    // compared with the slot on the page.
    const bool equipped = (t == ItemData::TYPE_WEAPON && itemDataIndex == GlobalParam.mainWeaponID) ||
                          (t == ItemData::TYPE_ARMOR && itemDataIndex == GlobalParam.mainArmerID);
    switch (t) {
        case ItemData::TYPE_WEAPON:
        case ItemData::TYPE_ARMOR:
            if (equipped)
                SetMainButton("外す", "Remove", true);
            else
                SetMainButton("装備", "Equip", true);
            break;
        case ItemData::TYPE_WEAPON_REPAIR: {
            // The kit works only on a worn weapon whose physical flag is 1. SlotHolds must be
            // tested first, since it guards the index used after it.
            const bool ok = SlotHolds(GlobalParam.mainWeaponID, true) &&
                            ItemData::GetItemColumn(GlobalParam.itemData[GlobalParam.mainWeaponID][0],
                                                    ItemData::COL_PHYSICAL_FLG) == 1;
            SetMainButton("使う", "Use", ok);
            break;
        }
        case ItemData::TYPE_ARMOR_REPAIR: SetMainButton("使う", "Use", SlotHolds(GlobalParam.mainArmerID, false)); break;
        // The ring can be used only during a run, so at home the button is shown disabled.
        case ItemData::TYPE_TRANSFER_RING: SetMainButton("使う", "Use", ItemWindowHost::InRun()); break;
        case ItemData::TYPE_HEALING:
        case ItemData::TYPE_FOOD:
        case ItemData::TYPE_HEMOSTATIC: SetMainButton("使う", "Use", true); break;
        default:
            // Master keys, materials and gold coins have no use of their own; neither has a
            // kind without one (a perk ticket is cashed when found), whose button would do nothing.
            SetMainButton("使う", "Use", true);
            // Hidden after SetMainButton, which makes the button active each time.
            if (button) button->active = false;
            break;
    }
}

// ---------------------------------------------------------------- buttons

// The dismantle question is asked over the repair page, which stays open behind it: meanwhile
// the page draws just under the dialog so that the question can be answered.
void ItemDetealWindow::StepUnderDialog(bool under) {
    if (!windowObj) return;
    ui::Node* dialog = ItemWindowHost::DialogWindow(setting);
    // One below the dialog's depth keeps the page visible behind it; without a dialog the page
    // goes back to its own depth.
    windowObj->depth = under && dialog ? dialog->depth - 1 : windowDepth;
}

bool ItemDetealWindow::Busy() const {
    // True when the page is still lowered but the question is gone, that is, from the answer until
    // the next Update puts the page back.
    return windowObj && windowObj->depth != windowDepth && !GlobalParam.yesNoWindowShowFlg;
}

void ItemDetealWindow::Update(float) {
    // The dialog does not call back here when it closes, so each frame checks whether the page can
    // return to its depth.
    if (Busy()) StepUnderDialog(false);
}

void ItemDetealWindow::EnsureObjectAlive() {
    // A room object remembered from an earlier page may be gone with its room.
    Scene* sc = SceneManager::Current();
    if (itemObj && (!sc || !ui::InTree(sc->Root(), ItemWindowHost::ObjectNode(itemObj)))) itemObj = nullptr;
    if (tmpItemObj && (!sc || !ui::InTree(sc->Root(), ItemWindowHost::ObjectNode(tmpItemObj)))) tmpItemObj = nullptr;
}

// Ends a successful take. Whether the object is loose is asked first, and a loose one is destroyed
// only after the page is closed and both remembered pointers to it are cleared. Other objects,
// such as fixed ones in the room, stay.
void ItemDetealWindow::FinishTake(ItemObj* obj) {
    const bool loose = ItemWindowHost::IsLooseObject(obj);
    ItemWindowHost::CloseItemDetealWindow(setting, true);
    if (loose) {
        if (obj == itemObj) itemObj = nullptr;
        if (obj == tmpItemObj) tmpItemObj = nullptr;
        ItemWindowHost::DestroyObject(obj);
    }
}

namespace {
// Closes the page without the closer's return to the list it came from.
void ClosePlain(ItemDetealWindow& d) {
    // The page kind must be cleared before the close call, as it is what would lead the closer
    // back to the list.
    d.buttonType = ItemPage::None;
    ItemWindowHost::CloseItemDetealWindow(d.setting, true);
}
void MarkBoxOpen(SettingManerger* s) { ModalOf(s).Take(ui::Hold::Window); }
}  // namespace

void ItemDetealWindow::Button() {
    // A tap can arrive while the button is disabled or hidden, and must not start the action then.
    if (button && (!button->isEnabled || !button->active)) return;
    EnsureObjectAlive();
    if (const Row* row = RowOf(buttonType)) (this->*row->onMain)();
}

// Takes the found item in one of three ways. A perk ticket is credited and needs no room, so it is
// tested before the full bag; with a full bag the player is sent to choose something to give up;
// otherwise the item goes into the bag.
void ItemDetealWindow::TakeFound() {
    ItemObj* obj = itemObj;
    Sfx sound = Sfx::Confirm;
    if (ItemData::GetItemType(itemID) == ItemData::TYPE_PERK_TICKET) {
        ItemWindowHost::TakeFromObject(obj);
        Points::AddTickets(1);
        FinishTake(obj);
    } else if (GlobalParam.nowHaveItemNum >= GlobalParam.maxHaveItemNum) {
        ui::ModalStack& modal = ModalOf(setting);
        // This page gives up its hold on the input before the list for choosing opens.
        modal.LetGo(ui::Hold::Window);
        modal.SetActionsHeld(false);
        // Kept for DiscardForFound, which empties this object once the player has chosen. Until
        // then the found item stays where it is.
        tmpItemObj = obj;
        ClosePlain(*this);
        ItemWindowHost::OpenDropItemGetWindow(setting, itemID, useNum);
        sound = Sfx::Close;
    } else {
        ItemWindowHost::TakeFromObject(obj);
        GetState::GetItem(itemID, useNum);
        FinishTake(obj);
    }
    ItemWindowHost::SoundPlay(setting, sound);
}

void ItemDetealWindow::UseCarried() { UseButtonDo(false); }

void ItemDetealWindow::DiscardForFound() {
    ItemWindow* list = setting ? setting->itemWindow : nullptr;
    // The found item waits in the list's fields, and it is read before the bag changes or any
    // window closes.
    const int waitingID = list ? list->getItemID : 0, waitingUses = list ? list->getItemUseNum : 0;
    // The dropped item takes its remaining uses with it, so it must be created before its slot is
    // freed.
    DropItemInstance(itemID, GlobalParam.itemData[itemDataIndex][1]);
    Bag::Free(itemDataIndex);
    // The slot freed just above makes the room that the waiting item needs.
    if (waitingID > 0) GetState::GetItem(waitingID, waitingUses);
    ItemObj* obj = tmpItemObj;
    ItemWindowHost::TakeFromObject(obj);
    tmpItemObj = nullptr;
    // A loose object existed only for the item just taken, so it goes too, after the pointers to
    // it are cleared.
    if (ItemWindowHost::IsLooseObject(obj)) {
        if (obj == itemObj) itemObj = nullptr;
        ItemWindowHost::DestroyObject(obj);
    }
    ItemWindowHost::CloseItemDetealWindow(setting, true);
    ItemWindowHost::CloseItemWindow(setting, true);
    ItemWindowHost::SoundPlay(setting, Sfx::Confirm);
}

void ItemDetealWindow::PutIntoBox() {
    // The chosen bag slot is kept in shared state because InItemBox works from it, and because
    // with a full box the move is finished later by SwapIntoFullBox.
    GlobalParam.pickItemIndex = itemDataIndex;
    if (ItemWindow* list = setting ? setting->itemWindow : nullptr) {
        list->CheckItemBoxBlunk();
        // A negative index after the search means that the box has no free place, so the player
        // picks a box item to exchange.
        if (GlobalParam.pickItemBoxIndex < 0) {
            ClosePlain(*this);
            ItemWindowHost::OpenItemBoxWindow(setting, BoxListMode::BoxFull);
            MarkBoxOpen(setting);
        } else {
            list->InItemBox();
            ItemWindowHost::CloseItemDetealWindow(setting, true);
        }
    }
    ItemWindowHost::SoundPlay(setting, Sfx::Confirm);
}

void ItemDetealWindow::SwapIntoFullBox() {
    // Completes the exchange begun in PutIntoBox: the bag slot is still in pickItemIndex, and this
    // adds the box slot before InItemBox moves the items.
    GlobalParam.pickItemBoxIndex = itemDataIndex;
    if (setting && setting->itemWindow) setting->itemWindow->InItemBox();
    ClosePlain(*this);
    ItemWindowHost::OpenItemWindow(setting, -1, ItemListMode::PutAway);
    ItemWindowHost::SoundPlay(setting, Sfx::Confirm);
}

void ItemDetealWindow::TakeOutOfBox() {
    // The box slot is remembered before the check for room, since a full bag leaves the move to
    // SwapIntoFullBag.
    GlobalParam.pickItemBoxIndex = itemDataIndex;
    if (GlobalParam.nowHaveItemNum < GlobalParam.maxHaveItemNum) {
        if (setting && setting->itemWindow) setting->itemWindow->OutItemBox();
        ItemWindowHost::CloseItemDetealWindow(setting, true);
    } else {
        ClosePlain(*this);
        ItemWindowHost::OpenItemWindow(setting, -1, ItemListMode::BagFullPutAway);
    }
    ItemWindowHost::SoundPlay(setting, Sfx::Confirm);
}

void ItemDetealWindow::SwapIntoFullBag() {
    // The second half of TakeOutOfBox with a full bag: this slot receives the box item, and the
    // player returns to the box list.
    GlobalParam.pickItemIndex = itemDataIndex;
    if (setting && setting->itemWindow) setting->itemWindow->OutItemBox();
    ClosePlain(*this);
    ItemWindowHost::OpenItemBoxWindow(setting, BoxListMode::TakeOut);
    MarkBoxOpen(setting);
    ItemWindowHost::SoundPlay(setting, Sfx::Confirm);
}

void ItemDetealWindow::RepairAtHome() {
    if (GlobalParam.WindowOpenFlg || GlobalParam.yesNoWindowShowFlg) return;
    // The table's cost is adjusted by GetHangryNum, and the adjusted figure is both checked here
    // and spent below.
    const int cost = GetState::GetHangryNum(GameData::HangryData[8]);
    if (GlobalParam.PlayerHangryNum < cost) {
        if (setting && setting->arratWindow) setting->arratWindow->ShowText(AlertType::RepairNeedsStamina);
        return;
    }
    // One repair gives 5 uses plus playerPower[2], up to the item's limit: 12 uses with a power of
    // 3 become 20, while 25 of 30 stop at 30.
    Bag::SetUses(itemDataIndex, std::min(Bag::Uses(itemDataIndex) + GlobalParam.playerPower[2] + 5,
                                         ItemData::GetItemColumn(itemID, ItemData::COL_USE_NUM)));
    GlobalParam.PlayerHangryNum = std::max(0, GlobalParam.PlayerHangryNum - cost);
    GetState::HomeStateSave();
    // The page is opened again with the new uses, which updates the durability and disables the
    // repair button once the piece is whole.
    ShowItemRecycleDeteal(itemDataIndex, Bag::Uses(itemDataIndex));
    ItemRecoverSoundPlay();
    // The repair sound is played twice, one second apart.
    Invoke("ItemRecoverSoundPlay", 1.0f, [this] { ItemRecoverSoundPlay(); });
}

// Uses the item on the page. With nowUseFlg it comes from the found object, otherwise from the bag
// slot, and consume hides that difference from the cases below. Cases that cannot apply leave
// before anything is spent.
void ItemDetealWindow::UseButtonDo(bool nowUseFlg) {
    const int t = ItemData::GetItemType(itemID);
    const int value = ItemData::GetItemColumn(itemID, ItemData::COL_EFFECT_NUM);
    const int itemSound = ItemData::GetItemColumn(itemID, ItemData::COL_SOUND_ID);  // an effect number, -1 none
    auto consume = [&] {
        if (nowUseFlg)
            ItemWindowHost::TakeFromObject(itemObj);
        else
            Bag::Free(itemDataIndex);
    };
    // The worn piece is mended first and the kit's slot freed after, so the kit is used up even
    // when only part of its repair was needed.
    auto repair = [&](int slot) {
        Bag::SetUses(slot, std::min(Bag::Uses(slot) + GlobalParam.playerPower[2] + 5,
                                    ItemData::GetMaxUseNum(Bag::Id(slot), AlchemyAbirty())));
        Bag::Free(itemDataIndex);
        ItemWindowHost::CloseItemDetealWindow(setting, true);
        ItemRecoverSoundPlay();
        Invoke("ItemRecoverSoundPlay", 1.0f, [this] { ItemRecoverSoundPlay(); });
    };
    switch (t) {
        case ItemData::TYPE_HEALING:
        case ItemData::TYPE_FOOD: {
            if (itemSound != -1) ItemWindowHost::SoundPlay(setting, static_cast<Sfx>(itemSound));
            const bool heal = t == ItemData::TYPE_HEALING;
            // A reference, so the capped sum is written straight to health or stamina. With 70 of
            // 100 health, a gain of 48 ends at 100 and the rest is lost.
            int& v = heal ? GlobalParam.PlayerHP : GlobalParam.PlayerHangryNum;
            const int gain = value + value * GlobalParam.playerPower[heal ? 5 : 4] / 100;
            v = std::min(v + gain, heal ? GlobalParam.PlayerMaxHP : GlobalParam.PlayerMaxHangryNum);
            consume();
            ItemWindowHost::CloseItemDetealWindow(setting, true);
            break;
        }
        case ItemData::TYPE_WEAPON:
        case ItemData::TYPE_ARMOR: {
            const bool weapon = t == ItemData::TYPE_WEAPON;
            Bag::ToggleEquip(weapon, itemDataIndex);
            // Read after the toggle, so it holds the new state, whether the piece was put on or
            // taken off.
            const int slot = weapon ? Bag::Weapon() : Bag::Armour();
            ItemWindowHost::CloseItemDetealWindow(setting, true);
            ItemWindowHost::SoundPlay(setting, Sfx::UseItem);
            // During a run the event controls are refreshed; at home the worn slot is written to
            // the save at once.
            if (ItemWindowHost::InRun())
                ItemWindowHost::ShowEventUI(setting);
            else
                (weapon ? Keys::MainWeaponID : Keys::MainArmerID).Set(slot);
            break;
        }
        case ItemData::TYPE_WEAPON_REPAIR:
            // The same conditions as in ShowButton, checked again so that a kit is not spent
            // without a fitting weapon.
            if (!SlotHolds(GlobalParam.mainWeaponID, true) ||
                ItemData::GetItemColumn(GlobalParam.itemData[GlobalParam.mainWeaponID][0], ItemData::COL_PHYSICAL_FLG) != 1)
                return;
            repair(GlobalParam.mainWeaponID);
            break;
        case ItemData::TYPE_ARMOR_REPAIR:
            if (!SlotHolds(GlobalParam.mainArmerID, false)) return;
            repair(GlobalParam.mainArmerID);
            break;
        case ItemData::TYPE_TRANSFER_RING:
            if (!ItemWindowHost::InRun()) return;
            ItemWindowHost::SoundPlay(setting, Sfx::Tap);
            // The page and its panel make way for the question, and their hold on the input is
            // dropped before the dialog opens. The ring is not used up here; its slot goes along
            // with the question.
            if (windowObj) windowObj->active = false;
            ItemWindowHost::ShowWindowPanel(setting, false);
            ModalOf(setting).LetGo(ui::Hold::Window);
            ModalOf(setting).SetActionsHeld(false);
            ItemWindowHost::ShowYesNoWindow(setting, DialogType::TransferRing, itemDataIndex, 0);
            break;
        case ItemData::TYPE_HEMOSTATIC:
            if (itemSound != -1) ItemWindowHost::SoundPlay(setting, static_cast<Sfx>(itemSound));
            consume();
            // Stops the bleeding state and hides its label; the item is spent even if the player
            // was not bleeding.
            GlobalParam.bloodStateFlg = false;
            if (setting && setting->bloodLabel) setting->bloodLabel->active = false;
            ItemWindowHost::CloseItemDetealWindow(setting, true);
            break;
        default: break;
    }
}

void ItemDetealWindow::NowUseButton() {
    if (!nowUseButton || !nowUseButton->active) return;
    const Row* row = RowOf(buttonType);
    // The carried page and the swap pages have no second handler, so a tap there does nothing.
    if (row && row->onSecond) (this->*row->onSecond)();
}

void ItemDetealWindow::AskDismantle() {
    // No question is asked while another window or question is open. Nothing is dismantled here;
    // DoRecycle does that.
    if (GlobalParam.WindowOpenFlg || GlobalParam.yesNoWindowShowFlg) return;
    ItemWindowHost::SoundPlay(setting, Sfx::Tap);
    // The question takes its depth as it opens; the page steps under that one.
    ItemWindowHost::ShowYesNoWindow(setting, DialogType::Dismantle, itemID, 0);
    StepUnderDialog(true);
}

void ItemDetealWindow::UseFoundNow() {
    if (!UseNow(itemID)) return;
    EnsureObjectAlive();
    // Copied before the use, so that the object can still be found afterwards even if the page's
    // own pointer changes on closing.
    ItemObj* obj = itemObj;
    UseButtonDo(true);
    // The item was eaten or applied on the spot, so the loose object that held it has no further
    // purpose.
    if (ItemWindowHost::IsLooseObject(obj)) {
        itemObj = nullptr;
        ItemWindowHost::DestroyObject(obj);
    }
}

void ItemDetealWindow::ThrowButton() {
    const Row* row = RowOf(buttonType);
    // Repeats the conditions under which the button is shown, so the item cannot leave the bag
    // without a room to land in.
    if (!row || !row->canThrow || itemDataIndex < 0 || !ItemWindowHost::DropRoom(setting, homeRoom)) return;
    DropItemInstance(itemID, GlobalParam.itemData[itemDataIndex][1]);
    Bag::Free(itemDataIndex);
    ItemWindowHost::CloseItemDetealWindow(setting, true);
}

void ItemDetealWindow::DropItemInstance(int id, int uses) {
    float x = throwPos[0], z = throwPos[2];
    // At home there is no thrower's position from a run, so a fixed spot is used and also stored
    // in throwPos.
    if (!ItemWindowHost::InRun()) {
        x = throwPos[0] = -2.0f;
        z = throwPos[2] = 15.0f;
    }
    // Scatter and tumble as drawn for a thrown item; the room is flat, so the tumble only keeps
    // the draws of a run in step.
    const float px = x + Rand::Range(-0.5f, 0.5f);
    const float pz = z + Rand::Range(-1.0f, 1.0f);
    // Both results are dropped on purpose. Removing these two calls would shift every later draw
    // from the same generator.
    Rand::Range(x - 45.0f, x + 45.0f);
    Rand::Range(z - 45.0f, z + 45.0f);
    // The item is placed by its offset from the throwing point, at most 0.5 to the side and 1.0 in
    // depth. Without a room no item is made, though the draws above still happen.
    if (ui::Node* room = ItemWindowHost::DropRoom(setting, homeRoom))
        ItemWindowHost::MakeLooseItem(setting, *room, id, uses, px - x, pz - z);
}

// Breaks down the piece in the page's slot: draws a yield, replaces the piece or clears the slot,
// charges stamina, saves, and reports through the alert. The bag changes in memory and in the save
// together.
void ItemDetealWindow::DoRecycle() {
    const int slot = itemDataIndex;
    if (slot < 0 || slot >= 30) return;
    const int r = GetState::GetRandNum(100);
    const int row = RecycleRowOf(GlobalParam.itemData[slot][0]);
    int result = -1;
    if (row >= 0) {
        int sum = 0;
        // Each pair holds an item and its chance, and the chances are added up until they pass the
        // roll. With chances of 50 and 30, a roll of 60 passes the first sum of 50 but not the
        // second of 80, so the second item is given. A roll beyond the last sum leaves -1, a
        // failure.
        for (int k = 0; k < ItemData::ITEM_RECYCLE_PAIR_NUM; ++k) {
            sum += ItemData::ItemRecycleDatas[row][2 * k + 1];
            if (sum > r) {
                result = ItemData::ItemRecycleDatas[row][2 * k];
                break;
            }
        }
    }
    // The dismantled piece is no longer worn, whatever takes its slot.
    Bag::Unequip(slot);
    // The yield takes the slot of the dismantled piece, so this needs no free room even with a
    // full bag.
    if (result == -1)
        Bag::Clear(slot);
    else
        Bag::Replace(slot, result, ItemData::GetItemColumn(result, ItemData::COL_USE_NUM));
    // Stamina is charged for a failed attempt too, and does not fall below zero.
    GlobalParam.PlayerHangryNum = std::max(0, GlobalParam.PlayerHangryNum - GetState::GetHangryNum(GameData::HangryData[11]));
    GetState::SaveHaveItems();
    // Worn slots are saved with the bag, because a save that still pointed to this slot would have
    // the yield worn in place of the piece.
    Keys::MainWeaponID.Set(GlobalParam.mainWeaponID);
    Keys::MainArmerID.Set(GlobalParam.mainArmerID);
    if (setting && setting->arratWindow) {
        // The alert builds its text from param, so it must be set before ShowText; -1 selects the
        // failure message.
        setting->arratWindow->param = result;
        setting->arratWindow->ShowText(AlertType::DismantleResult);
    }
}

// A method of its own so that it can be played at once and again through Invoke.
void ItemDetealWindow::ItemRecoverSoundPlay() { ItemWindowHost::SoundPlay(setting, Sfx::Recover); }
