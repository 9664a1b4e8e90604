#pragma once
#include <string>
#include "state/Modes.h"

class SettingManerger;
class ItemObj;
namespace ui {
class Node;
}

// The calls the item windows make into the scene that hosts them: the HUD's window openers and
// closers (UIView, which keeps WindowOpenFlg and buttonActiveFlg), the action buttons, the log,
// the dialog and the room objects. Each is a no-op when the scene lacks that part, so the
// windows work in "Main" and "Home" alike.
namespace ItemWindowHost {

void OpenItemWindow(SettingManerger* s, int itemID, ItemListMode type);
void OpenDropItemGetWindow(SettingManerger* s, int itemID, int useNum);
void CloseItemWindow(SettingManerger* s, bool silent);
void OpenItemBoxWindow(SettingManerger* s, BoxListMode type);
void CloseItemBoxWindow(SettingManerger* s, bool silent);
void OpenItemDetealWindow(SettingManerger* s, int index, ItemPage page, ItemObj* obj, int useNum);
void CloseItemDetealWindow(SettingManerger* s, bool silent);
// Shows or hides the dimming panel behind the windows (the HUD's, when it has one).
void ShowWindowPanel(SettingManerger* s, bool show);

// The run's action buttons laid out again for the current event (nothing outside a run).
void ShowEventUI(SettingManerger* s);
void AddLog(SettingManerger* s, const std::string& text);
void SoundPlay(SettingManerger* s, Sfx se);
// Whether the scene is the run ("Main").
bool InRun();

// Room objects: searched and opened (the found item was taken or used), and destroyed when
// the object was a loose item.
void TakeFromObject(ItemObj* obj);
bool IsLooseObject(const ItemObj* obj);
void DestroyObject(ItemObj* obj);
// The room a thrown item lands in: in a run the room in view (the kept previous room while the
// player has stepped back), elsewhere `otherRoom`; nullptr when there is none.
ui::Node* DropRoom(SettingManerger* s, ui::Node* otherRoom);
// A new loose object holding the item in `room`, shifted from its resting place by
// `across` and `depth` (the throw's scatter).
ItemObj* MakeLooseItem(SettingManerger* s, ui::Node& room, int itemID, int useNum, float across, float depth);

// The confirmation dialog of `type` with its parameters; sets yesNoWindowShowFlg.
void ShowYesNoWindow(SettingManerger* s, DialogType type, int param1, int param2);

}  // namespace ItemWindowHost
