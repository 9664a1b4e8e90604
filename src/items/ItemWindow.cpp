/*
 * Fills the bag and item box lists with cells and sends a tap on a cell to the detail page that
 * fits the list's mode. The opening methods set the captions and the instruction line, then
 * BuildList puts the old cells aside in spareCells_, takes them back by number and has each one
 * read its slot through ShowIcon. A tap runs Click and then Button, which passes the slot and its
 * uses on to the page. The mode travels on the cell as `type`, while getItemID tells a plain bag
 * list from one where something must be given up. The small move methods at the end work on pick
 * indexes in GlobalParam, which must be set first.
 */
#include "items/ItemWindow.h"

#include <algorithm>
#include <typeinfo>

#include "data/ItemData.h"
#include "items/ItemDetealWindow.h"
#include "items/ItemWindowHost.h"
#include "platform/ui/Focus.h"
#include "platform/SpriteAtlas.h"
#include "state/Bag.h"
#include "state/GlobalParam.h"
#include "state/SettingManerger.h"

namespace {
// The button itself is made 8 units smaller each way, 152 by 256, so its parts are centred at x =
// 76.
constexpr float kCellW = 160.0f, kCellH = 264.0f;
// The grid runs from under the instruction line (or the title when the line is hidden) to a
// finger's reach above the close button's middle (its top is at 1125), so a tap just above the
// button is not a cell's.
constexpr float kGridTopWithLine = 330.0f, kGridTopBare = 235.0f, kGridBottom = 1110.0f;
// The longer side of a picture is fitted to this before the item's own percentage is applied.
constexpr float kIconBox = 130.0f;

// Modes without an instruction, Bag and Repair among them, get an empty string; OpenItemWindow
// hides the line for those or replaces its text.
const char* InstructionText(ItemListMode type) {
    switch (type) {
        case ItemListMode::PutAway:
            return ByLangage("アイテムBOXに入れる\nアイテムを選んでください", "Choose the item to add to the item box.");
        case ItemListMode::BagFullPutAway:
            return ByLangage("これ以上アイテムを持てません\n代わりにアイテムBOXに\n入れるアイテムを選んでください",
                             "You cannot carry any more items.\nChoose an item to add to the item box instead.");
        case ItemListMode::TakeOut:
            return ByLangage("アイテムBOXから取り出す\nアイテムを選んでください",
                             "Choose an item to remove from the item box.");
        case ItemListMode::BoxFullTakeOut:
            return ByLangage("アイテムBOXがいっぱいです\n代わりにアイテムBOXから\n取り出すアイテムを選んでください",
                             "The item box is full. Choose an item to remove from the item box instead.");
        default: return "";
    }
}

const char* GiveUpText() {
    return ByLangage("これ以上アイテムを持てません\n捨てるアイテムを選んでください",
                     "You cannot carry any more items.\nChoose an item to discard.");
}

// Weapons and armour that wear; item 0, the bare hand, is never in a slot.
bool IsEquipment(int itemID) {
    if (itemID <= 0) return false;
    const int t = ItemData::GetItemType(itemID);
    return t == ItemData::TYPE_WEAPON || t == ItemData::TYPE_ARMOR;
}

// Most cells of a list are empty slots: their texts are set from these, not built anew.
const std::string kNoText;

// Falls back to a fixed colour when there are no settings or their colour list is empty, so
// callers need no check of their own.
ui::Color NormalColor(SettingManerger* s) { return s && !s->color.empty() ? s->color[0] : ui::Color::Rgb(0xe8dcc0); }
}  // namespace

// ---------------------------------------------------------------- itemIcon

