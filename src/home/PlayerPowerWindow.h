#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "home/PlayerPowerPlate.h"
#include "platform/Engine.h"
#include "state/Modes.h"

namespace ui {
class Node;
class Label;
class Grid;
class Button;
class Sprite;
}  // namespace ui
class SettingManerger;
class HomeWindowHost;
class PlayerStateBuildWindow;

// The seven permanent upgrades sold for grow points. A purchase goes through the shared
// confirmation (PowerUpDialog of the row), which pays and calls PowerUpDo; the reset (upgrade 6) then
// hands over to the character build window.
class PlayerPowerWindow : public Component {
public:
    struct PlateWidgets {
        ui::Button* button = nullptr;  // caption: "MAX" or the buy word
        ui::Label* label[4] = {};
        ui::Sprite* icon = nullptr;
    };

    void OpenWindow();
    void DellListPlate();
    void PowerUpButton(DialogType type, int point, int ID);
    void PowerUpDo(int ID);
    void EndPowerUp();
    void OpnePlayerBuildWindow();

    const std::vector<std::unique_ptr<PlayerPowerPlate>>& Plates() const { return plates_; }

    // Scene settings. `generatePlate` makes row `powerID`'s widgets in the grid, which lays
    // the rows out one below the other.
    std::function<PlateWidgets(ui::Grid& grid, int powerID)> generatePlate;
    ui::Grid* gridObj = nullptr;
    ui::Node* window = nullptr;  // the power window object
    ui::Label* growPointLabel = nullptr;
    HomeWindowHost* homeControoler = nullptr;
    PlayerStateBuildWindow* playerStateBuildWindow = nullptr;
    SettingManerger* setting = nullptr;

private:
    void Sound(Sfx n);
    std::vector<std::unique_ptr<PlayerPowerPlate>> plates_;
};
