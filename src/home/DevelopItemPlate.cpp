/*
 * Fills one row of the crafting list from the entry its posIndex points at, and passes a press on
 * to the controller's material panel. The controller creates the plate and its widgets, then calls
 * InstancePlate, which may run again with another posIndex when the plate is reused during
 * scrolling.
 */
#include "home/DevelopItemPlate.h"

#include <algorithm>
#include <string>

#include "data/ItemData.h"
#include "home/DeveropConrooler.h"
#include "home/HomeControoler.h"
#include "home/HomeLinks.h"
#include "platform/SpriteAtlas.h"
#include "platform/ui/Widgets.h"
#include "state/GlobalParam.h"

DevelopItemPlate::DevelopItemPlate() = default;

void DevelopItemPlate::InstancePlate() {
    const auto& list = GetState::developItemDataList;
    // A stale index past the end of a shortened list leaves the plate as it was.
    if (posIndex < 0 || posIndex >= static_cast<int>(list.size())) return;
    const ItemDataList& e = list[posIndex];
    itemDataIndex = e.dataIndex;
    if (text[0]) text[0]->SetText(ItemData::GetItemName(e.itemID, CurrentLang()));
    if (text[1]) {
        HomeControoler* hub = deveropConrooler ? deveropConrooler->homeControoler : nullptr;
        std::string figures = HomeLinks::ItemFigures(hub ? hub->setting : nullptr, e.itemID);
        // The item's figures are preferred; its plain description fills in when there are none.
        text[1]->SetText(figures.empty() ? ItemData::GetItemText(e.itemID, CurrentLang()) : figures);
    }
    ShowSprite(e.itemID);
    // This check also overwrites the controller's material reservations, so they cannot be relied
    // on after a plate is refilled.
    buildOkFlg = deveropConrooler && deveropConrooler->CheckBuildItem(itemDataIndex);
    if (button && button->caption)
        button->caption->SetText(buildOkFlg ? ByLangage("生成", "Transmute") : ByLangage("素材確認", "Need materials"));
    if (noBuildLavel) {
        noBuildLavel->active = !buildOkFlg;
        if (auto* l = dynamic_cast<ui::Label*>(noBuildLavel)) l->SetText(ByLangage("素材不足", "Missing materials"));
    }
}

void DevelopItemPlate::ShowSprite(int itemID) {
    if (!iconSprite) return;
    const std::string name = "item_" + std::to_string(itemID);
    iconSprite->spriteName = name;
    const ui::Vec2 s = SpriteAtlas::Size(name);
    // Fits the longer side to 140 pixels, then applies the item's percentage. A 280 by 140 sprite
    // at 50 gives a = 0.5, so 140 by 70 and finally 70 by 35. The floor of 1 avoids dividing by
    // zero for an empty size.
    const float a = 140.0f / std::max(1.0f, std::max(s.x, s.y));
    const int scale = ItemData::GetItemColumn(itemID, ItemData::COL_ICON_SCALE);
    const int h = static_cast<int>(a * s.y) * scale / 100;
    const int w = static_cast<int>(a * s.x) * scale / 100;
    iconSprite->size = {static_cast<float>(w), static_cast<float>(h)};
}

void DevelopItemPlate::Button() {
    if (deveropConrooler) deveropConrooler->OpenNeewMaterialsWindow(itemDataIndex, buildOkFlg);
}
