#pragma once

class Scene;
class SettingManerger;
namespace ui {
class Node;
}

// Builds the item list (carried and box windows), the item page and the alert under `layer`,
// adds their components to the scene and sets setting->itemWindow, itemDetealWindow and
// arratWindow. Any scene may host them: nothing here assumes the run.
//
// Widget names: the lists' cells "cell0", "cell1", ... and "list.close"; the page's
// "page.main", "page.second", "page.throw", "page.close"; the alert's "alert.close".
// The windows are modal and dim what lies behind; they draw at depth 200 (lists), 210 (page)
// and 220 (alert), above a confirmation dialog that stays open under them.
void BuildItemWindows(Scene& scene, ui::Node& layer, SettingManerger* setting);
