#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "home/FloorPlate.h"
#include "platform/Engine.h"

namespace ui {
class Node;
class Grid;
}  // namespace ui
class SettingManerger;
class HomeWindowHost;

// The list of areas a run may start in: the castle floors opened so far and, once the first
// floor is cleared, survival mode. A choice goes through confirmation 3.
class FloorWindow : public Component {
public:
    void OpenWindow();
    void DellListPlate();
    void OpenYesNoWindow(int areaNum);

    const std::vector<std::unique_ptr<FloorPlate>>& Plates() const { return plates_; }

    // Scene settings. `generatePlate` makes one plate's widgets in the grid: its button (named
    // after the area) with the caption label.
    std::function<ui::Button*(ui::Grid& grid, int areaNum)> generatePlate;
    ui::Grid* gridObj = nullptr;
    HomeWindowHost* homeControoler = nullptr;
    SettingManerger* setting = nullptr;

private:
    void AddPlate(int areaNum, bool enabled);
    std::vector<std::unique_ptr<FloorPlate>> plates_;
};
