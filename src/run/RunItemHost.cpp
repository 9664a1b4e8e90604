/*
 * Connects the item windows to the run scene. A request arrives with the scene's SettingManerger
 * or an ItemObj, and the host looks up the part it needs at that moment and passes the call on; a
 * missing part turns the request into nothing, or into a null or fallback result. Window requests
 * go to UIView, which applies its own refusal rules, while the yes/no dialog and loose items are
 * handled here.
 */
#include "run/RunItemHost.h"

#include "platform/Engine.h"
#include "platform/ui/Widgets.h"
#include "run/EventButtonControoler.h"
#include "run/EventControoler.h"
#include "run/EventTextControoler.h"
#include "run/GameControoler.h"
#include "run/ItemObj.h"
#include "run/UIView.h"
#include "run/YesNoButtonControoler.h"
#include "state/GlobalParam.h"
#include "state/SettingManerger.h"

namespace {

class RunHost final : public ItemWindowHost::Host {
public:
    // Showing switches the panel on directly. The other case does not switch it off but lets the
    // view's modal stack settle it, since another window may still need the panel.
    void ShowWindowPanel(SettingManerger* s, bool show) override {
        UIView* u = s ? s->uIView : nullptr;
        if (!u || !u->windowPanel) return;
        if (show)
            u->windowPanel->active = true;
        else
            u->RefreshWindowPanel();
    }

    void OpenItemWindow(SettingManerger* s, int itemID, ItemListMode type) override {
        if (s && s->uIView) s->uIView->OpenItemWindow(itemID, type);
    }

    void OpenDropItemGetWindow(SettingManerger* s, int itemID, int useNum) override {
        if (s && s->uIView) s->uIView->OpenDropItemGetWindow(itemID, useNum);
    }

    void CloseItemWindow(SettingManerger* s, bool silent) override {
        if (s && s->uIView) s->uIView->CloseItemWindow(silent);
    }

    void OpenItemBoxWindow(SettingManerger* s, BoxListMode type) override {
        if (s && s->uIView) s->uIView->OpenItemBoxWindow(type);
    }

    void CloseItemBoxWindow(SettingManerger* s, bool silent) override {
        if (s && s->uIView) s->uIView->CloseItemBoxWindow(silent);
    }

    void OpenItemDetealWindow(SettingManerger* s, int index, ItemPage page, ItemObj* obj, int useNum) override {
        if (s && s->uIView) s->uIView->OpenItemDetealWindow(index, page, obj, useNum);
    }

    void CloseItemDetealWindow(SettingManerger* s, bool silent) override {
        if (s && s->uIView) s->uIView->CloseItemDetealWindow(silent);
    }

    void ShowEventUI(SettingManerger* s) override {
        if (s && s->eventButtonControoler) s->eventButtonControoler->ShowEventUI(GlobalParam.NowEventID);
    }

    void AddLog(SettingManerger* s, const std::string& text) override {
        if (s && s->eventTextControoler) s->eventTextControoler->AddText(text);
    }

    void TakeFromObject(ItemObj* obj) override {
        if (!obj) return;
        // The id is cleared before GetItemAction runs, so that call already finds the object at
        // -1.
        obj->itemID = -1;
        obj->GetItemAction();
    }

    bool IsLooseObject(const ItemObj* obj) override { return obj && obj->noChoiceItemIDFlg; }

    void DestroyObject(ItemObj* obj) override {
        if (obj) obj->Destroy();
    }

    ui::Node* DropRoom(SettingManerger* s, ui::Node* otherRoom) override {
        GameControoler* gc = s ? s->gameControoler : nullptr;
        if (!gc) return otherRoom;
        // After a step back the previous room is the one in view: with nowRoomID 4 and maxRoomID 5
        // the kept old room is returned, with 5 and 5 the current one. Without a kept room the
        // current one serves in both cases.
        return (GlobalParam.nowRoomID < GlobalParam.maxRoomID && gc->tmpOldRoomObj) ? gc->tmpOldRoomObj : gc->tmpRoomObj;
    }

    ItemObj* MakeLooseItem(SettingManerger* s, ui::Node& room, int itemID, int useNum, float across, float depth) override {
        ItemObj* obj = DropItemIntoRoom(room, itemID, useNum, s);
        // The room is seen from the front: across is x, depth shows as a little height.
        if (obj) {
            // Offsets are added to the position the drop already has: across 0.5 and depth 0.5
            // move it by 50 and 6.
            obj->pos.x += across * 100.0f;
            obj->pos.y += depth * 12.0f;
        }
        return obj;
    }

    void ShowYesNoWindow(SettingManerger* s, DialogType type, int param1, int param2) override {
        YesNoButtonControoler* dialog = s ? s->yesNoButtonControoler : nullptr;
        if (!dialog) return;
        UIView* u = s->uIView;
        ui::Node* window = u && u->yesNoWindow ? u->yesNoWindow : dialog->window;
        // Opened under the Prompt hold and without asking OpenerRefuses, unlike
        // UIView::OpenYesNoWindow, so it also appears while an item window is up.
        ModalOf(s).Open(window, ui::Hold::Prompt);
        dialog->ShowYesNoWindow(type, param1, param2);
        if (u) u->RefreshWindowPanel();
    }

    ui::Node* DialogWindow(SettingManerger* s) override {
        return s && s->yesNoButtonControoler ? s->yesNoButtonControoler->window : nullptr;
    }

    void HideEnemySprite(SettingManerger* s, EnemyHide how) override {
        if (s && s->eventControoler) s->eventControoler->HideEnemySprite(how);
    }

    ui::Node* ObjectNode(ItemObj* obj) override { return obj; }
};

}  // namespace

ItemWindowHost::Host& RunItemHost() {
    // One host serves every scene: it is made on the first call and keeps no state, as each
    // request brings its own SettingManerger.
    static RunHost host;
    return host;
}
