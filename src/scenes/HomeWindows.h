#pragma once
#include <functional>

class Scene;
class SettingManerger;
class HomeWindowHost;
class FloorWindow;
class PlayerPowerWindow;
class PlayerStateBuildWindow;
namespace ui {
class Node;
}

// The character build window with its help panel, hidden; any scene may host it (the
// opening and the safe house). Its widgets are made when it first opens; `onClose` answers
// `build.close`. Names: `name`, `male`, `female`, `abilityN.plus10` … `.minus1`
// (N = 2-7), `ok`, `build.help`, `build.close`, `buildHelp.close`.
PlayerStateBuildWindow* BuildPlayerStateBuildWindow(Scene& scene, ui::Node& layer, SettingManerger* setting,
                                                    std::function<void()> onClose = {});

// The safe house's floor, power and build windows, hidden until the hub opens them. They talk
// to setting->homeControoler (set it first), whose window fields are filled here too.
struct HomeWindows {
    FloorWindow* floorWindow = nullptr;
    ui::Node* floorWindowObj = nullptr;  // shown and hidden by the hub
    PlayerPowerWindow* playerPowerWindow = nullptr;
    ui::Node* playerPowerWindowObj = nullptr;
    PlayerStateBuildWindow* playerStateBuildWindow = nullptr;
    ui::Node* AbirtiyWindow = nullptr;  // the build window's object
};
// `hub` answers the windows' calls: the safe house's HomeControoler, or a test's double.
HomeWindows BuildHomeWindows(Scene& scene, ui::Node& layer, SettingManerger* setting, HomeWindowHost* hub);