itemIcon::itemIcon(std::string n) : ui::Button(std::move(n)) {
    // The grid places its cells by their top-left corner; the parts are laid out from it.
    size = {kCellW - 8, kCellH - 8};
    pivot = {0, 0};
    const float cx = size.x / 2;
    spriteName = "ui_button";
    disabledColor = ui::Color{0.45f, 0.45f, 0.45f, 0.6f};
    icon = AddChild<ui::Sprite>("icon");
    icon->pos = {cx, 68};
    auto* name = AddChild<ui::Label>("name");
    name->pos = {cx, 152};
    name->size = {kCellW - 20, 80};
    name->fontSize = 24;
    name->lineSpacing = 1.05f;
    name->align = ui::Align::Center;
    name->valignCenter = true;
    caption = name;
    useNumLavel = AddChild<ui::Label>("uses");
    useNumLavel->pos = {cx, 207};
    useNumLavel->size = {kCellW - 16, 26};
    useNumLavel->fontSize = 24;
    useNumLavel->valignCenter = true;
    useNumLavel->align = ui::Align::Center;
    useNumLavel->color = ui::Color::Rgb(0xe0d4b8);
    subCaption = useNumLavel;
    // The equipped marker shares the uses line so that it reads with the uses.
    quiteLavel = useNumLavel;
}

// Reads the slot named by itemDataIndex afresh, from the box or the bag according to `type`, so
// both must be set before the call. The id and uses found here are the ones Button later acts on.
void itemIcon::ShowIcon() {
    const bool boxList = type == ItemListMode::BoxFullTakeOut || type == ItemListMode::TakeOut;
    itemID = boxList ? ItemBox::Id(itemDataIndex) : Bag::Id(itemDataIndex);
    itemUseNum = boxList ? ItemBox::Uses(itemDataIndex) : Bag::Uses(itemDataIndex);
    int maxUse = 0;
    if (IsEquipment(itemID)) {
        maxUse = ItemData::GetMaxUseNum(itemID, AlchemyAbirty());
        // The maximum takes AlchemyAbirty into account, so stored uses can exceed it. The cut is
        // written back to the slot and not just shown: 35 uses with a maximum of 30 become 30 in
        // the data, and the cell reads 30/30.
        if (itemUseNum > maxUse) {
            itemUseNum = maxUse;
            if (boxList)
                ItemBox::SetUses(itemDataIndex, maxUse);
            else
                Bag::SetUses(itemDataIndex, maxUse);
        }
    }
    // Negative uses count as an empty slot even with an id present; 0 uses is still an item and
    // stays selectable.
    if (itemID <= 0 || itemUseNum < 0) {
        icon->active = false;
        useNumLavel->active = false;
        caption->SetText(kNoText);
        SetEnabled(false);
        // A kept cell mostly says so already.
        const char* empty = ByLangage("空き", "empty");
        if (description.compare(empty) != 0) description = empty;
        return;
    }
    SetEnabled(true);
    description.clear();
    ShowSprite();
    const char* name = ItemData::GetItemName(itemID, CurrentLang());
    caption->SetText(name);
    std::string status;
    if (IsEquipment(itemID)) status = std::to_string(itemUseNum) + "/" + std::to_string(maxUse);
    if (!boxList) {
        // The equipped values are bag slots, not item ids, so of two identical weapons just the
        // one in that slot is marked. The type test keeps a weapon from matching the armour slot
        // and the other way round. Box lists skip this, as their indexes mean box slots.
        const bool equipped = (itemDataIndex == GlobalParam.mainWeaponID &&
                               ItemData::GetItemType(itemID) == ItemData::TYPE_WEAPON) ||
                              (itemDataIndex == GlobalParam.mainArmerID &&
                               ItemData::GetItemType(itemID) == ItemData::TYPE_ARMOR);
        if (equipped) {
            if (!status.empty()) status += "  ";
            status += ByLangage("[ffdd88]装備中[-]", "[ffdd88]Equip[-]");
        }
    }
    useNumLavel->SetText(status);
    useNumLavel->active = !status.empty();
}

