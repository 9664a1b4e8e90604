#pragma once
#include <string>
#include "state/Modes.h"

class SettingManerger;
class ItemObj;
namespace ui {
class Node;
}

// The calls the item windows make into the scene that hosts them: the HUD's window openers and
// closers (UIView, through the scene's modal stack), the action buttons, the log,
// the dialog and the room objects. Each is a no-op when the scene lacks that part, so the
// windows work in "Main" and "Home" alike. Those parts are the run's, a layer above the item
// windows: the calls go through the Host below, which the run implements (run/RunItemHost.h)
// and the scene set-up installs.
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
// The dialog's window (the item page steps under it), nullptr without a dialog.
ui::Node* DialogWindow(SettingManerger* s);
// The encounter's picture `index` hidden (an explorer who traded and left).
void HideEnemySprite(SettingManerger* s, EnemyHide how);
// The room object as a node of the scene's tree.
ui::Node* ObjectNode(ItemObj* obj);

// What the calls above need of the run. Until one is installed they do nothing (and DropRoom
// answers `otherRoom`), as in a scene without the run's parts.
class Host {
public:
    virtual ~Host() = default;
    virtual void OpenItemWindow(SettingManerger* s, int itemID, ItemListMode type) = 0;
    virtual void OpenDropItemGetWindow(SettingManerger* s, int itemID, int useNum) = 0;
    virtual void CloseItemWindow(SettingManerger* s, bool silent) = 0;
    virtual void OpenItemBoxWindow(SettingManerger* s, BoxListMode type) = 0;
    virtual void CloseItemBoxWindow(SettingManerger* s, bool silent) = 0;
    virtual void OpenItemDetealWindow(SettingManerger* s, int index, ItemPage page, ItemObj* obj, int useNum) = 0;
    virtual void CloseItemDetealWindow(SettingManerger* s, bool silent) = 0;
    virtual void ShowWindowPanel(SettingManerger* s, bool show) = 0;
    virtual void ShowEventUI(SettingManerger* s) = 0;
    virtual void AddLog(SettingManerger* s, const std::string& text) = 0;
    virtual void TakeFromObject(ItemObj* obj) = 0;
    virtual bool IsLooseObject(const ItemObj* obj) = 0;
    virtual void DestroyObject(ItemObj* obj) = 0;
    virtual ui::Node* DropRoom(SettingManerger* s, ui::Node* otherRoom) = 0;
    virtual ItemObj* MakeLooseItem(SettingManerger* s, ui::Node& room, int itemID, int useNum, float across, float depth) = 0;
    virtual void ShowYesNoWindow(SettingManerger* s, DialogType type, int param1, int param2) = 0;
    virtual ui::Node* DialogWindow(SettingManerger* s) = 0;
    virtual void HideEnemySprite(SettingManerger* s, EnemyHide how) = 0;
    virtual ui::Node* ObjectNode(ItemObj* obj) = 0;
};
// The host every scene's item windows call (one for the process: it finds the parts through
// the SettingManerger each call passes).
void Install(Host* host);

}  // namespace ItemWindowHost
