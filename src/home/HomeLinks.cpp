/*
 * Connects the home windows with the shared services, so that callers need not know those classes
 * or test whether a part is wired. Functions that take a SettingManerger accept null, and where
 * the part they need is unset they do nothing, return an empty result or fall back to switching
 * nodes directly. Windows and prompts go through the modal stack of the UIView when there is one.
 * Functions that take a HomeControoler read it without a test, so the hub must not be null.
 */
#include "home/HomeLinks.h"

#include "home/ADController.h"
#include "home/AdMoviewWindow.h"
#include "home/FloorWindow.h"
#include "home/HomeControoler.h"
#include "home/PlayerPowerWindow.h"
#include "home/PlayerStateBuildWindow.h"
#include "home/ScialWindow.h"
#include "items/ArratWindow.h"
#include "items/ItemDetealWindow.h"
#include "items/ItemWindow.h"
#include "platform/Ads.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "run/UIView.h"
#include "run/YesNoButtonControoler.h"
#include "services/HelpControoler.h"
#include "state/GlobalParam.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

namespace HomeLinks {

void ShowDialog(SettingManerger* setting, DialogType type, int param1, int param2) {
    if (setting && setting->yesNoButtonControoler) setting->yesNoButtonControoler->ShowYesNoWindow(type, param1, param2);
}

// The dimming panel behind the shared windows follows what is shown.
void RefreshDimming(SettingManerger* setting) {
    if (setting && setting->uIView) setting->uIView->RefreshWindowPanel();
}

// With a UIView, its stack shows the dialog and takes the Prompt hold in one call. Without one,
// the two steps are done by hand, and the hold is taken even if the dialog is null.
void OpenPrompt(SettingManerger* setting, ui::Node* dialog) {
    if (setting && setting->uIView) {
        setting->uIView->Modal().Open(dialog, ui::Hold::Prompt);
        return;
    }
    ModalOf(setting).Take(ui::Hold::Prompt);
    if (dialog) dialog->active = true;
}

// Mirrors OpenPrompt and must be given the same dialog. The fallback hides the dialog first and
// then settles the hold.
void ClosePrompt(SettingManerger* setting, ui::Node* dialog) {
    if (setting && setting->uIView) {
        setting->uIView->Modal().Close(dialog, ui::Hold::Prompt);
        return;
    }
    if (dialog) dialog->active = false;
    ModalOf(setting).Settle(ui::Hold::Prompt);
}

namespace {
// Gives the stack the caller's backdrop before each use, so Open, Close and Replace act on the
// right one. Null tells the caller to switch the nodes itself.
ui::ModalStack* Stack(SettingManerger* setting, ui::Node* backdrop) {
    if (!setting || !setting->uIView) return nullptr;
    ui::ModalStack& stack = setting->uIView->Modal();
    stack.SetBackdrop(backdrop);
    return &stack;
}
void Show(ui::Node* n, bool on) {
    if (n) n->active = on;
}
}  // namespace

void OpenHomeWindow(SettingManerger* setting, ui::Node* backdrop, ui::Node* window) {
    // Returns here once the stack has done the work; the lines below are only for a hub without a
    // UIView.
    if (ui::ModalStack* stack = Stack(setting, backdrop)) return stack->Open(window, ui::Hold::Backdrop);
    Show(backdrop, true);
    Show(window, true);
}

void CloseHomeWindow(SettingManerger* setting, ui::Node* backdrop, ui::Node* window) {
    if (ui::ModalStack* stack = Stack(setting, backdrop)) return stack->Close(window, ui::Hold::Backdrop);
    Show(window, false);
    Show(backdrop, false);
}

// Switches windows in one step instead of a close and an open, so the backdrop stays on and
// WindowGuard goes on refusing in between.
void ReplaceHomeWindow(SettingManerger* setting, ui::Node* backdrop, ui::Node* from, ui::Node* to) {
    if (ui::ModalStack* stack = Stack(setting, backdrop)) return stack->Replace(from, to, ui::Hold::Backdrop);
    Show(from, false);
    Show(backdrop, true);
    Show(to, true);
}

void ShowAlert(SettingManerger* setting, AlertType type) {
    if (setting && setting->arratWindow) setting->arratWindow->ShowText(type);
}

// Reads the shared WindowOpenFlg, which counts as an alert only where an alert window is wired.
bool AlertShown(SettingManerger* setting) { return setting && setting->arratWindow && GlobalParam.WindowOpenFlg; }

void OpenRecycleList(SettingManerger* setting) {
    if (!setting || !setting->itemWindow) return;
    // The list's node is switched on before it is filled. ItemWindowsShown reads this same node,
    // so the hub's backdrop stays for as long as it is active.
    if (setting->itemWindow->windowObj) setting->itemWindow->windowObj->active = true;
    setting->itemWindow->OpenItemRecycleWindow();
}

// True while the item list or the detail page is active. Either one is enough, since the page can
// outlast the list; an unwired window counts as closed.
bool ItemWindowsShown(SettingManerger* setting) {
    bool shown = false;
    if (setting && setting->itemWindow && setting->itemWindow->windowObj)
        shown = shown || setting->itemWindow->windowObj->active;
    if (setting && setting->itemDetealWindow && setting->itemDetealWindow->windowObj)
        shown = shown || setting->itemDetealWindow->windowObj->active;
    return shown;
}

void OpenItemBoxDialog(SettingManerger* setting) {
    if (setting && setting->uIView) setting->uIView->OpenYesNoWindow(DialogType::ItemBox);
}

void OpenBag(SettingManerger* setting) {
    if (setting && setting->uIView) setting->uIView->OpenItemWindowButton(false);
}

std::string ItemFigures(SettingManerger* setting, int itemID) {
    // Without a detail window the text is empty, so callers need no test of their own.
    if (setting && setting->itemDetealWindow) return setting->itemDetealWindow->ShowItemText(itemID, 0, 0);
    return "";
}

// The store review prompt belongs to the services; the once-only flag is the hub's and is
// stored by the caller.
void ShowReviewPrompt(SettingManerger* setting) {
    if (setting && setting->scialWindow) setting->scialWindow->ShowReviewWindow();
}

void StartLoginVideo(SettingManerger* setting) {
    if (!setting || !setting->aDController) return;
    // Set before the video is requested, so the flag already marks it as the login bonus's when
    // the controller runs.
    GlobalParam.loginAdButton = true;
    setting->aDController->ShowAdMoviewButton();
}

void ShopShown(SettingManerger* setting) {
    if (!setting || !setting->adMoviewWindow) return;
    // Copied from the stored points before the window opens, so it starts from the current number
    // and not from one left by an earlier visit.
    setting->adMoviewWindow->tmpSPPoint = Keys::SpecialPoints.Get();
    setting->adMoviewWindow->OpenWindow();
}

void HelpShown(SettingManerger* setting) {
    if (setting && setting->helpControoler) setting->helpControoler->ShowHelpList();
}

void ShowLoginVideo(HomeControoler* hub) { StartLoginVideo(hub->setting); }

// The window's node is already shown by OpenHomeWindow; this fills it through its component.
// OpenPowerList and OpenBuildWindow do the same for theirs.
void OpenFloorList(HomeControoler* hub) {
    if (hub->floorWindowCtl) hub->floorWindowCtl->OpenWindow();
}

void OpenPowerList(HomeControoler* hub) {
    if (hub->playerPowerWindowCtl) hub->playerPowerWindowCtl->OpenWindow();
}

void OpenBuildWindow(HomeControoler* hub, BuildMode mode) {
    if (hub->playerStateBuildWindowCtl) hub->playerStateBuildWindowCtl->ShowWindow(mode);
}

// Carries the dialog's answer back to the window that asked; `row` is passed on unchanged and not
// checked here.
void PowerUpDo(HomeControoler* hub, int row) {
    if (hub->playerPowerWindowCtl) hub->playerPowerWindowCtl->PowerUpDo(row);
}

void BuildOKButtonDo(HomeControoler* hub) {
    if (hub->playerStateBuildWindowCtl) hub->playerStateBuildWindowCtl->OKButtonDo();
}

void OpenShop(HomeControoler* hub) { ShopShown(hub->setting); }
void OpenHelp(HomeControoler* hub) { HelpShown(hub->setting); }

}  // namespace HomeLinks