// Needs itemID already set by ShowIcon, and turns the picture back on after the cell may have been
// shown empty.
void itemIcon::ShowSprite() {
    icon->active = true;
    icon->spriteName = "item_" + std::to_string(ItemData::GetItemColumn(itemID, ItemData::COL_ITEM_ID));
    const ui::Vec2 px = SpriteAtlas::Size(icon->spriteName);
    const float larger = std::max(px.x, px.y);
    const int scalePct = ItemData::GetItemColumn(itemID, ItemData::COL_ICON_SCALE);
    // Fits the longer side to kIconBox with the proportions kept, then applies the percentage in
    // whole numbers, dropping fractions. A 260 by 130 picture becomes 130 by 65, and at 80 percent
    // 104 by 52. A picture with no size gives 0 by 0 instead of a division by zero.
    int w = larger > 0 ? static_cast<int>(px.x * (kIconBox / larger)) : 0;
    int h = larger > 0 ? static_cast<int>(px.y * (kIconBox / larger)) : 0;
    w = w * scalePct / 100;
    h = h * scalePct / 100;
    icon->size = {static_cast<float>(w), static_cast<float>(h)};
}

// The result tells the caller whether the tap was taken; a cell that does not respond now leaves
// it unhandled.
bool itemIcon::Click() {
    if (!RespondsNow()) return false;
    Button();
    return true;
}

void itemIcon::Button() {
    if (itemID <= 0 || !itemWindow) return;
    SettingManerger* s = itemWindow->setting;
    ItemWindowHost::SoundPlay(s, Sfx::Tap);
    // Copied before any window is closed or opened, so the page gets the values the player tapped
    // whatever happens to the cell meanwhile.
    const int slot = itemDataIndex, uses = itemUseNum;
    switch (type) {
        case ItemListMode::PutAway:
            ItemWindowHost::CloseItemWindow(s, true);
            ItemWindowHost::OpenItemDetealWindow(s, slot, ItemPage::PutAway, nullptr, uses);
            break;
        case ItemListMode::BoxFullTakeOut:
            // The full-box state ends with the choice: the window is back to plain taking out
            // before the page opens.
            itemWindow->itemBoxType = BoxListMode::TakeOut;
            ItemWindowHost::CloseItemBoxWindow(s, true);
            ItemWindowHost::OpenItemDetealWindow(s, slot, ItemPage::BoxFullSwap, nullptr, uses);
            break;
        case ItemListMode::BagFullPutAway:
            ItemWindowHost::CloseItemWindow(s, true);
            ItemWindowHost::OpenItemDetealWindow(s, slot, ItemPage::BagFullSwap, nullptr, uses);
            break;
        case ItemListMode::TakeOut:
            ItemWindowHost::CloseItemBoxWindow(s, true);
            ItemWindowHost::OpenItemDetealWindow(s, slot, ItemPage::TakeOut, nullptr, uses);
            break;
        case ItemListMode::Repair:
            ItemWindowHost::CloseItemWindow(s, true);
            // The repair page is filled directly instead of through OpenItemDetealWindow, so its
            // window has to be made active here as well.
            if (s && s->itemDetealWindow) {
                s->itemDetealWindow->ShowItemRecycleDeteal(slot, uses);
                if (s->itemDetealWindow->windowObj) s->itemDetealWindow->windowObj->active = true;
            }
            ItemWindowHost::ShowWindowPanel(s, true);
            break;
        default:
            // A positive getItemID means a found item is waiting for room, so the tapped one is to
            // be given up; otherwise the tap just opens the carried item's page.
            if (itemWindow->getItemID > 0) {
                if (itemWindow->windowObj) itemWindow->windowObj->active = false;
                // The give-up page takes the list's place and hold.
                ui::ModalStack& modal = ModalOf(s);
                modal.LetGo(ui::Hold::Window);
                modal.SetActionsHeld(false);
                ItemWindowHost::OpenItemDetealWindow(s, slot, ItemPage::GiveUp, nullptr, uses);
            } else {
                ItemWindowHost::CloseItemWindow(s, true);
                ItemWindowHost::OpenItemDetealWindow(s, slot, ItemPage::Carried, nullptr, uses);
            }
            break;
    }
}

// ---------------------------------------------------------------- ItemWindow

void ItemWindow::DellListPlate() {
    // Both grids are emptied whichever list is about to be built, since they share one store of
    // spare cells.
    KeepCells(gridObj);
    KeepCells(boxGridObj);
}

