#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/ItemData.h"
#include "home/DevelopItemPlate.h"
#include "platform/Engine.h"
#include "platform/ui/BuildOnce.h"
#include "state/Modes.h"

namespace ui {
class Node;
class Label;
class Sprite;
class Button;
class Grid;
}  // namespace ui
class HomeControoler;
class DevelopItemPlate;
class DeveropConrooler;

namespace GetState {
// The recipes of the crafting tab being shown.
extern std::vector<ItemDataList> developItemDataList;
// Fills developItemDataList with the known recipes of tab `type`; with a controller, only the
// makeable ones.
void GetDevelopItemDataList(CraftTab type, DeveropConrooler* deveropConrooler);
// The tab a product belongs to, None for an unknown item.
CraftTab DevelopTab(int itemID);
}  // namespace GetState

// The crafting window: four tabs of recipes as a recycled list of plates, the makeable filter,
// the detail panel with each material found or missing, and the transmutation.
class DeveropConrooler : public Component {
public:
    DeveropConrooler();
    ~DeveropConrooler() override;
    // The window's widgets, made when it first opens (see ui::BuildOnce).
    ui::BuildOnce buildWidgets;

    // CraftTab::None keeps the tab shown.
    void ShowDevelopWindow(CraftTab type);
    void TAb0();
    void TAb1();
    void TAb2();
    void TAb3();
    void TabShow(CraftTab num);
    void CheckBox();
    bool CheckBuildItem(int developID);
    bool CheckHaveItem(int itemID, int materialPos);
    // `buildOk`: every material is at hand (the question), else the list of what is missing.
    void OpenNeewMaterialsWindow(int developID, bool buildOk);
    void CloseDevelopDetealButton();
    void YesButton();
    void EndEffect();
    void DellListPlate();
    // Scrolls the list by whole plates (positive = further down) and relabels the plates.
    void ScrollPlates(int plates);
    // Places the plates after a scroll, moves those that left the view, and names the visible
    // ones recipe0, recipe1, ... top to bottom.
    void LayoutPlates();

    // Scene settings.
    ui::Grid* gridObj = nullptr;  // the list's view; its one child `listContent` scrolls
    ui::Node* listContent = nullptr;  // parent of the plates, as tall as the whole list
    std::array<ui::Button*, 4> tabButtons{};
    std::array<ui::Label*, 4> tabLavel{};
    ui::Node* checkBoxObj = nullptr;  // the tick
    ui::Label* emptyLabel = nullptr;  // shown when the tab lists nothing
    ui::Node* developDetealWindow = nullptr;
    ui::Label* textLabel = nullptr;
    std::array<ui::Label*, 5> itemNameLabel{};
    std::array<ui::Label*, 5> itemStateLabel{};  // "found" / "missing" beside each material
    ui::Button* button = nullptr;  // transmute
    ui::Node* effect = nullptr;  // full-screen flash with an alpha tween
    HomeControoler* homeControoler = nullptr;
    float platePixels = 170.0f;  // the list step on screen

    // Set by the constructor.
    float margin = 0.285f;
    CraftTab type = CraftTab::PhysicalWeapons;
    std::array<int, 5> hitHaveItemIndex{};
    std::array<int, 5> hitItemBoxIndex{};

    // Runtime.
    int developID = -1;
    bool effectFlg = false;
    std::vector<std::unique_ptr<DevelopItemPlate>> plates;

private:
    void ResetHits();
    void BuildPlate(int posIndex);
    std::array<int, 5> usedHave_{};
    std::array<int, 5> usedBox_{};
};
