#include "home/ItemObj_Home.h"

#include "home/HomeControoler.h"
#include "home/HomeLinks.h"
#include "state/GlobalParam.h"
#include "state/SettingManerger.h"

void ItemObj_Home::Tap() {
    if (!setting) return;
    const HomeControoler* hub = setting->homeControoler;
    if ((hub && hub->WindowShown()) || GlobalParam.yesNoWindowShowFlg) return;
    SettingManerger* s = setting;
    Invoke("OpenItemBox", 0.1f, [s] { HomeLinks::OpenItemBoxDialog(s); });
}
