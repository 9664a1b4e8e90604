#pragma once
#include <string>

#include "platform/Engine.h"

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
// through it. `buttonType` is the page:
//   0 found item, 1 carried item, 2 give up (full bag), 4 put into the box,
//   5 exchange with a full box, 6 take out of the box, 7 exchange with a full bag,
//   8 repair or dismantle at home.
class ItemDetealWindow : public Component {
public:
    void Update(float dt) override;
    // A page that stepped under the dialog steps back in the next frame's Update once the
    // dialog is gone: until then a frame has work, so time jumps do not pass over it.
    bool Busy() const override;
    void ShowGetItemDeteal(int itemID, ItemObj* itemObj, int useNum);
    void ShowItemDeteal(int slot, int useNum);
    void ShowThrowItemDeteal(int slot);
    void ShowItemBoxDeteal(int slot, int page, int useNum);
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
    int buttonType = 0;
    int useNum = 0;
    float throwPos[3] = {0.0f, 1.0f, 0.0f};
    // Where thrown items land outside a run (the safe house's room, set by its scene). Without
    // a room to land in, the page offers no throwing, so nothing thrown is lost.
    ui::Node* homeRoom = nullptr;
    int windowDepth = 0;  // the page's draw order among the windows (scene set-up)

private:
    void ShowPage(int page, int id, int slot, int uses);
    void SetMainButton(const char* jp, const char* en, bool enabled);
    void FinishTake(ItemObj* obj);
    void EnsureObjectAlive();
    void StepUnderDialog(bool under);
};

// Which row of the dismantle yields serves a dismantled item; -1 for items that cannot be
// dismantled (anything but physical weapons and armour).
int RecycleRowOf(int itemID);
