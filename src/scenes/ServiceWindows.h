#pragma once
#include <functional>

class Scene;
class SettingManerger;
namespace ui {
class Node;
}

// Widget trees and components of the service windows, for any scene that hosts them: the shop
// with its rewarded videos, the ranking board and the review prompt, the help pages, the sound
// settings and (only with --debug) the testers' panel. Each builder sets its SettingManerger
// pointers.
namespace ServiceWindows {
// How a host closes a window it opened (its own flags and backdrop); empty: the window closes
// itself.
using Closer = std::function<void()>;

ui::Node* BuildHelpWindow(Scene& scene, ui::Node& layer, SettingManerger* setting, Closer close = {});
ui::Node* BuildShopWindow(Scene& scene, ui::Node& layer, SettingManerger* setting, Closer close = {});
ui::Node* BuildRankingWindow(Scene& scene, ui::Node& layer, SettingManerger* setting);
ui::Node* BuildReviewWindow(Scene& scene, ui::Node& layer, SettingManerger* setting);
ui::Node* BuildSettingWindow(Scene& scene, ui::Node& layer, SettingManerger* setting);
// Nothing unless the program runs with --debug.
ui::Node* BuildDebugPanel(Scene& scene, ui::Node& layer, SettingManerger* setting);

// The shop opened from its button: the window guard, the tap sound, the points, the plates.
void OpenShop(SettingManerger* setting);
void CloseShop(SettingManerger* setting);
void OpenHelp(SettingManerger* setting);
void CloseHelp(SettingManerger* setting);

// What the safe house's handlers call once they have shown a window (its guards, sound and
// backdrop are the hub's): fill the shop, show the topic list, the review prompt, the login
// bonus video.
void ShopShown(SettingManerger* setting);
void HelpShown(SettingManerger* setting);
void ShowReviewPrompt(SettingManerger* setting);
void StartLoginVideo(SettingManerger* setting);
}  // namespace ServiceWindows

// The run's share: the help pages behind the HUD's help button, the advertising controller of
// the item-return video, and the testers' panel with --debug. Call it before the HUD is built.
void BuildRunServiceWindows(Scene& scene, ui::Node& layer, SettingManerger* setting);

// Every window above plus their buttons in the safe house (`shop`, `ranking`, `help`,
// `settings`). With the hub in the scene its handlers open and close the shop and the help.
void BuildServiceWindows(Scene& scene, ui::Node& layer, SettingManerger* setting);
