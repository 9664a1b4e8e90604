/*
 * Turns a tap on the item box into its question dialog after a short delay, unless a hub window,
 * the window panel or a yes/no question is already up.
 */
#include "home/ItemObj_Home.h"

#include "home/HomeControoler.h"
#include "home/HomeLinks.h"
#include "platform/ui/Widgets.h"
#include "run/UIView.h"
#include "state/GlobalParam.h"
#include "state/SettingManerger.h"

void ItemObj_Home::Tap() {
    if (!setting) return;
    const HomeControoler* hub = setting->homeControoler;
    const bool panelShown = setting->uIView && setting->uIView->windowPanel && setting->uIView->windowPanel->active;
    if ((hub && hub->WindowShown()) || panelShown || GlobalParam.yesNoWindowShowFlg) return;
    SettingManerger* s = setting;
    Invoke("OpenItemBox", 0.1f, [s] { HomeLinks::OpenItemBoxDialog(s); });
}
