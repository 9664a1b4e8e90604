/*
 * Runs the perk window, which either equips a perk to a chosen slot or discards perks for grow
 * points. OpenWindow is the single way to redraw: it drops the old plates, sorts haveParkDataList,
 * sets the texts for the mode and builds a few plates. Sorting, changing mode and discarding all
 * come back through it. A repeating routine then runs LayoutPlates, which hands the plates to
 * PlateRecycler so that a small number of them can serve a long list.
 */
#include "home/ParkWindow.h"

#include <algorithm>
#include <string>

#include "home/HomeControoler.h"
#include "home/HomeLinks.h"
#include "home/PlateRecycler.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "services/SoundController.h"
#include "state/GlobalParam.h"
#include "state/ParkState.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

namespace {
// Upper limit of plates built at once: a list of 3 perks gets 3 plates, a list of 20 gets 7.
constexpr int kVisiblePlates = 7;

void Se(HomeControoler* hub, Sfx n) {
    if (hub && hub->setting && hub->setting->soundController) hub->setting->soundController->SoundPlay(n);
}

// The widgets of one perk plate, the list's and the equipped one alike.
void BuildPlateWidgets(ParkPlate& p, ui::Node& root, const std::string& buttonName) {
    // The root's size must be set before this runs, because the frame, icon and button are placed
    // from it. The pointers stored in the plate are what Fill and the caption code write to later.
    auto* bg = root.AddChild<ui::Sprite>("plateFrame");
    bg->spriteName = "ui_plate";
    bg->pivot = {0, 0};
    bg->size = root.size;
    auto* frame = root.AddChild<ui::Sprite>("perk.frame");
    frame->spriteName = "ui_perk_frame";
    frame->pos = {80, root.size.y / 2};
    frame->size = {120, 120};
    p.iconSprite[1] = frame;
    auto* icon = root.AddChild<ui::Sprite>("perk.icon");
    icon->pos = {80, root.size.y / 2};
    icon->size = {96, 96};
    p.iconSprite[0] = icon;
    auto* name = root.AddChild<ui::Label>("perk.name");
    name->pivot = {0, 0};
    name->pos = {160, 14};
    name->size = {330, 32};
    name->fontSize = 26;
    p.text[0] = name;
    auto* rarity = root.AddChild<ui::Label>("perk.rarity");
    rarity->pivot = {0, 0};
    rarity->pos = {160, 46};
    rarity->size = {300, 26};
    rarity->fontSize = 24;
    rarity->lineSpacing = 1.0f;
    p.text[3] = rarity;
    auto* fx = root.AddChild<ui::Label>("perk.effects");
    fx->pivot = {0, 0};
    fx->pos = {160, 74};
    fx->size = {300, 76};
    fx->fontSize = 24;
    fx->lineSpacing = 1.0f;
    p.text[1] = fx;
    auto* b = root.AddChild<ui::Button>(buttonName);
    b->pos = {root.size.x - 105, root.size.y / 2};
    b->size = {170, 110};
    b->caption = b->AddChild<ui::Label>("caption");
    b->caption->size = {160, 100};
    b->caption->fontSize = 24;
    b->caption->align = ui::Align::Center;
    b->caption->valignCenter = true;
    // The button keeps a raw pointer, so the plate must stay at one address while its widgets
    // live. List plates are held by unique_ptr, so growing the vector does not move them.
    ParkPlate* raw = &p;
    b->onClick = [raw] { raw->Button(); };
    p.button = b;
}
}  // namespace

ParkWindow::~ParkWindow() = default;

void ParkWindow::OpenWindow(int parkEquipPos, PerkWindowMode t) {
    buildWidgets();
    if (window) window->active = true;
    // Old plates go before the list is sorted, as their positions would no longer match their
    // contents.
    DellListPlate();
    auto& list = GetState::haveParkDataList;
    const bool asc = Keys::sortNum.Get() == 0;
    std::sort(list.begin(), list.end(), asc ? ParkDataList::CompareReartyAsc : ParkDataList::CompareReartyDesc);
    if (sortText)
        sortText->SetText(asc ? ByLangage("レアリティ:低い順", "Rarity : Low")
                              : ByLangage("レアリティ:高い順", "Rarity : High"));
    type = t;
    // Discard mode leaves the remembered slot alone, so switching back to equipping still aims at
    // the slot the window was opened for.
    if (t == PerkWindowMode::Equip) tmpParkEquipPos = parkEquipPos;
    // The button names the mode it switches to, not the current one.
    if (parkChangeButtonLabel)
        parkChangeButtonLabel->SetText(t == PerkWindowMode::Equip ? ByLangage("パーク破棄", "Remove")
                                                                  : ByLangage("パーク装備", "Equip"));
    equipParkPlate.homeControoler = homeControoler;
    equipParkPlate.parkWindow = this;
    equipParkPlate.parkEquipPos = tmpParkEquipPos;
    if (t == PerkWindowMode::Discard) {
        if (equipParkPlate.root) equipParkPlate.root->active = false;
    } else {
        equipParkPlate.InstanceEquipPlate();
    }
    const int count = static_cast<int>(list.size());
    PlateRecycler::SizeContent(gridObj, listContent, platePixels, count);
    for (int k = 0; k < std::min(kVisiblePlates, count); ++k) BuildPlate(k);
    if (emptyLabel) {
        emptyLabel->active = count == 0;
        emptyLabel->SetText(ByLangage("パークがありません", "No perks to show"));
    }
    // Laid out once right away, so the plates are in place before the routine's first turn.
    LayoutPlates();
    StartRoutine(
        "PlateRecycle", 0.1f, [this] { LayoutPlates(); }, true);
}

