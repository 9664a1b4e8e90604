/*
 * Fills one upgrade row from the stored level and the ParkData tables, and passes a press of its
 * button on to the owning window. The level is read from the store on each use, so no price is
 * cached, but the labels and button change only when ShowPlate runs again.
 */
#include "home/PlayerPowerPlate.h"

#include "data/ParkData.h"
#include "home/PlayerPowerWindow.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "state/GlobalParam.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

namespace {
int Level(int id) { return Keys::PlayerPower[id].Get(); }
}  // namespace

int PlayerPowerPlate::GetNeedPoint() const { return ParkData::GetPowerCost(powerID, Level(powerID)); }

void PlayerPowerPlate::ShowPlate() {
    // The limit depends on whether ClreaAreaID[5] is 1, so it is worked out again at each refresh.
    maxNum = ParkData::GetPowerMaxLevel(powerID, Keys::ClreaAreaID[5].Get() == 1);
    const int level = Level(powerID);
    if (label[0]) label[0]->SetText(ParkData::GetPowerName(powerID, CurrentLang()));
    if (label[1]) label[1]->SetText(ParkData::GetPowerText(powerID, CurrentLang()));
    if (label[2]) label[2]->SetText(std::to_string(GetNeedPoint()));
    if (label[3])
        label[3]->SetText(powerID == ParkData::POWER_RESET ? std::string()
                                                           : std::to_string(level) + "/" + std::to_string(maxNum));
    if (icon) icon->spriteName = "power_" + std::to_string(powerID);
    // An unlimited upgrade stops where its price would no longer fit (SaveKeys' bound).
    const bool atMax = (maxNum != -1 && level >= maxNum) || level >= SaveKeys::MaxPowerLevel(powerID);
    const SettingManerger* s = playerPowerWindow ? playerPowerWindow->setting : nullptr;
    if (button) {
        // With a maximum of 5, level 4 leaves the button enabled and level 5 disables it; -1 skips
        // that test.
        button->SetEnabled(!atMax);
        if (button->caption) {
            button->caption->SetText(atMax ? "MAX" : ByLangage("強化", "Upgrade"));
            if (s && s->color.size() >= 2) button->caption->color = s->color[atMax ? 1 : 0];
        }
    }
}

void PlayerPowerPlate::Button() {
    if (GlobalParam.yesNoWindowShowFlg || !playerPowerWindow) return;
    // The price is taken at the press, so it matches the level stored then.
    playerPowerWindow->PowerUpButton(PowerUpDialog(powerID), GetNeedPoint(), powerID);
}