// Empties a grid, keeping its cells in spareCells_ under their cell number for TakeCell to reuse.
// Detach hands over ownership, so whatever is not stored is destroyed at the end of its turn
// through the loop.
void ItemWindow::KeepCells(ui::Grid* grid) {
    if (!grid) return;
    while (!grid->Children().empty()) {
        std::unique_ptr<ui::Node> n = grid->Children().back()->Detach();
        // itemIcon is final: its exact type is the cheaper test.
        const ui::Node& node = *n;
        auto* cell = typeid(node) == typeid(itemIcon) ? static_cast<itemIcon*>(n.get()) : nullptr;
        if (!cell || cell->cell < 0) continue;  // not one of ours: destroyed
        // As if destroyed: the keyboard focus lets go of it and what it holds.
        ui::ForgetKeyFocus(cell);
        for (const auto& part : cell->Children()) ui::ForgetKeyFocus(part.get());
        const size_t at = static_cast<size_t>(cell->cell);
        // Cells come off the back, so the highest number usually arrives first and sizes the store
        // at once: cell 29 makes 30 places.
        if (spareCells_.size() <= at) spareCells_.resize(at + 1);
        // Ownership passes from the general node pointer to the typed one, so the first must let
        // go before the second takes hold, or the cell would be deleted twice. A spare already
        // kept under this number is destroyed by the reset.
        n.release();
        spareCells_[at].reset(cell);
    }
}

// The list's cell at `cell`, kept or new, in the state a new one has before it is filled.
itemIcon* ItemWindow::TakeCell(ui::Grid& grid, int cell) {
    const size_t at = static_cast<size_t>(cell);
    if (at >= spareCells_.size() || !spareCells_[at]) {
        auto* made = grid.AddChild<itemIcon>("cell" + std::to_string(cell));
        made->cell = cell;
        return made;
    }
    // The plain pointer is taken first, because the move into the grid leaves the store's place
    // empty.
    itemIcon* kept = spareCells_[at].get();
    grid.Adopt(std::move(spareCells_[at]));
    // ShowIcon leaves the picture's name and the uses text alone for an empty slot, so without
    // these resets a reused cell would still carry those of its former item.
    kept->active = true;
    kept->pressed = false;
    kept->icon->active = true;
    kept->icon->spriteName.clear();
    kept->icon->size = {};
    kept->useNumLavel->SetText(kNoText);
    kept->useNumLavel->active = true;
    return kept;
}

// Rebuilds a grid from slots 0 to slots - 1. The instruction line must be shown or hidden before
// the call, because the grid's height depends on it.
void ItemWindow::BuildList(ui::Grid* grid, ItemListMode type, int slots, bool packedRepairList) {
    DellListPlate();
    if (!grid) return;
    ui::Label* line = grid == boxGridObj ? boxItemWindowLavel : itemWindowLavel;
    const float top = line && line->active ? kGridTopWithLine : kGridTopBare;
    // The position is the middle of the area: with the line shown it is 720 with a height of 780,
    // without it 672.5 with a height of 875.
    grid->pos.y = (top + kGridBottom) / 2;
    grid->size.y = kGridBottom - top;
    grid->scroll = 0;
    int cell = 0;
    for (int i = 0; i < slots; ++i) {
        // The repair list leaves out empty slots and items that are neither physical weapons nor
        // armour, so its cells close up. If slots 0 and 4 qualify they become cells 0 and 1, while
        // itemDataIndex stays 0 and 4 so that a tap still reaches the right slot.
        if (packedRepairList) {
            const int id = GlobalParam.itemData[i][0];
            const int t = ItemData::GetItemType(id);
            const bool repairable = GlobalParam.itemData[i][1] >= 0 && id > 0 &&
                                    ((t == ItemData::TYPE_WEAPON &&
                                      ItemData::GetItemColumn(id, ItemData::COL_PHYSICAL_FLG) == 1) ||
                                     t == ItemData::TYPE_ARMOR);
            if (!repairable) continue;
        }
        auto* icon = TakeCell(*grid, cell++);
        icon->scale = 1;
        // The window, slot and type have to be in place before ShowIcon, which picks its source by
        // them.
        icon->itemWindow = this;
        icon->itemDataIndex = i;
        icon->type = type;
        icon->caption->color = NormalColor(setting);
        icon->ShowIcon();
    }
    grid->Reposition();
}

