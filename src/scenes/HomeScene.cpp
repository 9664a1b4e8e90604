/*
 * Builds the home screen as a tree of nodes under the scene's root and wires it to the components
 * that run it. BuildHomeScene adds the main components first and links them through
 * SettingManerger and HomeControoler, because the builders called later receive those two as
 * arguments. It then lays out the room, the state bar and the buttons, and after them the windows
 * and full-screen layers that open on top. Input flows from a node's onClick to a component, in
 * most cases the hub, which holds pointers to the windows. Several windows get only their frame
 * here and keep a callback that creates their contents later.
 */
#include "scenes/HomeScene.h"

#include <string>

#include "data/GameData.h"
#include "home/DeveropConrooler.h"
#include "home/HomeControoler.h"
#include "home/HomeLinks.h"
#include "home/ItemObj_Home.h"
#include "home/ObjLiting.h"
#include "home/ParkGatyaWindow.h"
#include "home/ParkWindow.h"
#include "home/UnitDetealWindow.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"
#include "scenes/ServiceWindows.h"
#include "services/SoundController.h"
#include "state/GlobalParam.h"
#include "state/SettingManerger.h"

#include "run/UIView.h"
#include "run/YesNoButtonControoler.h"
#include "scenes/HomeWindows.h"
#include "scenes/ItemWindows.h"
#include "scenes/RunWindows.h"
#include "scenes/SceneKit.h"
#include "platform/ui/ModalStack.h"

