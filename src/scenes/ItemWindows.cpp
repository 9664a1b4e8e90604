/*
 * Lays out the carried list, the item box list, the item page and the alert, and connects them to
 * their components. BuildItemWindows runs while the scene is put together: it adds three
 * components, registers them in the shared settings and creates the window frames. The widgets
 * come later, from the buildWidgets callback left in each component, which also fills that
 * component's label, grid and button pointers. Taps then go either to the component itself or
 * through ItemWindowHost, whose implementation is installed before anything else.
 */
#include "scenes/ItemWindows.h"

#include "items/ArratWindow.h"
#include "items/ItemDetealWindow.h"
#include "items/ItemWindow.h"
#include "items/ItemWindowHost.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"
#include "run/RunItemHost.h"
#include "scenes/SceneKit.h"
#include "state/SettingManerger.h"

namespace {
using scenekit::kGold;

// A full-screen modal window node holding a framed panel; the HUD's dimming panel lies behind.
ui::Node* ModalWindow(ui::Node& layer, const char* name, int depth, float frameY, float frameW, float frameH,
                      const char* what) {
    // The frame is a child of the full-screen node and the widgets added later are its siblings,
    // so both are placed in that node's coordinates. Moving frameY alone would shift the panel and
    // leave its contents behind. A frame at y 667 with height 1130 reaches from 102 to 1232.
    auto* w = scenekit::AddModalLayer(layer, name, depth);
    w->description = what;
    scenekit::AddSprite(*w, "frame", scenekit::PanelSprite(frameW, frameH), 375, frameY, frameW, frameH);
    return w;
}

ui::Label* AddLabel(ui::Node& parent, const std::string& name, float x, float y, float w, float h, float size) {
    return scenekit::AddLabel(parent, name, x, y, w, h, size, ui::Align::Center, true);
}

ui::Button* AddButton(ui::Node& parent, const char* name, float x, float y, float w, float h, float size,
                      ui::Label** captionOut) {
    // The caption starts empty and gets its text later. captionOut passes the label to whoever
    // will set it, and may be null when the caller reads b->caption instead.
    auto* b = scenekit::AddButton(parent, name, x, y, w, h, size, "", {24, 12, 1.15f});
    if (captionOut) *captionOut = b->caption;
    return b;
}

ui::Grid* AddGrid(ui::Node& parent, const std::string& name, float y, float h) {
    auto* g = parent.AddChild<ui::Grid>(name);
    g->pos = {375, y};
    g->size = {640, h};
    g->columns = 4;
    // Four cells of 160 fill the 640 width exactly, and three rows of 264 (792) fit into the
    // lists' height of 800. Changing the column count means changing the cell width with it.
    g->cellSize = {160, 264};
    return g;
}

// The carried list and the item box list share their frame: a gold title, the instruction, the
// grid and a close button (named "list.close" in both).
struct ItemList {
    ui::Node* window;
    ui::Label* title;
    ui::Label* instruction;
    ui::Grid* grid;
    ui::Button* close;
};

// Expects l.window to be set and fills the other four members. The prefix keeps the label and grid
// names of the two lists apart. The grid covers y 320 to 1120 and the close button starts at 1125,
// so a taller grid would run under the button.
void AddItemListWidgets(ItemList& l, const std::string& prefix) {
    l.title = AddLabel(*l.window, prefix + ".title", 375, 190, 620, 50, 34);
    l.title->color = kGold;
    l.instruction = AddLabel(*l.window, prefix + ".instruction", 375, 272, 640, 110, 25);
    l.grid = AddGrid(*l.window, prefix + ".grid", 720, 800);
    l.close = AddButton(*l.window, "list.close", 375, 1165, 300, 80, 28, nullptr);
    l.close->shortcut = "escape";
}
}  // namespace

