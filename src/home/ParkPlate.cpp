/*
 * Turns stored perk records into text, colours and icons, and handles the button of a perk plate.
 * A listed plate finds its record through its position in haveParkDataList, an equipped one
 * through its equip slot; both then go through Fill. The button discards, unequips or equips
 * depending on BuyFlg and type. Equipping and unequipping end by refreshing the character detail
 * and closing the perk window, while discarding keeps the window open and rebuilds its list.
 */
#include "home/ParkPlate.h"

#include <string>

#include "data/ParkData.h"
#include "home/HomeControoler.h"
#include "home/ParkWindow.h"
#include "home/UnitDetealWindow.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "services/SoundController.h"
#include "state/GlobalParam.h"
#include "state/ParkState.h"
#include "state/Points.h"
#include "state/SafeMath.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

namespace ParkView {
std::string EffectsText(int buffID, int buffNum, int debuffID, int debuffNum, const char* drawbackBreak) {
    std::string s = "[ffe7bd]" + ParkAbirtyText::GetParkAbirtyText(buffID, buffNum, CurrentLang()) + "[-]";
    // A debuffID of -1 means the perk has no drawback, and then the separator is left out as well.
    if (debuffID != -1)
        s += std::string(drawbackBreak) + "[a9ccff]" +
             ParkAbirtyText::GetParkAbirtyText(debuffID, debuffNum, CurrentLang()) + "[-]";
    return s;
}

ui::Color RarityColor(const HomeControoler* hub, int r) {
    // Without a hub, or with a rarity outside its table, the colour falls back to white, which
    // leaves a tinted sprite unchanged.
    if (hub && r >= 0 && r < static_cast<int>(hub->rarertyColor.size())) return hub->rarertyColor[r];
    return ui::Color{1, 1, 1, 1};
}

int EquippedSlot(int e) {
    const int slot = Keys::EquipPark[e].Get();
    // Checked in this order so that the slot is known to be in range before it indexes ParkData;
    // callers can pass any result other than -1 straight to GetParkData.
    if (slot < 0 || slot >= GetState::PARK_STORE_NUM || !Keys::ParkData[slot].Has()) return -1;
    return slot;
}

std::string RarityName(const HomeControoler* hub, int r) {
    if (r < 0 || r > 3) return "";
    return hub ? hub->reartyText[r] : std::string();
}
}  // namespace ParkView

// Rarity 0 gives 10, 1 gives 20, 2 gives 50 and 3 gives 100. It reads rearty, so Fill must have
// run for the current record.
int ParkPlate::BuyPoint() const { return rearty * rearty * 10 + 10; }

void ParkPlate::Fill(int slot, const char* drawbackBreak) {
    // Record layout: 0 rarity, 1 perk kind, 2 and 3 the bonus and its amount, 4 and 5 the drawback
    // and its amount.
    const auto d = GetState::GetParkData(slot);
    rearty = d[0];
    if (text[0]) text[0]->SetText(std::string(ParkData::GetParkName(d[1], CurrentLang())) + " ");
    if (text[1]) text[1]->SetText(ParkView::EffectsText(d[2], d[3], d[4], d[5], drawbackBreak));
    const ui::Color c = ParkView::RarityColor(homeControoler, rearty);
    if (text[3]) {
        text[3]->SetText(ParkView::RarityName(homeControoler, rearty));
        text[3]->color = c;
    }
    if (iconSprite[0]) iconSprite[0]->spriteName = "Park_Icon_" + std::to_string(d[1]);
    if (iconSprite[1]) iconSprite[1]->tint = c;
}

void ParkPlate::InstancePlate() {
    const auto& list = GetState::haveParkDataList;
    if (parkIndex < 0 || parkIndex >= static_cast<int>(list.size())) return;
    // The store slot is kept besides the list position because sorting moves positions, while the
    // save keys go by slot.
    parkDataIndex = list[parkIndex].dataIndex;
    Fill(parkDataIndex, "\n");
    if (button && button->caption) {
        if (BuyFlg)
            button->caption->SetText(IsEnglish() ? "[ffdd00]" + std::to_string(BuyPoint()) + "[-]\ngrowth points"
                                                 : "成長pt\n[ffdd00]" + std::to_string(BuyPoint()) + "[-]\nに変換");
        else
            button->caption->SetText(ByLangage("装備", "Equip"));
    }
}

void ParkPlate::InstanceEquipPlate() {
    type = PerkPlateKind::Equipped;
    const int slot = ParkView::EquippedSlot(parkEquipPos);
    if (root) root->active = slot != -1;
    if (slot == -1) return;
    parkDataIndex = slot;
    Fill(slot, "\n");
    if (button && button->caption) button->caption->SetText(ByLangage("外す", "Unequip"));
}

void ParkPlate::Button() {
    if (GlobalParam.WindowOpenFlg) return;
    if (BuyFlg && type == PerkPlateKind::Listed) {
        Keys::ParkData[parkDataIndex].Delete();
        Points::AddGrow(BuyPoint());
        // Rebuilding the list deletes this plate: nothing of it may be touched afterwards.
        SoundController* sound = homeControoler && homeControoler->setting ? homeControoler->setting->soundController
                                                                           : nullptr;
        if (ParkWindow* w = parkWindow) w->OpenBuyParkWindow();
        if (sound) sound->SoundPlay(Sfx::EquipPerk);
        return;
    }
    if (type == PerkPlateKind::Equipped) {
        Keys::EquipPark[parkEquipPos].Set(-1);
    } else {
        // Two perks of one kind cannot be worn together. The slot being filled is skipped, since
        // its perk is about to be replaced, so swapping in another perk of that same kind is
        // allowed.
        const int kind = GetState::GetParkData(parkDataIndex)[1];
        for (int e = 0; e < GlobalParam.maxParkNum && e < GetState::PARK_EQUIP_NUM; ++e) {
            if (e == parkEquipPos) continue;
            const int other = ParkView::EquippedSlot(e);
            if (other == -1) continue;
            if (GetState::GetParkData(other)[1] == kind) {
                if (homeControoler) homeControoler->OpenArratWindow(AlertType::PerkAlreadyEquipped);
                return;
            }
        }
        Keys::EquipPark[parkEquipPos].Set(parkDataIndex);
    }
    if (homeControoler) {
        if (homeControoler->unitDetealWindowCtl) homeControoler->unitDetealWindowCtl->ShowUnitDetealWindow();
        homeControoler->CloseParkDetealWindow();
    }
}
