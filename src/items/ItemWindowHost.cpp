/*
 * Forwards the item windows' requests to the one Host registered through Install, passing the
 * arguments on unchanged. Each forwarder tests the pointer first; those that return a value fall
 * back to false, nullptr or the caller's own room. SoundPlay and InRun bypass the host and work
 * from the sound controller and the current scene's name, so they act the same before Install.
 */
#include "items/ItemWindowHost.h"

#include "platform/Engine.h"
#include "services/SoundController.h"
#include "state/SettingManerger.h"

namespace ItemWindowHost {

namespace {
// Not owned: nothing here deletes it, so a host must stay alive until it is replaced or the calls
// stop.
Host* installed = nullptr;
}  // namespace

// Drops the previous host without deleting it; nullptr turns the forwarders back into no-ops.
void Install(Host* host) { installed = host; }

void ShowWindowPanel(SettingManerger* s, bool show) {
    if (installed) installed->ShowWindowPanel(s, show);
}

void OpenItemWindow(SettingManerger* s, int itemID, ItemListMode type) {
    if (installed) installed->OpenItemWindow(s, itemID, type);
}

void OpenDropItemGetWindow(SettingManerger* s, int itemID, int useNum) {
    if (installed) installed->OpenDropItemGetWindow(s, itemID, useNum);
}

void CloseItemWindow(SettingManerger* s, bool silent) {
    if (installed) installed->CloseItemWindow(s, silent);
}

void OpenItemBoxWindow(SettingManerger* s, BoxListMode type) {
    if (installed) installed->OpenItemBoxWindow(s, type);
}

void CloseItemBoxWindow(SettingManerger* s, bool silent) {
    if (installed) installed->CloseItemBoxWindow(s, silent);
}

void OpenItemDetealWindow(SettingManerger* s, int index, ItemPage page, ItemObj* obj, int useNum) {
    if (installed) installed->OpenItemDetealWindow(s, index, page, obj, useNum);
}

void CloseItemDetealWindow(SettingManerger* s, bool silent) {
    if (installed) installed->CloseItemDetealWindow(s, silent);
}

void ShowEventUI(SettingManerger* s) {
    if (installed) installed->ShowEventUI(s);
}

void AddLog(SettingManerger* s, const std::string& text) {
    if (installed) installed->AddLog(s, text);
}

// A null manager or a manager without a sound controller drops the effect silently.
void SoundPlay(SettingManerger* s, Sfx se) {
    if (s && s->soundController) s->soundController->SoundPlay(se);
}

bool InRun() { return SceneManager::CurrentName() == "Main"; }

void TakeFromObject(ItemObj* obj) {
    if (installed) installed->TakeFromObject(obj);
}

// Without a host the answer is false, so an object then counts as not loose.
bool IsLooseObject(const ItemObj* obj) { return installed && installed->IsLooseObject(obj); }

void DestroyObject(ItemObj* obj) {
    if (installed) installed->DestroyObject(obj);
}

ui::Node* DropRoom(SettingManerger* s, ui::Node* otherRoom) {
    return installed ? installed->DropRoom(s, otherRoom) : otherRoom;
}

// The result is nullptr without a host, so check it before use.
ItemObj* MakeLooseItem(SettingManerger* s, ui::Node& room, int itemID, int useNum, float across, float depth) {
    return installed ? installed->MakeLooseItem(s, room, itemID, useNum, across, depth) : nullptr;
}

void ShowYesNoWindow(SettingManerger* s, DialogType type, int param1, int param2) {
    if (installed) installed->ShowYesNoWindow(s, type, param1, param2);
}

ui::Node* DialogWindow(SettingManerger* s) { return installed ? installed->DialogWindow(s) : nullptr; }

void HideEnemySprite(SettingManerger* s, EnemyHide how) {
    if (installed) installed->HideEnemySprite(s, how);
}

ui::Node* ObjectNode(ItemObj* obj) { return installed ? installed->ObjectNode(obj) : nullptr; }

}  // namespace ItemWindowHost