void BuildItemWindows(Scene& scene, ui::Node& layer, SettingManerger* setting) {
    ItemWindowHost::Install(&RunItemHost());
    auto* list = scene.Add<ItemWindow>();
    auto* page = scene.Add<ItemDetealWindow>();
    auto* alert = scene.Add<ArratWindow>();
    // A null setting is allowed here: the components then hold null and the registration below is
    // skipped.
    list->setting = page->setting = alert->setting = setting;
    if (setting) {
        setting->itemWindow = list;
        setting->itemDetealWindow = page;
        setting->arratWindow = alert;
    }

    // Each window's frame comes with the scene; what is in it, when it first opens (most visits
    // to the safe house open none of them).
    // Carried list and item box list.
    ui::Node* carriedWindow = ModalWindow(layer, "itemList", 200, 667, 700, 1130, "item list");
    list->windowObj = carriedWindow;
    ui::Node* boxWindow = ModalWindow(layer, "itemBoxList", 200, 667, 700, 1130, "item box list");
    list->boxWindowObj = boxWindow;
    // This runs after BuildItemWindows has returned, so the captures are pointers held by value; a
    // reference to a local would dangle. The ItemList inside is a scratch carrier whose pointers
    // are copied into the component.
    list->buildWidgets = [list, carriedWindow, boxWindow, setting] {
        ItemList carried{carriedWindow, nullptr, nullptr, nullptr, nullptr};
        AddItemListWidgets(carried, "list");
        list->windowTitleLabel = carried.title;
        list->itemWindowLavel = carried.instruction;
        list->gridObj = carried.grid;
        list->closeCaption = carried.close->caption;
        carried.close->onClick = [setting] { ItemWindowHost::CloseItemWindow(setting, false); };

        ItemList box{boxWindow, nullptr, nullptr, nullptr, nullptr};
        AddItemListWidgets(box, "box");
        list->boxWindowTitleLabel = box.title;
        list->boxItemWindowLavel = box.instruction;
        list->boxGridObj = box.grid;
        list->boxCloseCaption = box.close->caption;
        box.close->onClick = [setting] { ItemWindowHost::CloseItemBoxWindow(setting, false); };
    };

    // Item page.
    ui::Node* pw = ModalWindow(layer, "itemPage", 210, 667, 690, 1110, "item page");
    page->windowObj = pw;
    page->windowDepth = pw->depth;
    page->buildWidgets = [page, pw, setting] {
        page->iconSprite = pw->AddChild<ui::Sprite>("page.picture");
        page->iconSprite->pos = {375, 330};
        page->itemNameLabel = AddLabel(*pw, "page.name", 375, 520, 620, 56, 36);
        page->itemNameLabel->color = kGold;
        page->itemTextLabel = AddLabel(*pw, "page.text", 375, 760, 600, 380, 25);
        page->itemTextLabel->align = ui::Align::Left;
        page->itemTextLabel->valignCenter = false;
        page->button = AddButton(*pw, "page.main", 215, 1010, 300, 100, 27, &page->buttonText);
        page->button->shortcut = "enter";
        page->button->onClick = [page] { page->Button(); };
        // This button and the throw button share one place, (535, 1010), and both start inactive.
        // With both active they would cover each other.
        page->nowUseButton = AddButton(*pw, "page.second", 535, 1010, 300, 100, 27, &page->nowUseButtonText);
        page->nowUseButton->onClick = [page] { page->NowUseButton(); };
        page->nowUseButton->active = false;
        page->throwButtonObj = AddButton(*pw, "page.throw", 535, 1010, 300, 100, 27, &page->throwButtonText);
        page->throwButtonObj->onClick = [page] { page->ThrowButton(); };
        page->throwButtonObj->active = false;
        auto* pageClose = AddButton(*pw, "page.close", 375, 1140, 300, 80, 28, &page->closeButtonText);
        pageClose->shortcut = "escape";
        pageClose->onClick = [setting] { ItemWindowHost::CloseItemDetealWindow(setting, false); };
    };

    // Alert.
    // Above the result windows too: the item return reports over the game-over panel.
    ui::Node* aw = ModalWindow(layer, "alert", 320, 640, 620, 440, "alert");
    alert->windowObj = aw;
    alert->buildWidgets = [alert, aw] {
        alert->text = AddLabel(*aw, "alert.text", 375, 600, 560, 280, 28);
        auto* alertClose = AddButton(*aw, "alert.close", 375, 790, 260, 80, 28, &alert->closeCaption);
        alertClose->shortcut = "escape";
        alertClose->onClick = [alert] { alert->CloseWindow(); };
    };
}