namespace {
using ui::Color;

using scenekit::AddLabel;
using scenekit::AddSprite;
using scenekit::kDim;
using scenekit::kParchment;

// Passes on to scenekit's version with size and caption swapped, so that the font size can default
// to 28.
ui::Button* AddButton(ui::Node& parent, const std::string& name, float x, float y, float w, float h,
                      const std::string& caption, float size = 28) {
    return scenekit::AddButton(parent, name, x, y, w, h, size, caption);
}

// A window frame: a modal panel at the centre of the screen.
ui::Node* AddWindow(ui::Node& root, const std::string& name, float y, float w, float h, int depth) {
    return scenekit::AddPanelWindow(root, name, y, w, h, depth);
}

// A full-screen layer that holds the input while it is shown (the room stays in sight).
ui::Node* AddModalLayer(ui::Node& root, const std::string& name, int depth) {
    auto* layer = scenekit::AddModalLayer(root, name, depth);
    // Sprites are placed by their centre, so 375, 667 with a size of 750 by 1334 covers the whole
    // screen. Depth -1 keeps the dimming behind what is later put on the layer.
    auto* dim = AddSprite(*layer, name + ".dim", "ui_blackout", 375, 667, 750, 1334);
    dim->tint = Color{0, 0, 0, 0.45f};
    dim->depth = -1;
    return layer;
}

// A tappable object of the room with its glow.
ui::Sprite* AddRoomObject(Scene& scene, ui::Node& room, const std::string& name, const std::string& sprite, float x, float y,
                          float w, float h, const std::string& caption, const std::string& description,
                          std::function<void()> onTap) {
    // The caption and the glow are children of the object, so they move and hide with it. The
    // returned sprite lets a caller hang more on it, as the badges do.
    auto* obj = AddSprite(room, name, sprite, x, y, w, h);
    obj->tappable = true;
    obj->description = description;
    obj->onClick = std::move(onTap);
    // The caption sits just under the picture: for the door, 330 high, its centre is 171 below the
    // door's centre.
    auto* tag = AddLabel(*obj, name + ".caption", 0, h / 2 + 6, 240, 34, 24, ui::Align::Center);
    tag->SetText(caption);
    tag->color = Color::Rgb(0xf0e0b8);
    auto* glow = AddSprite(*obj, name + ".glow", "fx_glow", 0, 0, w * 1.15f, h * 1.15f);
    // The glow starts invisible and is handed to an ObjLiting component of its own through mat. It
    // is 15 percent larger than the object and lies behind it, so only its rim can show.
    glow->alpha = 0;
    glow->depth = -1;
    auto* lit = scene.Add<ObjLiting>();
    lit->mat = glow;
    return obj;
}

void BuildStateBar(ui::Node& root, HomeControoler* hub) {
    auto* bar = root.AddChild<ui::Node>("stateBar");
    // With the pivot at the top left, the positions below count from the corner of the bar.
    bar->pivot = {0, 0};
    bar->size = {750, 130};
    bar->depth = 20;
    hub->stateBar = bar;
    // Life and stamina side by side under the row of service buttons (a finger's width each).
    AddSprite(*bar, "lifeIcon", "icon_life", 36, 104, 44, 44);
    // Each number beside its bar, not on it: a light number on a half-filled bar cannot be
    // read on both of its colours (the yellow stamina fill least of all).
    auto* life = bar->AddChild<ui::ProgressBar>("lifeBar");
    // The bar covers x 75 to 225 and its number starts at 230, which leaves 5 pixels between them.
    // The stamina pair keeps the same gap, with the bar ending at 600 and the number starting at
    // 605.
    life->pos = {150, 104};
    life->size = {150, 26};
    hub->lifeLabel = AddLabel(*bar, "life", 285, 104, 110, 34, 26);
    hub->lifeLabel->valignCenter = true;
    AddSprite(*bar, "staminaIcon", "icon_stamina", 411, 104, 44, 44);
    auto* st = bar->AddChild<ui::ProgressBar>("staminaBar");
    st->pos = {525, 104};
    st->size = {150, 26};
    st->fillColor = Color::Rgb(0xc8a040);
    hub->hangryLabel = AddLabel(*bar, "stamina", 660, 104, 110, 34, 26);
    hub->hangryLabel->valignCenter = true;
}

// Returns the badge and hands its count label back through text, which must not be null. The badge
// starts hidden, and the label is its child, so switching the badge switches both.
ui::Node* AddBadge(ui::Node& parent, const std::string& name, float x, float y, ui::Label** text) {
    auto* b = AddSprite(parent, name, "ui_badge", x, y, 56, 56);
    b->depth = 5;
    b->active = false;
    *text = AddLabel(*b, name + ".count", 0, 0, 56, 40, 26, ui::Align::Center);
    (*text)->valignCenter = true;
    return b;
}

void BuildCraftingWindow(ui::Node& root, HomeControoler* hub, DeveropConrooler* dev) {
    auto* win = AddWindow(root, "developWindow", 700, 720, 1200, 110);
    // The hub gets the window's frame and dev the parts inside it, so opening and closing go
    // through the hub while the list and the tabs belong to dev.
    hub->developWindow = win;
    dev->homeControoler = hub;
    // The detail panel over the list, clear of a finger's reach of the tabs above it and the
    // list's last button below it.
    auto* panel = AddWindow(root, "developDeteal", 678, 660, 740, 120);
    dev->developDetealWindow = panel;
    // The flash of a transmutation lies above the list window (110) and the detail panel (120) and
    // holds the input while it is active, so no button under it can be pressed.
    auto* fx = AddSprite(root, "developEffect", "ui_flash", 375, 667, 750, 1334);
    fx->depth = 130;
    fx->active = false;
    fx->alpha = 0;
    fx->blocksInput = true;
    ui::ModalStack::Know(fx);
    fx->AddTween(ui::TweenKind::Alpha, {0, 0}, {1, 1}, 0.5f);
    dev->effect = fx;
    // The tabs, the list and the detail panel's rows are made when the window first opens.
    dev->buildWidgets = [win, panel, hub, dev] {
        auto* title = AddLabel(*win, "develop.title", 0, -522, 660, 50, 34, ui::Align::Center);
        title->SetText(ByLangage("錬金", "Alchemy"));
        const char* tabsJp[4] = {"魔法武器", "物理武器", "防具", "その他"};
        const char* tabsEn[4] = {"Magic", "Weapons", "Armour", "Other"};
        for (int k = 0; k < 4; ++k) {
            // The tabs stand at x -246, -82, 82 and 246; at 158 wide they leave 6 pixels between
            // neighbours.
            auto* t = AddButton(*win, "tab" + std::to_string(k), -246 + k * 164, -455, 158, 70,
                                ByLangage(tabsJp[k], tabsEn[k]), 24);
            dev->tabButtons[k] = t;
            // The caption is kept apart from the button so that dev can restyle the text of a tab.
            dev->tabLavel[k] = t->caption;
        }
        dev->tabButtons[0]->onClick = [dev] { dev->TAb0(); };
        dev->tabButtons[1]->onClick = [dev] { dev->TAb1(); };
        dev->tabButtons[2]->onClick = [dev] { dev->TAb2(); };
        dev->tabButtons[3]->onClick = [dev] { dev->TAb3(); };
        auto* box = AddButton(*win, "onlyMakeable", -130, -350, 300, 60, ByLangage("生成可能のみ表示", "Only makeable"), 24);
        box->onClick = [dev] { dev->CheckBox(); };
        auto* tick = AddLabel(*win, "onlyMakeable.tick", -305, -350, 30, 40, 26, ui::Align::Center);
        tick->SetText("[9fe89f]●[-]");
        tick->valignCenter = true;
        // The tick starts hidden, so the list opens without the filter mark.
        tick->active = false;
        dev->checkBoxObj = tick;
        auto* up = AddButton(*win, "recipe.up", 160, -350, 104, 60, "▲", 26);
        up->onClick = [dev] { dev->ScrollPlates(-4); };
        auto* down = AddButton(*win, "recipe.down", 276, -350, 104, 60, "▼", 26);
        down->onClick = [dev] { dev->ScrollPlates(4); };

        auto* grid = win->AddChild<ui::Grid>("recipeList");
        // The list covers y -290 to 490. The row of controls above ends at -320 and the close
        // button below starts at 495, so there is little room to enlarge it.
        grid->pos = {0, 100};
        grid->size = {660, 780};
        auto* content = grid->AddChild<ui::Node>("recipeContent");
        // The content hangs from its top left corner, so plates are placed downwards from zero.
        content->pivot = {0, 0};
        dev->gridObj = grid;
        dev->listContent = content;
        // Four plates of 170 take 680 of the list's 780 pixels, which fits the step of 4 on the
        // arrow buttons: a press moves on by about what is in view.
        dev->platePixels = 170;
        // Belongs to the window and not to the scrolled content, so it keeps its place when there
        // are no plates.
        dev->emptyLabel = AddLabel(*win, "recipe.empty", 0, 0, 600, 90, 28, ui::Align::Center);
        dev->emptyLabel->active = false;

        auto* close = AddButton(*win, "develop.close", 0, 530, 300, 70, ByLangage("閉じる", "Close"));
        close->shortcut = "escape";
        close->onClick = [hub] { hub->CloseDevelopWindow(); };

        dev->textLabel = AddLabel(*panel, "recipe.question", 0, -255, 600, 150, 28, ui::Align::Center);
        dev->textLabel->valignCenter = true;
        // The five rows run from y -125 to 155 in steps of 70, and the buttons below begin at 240.
        // A sixth row at 225 would run into them.
        for (int k = 0; k < 5; ++k) {
            dev->itemNameLabel[k] = AddLabel(*panel, "material" + std::to_string(k), -60, -125 + k * 70, 420, 50, 28);
            dev->itemStateLabel[k] = AddLabel(*panel, "material" + std::to_string(k) + ".state", 230, -125 + k * 70, 140, 50,
                                              24, ui::Align::Right);
        }
        auto* make = AddButton(*panel, "recipe.make", -150, 285, 260, 90, ByLangage("生成する", "Transmute"));
        // Enter confirms and escape cancels, so the panel can be answered without a pointer.
        make->shortcut = "enter";
        make->onClick = [dev] { dev->YesButton(); };
        dev->button = make;
        auto* back = AddButton(*panel, "recipe.close", 150, 285, 260, 90, ByLangage("やめる", "Cancel"));
        back->shortcut = "escape";
        back->onClick = [dev] { dev->CloseDevelopDetealButton(); };
    };
}

void BuildPerkWindows(Scene& scene, ui::Node& root, HomeControoler* hub) {
    // Each window's frame comes with the scene; what is in it, when it first opens.
    // The draw result.
    auto* gatya = scene.Add<ParkGatyaWindow>();
    // The hub keeps two pointers per window: the component with its logic and, further down, the
    // node that is shown and hidden.
    hub->parkGatyaWindowCtl = gatya;
    gatya->homeControoler = hub;
    auto* gw = AddWindow(root, "parkGatyaWindow", 640, 640, 760, 110);
    // Lets the result grow from 60 percent to full size in a quarter of a second.
    gw->AddTween(ui::TweenKind::Scale, {0.6f, 0.6f}, {1, 1}, 0.25f);
    hub->parkGatyaWindow = gw;
    gatya->window = gw;
    gatya->buildWidgets = [gatya, gw, hub] {
        auto* head = AddLabel(*gw, "gatya.title", 0, -305, 560, 50, 30, ui::Align::Center);
        head->SetText(ByLangage("パークガチャ", "Perk Machine"));
        gatya->bar[0] = AddSprite(*gw, "gatya.bar0", "ui_bar_frame", 0, -268, 560, 12);
        // The array positions are fixed roles and not the order on screen: iconSprite 1 is the
        // frame and 0 the picture in it, and text 3 is the rarity line above text 0, the name.
        gatya->iconSprite[1] = AddSprite(*gw, "gatya.frame", "ui_perk_frame", 0, -160, 200, 200);
        gatya->iconSprite[0] = AddSprite(*gw, "gatya.icon", "Park_Icon_0", 0, -160, 160, 160);
        gatya->text[3] = AddLabel(*gw, "gatya.rarity", 0, -30, 560, 40, 28, ui::Align::Center);
        gatya->text[0] = AddLabel(*gw, "gatya.name", 0, 20, 560, 50, 34, ui::Align::Center);
        gatya->bar[1] = AddSprite(*gw, "gatya.bar1", "ui_bar_frame", 0, 60, 560, 12);
        gatya->text[1] = AddLabel(*gw, "gatya.effects", 0, 168, 560, 190, 24, ui::Align::Center);
        auto* ok = AddButton(*gw, "gatya.close", 0, 310, 280, 80, "OK");
        ok->shortcut = "enter";
        ok->onClick = [hub] { hub->CloseParkGatyaWindow(); };
    };

    // The perk list.
    auto* pw = scene.Add<ParkWindow>();
    hub->parkWindowCtl = pw;
    pw->homeControoler = hub;
    auto* win = AddWindow(root, "parkWindow", 700, 720, 1200, 110);
    hub->parkDetealWindow = win;
    pw->window = win;
    pw->buildWidgets = [pw, win, hub] {
        auto* title = AddLabel(*win, "perk.title", 0, -515, 660, 50, 34, ui::Align::Center);
        title->SetText(ByLangage("パーク", "Perks"));
        auto* equipped = win->AddChild<ui::Node>("perk.equippedPlate");
        equipped->pivot = {0, 0};
        // The plate is placed by its top left corner: it covers x -340 to 340 and ends at y -312,
        // just above the buttons, which begin at -302.
        equipped->pos = {-340, -480};
        equipped->size = {680, 168};
        BuildEquipParkPlate(*pw, *equipped);
        auto* sort = AddButton(*win, "perk.sort", -206, -272, 240, 60, "", 24);
        // The window keeps the caption labels of this button and the next, so it can change their
        // text as the order or the mode changes.
        pw->sortText = sort->caption;
        sort->onClick = [pw] { pw->SortButton(); };
        auto* mode = AddButton(*win, "perk.mode", 4, -272, 160, 60, "", 24);
        pw->parkChangeButtonLabel = mode->caption;
        mode->onClick = [pw] { pw->WindowModeChangeButton(); };
        auto* up = AddButton(*win, "perk.up", 146, -272, 90, 60, "▲", 24);
        up->onClick = [pw] { pw->ScrollPlates(-4); };
        auto* down = AddButton(*win, "perk.down", 276, -272, 90, 60, "▼", 24);
        down->onClick = [pw] { pw->ScrollPlates(4); };
        auto* grid = win->AddChild<ui::Grid>("perkList");
        grid->pos = {0, 140};
        grid->size = {660, 700};
        auto* content = grid->AddChild<ui::Node>("perkContent");
        content->pivot = {0, 0};
        pw->gridObj = grid;
        pw->listContent = content;
        // Four plates take 704 pixels against the list's 700, so the arrows' step of 4 is one full
        // view.
        pw->platePixels = 176;
        pw->emptyLabel = AddLabel(*win, "perk.empty", 0, 0, 600, 50, 28, ui::Align::Center);
        pw->emptyLabel->active = false;
        auto* close = AddButton(*win, "perk.close", 0, 530, 300, 70, ByLangage("閉じる", "Close"));
        close->shortcut = "escape";
        close->onClick = [hub] { hub->CloseParkDetealWindow(); };
    };

    // The character detail.
    auto* unit = scene.Add<UnitDetealWindow>();
    hub->unitDetealWindowCtl = unit;
    unit->homeControoler = hub;
    auto* uw = AddWindow(root, "unitDetealWindow", 680, 680, 1040, 110);
    hub->unitDetealWindow = uw;
    unit->buildWidgets = [unit, uw, hub] {
        unit->nameLabel = AddLabel(*uw, "unit.name", 0, -460, 600, 50, 34, ui::Align::Center);
        const char* namesJp[6] = {"冷静さ", "生命力", "筋力", "錬金力", "器用さ", "運"};
        const char* namesEn[6] = {"Composure", "Life force", "Strength", "Alchemy ability", "Dexterity", "Luck"};
        // The abilities use the numbers 2 to 7, which index patametaLabel directly, while the name
        // tables start at 0, hence j - 2. The rows run from y -380 to -80 and end above the button
        // at 0.
        for (int j = 2; j <= 7; ++j) {
            const float y = -380 + (j - 2) * 60;
            AddLabel(*uw, "unit.abilityName" + std::to_string(j), -90, y, 360, 50, 28)
                ->SetText(ByLangage(namesJp[j - 2], namesEn[j - 2]));
            unit->patametaLabel[j] = AddLabel(*uw, "ability" + std::to_string(j), 200, y, 140, 50, 28, ui::Align::Right);
        }
        auto* points = AddButton(*uw, "unit.abilities", 0, 0, 420, 80, ByLangage("アビリティポイント", "Ability points"), 26);
        points->onClick = [hub] { hub->OpenAbirtyWindow(); };
        AddLabel(*uw, "unit.perks", 0, 90, 600, 40, 28, ui::Align::Center)->SetText(ByLangage("装備パーク", "Equipped perks"));
        for (int e = 0; e < 4; ++e) {
            // The slots stand at x -240, -80, 80 and 240 with 20 pixels between them.
            const float x = -240 + e * 160;
            auto* slot = uw->AddChild<ui::Button>("slot" + std::to_string(e));
            slot->pos = {x, 210};
            slot->size = {140, 140};
            slot->spriteName = "ui_perk_frame";
            slot->description = ByLangage("パーク枠", "perk slot");
            // Slots start hidden, and the icon and the name are their children, so switching a
            // slot on shows all three.
            slot->active = false;
            unit->parkFream[e] = slot;
            auto* icon = AddSprite(*slot, "slot" + std::to_string(e) + ".icon", "Minimap_Zoom_Button_Plus", 0, 0, 110, 110);
            unit->parkIcon[e] = icon;
            unit->parkName[e] = AddLabel(*slot, "slot" + std::to_string(e) + ".perk", 0, 100, 150, 56, 24, ui::Align::Center);
            // The handler captures its own copy of the number, so each slot still reports itself
            // after the loop has ended.
            const int slotIndex = e;
            slot->onClick = [unit, slotIndex] { unit->ParkButton(slotIndex); };
        }
        auto* close2 = AddButton(*uw, "unit.close", 0, 440, 300, 70, ByLangage("閉じる", "Close"));
        close2->shortcut = "escape";
        close2->onClick = [hub] { hub->CloseUnitDetealWindow(); };
    };
}
}  // namespace

