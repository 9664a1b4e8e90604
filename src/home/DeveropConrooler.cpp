/*
 * Runs the crafting screen: it lists the known recipes of a tab, shows the materials for a chosen
 * one and turns them into the product. ShowDevelopWindow fills the shared list developItemDataList
 * and builds a few plates that are reused while scrolling. A plate's press opens the detail panel,
 * YesButton reserves the materials and starts the effect, and EndEffect uses them up, stores the
 * product and rebuilds the list. CheckHaveItem and CheckBuildItem record the chosen slots in two
 * hit arrays that every check overwrites, so YesButton copies them before waiting.
 */
#include "home/DeveropConrooler.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "data/GameData.h"
#include "data/TextData.h"
#include "data/ItemDropData.h"
#include "home/HomeControoler.h"
#include "home/HomeLinks.h"
#include "home/PlateRecycler.h"
#include "platform/Prefs.h"
#include "platform/SpriteAtlas.h"
#include "platform/ui/Widgets.h"
#include "rules/PlayerStats.h"
#include "services/SoundController.h"
#include "state/Bag.h"
#include "state/GlobalParam.h"
#include "state/ItemState.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

namespace GetState {
// Shared by the controller and its plates: each plate looks up its entry here by posIndex, so the
// plates must be rebuilt or refilled whenever this changes.
std::vector<ItemDataList> developItemDataList;

CraftTab DevelopTab(int itemID) {
    const int kind = ItemData::GetItemType(itemID);
    // A product without a valid type gets no tab, so it is left out of all four lists.
    if (kind < 0) return CraftTab::None;
    if (kind == ItemData::TYPE_WEAPON)
        return ItemData::GetItemColumn(itemID, ItemData::COL_PHYSICAL_FLG) == 1 ? CraftTab::PhysicalWeapons
                                                                                : CraftTab::MagicWeapons;
    if (kind == ItemData::TYPE_ARMOR) return CraftTab::Armour;
    return CraftTab::Other;
}

// Passing a controller keeps only recipes whose materials are at hand; passing null lists every
// known recipe of the tab.
void GetDevelopItemDataList(CraftTab type, DeveropConrooler* deveropConrooler) {
    developItemDataList.clear();
    for (int row = 0; row < ItemData::DEVEROP_ITEM_NUM; ++row) {
        const int* r = ItemData::DeveropItemDatas[row];
        const int product = r[ItemData::DEVEROP_COL_PRODUCT];
        if (DevelopTab(product) != type) continue;
        // A recipe is known once its key is stored, whatever the value, or when its row marks it
        // as known from the start.
        const bool known = Keys::ItemResipi[r[ItemData::DEVEROP_COL_RECIPE]].Has() || r[ItemData::DEVEROP_COL_KNOWN] == 1;
        if (!known) continue;
        if (deveropConrooler && !deveropConrooler->CheckBuildItem(row)) continue;
        // The recipe row goes along with the product, since the plates and the detail panel work
        // by row rather than by item.
        developItemDataList.emplace_back(product, ItemData::GetItemType(product),
                                         ItemData::GetItemColumn(product, ItemData::COL_USE_NUM), row);
    }
}
}  // namespace GetState

namespace {
constexpr int kMaterialNum = 5;  // material columns 2..6
constexpr int kVisiblePlates = 7;

ui::Color ButtonColor(HomeControoler* hub, int i) {
    // Falls back to white for index 0 and half grey for others when the hub is absent or has too
    // few colours.
    if (hub && static_cast<int>(hub->buttonColor.size()) > i) return hub->buttonColor[i];
    return i == 0 ? ui::Color{1, 1, 1, 1} : ui::Color{0.5f, 0.5f, 0.5f, 1};
}

void Se(HomeControoler* hub, Sfx n) {
    if (hub && hub->setting && hub->setting->soundController) hub->setting->soundController->SoundPlay(n);
}
}  // namespace

DeveropConrooler::DeveropConrooler() { ResetHits(); }
DeveropConrooler::~DeveropConrooler() = default;

// -1 means no slot is reserved for that material; 0 would be a real row.
void DeveropConrooler::ResetHits() {
    hitHaveItemIndex.fill(-1);
    hitItemBoxIndex.fill(-1);
}

// ---------------------------------------------------------------- tabs and list

