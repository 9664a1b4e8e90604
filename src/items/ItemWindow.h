#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/ui/BuildOnce.h"
#include "platform/ui/Widgets.h"
#include "state/Modes.h"

class SettingManerger;
class ItemWindow;

// One cell of an item list: the picture, the name, the uses of weapons and armour and the
// equipped marker of one slot. It is the list's button, named "cell" + its position.
class itemIcon final : public ui::Button {
public:
    explicit itemIcon(std::string name);
    void ShowIcon();
    void ShowSprite();
    bool Click() override;  // runs Button() when the cell holds an item
    bool RespondsNow() const override { return isEnabled && active; }
    void Button();

    ItemWindow* itemWindow = nullptr;
    ui::Label* useNumLavel = nullptr;
    ui::Sprite* icon = nullptr;
    ui::Label* quiteLavel = nullptr;
    int itemDataIndex = 0;
    ItemListMode type = ItemListMode::Bag;
    int itemID = 0;
    int itemUseNum = 0;
    int cell = -1;  // its position in the list ("cell" + cell)
};

// The item lists: the carried items (modes Bag, PutAway, BagFullPutAway and the home Repair list)
// and the item box (modes TakeOut and BoxFullTakeOut, by itemBoxType). The carried lists and the box list have a window
// each (windowObj, boxWindowObj) so that the box can be shown over the carried list's place;
// the hosts show and hide them, this component fills them. It also moves items between the
// carried grid and the box.
class ItemWindow : public Component {
public:
    // The lists' widgets (both lists), made when it first opens (see ui::BuildOnce).
    ui::BuildOnce buildWidgets;
    void OpenItemWindow(ItemListMode type);
    void OpenItemChangeWindow(int getItemID, int getItemUseNum);
    void OpenItemBoxWindow(BoxListMode itemBoxType);
    void OpenItemRecycleWindow();
    void DellListPlate();
    void InItemBox();
    void OutItemBox();
    void CheckItemBoxBlunk();

    // The list mode the carried window was last filled in: which cell a tap means.
    ItemListMode ListMode() const { return listMode_; }

    SettingManerger* setting = nullptr;
    ui::Node* windowObj = nullptr;  // the carried lists' window
    ui::Node* boxWindowObj = nullptr;  // the item box list's window
    ui::Grid* gridObj = nullptr;
    ui::Grid* boxGridObj = nullptr;
    ui::Label* windowTitleLabel = nullptr;
    ui::Label* boxWindowTitleLabel = nullptr;
    ui::Label* itemWindowLavel = nullptr;  // instruction line of the carried lists
    ui::Label* boxItemWindowLavel = nullptr;  // instruction line of the box list
    ui::Label* closeCaption = nullptr;
    ui::Label* boxCloseCaption = nullptr;
    int getItemID = 0;
    int getItemUseNum = 0;
    BoxListMode itemBoxType = BoxListMode::TakeOut;

private:
    void BuildList(ui::Grid* grid, ItemListMode type, int slots, bool packedRepairList);
    void KeepCells(ui::Grid* grid);
    itemIcon* TakeCell(ui::Grid& grid, int cell);
    ItemListMode listMode_ = ItemListMode::Bag;
    // Cells of emptied lists, out of every tree, by position: most rooms open a list, and its
    // cells are refilled instead of made again. A kept cell is shown only after a refill.
    std::vector<std::unique_ptr<itemIcon>> spareCells_;
};
