#pragma once
#include <string>

#include "platform/Engine.h"
#include "platform/ui/BuildOnce.h"
#include "state/Modes.h"

namespace ui {
class Node;
class Label;
class Sprite;
class Button;
}  // namespace ui
class SettingManerger;
class ItemObj;

// The item page: picture, name, figures and description of one item, with a main button, an
// optional second button and a throw-away button. Every change of hands of an item goes
// through it. `buttonType` is the page; each page is one row of a table: its buttons, their
// captions, when they are enabled and what they do.
class ItemDetealWindow : public Component {
public:
    // The window's widgets, made when it first opens (see ui::BuildOnce).
    ui::BuildOnce buildWidgets;
    // The page steps back to its own depth once the dismantle question asked over it is gone;
    // Busy until it has.
    void Update(float dt) override;
    bool Busy() const override;
    void ShowGetItemDeteal(int itemID, ItemObj* itemObj, int useNum);
    void ShowItemDeteal(int slot, int useNum);
    void ShowThrowItemDeteal(int slot);
    void ShowItemBoxDeteal(int slot, ItemPage page, int useNum);
    void ShowItemRecycleDeteal(int slot, int useNum);
    // The figures line: recovery, power and accuracy, reduction, durability.
    std::string ShowItemText(int itemID, bool useNumFlg, bool kaigyouFlg) const;
    void ShowSprite();
    void ShowButton();

    void Button();
    void NowUseButton();
    void ThrowButton();
    void UseButtonDo(bool nowUseFlg);
    void DropItemInstance(int itemID, int useNum);
    void DoRecycle();
    void ItemRecoverSoundPlay();

    SettingManerger* setting = nullptr;
    ui::Node* windowObj = nullptr;  // the page's window, shown and hidden by the hosts
    ui::Button* button = nullptr;
    ui::Label* itemNameLabel = nullptr;
    ui::Label* itemTextLabel = nullptr;
    ui::Label* buttonText = nullptr;
    ui::Sprite* iconSprite = nullptr;
    ui::Button* nowUseButton = nullptr;
    ui::Label* nowUseButtonText = nullptr;
    ui::Button* throwButtonObj = nullptr;
    ui::Label* throwButtonText = nullptr;
    ui::Label* closeButtonText = nullptr;
    ItemObj* itemObj = nullptr;
    ItemObj* tmpItemObj = nullptr;
    int itemID = 0;
    int itemDataIndex = -1;
    ItemPage buttonType = ItemPage::Found;
    int useNum = 0;
    float throwPos[3] = {0.0f, 1.0f, 0.0f};
    // Where thrown items land outside a run (the safe house's room, set by its scene). Without
    // a room to land in, the page offers no throwing, so nothing thrown is lost.
    ui::Node* homeRoom = nullptr;
    int windowDepth = 0;  // the page's draw order among the windows (scene set-up)

private:
    struct Caption {
        const char* jp;
        const char* en;
    };
    struct Row {
        ItemPage page;
        Caption main;  // {nullptr, nullptr}: by the item's kind (ShowButton)
        bool (*mainEnabled)(const ItemDetealWindow&);  // nullptr: always
        void (ItemDetealWindow::*onMain)();
        Caption second;  // {nullptr, nullptr}: no second button
        bool (*secondShown)(const ItemDetealWindow&);  // nullptr: always, when it has a caption
        void (ItemDetealWindow::*onSecond)();
        bool canThrow;  // the throw-away button, where an item can land
    };
    // The row of a page; nullptr for a number no page has.
    static const Row* RowOf(ItemPage page);

    // Main buttons.
    void TakeFound();
    void UseCarried();
    void DiscardForFound();
    void PutIntoBox();
    void SwapIntoFullBox();
    void TakeOutOfBox();
    void SwapIntoFullBag();
    void RepairAtHome();
    // Second buttons.
    void UseFoundNow();
    void AskDismantle();

    void ShowPage(ItemPage page, int id, int slot, int uses);
    void ShowRowButtons();
    void SetMainButton(const char* jp, const char* en, bool enabled);
    void FinishTake(ItemObj* obj);
    void EnsureObjectAlive();
    void StepUnderDialog(bool under);
};

// Which row of the dismantle yields serves a dismantled item; -1 for items that cannot be
// dismantled (anything but physical weapons and armour).
int RecycleRowOf(int itemID);