void DeveropConrooler::ShowDevelopWindow(CraftTab t) {
    buildWidgets();
    const bool only = Keys::DevelopOnlyFlg.Get() != 0;
    if (checkBoxObj) checkBoxObj->active = only;
    // None keeps the current tab, which is how the check box and a finished craft refresh the list
    // in place.
    if (t != CraftTab::None) type = t;
    TabShow(type);
    // The list must be filled before the plates are built, because each plate reads its entry as
    // soon as it is created.
    GetState::GetDevelopItemDataList(type, Keys::DevelopOnlyFlg.Get() == 1 ? this : nullptr);
    DellListPlate();
    PlateRecycler::SizeContent(gridObj, listContent, platePixels, static_cast<int>(GetState::developItemDataList.size()));
    // The content is sized for the whole list, but at most seven plates exist. With 20 recipes
    // there is scroll room for 20 and 7 plates are built.
    const int n = std::min<int>(kVisiblePlates, static_cast<int>(GetState::developItemDataList.size()));
    for (int k = 0; k < n; ++k) BuildPlate(k);
    if (emptyLabel) {
        emptyLabel->active = n == 0;
        emptyLabel->SetText(
            ByLangage("手持ちの素材で生成できるものはありません", "Nothing here can be transmuted from what you have."));
    }
    LayoutPlates();
    StopRoutine("PlateRecycle");
    StartRoutine(
        "PlateRecycle", 0.1f, [this] { LayoutPlates(); }, true);
}

void DeveropConrooler::BuildPlate(int posIndex) {
    if (!listContent) return;
    auto plate = std::make_unique<DevelopItemPlate>();
    plate->posIndex = posIndex;
    plate->deveropConrooler = this;
    ui::Node* root = listContent->AddChild<ui::Node>("recipePlate");
    root->pivot = {0, 0};
    root->size = {listContent->size.x, platePixels - 10};
    plate->root = root;
    auto* bg = root->AddChild<ui::Sprite>("plateFrame");
    bg->spriteName = "ui_plate";
    bg->pivot = {0, 0};
    bg->size = root->size;
    auto* icon = root->AddChild<ui::Sprite>("icon");
    icon->pos = {85, root->size.y / 2};
    plate->iconSprite = icon;
    auto* name = root->AddChild<ui::Label>("recipe.name");
    name->pivot = {0, 0};
    name->pos = {170, 12};
    name->size = {300, 40};
    name->fontSize = 28;
    name->color = ui::Color::Rgb(0xffe7bd);
    plate->text[0] = name;
    auto* desc = root->AddChild<ui::Label>("recipe.text");
    desc->pivot = {0, 0};
    desc->pos = {170, 56};
    desc->size = {320, 90};
    desc->fontSize = 24;
    desc->color = ui::Color::Rgb(0xd8ccb0);
    plate->text[1] = desc;
    auto* b = root->AddChild<ui::Button>("recipe");
    b->pos = {root->size.x - 100, root->size.y / 2 + 14};
    b->size = {170, 90};
    b->caption = b->AddChild<ui::Label>("caption");
    b->caption->size = {160, 80};
    b->caption->fontSize = 24;
    b->caption->align = ui::Align::Center;
    b->caption->valignCenter = true;
    // The plate is heap-allocated, so this pointer outlives the move into plates below. It becomes
    // invalid when DellListPlate clears the vector, which is why that also destroys the button's
    // root.
    DevelopItemPlate* raw = plate.get();
    b->onClick = [raw] { raw->Button(); };
    plate->button = b;
    auto* mark = root->AddChild<ui::Label>("recipe.missing");
    mark->pivot = {0, 0};
    mark->pos = {root->size.x - 225, 16};
    mark->size = {200, 30};
    mark->fontSize = 24;
    mark->align = ui::Align::Center;
    mark->color = ui::Color::Rgb(0xff8060);
    plate->noBuildLavel = mark;
    // Needs the pointers set above: it skips a widget that is still null, which would leave that
    // part of the plate blank.
    plate->InstancePlate();
    plates.push_back(std::move(plate));
}

void DeveropConrooler::DellListPlate() {
    // The recycling routine works on these plates, so it stops before they go; ShowDevelopWindow
    // starts it again for the new ones.
    StopRoutine("PlateRecycle");
    for (auto& p : plates)
        if (p->root) p->root->Destroy();
    plates.clear();
}

void DeveropConrooler::LayoutPlates() {
    std::vector<PlateRecycler::Entry> entries;
    for (auto& p : plates) {
        DevelopItemPlate* raw = p.get();
        // Passes the address of posIndex together with a refill callback, so the recycler can move
        // a plate to another entry and have its contents redrawn. The entries are built anew on
        // each call and never outlive the plates.
        entries.push_back({&p->posIndex, p->root, p->button, [raw] { raw->InstancePlate(); }, p->skipCount});
    }
    PlateRecycler::Layout(gridObj, platePixels, static_cast<int>(GetState::developItemDataList.size()), entries, "recipe");
}