// Depth decides what covers what among the root's children: the state bar 20, the dark plate 100,
// home windows 110 to 130, title 150, tutorial 160, login bonus 170, shared windows 200, purchase
// flash 290, the black fade 300 and its label 301. A new layer has to be fitted into this ladder,
// or it will hide something or be hidden.
void BuildHomeScene(Scene& scene) {
    ui::Node& root = scene.Root();
    auto* setting = scene.Add<SettingManerger>();
    setting->color = {kParchment, kDim};
    auto* sound = scene.Add<SoundController>();
    setting->soundController = sound;
    auto* hub = scene.Add<HomeControoler>();
    hub->setting = setting;
    // Both links point to the same hub, so code that uses either one reaches the same object.
    setting->homeControoler = hub;
    setting->homeHub = hub;
    hub->buttonColor = {kParchment, kDim};
    hub->rarertyColor = {Color::Rgb(0xd8d0c0), Color::Rgb(0x6fd06f), Color::Rgb(0x5aa8ff), Color::Rgb(0xd070ff)};
    auto* hud = scene.Add<UIView>();
    hud->setting = setting;
    // Must be set before the service and shared windows are built, since they receive setting; the
    // bag button below also asks uIView whether it may respond.
    setting->uIView = hud;
    auto* dev = scene.Add<DeveropConrooler>();
    hub->deveropConrooler = dev;
    auto* box = scene.Add<ItemObj_Home>();
    box->setting = setting;

    scenekit::AddBackdrop(root);

    // The room: a vaulted cellar turned hideout.
    auto* room = root.AddChild<ui::Node>("homeRoom");
    room->pivot = {0, 0};
    // Objects in the room count from its top left corner, and the room starts 140 pixels down the
    // screen, so an object at y 250 appears at 390.
    room->pos = {0, 140};
    room->size = {750, 960};
    // Cuts off glows and captions that would reach over the room's edge into the state bar or the
    // buttons.
    room->clipChildren = true;
    hub->homeRoomObj = room;
    auto* bg = AddSprite(*room, "homeBackground", "room_home", 375, 480, 750, 960);
    // Far enough back to stay behind the objects and the badges, which have higher depths.
    bg->depth = -10;
    AddRoomObject(scene, *room, "door", "obj_home_door", 120, 250, 190, 330, ByLangage("出発", "Set out"),
                  ByLangage("扉（探索に出る）", "door (set out)"),
                  [hub] { hub->OpenFloorWindow(FloorWindowMode::ChooseFloor, 0, 0); });
    AddRoomObject(scene, *room, "bed", "obj_home_bed", 600, 300, 260, 170, ByLangage("休息", "Rest"),
                  ByLangage("ベッド（休息）", "bed (rest)"), [hub] { hub->OpenSleepWindow(); });
    AddRoomObject(scene, *room, "itemBox", "obj_itembox", 120, 780, 200, 150, ByLangage("アイテムBOX", "Item box"),
                  ByLangage("アイテムBOX", "item box"), [box] { box->Tap(); });
    AddRoomObject(scene, *room, "alchemy", "obj_home_alchemy", 390, 640, 260, 200, ByLangage("錬金", "Alchemy"),
                  ByLangage("錬金台（錬金）", "alchemy table (transmute)"), [hub] { hub->OpenDevelopWindow(); });
    auto* chara = AddRoomObject(
        scene, *room, "character", "obj_home_character", 380, 360, 170, 300, ByLangage("ステータス", "Status"),
        ByLangage("主人公（ステータスとパーク）", "character (status and perks)"), [hub] { hub->OpenUnitDetealWindow(); });
    auto* machine = AddRoomObject(scene, *room, "perkMachine", "obj_home_perkmachine", 630, 700, 180, 260,
                                  ByLangage("パーク", "Perks"), ByLangage("パークガチャ", "perk machine (draw a perk)"),
                                  [hub] { hub->StartParkGatyaButtn(); });
    AddRoomObject(scene, *room, "upgrades", "obj_home_altar", 390, 850, 200, 150, ByLangage("強化", "Upgrades"),
                  ByLangage("祭壇（強化）", "altar (power upgrades)"), [hub] { hub->OpenPlayerPowerWindow(); });
    // Index 0 counts for abilities on the character and index 1 for tickets on the machine. The
    // badges hang on these two objects and sit near their upper right corners.
    hub->bage[0] = AddBadge(*chara, "abilityBadge", 70, -130, &hub->bageText[0]);
    hub->bage[1] = AddBadge(*machine, "ticketBadge", 75, -115, &hub->bageText[1]);

    BuildStateBar(root, hub);

    // Buttons under the room.
    auto* treat = AddButton(root, "treat", 130, 1200, 230, 110, ByLangage("傷の治療", "Treat wounds"));
    treat->onClick = [hub] { hub->OpenReflashWindow(); };
    auto* repair = AddButton(root, "repair", 375, 1200, 230, 110, ByLangage("修理・解体", "Repair"));
    repair->onClick = [hub] { hub->OpenItemRecycleWindow(); };
    auto* bag = AddButton(root, "bag", 620, 1200, 230, 110, ByLangage("持ち物", "Bag"));
    bag->shortcut = "i";
    bag->onClick = [setting, hub] {
        // The bag is opened through HomeLinks and not by the hub, so this handler has to make the
        // check for an open window itself.
        if (hub->WindowShown()) return;
        HomeLinks::OpenBag(setting);
    };
    // The hub refuses its openers while a window or the dialog holds the input (a result shown
    // here keeps the dialog's hold): such a tap says so, and `screen` reads the target busy.
    const auto takesInput = [hub] { return !hub->WindowGuard(); };
    // Runs after all room objects have been added; one added later would miss the check. The
    // background is passed over because it is not tappable.
    for (const auto& n : room->Children())
        if (n->tappable) n->respondsWhen = takesInput;
    treat->respondsWhen = takesInput;
    repair->respondsWhen = takesInput;
    bag->respondsWhen = [setting, hub] {
        // Uses the same WindowShown test as the click handler, so the button does not claim to
        // respond when a press would do nothing. Without a uIView only that test counts.
        return !hub->WindowShown() && (!setting->uIView || setting->uIView->HudOpenerResponds());
    };

    // ---- services: the shop, ranking, help and settings buttons hook in here. ----
    BuildServiceWindows(scene, root, setting);

    // Everything that opens over the room: the backdrop of home windows first.
    auto* plate = AddSprite(root, "windowPlate", "ui_blackout", 375, 667, 750, 1334);
    plate->tint = Color{0, 0, 0, 0.6f};
    // While shown, the plate catches taps beside a window, so they do not reach the room behind
    // it.
    plate->blocksInput = true;
    // Layers made by hand that block input are reported to the ModalStack, here and further down;
    // a new one needs the same call.
    ui::ModalStack::Know(plate);
    plate->depth = 100;
    plate->active = false;
    hub->windowPlate = plate;

    // Needs the hub and dev added above, but the plate's order relative to it does not matter, as
    // depth places the window over it.
    BuildCraftingWindow(root, hub, dev);
    BuildPerkWindows(scene, root, hub);

    // The builder returns its components and nodes together, and the lines below hand them to the
    // hub, which cannot open these windows without them.
    const HomeWindows windows = BuildHomeWindows(scene, root, setting, hub);
    hub->floorWindowCtl = windows.floorWindow;
    hub->floorWindow = windows.floorWindowObj;
    hub->playerPowerWindowCtl = windows.playerPowerWindow;
    hub->playerPowerWindow = windows.playerPowerWindowObj;
    hub->playerStateBuildWindowCtl = windows.playerStateBuildWindow;
    hub->AbirtiyWindow = windows.AbirtiyWindow;
    // The same node as the line above under a second field, so hiding it through one hides it for
    // both.
    hub->playerStateBuildWindow = windows.AbirtiyWindow;
    // The shared windows (item lists and page, alert, dialog, result) open over the home windows.
    auto* shared = root.AddChild<ui::Node>("sharedWindows");
    // The group covers the whole screen from the top left corner, so windows inside it use screen
    // coordinates. Their depths, such as the dialog's 10 and 215, order them within the group.
    shared->pivot = {0, 0};
    shared->size = {ui::kDesignWidth, ui::kDesignHeight};
    shared->depth = 200;
    BuildItemWindows(scene, *shared, setting);
    BuildYesNoDialog(scene, *shared, setting);
    BuildResultWindows(scene, *shared, setting);
    // The dialog is reached through setting, so this has to come after BuildYesNoDialog, and it is
    // skipped if none was set.
    if (YesNoButtonControoler* dialog = setting->yesNoButtonControoler) {
        // The item box question stays under the lists it opens; every other question
        // (dismantling from the item page, most of all) is asked over the window that asked
        // it, below the alert.
        dialog->depthFor = [](DialogType type) { return type == DialogType::ItemBox ? 10 : 215; };
        hub->yesNoWindow = dialog->window;
        // One dialog window serves both fields, so the item box question and the other questions
        // cannot be on screen side by side.
        hub->itemBoxYesNoWindow = dialog->window;
        // At home the item box question closes through the hub, which stores what was moved.
        if (dialog->closeButton) dialog->closeButton->onClick = [hub] { hub->CloseItemBoxYesNoWindow(); };
    }

    // Title, tutorial and the login bonus own the input while they are shown.
    // Title 0 is a full-screen layer (the room waits under it) that fades; title 1 scales.
    auto* title = root.AddChild<ui::Node>("title");
    title->pivot = {0, 0};
    title->size = {ui::kDesignWidth, ui::kDesignHeight};
    // Holds taps away from the room while the title is up, also during the fade, as blocking does
    // not depend on alpha here.
    title->blocksInput = true;
    ui::ModalStack::Know(title);
    title->depth = 150;
    title->active = false;
    title->AddTween(ui::TweenKind::Alpha, {0, 0}, {1, 1}, 0.5f);
    auto* logo = AddSprite(*title, "titleLogo", "ui_logo", 375, 560, 600, 300);
    logo->depth = 2;
    // A child of the root and not of the title, so the title's fade does not touch it and it can
    // grow on its own, one step of depth behind.
    auto* ornament = AddSprite(root, "titleOrnament", "ui_title_ornament", 375, 560, 680, 200);
    ornament->depth = 149;
    ornament->active = false;
    ornament->AddTween(ui::TweenKind::Scale, {0, 0}, {1, 1}, 0.5f);
    hub->titleObj = {title, ornament};

    // The tutorial's and the login bonus's panels are made when first shown: a new save sees the
    // one, a day's first visit the other.
    auto* tutLayer = AddModalLayer(root, "tutorial", 160);
    // The layer exists from the start, so the hub can hold a pointer to it, while the panel in it
    // waits for this callback. Run it before tyutorealLabel is used, since the label is created
    // here.
    hub->buildTutorial = [hub, tutLayer] {
        auto* tut = AddWindow(*tutLayer, "tutorial.panel", 640, 640, 460, 1);
        // The panel is switched on once and stays on; showing and hiding is done with the layer
        // around it.
        tut->active = true;
        hub->tyutorealLabel = AddLabel(*tut, "tutorial.text", 0, -50, 580, 300, 26, ui::Align::Center);
        hub->tyutorealLabel->valignCenter = true;
        auto* tutOk = AddButton(*tut, "tutorial.ok", 0, 160, 240, 80, "OK");
        tutOk->shortcut = "enter";
        tutOk->onClick = [hub] { hub->TyutorealButton(); };
    };
    // The second tutorial step marks the character; the first press anywhere removes it.
    auto* hint = root.AddChild<ui::Node>("tutorial.hint");
    hint->pivot = {0, 0};
    hint->size = {ui::kDesignWidth, ui::kDesignHeight};
    // A bold gold ring on the door the text names: the soft glow of searchable things would not
    // stand out against the lit door.
    AddSprite(*hint, "tutorial.marker", "ui_marker", 120, 388, 236, 336);
    // The whole layer is the target, not just the ring, so a tap anywhere dismisses it and does
    // not reach the door.
    hint->tappable = true;
    hint->shortcut = "enter";
    hint->blocksInput = true;
    ui::ModalStack::Know(hint);
    hint->description = ByLangage("光る印（タップで消える）", "glowing marker (tap to dismiss)");
    hint->depth = 160;
    hint->active = false;
    hint->onClick = [hint] { hint->active = false; };
    // The order matters: index 0 is the text layer and index 1 the marker.
    hub->tyutorealObj = {tutLayer, hint};

    auto* bonusLayer = AddModalLayer(root, "loginBonus", 170);
    const bool en = GlobalParam.langage == 1;  // the panel's texts: the scene's language
    // The language is captured by value, so the panel built later has the language that was set
    // when the scene was made, even if GlobalParam has changed since.
    hub->buildLoginBonus = [hub, bonusLayer, en] {
        auto* bonus = AddWindow(*bonusLayer, "loginBonus.panel", 640, 620, 520, 1);
        // As with the tutorial, the panel stays on and the layer decides whether it is seen.
        bonus->active = true;
        auto* bonusText = AddLabel(*bonus, "bonus.text", 0, -110, 560, 220, 28, ui::Align::Center);
        bonusText->valignCenter = true;
        bonusText->SetText(en ? "[ffdd88]Login bonus[-]\n\nYou received a Perk Machine ticket."
                              : "[ffdd88]ログインボーナス[-]\n\nパークガチャチケットを1枚獲得しました");
        auto* video = AddButton(*bonus, "bonus.video", 0, 80, 460, 80,
                                en ? "Watch a video for 3 more" : "動画を見てさらに3枚", 24);
        video->onClick = [hub] { hub->ShowAdButton_Login(); };
        // The hub keeps the video button by itself, so it can be switched without touching the
        // rest of the panel.
        hub->showAdMuviewButton = video;
        auto* bonusClose = AddButton(*bonus, "bonus.close", 0, 200, 240, 70, en ? "Close" : "閉じる");
        bonusClose->shortcut = "escape";
        bonusClose->onClick = [hub] { hub->CloseLogionButton(); };
    };
    hub->loginBunasWindow = bonusLayer;

    // The purchase flash of the power window.
    auto* flash = AddSprite(root, "homeFlash", "ui_flash", 375, 667, 750, 1334);
    // Above the shared windows at 200, so the flash covers whatever is open, yet below the black
    // fade.
    flash->depth = 290;
    flash->active = false;
    flash->blocksInput = true;
    ui::ModalStack::Know(flash);
    // Starts at full brightness and fades to nothing in half a second, the reverse of the crafting
    // effect, which fades in.
    flash->AddTween(ui::TweenKind::Alpha, {1, 1}, {0, 0}, 0.5f);
    hub->flashEff = flash;

    // The fade to black with the loading label, over everything.
    auto* black = AddSprite(root, "homeBlack", "ui_blackout", 375, 667, 750, 1334);
    black->depth = 300;
    // Starts transparent to match the first value of its tween, so the screen darkens over two
    // seconds instead of turning black at once.
    black->alpha = 0;
    black->active = false;
    black->blocksInput = true;
    ui::ModalStack::Know(black);
    black->AddTween(ui::TweenKind::Alpha, {0, 0}, {1, 1}, 2.0f);
    hub->blackEff = black;
    // A child of the root, so it does not take on the black sprite's alpha and has its own active
    // flag; it has to be shown and hidden separately.
    auto* loading = AddLabel(root, "loading", 375, 1200, 600, 50, 30, ui::Align::Center);
    loading->SetText("Now Loading...");
    loading->depth = 301;
    loading->active = false;
    hub->loadingLabel = loading;
}