void ParkWindow::BuildPlate(int posIndex) {
    if (!listContent) return;
    auto p = std::make_unique<ParkPlate>();
    p->parkIndex = p->posIndex = posIndex;
    p->parkEquipPos = tmpParkEquipPos;
    p->BuyFlg = type == PerkWindowMode::Discard;
    p->homeControoler = homeControoler;
    p->parkWindow = this;
    ui::Node* root = listContent->AddChild<ui::Node>("perkPlate");
    root->pivot = {0, 0};
    // Ten pixels less than the row height, which leaves a gap between neighbouring plates.
    root->size = {listContent->size.x, platePixels - 10};
    p->root = root;
    BuildPlateWidgets(*p, *root, "perk");
    // Comes after the mode, slot and widgets are set: it writes into the labels and picks the
    // caption by BuyFlg.
    p->InstancePlate();
    plates.push_back(std::move(p));
}

void ParkWindow::DellListPlate() {
    // The layout routine stops before the nodes it works on are destroyed; OpenWindow starts it
    // again for the new plates.
    StopRoutine("PlateRecycle");
    for (auto& p : plates)
        if (p->root) p->root->Destroy();
    plates.clear();
}

void ParkWindow::LayoutPlates() {
    std::vector<PlateRecycler::Entry> entries;
    for (auto& p : plates) {
        ParkPlate* raw = p.get();
        entries.push_back({&p->posIndex, p->root, p->button,
                           [raw] {
                               // A plate given another position takes that as its list index and
                               // refills itself, so one set of widgets shows different perks while
                               // scrolling.
                               raw->parkIndex = raw->posIndex;
                               raw->InstancePlate();
                           },
                           p->skipCount});
    }
    PlateRecycler::Layout(gridObj, platePixels, static_cast<int>(GetState::haveParkDataList.size()), entries, "perk");
}

void ParkWindow::ScrollPlates(int n) {
    if (!gridObj) return;
    gridObj->ScrollBy(static_cast<float>(n) * platePixels);
    LayoutPlates();
}

void ParkWindow::OpenBuyParkWindow() {
    Se(homeControoler, Sfx::Tap);
    // The list is reloaded before the window is redrawn, since ParkPlate::Button calls this right
    // after deleting a perk's record.
    GetState::GetParkDataList();
    OpenWindow(tmpParkEquipPos, PerkWindowMode::Discard);
}

void ParkWindow::SortButton() {
    if (GlobalParam.WindowOpenFlg) return;
    // Only 0 means ascending, so any other stored value flips back to 0. OpenWindow reads the key
    // again and sorts by it.
    Keys::sortNum.Set(Keys::sortNum.Get() == 0 ? 1 : 0);
    OpenWindow(tmpParkEquipPos, type);
}

void ParkWindow::WindowModeChangeButton() {
    // The mode stays as it is while an alert is up.
    if (homeControoler && HomeLinks::AlertShown(homeControoler->setting)) return;
    if (type == PerkWindowMode::Discard) {
        Se(homeControoler, Sfx::Tap);
        GetState::GetParkDataList();
        OpenWindow(tmpParkEquipPos, PerkWindowMode::Equip);
    } else {
        OpenBuyParkWindow();
    }
}

// Exposed for the scene: the equipped plate's widgets are built once with the window.
void BuildEquipParkPlate(ParkWindow& w, ui::Node& root) {
    // The equipped plate is a member of the window and is not in plates, so DellListPlate leaves
    // it alone; OpenWindow only refills or hides it.
    w.equipParkPlate.root = &root;
    w.equipParkPlate.type = PerkPlateKind::Equipped;
    BuildPlateWidgets(w.equipParkPlate, root, "perk.equipped");
}
