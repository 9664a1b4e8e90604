#include "run/EventTextControoler.h"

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
int BossRoom() { return GameData::AreaData[GlobalParam.areaID][0]; }
}  // namespace

// ---------------------------------------------------------------- EventTextControoler

void EventTextControoler::AddText(const std::string& str) {
    if (messegeText) messegeText->SetText(messegeText->Text() + "\n" + str);
}

void EventTextControoler::ShowEventText(int eventID) {
    if (!messegeText) return;
    const std::string name = EnemyData::GetEnemyName();
    switch (eventID) {
        case 0: {
            int n = GlobalParam.safeRoomNum;
            bool safe = n == 0 ? GlobalParam.nowRoomID == 0 : n == -1 ? true : GlobalParam.nowRoomID % n == 0;
            messegeText->SetText(safe ? L("この辺りは安全そうだ", "This area seems safe.")
                                      : L("この辺りには誰もいないようだ・・・", "There's no one in this area..."));
            break;
        }
        case 1: {
            if (setting && setting->soundController)
                setting->soundController->CallBGMChange(1);
            const std::string met = GlobalParam.langage == 1 ? "You ran into a " + name + "!" : name + "と出会ってしまった！";
            if (GlobalParam.nextRoomCheckID != 0) {
                messegeText->SetText(met);
                if (GlobalParam.playerAsuultAttackFlg) {
                    Invoke("PlayerAsuultAttack", 1.0f, [this] { PlayerAsuultAttack(); });
                    return;
                }
            } else if (Rand::Range(0, 100) < 70) {
                messegeText->SetText(GlobalParam.langage == 1 ? "A " + name + " attacks suddenly!" : name + "に突然襲われた！");
                if (setting && setting->battleFanction) setting->battleFanction->EnemyFastAttack();
                return;
            } else {
                messegeText->SetText(met);
            }
            GlobalParam.buttonActiveFlg = true;
            return;
        }
        case 2:
            messegeText->SetText(GlobalParam.langage == 1 ? "You ran into a " + name + "." : name + "と出会った");
            GlobalParam.buttonActiveFlg = true;
            return;
        case 3:
            GlobalParam.NowEventID = 0;
            messegeText->SetText(L("ネズミが朽ちた屍を貪っている・・・", "A rat is feasting on a rotting corpse..."));
            break;
        default:
            return;
    }
    Invoke("ShowNextRoomText", 0.5f, [this] { ShowNextRoomText(); });
    Invoke("ShowButtonSubText", 0.6f, [this] { ShowButtonSubText(); });
    GlobalParam.buttonActiveFlg = true;
}

void EventTextControoler::ShowNextRoomText() {
    const int c = GlobalParam.nextRoomCheckID, e = GlobalParam.NextEventID;
    std::string t;
    if (c == 0) {
        t = L("この先の様子は分からない・・・", "I can't tell what's up ahead.");
    } else if ((c == 1 || c == 2) && e == 0) {
        t = L("この先からは何の気配も感じない・・・", "I don't sense anything up ahead...");
    } else if (c == 1) {
        t = L("この先から何かの気配を感じる・・・", "I sense something up ahead...");
    } else if (c == 2 && e == 1) {
        GlobalParam.enemyType = 0;
        if (setting && setting->battleFanction) setting->battleFanction->GetEnemyID(GlobalParam.nowRoomID + 1 == BossRoom());
        if (GlobalParam.nowRoomID + 1 != BossRoom()) GlobalParam.playerAsuultAttackFlg = true;
        std::string n = EnemyData::GetEnemyName();
        t = GlobalParam.langage == 1 ? "I sense a [ff0000]" + n + "[-] up ahead..." : "この先から[ff0000]" + n + "[-]の気配がする・・・";
    } else if (c == 2 && e == 2) {
        GlobalParam.enemyType = 1;
        if (setting && setting->battleFanction) setting->battleFanction->GetEnemyID(false);
        t = L("この先から人の息遣いが聞こえる・・・", "I hear someone breathing up ahead...");
    } else if (c == 2 && e == 3) {
        t = L("この先からネズミの声が聞こえる・・・", "I hear a rat up ahead...");
    }
    AddText(t);
}

void EventTextControoler::ShowButtonSubText() {
    auto* b = setting ? setting->eventButtonControoler : nullptr;
    ui::Label* sub = b ? b->buttonLabel[1] : nullptr;
    if (!sub) return;
    const int c = GlobalParam.nextRoomCheckID, e = GlobalParam.NextEventID;
    const char* t = "";
    if (c == 0) t = L("この先の様子はわからない・・・", "I can't tell what's up ahead...");
    else if (e == 0) t = L("気配を感じない", "I don't sense anything.");
    else if (c == 1) t = L("何かの気配がする", "I sense something.");
    else if (e == 1) t = L("敵の気配がする", "I sense an enemy.");
    else if (e == 2) t = L("人の気配がする", "I sense a person.");
    else if (e == 3) t = L("ネズミの気配がする", "I sense a rat.");
    sub->SetText(t);
    sub->active = true;
}

void EventTextControoler::PlayerAsuultAttack() {
    // The first strike is not exchanged in this build; the player gets the turn.
    GlobalParam.buttonActiveFlg = true;
    if (setting && setting->eventButtonControoler) setting->eventButtonControoler->ShowEventUI(1);
}

void EventTextControoler::MoveText() {
    if (messegeText) messegeText->SetText(L("あなたは慎重に先へ進んだ・・・", "You carefully continued forward..."));
}

void EventTextControoler::NoTreadText() {
    AddText(L("\n渡せる物を持っていない", "\nYou have nothing they want."));
}

void EventTextControoler::ItemDropText() {
    std::string n = EnemyData::GetEnemyName();
    AddText(GlobalParam.langage == 1 ? "\nThe " + n + " dropped something!" : "\n" + n + "は何かを落とした！");
}

void EventTextControoler::BloodRecoverText() {
    AddText(L("\n出血が止まった", "\nThe bleeding stopped."));
    if (setting && setting->bloodLabel) setting->bloodLabel->active = false;
}

