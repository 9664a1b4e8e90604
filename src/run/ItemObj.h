#pragma once
#include <string>

#include "platform/ui/Widgets.h"
#include "state/Modes.h"

class SettingManerger;

// A searchable object of a room: a tappable sprite that may hold one item, chosen when the
// room is built, and may have to be broken, opened or unlocked first.
class ItemObj : public ui::Sprite {
public:
    ItemObj(std::string name, std::string baseSprite, ObjKind objType, SettingManerger* setting);
    // The object's start-up: chest conversion and the item draw.
    void InitObj();
    void ClickObj();
    void GetItemAction();
    void OpenPiccikngBox();
    void EmiitOff();
    void OpenYesNoWindow();
    bool Click() override;
    bool RespondsNow() const override;
    void Advance(float dt) override;
    bool AdvancesQuietly(float dt) const override { return fallLeft <= 0 && ui::Sprite::AdvancesQuietly(dt); }

    int itemID = 0;  // > 0 an item, 0 empty and unsearched, -1 searched
    int itemUseNum = -1;
    int dropItemRank = 0;
    bool noChoiceItemIDFlg = false;
    bool pikkincgSuccessFlg = false;
    ObjKind objType = ObjKind::None;
    int moveX = 50;
    std::string baseSprite;
    ui::Sprite* glow = nullptr;
    SettingManerger* setting = nullptr;

    // A loose object still falling into place: design pixels left to fall.
    float fallLeft = 0;

    // What the text front-end and the log call it, by kind and sprite.
    std::string DisplayName() const;

private:
    void RefreshDescription();
    // The row of the names table found for baseSprite (-1: none), and the sprite it was found
    // for: the description is made again on every search and tap.
    mutable std::string namedSprite_;
    mutable int nameRow_ = -2;
};

// Places an item in the current room as a loose object that is destroyed when taken.
ItemObj* DropItemIntoRoom(ui::Node& room, int itemID, int useNum, SettingManerger* setting);