void DeveropConrooler::ScrollPlates(int n) {
    if (!gridObj) return;
    gridObj->ScrollBy(n * platePixels);
    // Lays the plates out at once instead of waiting up to 0.1 seconds for the routine's next
    // tick.
    LayoutPlates();
}

void DeveropConrooler::TAb0() { ShowDevelopWindow(CraftTab::MagicWeapons), Se(homeControoler, Sfx::Tap); }
void DeveropConrooler::TAb1() { ShowDevelopWindow(CraftTab::PhysicalWeapons), Se(homeControoler, Sfx::Tap); }
void DeveropConrooler::TAb2() { ShowDevelopWindow(CraftTab::Armour), Se(homeControoler, Sfx::Tap); }
void DeveropConrooler::TAb3() { ShowDevelopWindow(CraftTab::Other), Se(homeControoler, Sfx::Tap); }

void DeveropConrooler::TabShow(CraftTab num) {
    for (int k = 0; k < kCraftTabCount; ++k) {
        ui::Button* b = tabButtons[k];
        if (!b) continue;
        const bool chosen = k == Num(num);
        b->SetEnabled(!chosen);
        // The chosen tab reads bright and cannot be pressed again; the others are dimmed.
        b->normalColor = ButtonColor(homeControoler, chosen ? 0 : 1);
        // The chosen tab is disabled, so this is the colour it is drawn in; it has to be the
        // bright one too.
        b->disabledColor = ButtonColor(homeControoler, 0);
        if (tabLavel[k]) tabLavel[k]->color = ButtonColor(homeControoler, chosen ? 0 : 1);
    }
}

void DeveropConrooler::CheckBox() {
    // Any stored value other than 1 turns the filter on, and 1 turns it off. The new value is
    // saved before the list is rebuilt, because ShowDevelopWindow reads it back from the key.
    const int v = Keys::DevelopOnlyFlg.Get() != 1 ? 1 : 0;
    Keys::DevelopOnlyFlg.Set(v);
    if (checkBoxObj) checkBoxObj->active = v == 1;
    Se(homeControoler, Sfx::Tap);
    ShowDevelopWindow(CraftTab::None);
}

// ---------------------------------------------------------------- materials

namespace {
constexpr int kCarriedRows = 30;
constexpr int kBoxRows = 20;

// The stored material rows as last read: a recipe list asks after every material of every
// recipe, each time over all the carried and boxed rows. A change to any carried row or box
// id (or a wiped or new store) moves a watch, and the rows are read again at the next look.
struct MaterialRows {
    const uint64_t* haveWatch = Prefs::WatchPrefix("HaveItem");
    const uint64_t* boxWatch = Prefs::WatchPrefix("ItemBox_ItemID");
    uint64_t haveSeen = 0, boxSeen = 0;
    bool carried[kCarriedRows] = {};  // the row is stored
    int carriedID[kCarriedRows] = {};
    int boxID[kBoxRows] = {};

    void Refresh() {
        // Carried rows and box rows have separate watches, so a change to one does not cause the
        // other to be read again.
        if (*haveWatch != haveSeen) {
            haveSeen = *haveWatch;
            for (int p = 0; p < kCarriedRows; ++p) {
                carried[p] = Keys::HaveItem[p].Has();
                // Row data is only fetched for a stored row; an empty one gets 0 and is skipped
                // through the carried flag.
                carriedID[p] = carried[p] ? GetState::GetItemData(p)[0] : 0;
            }
        }
        if (*boxWatch != boxSeen) {
            boxSeen = *boxWatch;
            for (int q = 0; q < kBoxRows; ++q) boxID[q] = Keys::ItemBox_ItemID[q].Get();
        }
    }
};

const MaterialRows& StoredMaterials() {
    // One copy serves every check. The caller gets a reference to it, so its contents can change
    // at the next call.
    static MaterialRows rows;
    rows.Refresh();
    return rows;
}
}  // namespace

