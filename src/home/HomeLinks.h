#pragma once
#include <string>

#include "state/Modes.h"

namespace ui {
class Node;
}
class SettingManerger;
class HomeControoler;

// The hub's calls into windows that other parts of the game own (the shared dialog, alert and
// item lists; the floor, power and build windows; the shop, help and review prompt). Kept in one
// place so the hub and the crafting and perk windows name each call once; every call tolerates
// a scene that lacks the window (tests build the hub alone).
namespace HomeLinks {
void ShowDialog(SettingManerger* setting, DialogType type, int param1, int param2);
// The dimming panel behind the shared windows follows what is shown.
void RefreshDimming(SettingManerger* setting);
// The dialog over the home windows, through the scene's modal stack (which sets the question
// flag and the dimming panel); without a head-up display the stack takes only the flag.
void OpenPrompt(SettingManerger* setting, ui::Node* dialog);
void ClosePrompt(SettingManerger* setting, ui::Node* dialog);
// A home window through the scene's modal stack, which shows `backdrop` while one is open
// (without a head-up display: shown and hidden with the window).
void OpenHomeWindow(SettingManerger* setting, ui::Node* backdrop, ui::Node* window);
void CloseHomeWindow(SettingManerger* setting, ui::Node* backdrop, ui::Node* window);
// `to` takes the place of `from` (the character detail and the windows it leads to).
void ReplaceHomeWindow(SettingManerger* setting, ui::Node* backdrop, ui::Node* from, ui::Node* to);
void ShowAlert(SettingManerger* setting, AlertType type);
bool AlertShown(SettingManerger* setting);
void OpenRecycleList(SettingManerger* setting);
// Whether the item list or the item page is still shown (the recycle window's lifetime).
bool ItemWindowsShown(SettingManerger* setting);
// The item box question (DialogType::ItemBox) through the head-up display's opener.
void OpenItemBoxDialog(SettingManerger* setting);
// The bag: the carried list in its plain mode.
void OpenBag(SettingManerger* setting);
// The figures line of an item as its detail page writes it (durability as the maximum).
std::string ItemFigures(SettingManerger* setting, int itemID);
void ShowReviewPrompt(SettingManerger* setting);
// The login bonus video (three perk tickets), the shop filled and opened, the help's topic list.
void StartLoginVideo(SettingManerger* setting);
void ShopShown(SettingManerger* setting);
void HelpShown(SettingManerger* setting);
void ShowLoginVideo(HomeControoler* hub);
void OpenFloorList(HomeControoler* hub);
void OpenPowerList(HomeControoler* hub);
void OpenBuildWindow(HomeControoler* hub, BuildMode mode);
void PowerUpDo(HomeControoler* hub, int row);
void BuildOKButtonDo(HomeControoler* hub);
void OpenShop(HomeControoler* hub);
void OpenHelp(HomeControoler* hub);
}  // namespace HomeLinks
