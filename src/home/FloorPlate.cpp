/*
 * Labels an area's plate in the current language and passes a tap on to the floor window with the
 * area's number.
 */
#include "home/FloorPlate.h"

#include "data/GameData.h"
#include "home/FloorWindow.h"
#include "platform/ui/Widgets.h"
#include "state/GlobalParam.h"

void FloorPlate::Start() {
    if (text) text->SetText(GameData::AreaName(areaNum, CurrentLang()));
}

void FloorPlate::Button() {
    if (GlobalParam.yesNoWindowShowFlg || !floorWindow) return;
    floorWindow->OpenYesNoWindow(areaNum);
}