// Finds one row for material k, carried items first and then the box, and reserves it in the hit
// arrays. Rows taken by materials before k are passed over, so callers must reset the hits and go
// through k in rising order. If two materials are both item 7 and only carried row 3 holds it, the
// first takes row 3 and the second must find another in the box.
bool DeveropConrooler::CheckHaveItem(int itemID, int k) {
    hitHaveItemIndex[k] = -1;
    hitItemBoxIndex[k] = -1;
    const MaterialRows& rows = StoredMaterials();
    for (int p = 0; p < GlobalParam.maxHaveItemNum && p < kCarriedRows; ++p) {
        if (!rows.carried[p]) continue;
        if (rows.carriedID[p] != itemID) continue;
        bool taken = false;
        for (int j = 0; j < k; ++j) taken = taken || hitHaveItemIndex[j] == p;
        if (taken) continue;
        hitHaveItemIndex[k] = p;
        return true;
    }
    for (int q = 0; q < GlobalParam.maxItemBoxNum && q < kBoxRows; ++q) {
        const int id = rows.boxID[q];
        // An ID of 0 is an empty box slot and never counts as a match.
        if (id == 0 || id != itemID) continue;
        bool taken = false;
        for (int j = 0; j < k; ++j) taken = taken || hitItemBoxIndex[j] == q;
        if (taken) continue;
        hitItemBoxIndex[k] = q;
        return true;
    }
    return false;
}

bool DeveropConrooler::CheckBuildItem(int id) {
    if (id < 0 || id >= ItemData::DEVEROP_ITEM_NUM) return false;
    // Old reservations must go first, or a row held by an earlier recipe would look taken.
    ResetHits();
    for (int k = 0; k < kMaterialNum; ++k) {
        const int m = ItemData::DeveropItemDatas[id][ItemData::DEVEROP_COL_MATERIAL + k];
        if (m == -1) continue;
        // Stops at the first material not found, leaving the hits half filled; they are only a
        // full set when the result is true.
        if (!CheckHaveItem(m, k)) return false;
    }
    return true;
}

// ---------------------------------------------------------------- detail panel

void DeveropConrooler::OpenNeewMaterialsWindow(int id, bool buildOk) {
    // Refuses to open over another window, and a row outside the recipe table is ignored.
    if (GlobalParam.WindowOpenFlg || id < 0 || id >= ItemData::DEVEROP_ITEM_NUM) return;
    if (developDetealWindow) developDetealWindow->active = true;
    // The cover taken here is let go by CloseDevelopDetealButton or, after a craft, by EndEffect;
    // a new way to close the panel must do the same.
    ModalOf(homeControoler ? homeControoler->setting : nullptr).Take(ui::Hold::Cover);
    developID = id;
    Se(homeControoler, Sfx::Tap);
    const std::string name = ItemData::GetItemName(ItemData::DeveropItemDatas[id][ItemData::DEVEROP_COL_PRODUCT],
                                                   CurrentLang());
    if (textLabel) {
        // buildOk comes from the plate's last fill and only picks the sentence; the button below
        // depends on a new check.
        if (buildOk)
            textLabel->SetText(IsEnglish() ? "Use materials to transmute " + std::string(TextData::AOrAn(name)) +
                                                 " [ffdd88]" + name + "[-]?"
                                           : "素材を消費して\n[ffdd88]" + name + "[-]を生成しますか？");
        else if (IsEnglish())
            textLabel->SetText("Insufficient materials to transmute " + std::string(TextData::AOrAn(name)) + " [ffdd88]" +
                               name + "[-].");
        else
            textLabel->SetText("[ffdd88]" + name + "[-]の生成に\n必要な素材が足りません");
    }
    ResetHits();
    bool all = true;
    // Unlike CheckBuildItem, this goes on after a failure, so each of the five lines shows its own
    // result.
    for (int k = 0; k < kMaterialNum; ++k) {
        const int m = ItemData::DeveropItemDatas[id][ItemData::DEVEROP_COL_MATERIAL + k];
        ui::Label* l = itemNameLabel[k];
        ui::Label* s = itemStateLabel[k];
        if (m == -1) {
            if (l) l->SetText("-"), l->color = ButtonColor(homeControoler, 0);
            if (s) s->SetText("");
            continue;
        }
        const bool found = CheckHaveItem(m, k);
        all = all && found;
        if (l) l->SetText(ItemData::GetItemName(m, CurrentLang())), l->color = ButtonColor(homeControoler, found ? 0 : 1);
        if (s) {
            s->SetText(found ? ByLangage("所持", "found") : ByLangage("不足", "missing"));
            s->color = found ? ui::Color::Rgb(0x9fe89f) : ui::Color::Rgb(0xff7060);
        }
    }
    if (button) {
        button->SetEnabled(all);
        button->normalColor = ButtonColor(homeControoler, 0);
    }
}

