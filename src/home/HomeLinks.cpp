#include "home/HomeLinks.h"

#include "home/HomeControoler.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "state/GlobalParam.h"
#include "state/SettingManerger.h"

// Windows built on other branches join as they are merged; until then the hub's call is a no-op.
#if __has_include("run/YesNoButtonControoler.h")
#include "run/YesNoButtonControoler.h"
#define HOME_HAS_DIALOG 1
#endif
#if __has_include("items/ArratWindow.h")
#include "items/ArratWindow.h"
#define HOME_HAS_ALERT 1
#endif
#if __has_include("items/ItemWindow.h")
#include "items/ItemWindow.h"
#define HOME_HAS_ITEM_WINDOW 1
#endif
#if __has_include("items/ItemDetealWindow.h")
#include "items/ItemDetealWindow.h"
#define HOME_HAS_ITEM_PAGE 1
#endif
#if __has_include("run/UIView.h")
#include "run/UIView.h"
#define HOME_HAS_HUD 1
#elif __has_include("run/seams/UIView.h")
#include "run/seams/UIView.h"
#define HOME_HAS_HUD 1
#endif
#if __has_include("platform/Ads.h")
#include "platform/Ads.h"
#define HOME_HAS_ADS 1
#endif
#if __has_include("home/FloorWindow.h")
#include "home/FloorWindow.h"
#define HOME_HAS_FLOOR 1
#endif
#if __has_include("home/PlayerPowerWindow.h")
#include "home/PlayerPowerWindow.h"
#define HOME_HAS_POWER 1
#endif
#if __has_include("home/PlayerStateBuildWindow.h")
#include "home/PlayerStateBuildWindow.h"
#define HOME_HAS_BUILD 1
#endif

namespace HomeLinks {

void ShowDialog(SettingManerger* setting, int type, int param1, int param2) {
#ifdef HOME_HAS_DIALOG
    if (setting && setting->yesNoButtonControoler) setting->yesNoButtonControoler->ShowYesNoWindow(type, param1, param2);
#else
    (void)setting, (void)type, (void)param1, (void)param2;
#endif
}

// The dimming panel behind the shared windows follows what is shown.
void RefreshDimming(SettingManerger* setting) {
#ifdef HOME_HAS_HUD
    if (setting && setting->uIView) setting->uIView->RefreshWindowPanel();
#else
    (void)setting;
#endif
}

void ShowAlert(SettingManerger* setting, int type) {
#ifdef HOME_HAS_ALERT
    if (setting && setting->arratWindow) setting->arratWindow->ShowText(type);
#else
    (void)setting, (void)type;
#endif
}

bool AlertShown(SettingManerger* setting) {
#ifdef HOME_HAS_ALERT
    return setting && setting->arratWindow && GlobalParam.WindowOpenFlg;
#else
    (void)setting;
    return false;
#endif
}

void OpenRecycleList(SettingManerger* setting) {
#ifdef HOME_HAS_ITEM_WINDOW
    if (!setting || !setting->itemWindow) return;
    if (setting->itemWindow->windowObj) setting->itemWindow->windowObj->active = true;
    setting->itemWindow->OpenItemRecycleWindow();
#else
    (void)setting;
#endif
}

bool ItemWindowsShown(SettingManerger* setting) {
    bool shown = false;
#ifdef HOME_HAS_ITEM_WINDOW
    if (setting && setting->itemWindow && setting->itemWindow->windowObj) shown = shown || setting->itemWindow->windowObj->active;
#endif
#ifdef HOME_HAS_ITEM_PAGE
    if (setting && setting->itemDetealWindow && setting->itemDetealWindow->windowObj)
        shown = shown || setting->itemDetealWindow->windowObj->active;
#endif
    (void)setting;
    return shown;
}

void OpenItemBoxDialog(SettingManerger* setting) {
#ifdef HOME_HAS_HUD
    if (setting && setting->uIView) setting->uIView->OpenYesNoWindow(0);
#else
    (void)setting;
#endif
}

void OpenBag(SettingManerger* setting) {
#if defined(HOME_HAS_HUD) && defined(HOME_HAS_ITEM_WINDOW)
    if (setting && setting->uIView) setting->uIView->OpenItemWindowButton(false);
#else
    (void)setting;
#endif
}

std::string ItemFigures(SettingManerger* setting, int itemID) {
#ifdef HOME_HAS_ITEM_PAGE
    if (setting && setting->itemDetealWindow) return setting->itemDetealWindow->ShowItemText(itemID, 0, 0);
#else
    (void)setting, (void)itemID;
#endif
    return "";
}

// The store review prompt belongs to the services' leaderboard window; the once-only flag is
// the hub's and is stored by the caller.
void ShowReviewPrompt(SettingManerger*) {}

void ShowLoginVideo(HomeControoler* hub) {
#ifdef HOME_HAS_ADS
    GlobalParam.WindowOpenFlg = true;
    Ads::ShowRewarded([hub](Ads::VideoResult r, const std::string&) {
        GlobalParam.WindowOpenFlg = hub && hub->loginBunasWindow && hub->loginBunasWindow->active;
        if (r != Ads::VideoResult::Completed) return;
        Prefs::SetInt("ParkGatyaTcikets", Prefs::GetInt("ParkGatyaTcikets") + 3);
        if (hub) hub->ShowBage();
    });
#else
    (void)hub;
#endif
}

void OpenFloorList(HomeControoler* hub) {
#ifdef HOME_HAS_FLOOR
    if (hub->floorWindowCtl) hub->floorWindowCtl->OpenWindow();
#else
    (void)hub;
#endif
}

void OpenPowerList(HomeControoler* hub) {
#ifdef HOME_HAS_POWER
    if (hub->playerPowerWindowCtl) hub->playerPowerWindowCtl->OpenWindow();
#else
    (void)hub;
#endif
}

void OpenBuildWindow(HomeControoler* hub, int mode) {
#ifdef HOME_HAS_BUILD
    if (hub->playerStateBuildWindowCtl) hub->playerStateBuildWindowCtl->ShowWindow(mode);
#else
    (void)hub, (void)mode;
#endif
}

void PowerUpDo(HomeControoler* hub, int row) {
#ifdef HOME_HAS_POWER
    if (hub->playerPowerWindowCtl) hub->playerPowerWindowCtl->PowerUpDo(row);
#else
    (void)hub, (void)row;
#endif
}

void BuildOKButtonDo(HomeControoler* hub) {
#ifdef HOME_HAS_BUILD
    if (hub->playerStateBuildWindowCtl) hub->playerStateBuildWindowCtl->OKButtonDo();
#else
    (void)hub;
#endif
}

// The shop and help windows come with the services; their buttons are not in the room yet.
void OpenShop(HomeControoler*) {}
void OpenHelp(HomeControoler*) {}

}  // namespace HomeLinks
