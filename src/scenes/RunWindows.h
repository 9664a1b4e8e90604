#pragma once

class Scene;
class SettingManerger;
namespace ui {
class Node;
}

// Builders of the run's windows, callable by any scene that hosts them. Each adds its widgets
// under `layer`, its component to the scene, and sets its SettingManerger pointers.

// The confirmation dialog (`yes`, `no`, `dialog.close`) and the dimming panel behind every
// window (setting->uIView->windowPanel when the scene has a HUD).
void BuildYesNoDialog(Scene& scene, ui::Node& layer, SettingManerger* setting);
// The result window and the game-over panel (`result.continue`, `result.itemBack`), the
// scene-change fade and the item-return flash.
void BuildResultWindows(Scene& scene, ui::Node& layer, SettingManerger* setting);
// The run's head-up display: life, stamina, enemy life, room, name, bleeding marker, bag and
// help buttons, the level-up and clear banners. Needs setting->uIView.
void BuildRunHud(Scene& scene, ui::Node& layer, SettingManerger* setting);