void DeveropConrooler::CloseDevelopDetealButton() {
    // While the effect plays, EndEffect is still due to close the panel and let go of the cover,
    // so closing early is refused.
    if (effectFlg) return;
    Se(homeControoler, Sfx::Close);
    if (developDetealWindow) developDetealWindow->active = false;
    ModalOf(homeControoler ? homeControoler->setting : nullptr).LetGo(ui::Hold::Cover);
}

void DeveropConrooler::YesButton() {
    if (effectFlg || developID < 0) return;
    // Too little stamina shows an alert and returns before anything is reserved or used, with the
    // panel left open.
    if (GlobalParam.PlayerHangryNum < GetState::GetHangryNum(GameData::HangryData[10])) {
        if (homeControoler) homeControoler->OpenArratWindow(AlertType::CraftNeedsStamina);
        return;
    }
    // The panel's reservations are taken now: nothing may change the slots that will be used up
    // while the effect plays.
    if (!CheckBuildItem(developID)) return;
    // Copied because refilling a plate runs CheckBuildItem, which would overwrite the hit arrays
    // during the effect; EndEffect uses only these copies.
    usedHave_ = hitHaveItemIndex;
    usedBox_ = hitItemBoxIndex;
    effectFlg = true;
    // Used when there is no effect or it has no alpha tween, so the craft still finishes after one
    // second.
    float d = 0.5f;
    if (effect) {
        effect->active = true;
        if (auto* tw = effect->GetTween(ui::TweenKind::Alpha)) {
            d = tw->duration;
            tw->ResetToBeginning();
            tw->PlayForward();
        }
    }
    Se(homeControoler, Sfx::Craft);
    // Waits for twice the tween's length: a tween of 0.5 seconds ends the craft after 1 second.
    Invoke("EndEffect", 2 * d, [this] { EndEffect(); });
}

void DeveropConrooler::EndEffect() {
    GlobalParamState& g = GlobalParam;
    effectFlg = false;
    for (int k = 0; k < kMaterialNum; ++k) {
        const int p = usedHave_[k];
        const int q = usedBox_[k];
        // A material has at most one source, a carried row or a box slot. Recipe columns holding
        // -1 have neither and are skipped.
        if (p >= 0) {
            Keys::HaveItem[p].Delete();
            Bag::TakeOffKept(p);
        } else if (q >= 0) {
            Keys::ItemBox_ItemID[q].Set(0);
            Keys::ItemBox_ItemUseNum[q].Set(0);
        }
    }
    usedHave_.fill(-1);
    usedBox_.fill(-1);
    // Reloaded after the materials are removed and before the search for a free place, which reads
    // the loaded item count.
    GetState::LoadhaveItemData();
    GetState::LoadItemBoxData();

    const int product = developID >= 0 ? ItemData::DeveropItemDatas[developID][ItemData::DEVEROP_COL_PRODUCT] : -1;
    if (product >= 0) {
        const int base = ItemData::GetItemColumn(product, ItemData::COL_USE_NUM);
        // Adds a percentage of the base uses, rounded down. With a base of 10 and a parameter of
        // 25, 250 / 100 gives 2.5, so 2 are added and the product gets 12 uses.
        const int uses = base + static_cast<int>(static_cast<float>(base * g.playerParameta[5]) / 100.0f);
        // Shared by both loops, so the product goes into exactly one place: the first free carried
        // row, or failing that the first free box slot.
        bool placed = false;
        if (g.nowHaveItemNum < g.maxHaveItemNum) {
            for (int p = 0; p < g.maxHaveItemNum && p < 30 && !placed; ++p) {
                if (Keys::HaveItem[p].Has()) continue;
                Bag::PutKept(p, product, uses);
                placed = true;
            }
        }
        for (int q = 0; q < g.maxItemBoxNum && q < 20 && !placed; ++q) {
            // A slot emptied by a material above already reads 0 here, so it can take the product.
            if (Keys::ItemBox_ItemID[q].Get() != 0) continue;
            ItemBox::PutKept(q, product, uses);
            placed = true;
        }
    }
    if (effect) effect->active = false;
    if (developDetealWindow) developDetealWindow->active = false;
    // Rebuilds the current tab, since the materials just used may have put other recipes out of
    // reach.
    ShowDevelopWindow(CraftTab::None);
    ModalOf(homeControoler ? homeControoler->setting : nullptr).LetGo(ui::Hold::Cover);
}
