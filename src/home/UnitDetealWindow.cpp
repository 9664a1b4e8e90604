/*
 * Fills the character window and leads from its perk slots to the perk window.
 * ShowUnitDetealWindow first refreshes the shared player figures and perk list in GlobalParam,
 * then writes them into the widgets. The four numbered handlers pass their slot to ParkButton,
 * which swaps this window for the perk one through homeControoler.
 */
#include "home/UnitDetealWindow.h"

#include <string>

#include "data/ParkData.h"
#include "home/HomeControoler.h"
#include "home/ParkPlate.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "rules/PlayerStats.h"
#include "state/GlobalParam.h"
#include "state/ParkState.h"
#include "state/SaveKeys.h"

void UnitDetealWindow::ShowUnitDetealWindow() {
    buildWidgets();
    // Both refreshes must come before the widgets are filled, or the window would show figures
    // from before the last change.
    GetState::GetPlayerStasts();
    GetState::GetParkDataList();
    // The stored level counts from zero, so a stored 0 is shown as Lv.1.
    if (nameLabel) nameLabel->SetText("Lv." + std::to_string(GlobalParam.playerLevel + 1) + " " + Keys::PlayerName.Get());
    for (int j = 2; j < static_cast<int>(patametaLabel.size()); ++j)
        if (patametaLabel[j]) patametaLabel[j]->SetText(std::to_string(GlobalParam.playerParameta[j]));
    for (int e = 0; e < GetState::PARK_EQUIP_NUM; ++e) {
        if (e >= GlobalParam.maxParkNum) continue;  // locked slots keep their hidden frame
        // EquippedSlot turns an equip position into an index in the player's perk list; -1 means
        // that nothing is equipped there.
        const int slot = ParkView::EquippedSlot(e);
        if (parkFream[e]) parkFream[e]->active = true;
        if (slot == -1) {
            if (parkIcon[e]) parkIcon[e]->spriteName = "Minimap_Zoom_Button_Plus";
            if (parkFream[e]) parkFream[e]->normalColor = ParkView::RarityColor(homeControoler, 0);
            if (parkName[e]) parkName[e]->SetText(ByLangage("空き", "Empty"));
            if (parkFream[e]) parkFream[e]->description = ByLangage("パーク枠（空き）", "perk slot (empty)");
        } else {
            // In a perk's data, entry 0 is the rarity, which picks the tint and rarity name, and
            // entry 1 the perk kind, which picks icon and name.
            const auto d = GetState::GetParkData(slot);
            if (parkIcon[e]) parkIcon[e]->spriteName = "Park_Icon_" + std::to_string(d[1]);
            if (parkFream[e]) parkFream[e]->normalColor = ParkView::RarityColor(homeControoler, d[0]);
            if (parkName[e]) parkName[e]->SetText(ParkData::GetParkName(d[1], CurrentLang()));
            if (parkFream[e])
                parkFream[e]->description = std::string(ByLangage("パーク枠：", "perk slot: ")) +
                                            ParkData::GetParkName(d[1], CurrentLang()) + " (" +
                                            ParkView::RarityName(homeControoler, d[0]) + ")";
        }
    }
}

void UnitDetealWindow::ParkButton(int slot) {
    // Slots not yet unlocked ignore the tap, by the same limit that keeps their frames unfilled
    // above.
    if (!homeControoler || slot >= GlobalParam.maxParkNum) return;
    // This window is closed before the other opens, so the two are not open together.
    homeControoler->CloseUnitDetealWindow();
    homeControoler->OpenParkDetealWindow(slot);
}

void UnitDetealWindow::ParkButton0() { ParkButton(0); }
void UnitDetealWindow::ParkButton1() { ParkButton(1); }
void UnitDetealWindow::ParkButton2() { ParkButton(2); }
void UnitDetealWindow::ParkButton3() { ParkButton(3); }
