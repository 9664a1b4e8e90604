/*
 * Rebuilds the area list from the stored clear flags each time the window opens, and sends a
 * tapped plate on to the home dialog.
 */
#include "home/FloorWindow.h"

#include "home/HomeWindowHost.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "state/GlobalParam.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

// The buttons' click handlers hold raw pointers to the plates, so buttons and plates go in the
// same call.
void FloorWindow::DellListPlate() {
    plates_.clear();
    if (gridObj) gridObj->DestroyChildren();
}

void FloorWindow::AddPlate(int areaNum, bool enabled) {
    if (!gridObj || !generatePlate) return;
    ui::Button* b = generatePlate(*gridObj, areaNum);
    if (!b) return;
    auto plate = std::make_unique<FloorPlate>();
    plate->areaNum = areaNum;
    plate->floorWindow = this;
    plate->button = b;
    plate->text = b->caption;
    // Stays valid as `plates_` grows, because the vector moves the unique_ptrs and not the plates.
    FloorPlate* p = plate.get();
    b->onClick = [p] { p->Button(); };
    b->SetEnabled(enabled);
    if (setting && setting->color.size() >= 2 && b->caption) b->caption->color = setting->color[enabled ? 0 : 1];
    p->Start();
    plates_.push_back(std::move(plate));
}

void FloorWindow::OpenWindow() {
    DellListPlate();
    GlobalParam.areaMaxMum = Keys::ClreaAreaID[4].Get() == 1 ? 5 : 4;
    for (int k = 0; k < GlobalParam.areaMaxMum; ++k) AddPlate(k, k == 0 || Keys::ClreaAreaID[k].Get() == 1);
    // With only flag 1 set the list is 0 and 1 enabled, 2 and 3 disabled, then 5.
    if (Keys::ClreaAreaID[1].Get() == 1) AddPlate(5, true);
    if (gridObj) gridObj->Reposition();
}

void FloorWindow::OpenYesNoWindow(int areaNum) {
    if (homeControoler) homeControoler->OpenYesNoWindow(DialogType::StartArea, areaNum, 0, 1);
}
