#include "items/ItemWindowHost.h"

#include "data/ItemData.h"
#include "items/ArratWindow.h"
#include "items/ItemDetealWindow.h"
#include "items/ItemWindow.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"
#include "run/EventButtonControoler.h"
#include "run/EventTextControoler.h"
#include "run/GameControoler.h"
#include "run/ItemObj.h"
#include "run/UIView.h"
#include "services/SoundController.h"
#include "state/GlobalParam.h"
#include "state/SettingManerger.h"
#if __has_include("run/YesNoButtonControoler.h")
#include "run/YesNoButtonControoler.h"
#endif

// Each call uses the HUD's operation of the same name when the HUD of this build has it, and
// otherwise applies the same window rules itself. The detection is per operation so that the
// windows keep working while the HUD grows its openers.
namespace ItemWindowHost {
namespace {

ItemWindow* List(SettingManerger* s) { return s ? s->itemWindow : nullptr; }
ItemDetealWindow* Page(SettingManerger* s) { return s ? s->itemDetealWindow : nullptr; }
void Show(ui::Node* n, bool on) {
    if (n) n->active = on;
}

bool OpenerRefuses() { return GlobalParam.WindowOpenFlg || !GlobalParam.buttonActiveFlg; }
void MarkOpened() {
    GlobalParam.WindowOpenFlg = true;
    GlobalParam.buttonActiveFlg = false;
}
void MarkClosed() {
    GlobalParam.WindowOpenFlg = false;
    GlobalParam.buttonActiveFlg = true;
}

template <class U = UIView>
bool HudOpenItemWindow(SettingManerger* s, int itemID, int type) {
    U* u = s ? s->uIView : nullptr;
    if constexpr (requires(U& x) { x.OpenItemWindow(0, 0); }) {
        if (u) {
            u->OpenItemWindow(itemID, type);
            return true;
        }
    }
    return false;
}
template <class U = UIView>
bool HudOpenDropItemGetWindow(SettingManerger* s, int itemID, int useNum) {
    U* u = s ? s->uIView : nullptr;
    if constexpr (requires(U& x) { x.OpenDropItemGetWindow(0, 0); }) {
        if (u) {
            u->OpenDropItemGetWindow(itemID, useNum);
            return true;
        }
    }
    return false;
}
template <class U = UIView>
bool HudCloseItemWindow(SettingManerger* s, bool silent) {
    U* u = s ? s->uIView : nullptr;
    if constexpr (requires(U& x) { x.CloseItemWindow(true); }) {
        if (u) {
            u->CloseItemWindow(silent);
            return true;
        }
    }
    return false;
}
template <class U = UIView>
bool HudOpenItemBoxWindow(SettingManerger* s, int type) {
    U* u = s ? s->uIView : nullptr;
    if constexpr (requires(U& x) { x.OpenItemBoxWindow(0); }) {
        if (u) {
            u->OpenItemBoxWindow(type);
            return true;
        }
    }
    return false;
}
template <class U = UIView>
bool HudCloseItemBoxWindow(SettingManerger* s, bool silent) {
    U* u = s ? s->uIView : nullptr;
    if constexpr (requires(U& x) { x.CloseItemBoxWindow(true); }) {
        if (u) {
            u->CloseItemBoxWindow(silent);
            return true;
        }
    }
    return false;
}
template <class U = UIView>
bool HudOpenItemDetealWindow(SettingManerger* s, int index, int page, ItemObj* obj, int useNum) {
    U* u = s ? s->uIView : nullptr;
    if constexpr (requires(U& x, ItemObj* o) { x.OpenItemDetealWindow(0, 0, o, 0); }) {
        if (u) {
            u->OpenItemDetealWindow(index, page, obj, useNum);
            return true;
        }
    }
    return false;
}
template <class U = UIView>
bool HudCloseItemDetealWindow(SettingManerger* s, bool silent) {
    U* u = s ? s->uIView : nullptr;
    if constexpr (requires(U& x) { x.CloseItemDetealWindow(true); }) {
        if (u) {
            u->CloseItemDetealWindow(silent);
            return true;
        }
    }
    return false;
}
template <class U = UIView>
bool HudWindowPanel(SettingManerger* s, bool show) {
    U* u = s ? s->uIView : nullptr;
    if constexpr (requires(U& x) { x.windowPanel->active = true; }) {
        if (u && u->windowPanel) {
            u->windowPanel->active = show;
            return true;
        }
    }
    return false;
}

}  // namespace

template <class U = UIView>
void HudShowDialog(SettingManerger* s) {
    U* u = s ? s->uIView : nullptr;
    if constexpr (requires(U& x) { x.yesNoWindow->active = true; }) {
        if (u && u->yesNoWindow) u->yesNoWindow->active = true;
    }
}

void ShowWindowPanel(SettingManerger* s, bool show) { HudWindowPanel(s, show); }

void OpenItemWindow(SettingManerger* s, int itemID, int type) {
    if (HudOpenItemWindow(s, itemID, type)) return;
    ItemWindow* w = List(s);
    if (!w || OpenerRefuses()) return;
    SoundPlay(s, 0);
    Show(w->boxWindowObj, false);
    Show(w->windowObj, true);
    MarkOpened();
    if (type == 4 || type == 1)
        w->OpenItemWindow(type);
    else if (itemID > 0)
        w->OpenItemChangeWindow(itemID, ItemData::GetItemColumn(itemID, ItemData::COL_USE_NUM));
    else
        w->OpenItemWindow(0);
}

void OpenDropItemGetWindow(SettingManerger* s, int itemID, int useNum) {
    if (HudOpenDropItemGetWindow(s, itemID, useNum)) return;
    ItemWindow* w = List(s);
    if (!w || OpenerRefuses()) return;
    SoundPlay(s, 0);
    Show(w->boxWindowObj, false);
    Show(w->windowObj, true);
    MarkOpened();
    w->OpenItemChangeWindow(itemID, useNum);
}

void CloseItemWindow(SettingManerger* s, bool silent) {
    if (HudCloseItemWindow(s, silent)) return;
    ItemWindow* w = List(s);
    if (!w) return;
    Show(w->windowObj, false);
    w->getItemID = 0;
    MarkClosed();
    if (!silent) SoundPlay(s, 2);
}

void OpenItemBoxWindow(SettingManerger* s, int type) {
    if (HudOpenItemBoxWindow(s, type)) return;
    ItemWindow* w = List(s);
    if (!w) return;
    Show(w->windowObj, false);
    Show(w->boxWindowObj, true);
    w->OpenItemBoxWindow(type);
}

void CloseItemBoxWindow(SettingManerger* s, bool silent) {
    if (HudCloseItemBoxWindow(s, silent)) return;
    ItemWindow* w = List(s);
    if (!w) return;
    Show(w->boxWindowObj, false);
    MarkClosed();
    if (!silent) SoundPlay(s, 2);
    if (w->itemBoxType == 1) OpenItemWindow(s, -1, 1);
}

void OpenItemDetealWindow(SettingManerger* s, int index, int page, ItemObj* obj, int useNum) {
    if (HudOpenItemDetealWindow(s, index, page, obj, useNum)) return;
    ItemDetealWindow* d = Page(s);
    if (!d || OpenerRefuses()) return;
    switch (page) {
        case 0: d->ShowGetItemDeteal(index, obj, obj ? obj->itemUseNum : useNum); break;
        case 2: d->ShowThrowItemDeteal(index); break;
        case 4: case 5: case 6: case 7: d->ShowItemBoxDeteal(index, page, useNum); break;
        default: d->ShowItemDeteal(index, useNum); break;
    }
    SoundPlay(s, 0);
    Show(d->windowObj, true);
    MarkOpened();
}

void CloseItemDetealWindow(SettingManerger* s, bool silent) {
    if (HudCloseItemDetealWindow(s, silent)) return;
    ItemDetealWindow* d = Page(s);
    if (!d) return;
    if (GlobalParam.yesNoWindowShowFlg && d->buttonType == 8) return;
    Show(d->windowObj, false);
    const int page = d->buttonType;
    if (page != 2) GlobalParam.WindowOpenFlg = false;
    GlobalParam.buttonActiveFlg = true;
    if (!silent && page != 1) SoundPlay(s, 2);
    ItemWindow* w = List(s);
    switch (page) {
        case 1: OpenItemWindow(s, 0, 0); break;
        case 2:
            // Back to the give-up list: the bag is still full and the found item still waits.
            if (w) Show(w->windowObj, true);
            GlobalParam.buttonActiveFlg = false;
            break;
        case 4: OpenItemWindow(s, -1, 1); break;
        case 5: OpenItemBoxWindow(s, 1); MarkOpened(); break;
        case 6: OpenItemBoxWindow(s, 0); MarkOpened(); break;
        case 7: OpenItemWindow(s, -1, 4); break;
        case 8:
            if (w) {
                Show(w->windowObj, true);
                w->OpenItemRecycleWindow();
            }
            break;
        default: break;
    }
}

void ShowEventUI(SettingManerger* s) {
    if (s && s->eventButtonControoler) s->eventButtonControoler->ShowEventUI(GlobalParam.NowEventID);
}

void AddLog(SettingManerger* s, const std::string& text) {
    if (s && s->eventTextControoler) s->eventTextControoler->AddText(text);
}

void SoundPlay(SettingManerger* s, int se) {
    if (s && s->soundController) s->soundController->SoundPlay(se);
}

bool InRun() { return SceneManager::CurrentName() == "Main"; }

void TakeFromObject(ItemObj* obj) {
    if (!obj) return;
    obj->itemID = -1;
    obj->GetItemAction();
}

bool IsLooseObject(const ItemObj* obj) { return obj && obj->noChoiceItemIDFlg; }

void DestroyObject(ItemObj* obj) {
    if (obj) obj->Destroy();
}

ItemObj* MakeLooseItem(SettingManerger* s, int itemID, int useNum, float x, float, float z, float, float) {
    GameControoler* gc = s ? s->gameControoler : nullptr;
    ui::Node* room = nullptr;
    if (gc) room = (GlobalParam.nowRoomID < GlobalParam.maxRoomID && gc->tmpOldRoomObj) ? gc->tmpOldRoomObj : gc->tmpRoomObj;
    if (!room) return nullptr;
    ItemObj* obj = DropItemIntoRoom(*room, itemID, useNum, s);
    // The room is seen from the front: across is x, depth shows as a little height.
    if (obj) {
        obj->pos.x += x * 100.0f;
        obj->pos.y += z * 12.0f;
    }
    return obj;
}

void ShowYesNoWindow(SettingManerger* s, int type, int param1, int param2) {
    GlobalParam.yesNoWindowShowFlg = true;
    HudShowDialog(s);
#if __has_include("run/YesNoButtonControoler.h")
    if (s && s->yesNoButtonControoler) s->yesNoButtonControoler->ShowYesNoWindow(type, param1, param2);
#else
    (void)s;
    (void)type;
    (void)param1;
    (void)param2;
#endif
}

}  // namespace ItemWindowHost