void ItemWindow::OpenItemWindow(ItemListMode type) {
    buildWidgets();
    listMode_ = type;
    if (windowTitleLabel) windowTitleLabel->SetText(ByLangage("所持アイテム", "Your items"));
    if (closeCaption) closeCaption->SetText(ByLangage("閉じる", "Close"));
    if (itemWindowLavel) {
        itemWindowLavel->SetText(InstructionText(type));
        itemWindowLavel->color = NormalColor(setting);
        itemWindowLavel->active = type == ItemListMode::PutAway || type == ItemListMode::BagFullPutAway;
        // Giving up uses the ordinary bag mode, so the line hidden just above is shown again here
        // with its own text and the alert colour.
        if (type == ItemListMode::Bag && getItemID > 0) {
            itemWindowLavel->SetText(GiveUpText());
            itemWindowLavel->color = setting ? setting->arrartColor : ui::Color::Rgb(0xff4040);
            itemWindowLavel->active = true;
        }
    }
    // At most 30 cells are made, even if the carrying limit is higher.
    BuildList(gridObj, type, std::min(GlobalParam.maxHaveItemNum, 30), false);
}

// The found item is stored before opening, since OpenItemWindow and later the cells' Button look
// at getItemID to know that something must be given up.
void ItemWindow::OpenItemChangeWindow(int id, int uses) {
    getItemID = id;
    getItemUseNum = uses;
    OpenItemWindow(ItemListMode::Bag);
}

void ItemWindow::OpenItemBoxWindow(BoxListMode type) {
    buildWidgets();
    itemBoxType = type;
    // Anything but BoxFull is treated as plain taking out.
    const ItemListMode mode = type == BoxListMode::BoxFull ? ItemListMode::BoxFullTakeOut : ItemListMode::TakeOut;
    if (boxWindowTitleLabel) boxWindowTitleLabel->SetText(ByLangage("アイテムBOX", "Item box"));
    if (boxCloseCaption) boxCloseCaption->SetText(ByLangage("閉じる", "Close"));
    if (boxItemWindowLavel) {
        boxItemWindowLavel->SetText(InstructionText(mode));
        boxItemWindowLavel->color = NormalColor(setting);
        boxItemWindowLavel->active = true;
    }
    BuildList(boxGridObj, mode, std::min(GlobalParam.maxItemBoxNum, 20), false);
}

// Lists bag slots in Repair mode, packed. The line is hidden before BuildList, so the grid gets
// the taller area.
void ItemWindow::OpenItemRecycleWindow() {
    buildWidgets();
    listMode_ = ItemListMode::Repair;
    if (windowTitleLabel)
        windowTitleLabel->SetText(ByLangage("修理・解体ができるアイテム", "Items you can repair or dismantle"));
    if (closeCaption) closeCaption->SetText(ByLangage("閉じる", "Close"));
    if (itemWindowLavel) itemWindowLavel->active = false;
    BuildList(gridObj, ItemListMode::Repair, std::min(GlobalParam.maxHaveItemNum, 30), true);
}

// Sets the target slot for InItemBox, so it has to run before it when an item goes into a free
// place.
void ItemWindow::CheckItemBoxBlunk() { GlobalParam.pickItemBoxIndex = ItemBox::FirstEmpty(); }

void ItemWindow::InItemBox() { Bag::MoveToBox(GlobalParam.pickItemIndex, GlobalParam.pickItemBoxIndex); }

// Source first, then target, as in InItemBox: here the box slot leads and the bag slot receives.
void ItemWindow::OutItemBox() { Bag::MoveFromBox(GlobalParam.pickItemBoxIndex, GlobalParam.pickItemIndex); }
