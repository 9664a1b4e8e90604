#include "run/EventButtonControoler.h"

#include <cmath>
#include <cstdio>

#include "data/EnemyData.h"
#include "data/GameData.h"
#include "data/ItemData.h"
#include "platform/Audio.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "platform/ui/Widgets.h"
#include "rules/Chances.h"
#include "rules/Drops.h"
#include "rules/PlayerStats.h"
#include "run/BattleFanction.h"
#include "run/EventButtonControoler.h"
#include "run/EventControoler.h"
#include "run/EventTextControoler.h"
#include "run/GameControoler.h"
#include "run/seams/RoomObjects.h"
#include "services/SoundController.h"
#include "run/seams/UIView.h"
#include "state/GlobalParam.h"
#include "state/ItemState.h"
#include "state/SettingManerger.h"

namespace {
const char* L(const char* jp, const char* en) { return GlobalParam.langage == 1 ? en : jp; }
}  // namespace

// ---------------------------------------------------------------- EventButtonControoler

bool EventButtonControoler::Accept() {
    if (!GlobalParam.buttonActiveFlg || GlobalParam.yesNoWindowShowFlg) return false;
    GlobalParam.buttonActiveFlg = false;
    return true;
}

void EventButtonControoler::SetButton(int k, const char* jp, const char* en, bool shown) {
    if (!button[k]) return;
    button[k]->active = shown;
    button[k]->isEnabled = true;
    if (buttonLabel[2 * k]) buttonLabel[2 * k]->SetText(L(jp, en));
    if (buttonLabel[2 * k + 1]) {
        buttonLabel[2 * k + 1]->SetText("");
        buttonLabel[2 * k + 1]->active = false;
    }
}

void EventButtonControoler::ShowEventUI(int eventID) {
    if (GlobalParam.PlayerHP >= 1) {
        GetState::SaveHaveItems();
        GetState::SaveItemBoxData();
        Prefs::SetInt("PlayerHP", GlobalParam.PlayerHP);
        Prefs::SetInt("PlayerHangryNum", GlobalParam.PlayerHangryNum);
    }
    GlobalParam.hideFlg = false;
    switch (eventID) {
        case 0:
            SetButton(0, "進む", "Move on", true);
            SetButton(1, "", "", false);
            SetButton(2, "戻る", "Turn back", true);
            SetButton(3, "隠れ家へ戻る", "Return to your hiding spot", false);
            if (GlobalParam.LoadGameFlg) {
                GetState::HangryNumMainus(GameData::HangryData[5], false);
                Prefs::SetInt("PlayerHP", GlobalParam.PlayerHP);
                Prefs::SetInt("PlayerHangryNum", GlobalParam.PlayerHangryNum);
                GlobalParam.LoadGameFlg = false;
            }
            if (setting && setting->eventTextControoler) setting->eventTextControoler->ShowButtonSubText();
            break;
        case 1:
            SetButton(0, "", "", false);
            SetButton(1, "戦う", "Fight", true);
            SetButton(2, "", "", false);
            SetButton(3, "", "", false);
            break;
        case 2:
            SetButton(0, "", "", false);
            SetButton(1, "", "", false);
            SetButton(2, "", "", false);
            SetButton(3, "別れる", "Leave", true);
            break;
        default:
            break;
    }
}

void EventButtonControoler::HideAllButton() {
    for (int k = 0; k < 4; ++k)
        if (button[k]) button[k]->active = false;
}

void EventButtonControoler::Button0() {
    if (!Accept()) return;
    HideAllButton();
    if (GlobalParam.NowEventID != 0) return;
    if (setting && setting->soundController) setting->soundController->SoundPlay(0);
    GetState::HangryNumMainus(GameData::HangryData[5], true);
    if (GlobalParam.PlayerHP > 0) GlobalParam.nextStep = STEP::MOVE;
}

void EventButtonControoler::Button1() {
    if (!Accept()) return;
    HideAllButton();
    if (GlobalParam.NowEventID == 1 && setting && setting->battleFanction) setting->battleFanction->DefeatEnemy();
}

void EventButtonControoler::Button2() {
    if (!Accept()) return;
    HideAllButton();
    if (GlobalParam.NowEventID != 0) return;
    auto* log = setting ? setting->eventTextControoler : nullptr;
    GameControoler* gc = setting ? setting->gameControoler : nullptr;
    const bool canRetreat = GlobalParam.maxRoomID - GlobalParam.nowRoomID <= 0 && GlobalParam.maxRoomID != 0 &&
                            !(GlobalParam.safeRoomNum != 0 && GlobalParam.nowRoomID % GlobalParam.safeRoomNum == 0) &&
                            gc && gc->tmpOldRoomObj;
    if (!canRetreat) {
        if (log) log->AddText(L("\nこれ以上戻ることはできない", "\nYou can't go back any further."));
        Invoke("CallUIButton", 1.0f, [this] { CallUIButton(); });
        if (setting && setting->soundController) setting->soundController->SoundPlay(0);
        return;
    }
    if (log) log->AddText(L("\nあなたは引き返すことにした", "\nYou decided to retreat."));
    GlobalParam.nextRoomCheckID = 2;
    GlobalParam.noGetNextEventFlg = true;
    GlobalParam.hideFlg = false;
    GlobalParam.backRoomByEventID = GlobalParam.NextEventID;
    GlobalParam.NextEventID = GlobalParam.NowEventID;
    GlobalParam.nowRoomID -= 1;
    if (ui::Node* black = setting->blackOutEff) {
        black->active = true;
        if (auto* t = black->GetTween(ui::TweenKind::Alpha)) t->PlayForward();
    }
    Invoke("CallNormalStats", 2.0f, [this] { CallNormalStats(); });
    GetState::HangryNumMainus(GameData::HangryData[5], true);
    if (gc) {
        gc->MoveSoundPlay();
        for (float t : {0.4f, 0.8f, 1.2f}) Invoke("MoveSoundPlay", t, [gc] { gc->MoveSoundPlay(); });
    }
}

void EventButtonControoler::CallUIButton() {
    GlobalParam.buttonActiveFlg = true;
    ShowEventUI(GlobalParam.NowEventID);
}

void EventButtonControoler::CallNormalStats() {
    if (GlobalParam.PlayerHP <= 0) {
        if (setting && setting->blackOutEff) setting->blackOutEff->active = false;
        return;
    }
    GlobalParam.nextStep = STEP::NORMALSTASTS;
}

void EventButtonControoler::Button3() {
    if (!Accept()) return;
    HideAllButton();
    if (GlobalParam.NowEventID != 2) return;
    // The survivor goes its way.
    if (setting && setting->eventTextControoler) {
        std::string name = EnemyData::GetEnemyName();
        setting->eventTextControoler->AddText(GlobalParam.langage == 1 ? "\nThe " + name + " fled the area."
                                                                       : "\n" + name + "はこの場所から立ち去った");
    }
    if (setting && setting->eventControoler) setting->eventControoler->HideEnemySprite(1);
    GlobalParam.NextEventID = 0;
    Invoke("CallNormalStats", 2.0f, [this] { CallNormalStats(); });
}

