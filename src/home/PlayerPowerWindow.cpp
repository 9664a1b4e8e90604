/*
 * Lists the upgrades and carries a purchase from the row's button through the confirmation to its
 * effects. A row calls PowerUpButton, which only asks; PowerUpDo then plays the flash and, two
 * seconds later, runs either EndPowerUp or OpnePlayerBuildWindow. PowerUpDo takes the Cover hold
 * and both of those endings release it, so a new path out of the flash must release it too.
 */
#include "home/PlayerPowerWindow.h"

#include "data/ParkData.h"
#include "home/HomeWindowHost.h"
#include "home/PlayerStateBuildWindow.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "services/SoundController.h"
#include "state/GlobalParam.h"
#include "state/ItemState.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

void PlayerPowerWindow::Sound(Sfx n) {
    if (setting && setting->soundController) setting->soundController->SoundPlay(n);
}

void PlayerPowerWindow::DellListPlate() {
    // The rows point to widgets under the grid, and the buttons' handlers point back to the rows,
    // so both sets are dropped together.
    plates_.clear();
    if (gridObj) gridObj->DestroyChildren();
}

void PlayerPowerWindow::OpenWindow() {
    DellListPlate();
    if (growPointLabel)
        growPointLabel->SetText(std::string(ByLangage("成長ポイント:", "Growth points : ")) +
                                std::to_string(Keys::GrowPoints.Get()));
    for (int i = 0; i < ParkData::POWER_NUM; ++i) {
        if (!gridObj || !generatePlate) break;
        PlateWidgets w = generatePlate(*gridObj, i);
        auto plate = std::make_unique<PlayerPowerPlate>();
        plate->powerID = i;
        plate->playerPowerWindow = this;
        plate->button = w.button;
        plate->icon = w.icon;
        for (int k = 0; k < 4; ++k) plate->label[k] = w.label[k];
        // The handler keeps this raw pointer; it stays valid after the move below, because moving
        // a unique_ptr leaves the row at the same address.
        PlayerPowerPlate* p = plate.get();
        if (w.button) w.button->onClick = [p] { p->Button(); };
        p->ShowPlate();
        plates_.push_back(std::move(plate));
    }
    if (gridObj) gridObj->Reposition();
}

void PlayerPowerWindow::PowerUpButton(DialogType type, int point, int ID) {
    // The question's hold, taken before the hub asks it (its window guard lets it through).
    ModalOf(setting).Take(ui::Hold::Prompt);
    if (homeControoler) homeControoler->OpenYesNoWindow(type, point, ID, 1);
}

void PlayerPowerWindow::PowerUpDo(int ID) {
    Sound(Sfx::PowerUp);
    // The purchase's flash holds the hub's openers until the window comes back.
    ModalOf(setting).Take(ui::Hold::Cover);
    ui::Node* flash = homeControoler ? homeControoler->FlashEff() : nullptr;
    if (flash) {
        flash->active = true;
        if (ui::Tween* t = flash->GetTween(ui::TweenKind::Alpha)) {
            t->ResetToBeginning();
            t->PlayForward();
        }
    }
    // The reset leads to the build window instead of back to the power window, so just one of the
    // two endings is scheduled.
    if (ID == ParkData::POWER_RESET)
        Invoke("OpnePlayerBuildWindow", 2.0f, [this] { OpnePlayerBuildWindow(); });
    else
        Invoke("EndPowerUp", 2.0f, [this] { EndPowerUp(); });
    // Capacity grows by one from the value in GlobalParam: 10 becomes 11.
    if (ID == ParkData::POWER_ITEM_BOX) GetState::SetItemBoxCapacity(GlobalParam.maxItemBoxNum + 1);
    if (ID == ParkData::POWER_HAVE_ITEM) GetState::SetHaveItemCapacity(GlobalParam.maxHaveItemNum + 1);
    if (ID == ParkData::POWER_ABIRTY_POINTS && homeControoler) {
        const int points = Keys::AbirtyPoints.Get();
        if (points > 0) homeControoler->ShowBage(0, points);
    }
}

void PlayerPowerWindow::EndPowerUp() {
    ModalOf(setting).LetGo(ui::Hold::Cover);
    if (homeControoler) {
        if (ui::Node* flash = homeControoler->FlashEff()) flash->active = false;
        if (ui::Node* plate = homeControoler->WindowPlate()) plate->active = false;
        // The confirmation is closed before the power window opens again, since rows ignore
        // presses while yesNoWindowShowFlg is set.
        homeControoler->CloseYesNoWindow();
        homeControoler->OpenPlayerPowerWindow();
    }
}

void PlayerPowerWindow::OpnePlayerBuildWindow() {
    ModalOf(setting).LetGo(ui::Hold::Cover);
    if (homeControoler) {
        if (ui::Node* flash = homeControoler->FlashEff()) flash->active = false;
        homeControoler->CloseYesNoWindow();
    }
    if (window) window->active = false;
    // ShowWindow reads the unspent ability points from the store as it opens, and Home mode gives
    // the window its close button.
    if (playerStateBuildWindow) playerStateBuildWindow->ShowWindow(BuildMode::Home);
}
