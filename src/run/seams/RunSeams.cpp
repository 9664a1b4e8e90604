/*
 * Turns the shared GlobalParam state into what the player sees and hears during a run, and turns
 * button presses back into changes of that state. An event is announced in the message log, its
 * buttons are laid out, and a press ends by setting GlobalParam.nextStep, either at once or
 * through a delayed Invoke. The classes reach each other through the setting pointer, which is
 * tested before use because its parts may be absent. buttonActiveFlg gates input: a press consumes
 * it, and a later step must set it again or the buttons stay dead.
 */
#include "run/seams/RunSeams.h"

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
#include "run/EventControoler.h"
#include "run/GameControoler.h"
#include "run/seams/RoomObjects.h"
#include "state/GlobalParam.h"
#include "state/ItemState.h"
#include "state/SettingManerger.h"

namespace {
// Returns a raw pointer, so two results cannot be joined with +; one side must first become a
// std::string, as the longer messages below do.
const char* L(const char* jp, const char* en) { return GlobalParam.langage == 1 ? en : jp; }
// Column 0 of the area's row is the number of its boss room. It is both the figure after the slash
// in the progress text and the value nowRoomID is compared with.
int BossRoom() { return GameData::AreaData[GlobalParam.areaID][0]; }
}  // namespace

// ---------------------------------------------------------------- SoundController

void SoundController::Start() {
    // Preferences hold percentages while playback takes fractions, so a stored 90 becomes 0.9. The
    // values are read here once and kept for later PlaySE and CallBGMChange calls.
    defaltVolum = Prefs::GetFloat("BGMVol", 90.0f) / 100.0f;
    defaltSEVolum = Prefs::GetFloat("SEVol", 100.0f) / 100.0f;
    AudioSystem::Get().SetMuted(Prefs::GetString("Sound", "On") == "Off");
}

void SoundController::PlaySE(int number) { AudioSystem::Get().PlayEffect(number, defaltSEVolum); }

void SoundController::CallBGMChange(int bgmNum) {
    // Asking for the track already playing does nothing, so repeated encounters do not restart the
    // music.
    if (bgmNum == bgmType) return;
    bgmType = bgmNum;
    // The scene name is part of the track key, so the same number can mean different music in
    // different scenes.
    AudioSystem::Get().PlayMusic(scene->Name() + "/" + std::to_string(bgmNum), defaltVolum);
}

void SoundController::StopBGM() {
    // Without this reset, asking for the stopped track again would be ignored as already playing.
    bgmType = -1;
    AudioSystem::Get().StopMusic();
}

// ---------------------------------------------------------------- UIView

namespace {
// One counting step towards the target, by the size of the difference; never overshoots.
float CounterStep(float shown, int target) {
    // Steps shrink as the gap closes. From 0 to 137 the first step is 50, then steps of 5 run from
    // 50 to 130, and the last seven are steps of 1.
    float diff = static_cast<float>(target) - shown;
    if (diff == 0) return shown;
    float mag = std::fabs(diff);
    float step = mag < 10 ? 1 : mag < 100 ? 5 : mag < 1000 ? 50 : mag < 10000 ? 500 : 5000;
    // Whole-number gaps never need this clamp; it catches a fractional gap below 1, where a full
    // step would jump past the target and the counter would swing around it.
    if (step > mag) step = mag;
    return shown + (diff > 0 ? step : -step);
}
}  // namespace

bool UIView::Busy() const {
    // Exact float comparison works here because the counters land on whole numbers. True means at
    // least one displayed figure still lags behind the real one.
    return tmpPlayerHP != static_cast<float>(GlobalParam.PlayerHP) ||
           tmpHangryNum != static_cast<float>(GlobalParam.PlayerHangryNum) ||
           tmpEnemyHP != static_cast<float>(GlobalParam.enemyHP);
}

void UIView::Update(float) {
    // Each call moves a lagging counter by one step whatever time has passed, so counting speed
    // follows the rate of updates.
    if (tmpPlayerHP != static_cast<float>(GlobalParam.PlayerHP)) PlayerHPCounter();
    if (tmpHangryNum != static_cast<float>(GlobalParam.PlayerHangryNum)) PlayerHangryCounter();
    if (tmpEnemyHP != static_cast<float>(GlobalParam.enemyHP)) EnemyHPCounter();
}

void UIView::PlayerHPCounter() {
    tmpPlayerHP = CounterStep(tmpPlayerHP, GlobalParam.PlayerHP);
    if (lifeLabel) lifeLabel->SetText(std::to_string(static_cast<int>(tmpPlayerHP)));
    // The bar is drawn from the displayed figure, not the real one, so it moves together with the
    // number. A maximum of zero gives an empty bar instead of a division by zero.
    if (lifeBar) lifeBar->value = GlobalParam.PlayerMaxHP > 0 ? tmpPlayerHP / GlobalParam.PlayerMaxHP : 0;
}

void UIView::PlayerHangryCounter() {
    tmpHangryNum = CounterStep(tmpHangryNum, GlobalParam.PlayerHangryNum);
    if (hangryLabel) hangryLabel->SetText(std::to_string(static_cast<int>(tmpHangryNum)));
    if (hangryBar)
        hangryBar->value = GlobalParam.PlayerMaxHangryNum > 0 ? tmpHangryNum / GlobalParam.PlayerMaxHangryNum : 0;
}

void UIView::EnemyHPCounter() {
    // GetEnemyID also calls this directly after making both values equal. The step is then zero
    // and the call only redraws the label and bar.
    tmpEnemyHP = CounterStep(tmpEnemyHP, GlobalParam.enemyHP);
    if (enemyLifeLabel) enemyLifeLabel->SetText("LIFE : " + std::to_string(static_cast<int>(tmpEnemyHP)));
    if (enemyBar) enemyBar->value = GlobalParam.enemyMaxHP > 0 ? tmpEnemyHP / GlobalParam.enemyMaxHP : 0;
}

void UIView::ShowRoomID() {
    if (!roomLabel) return;
    std::string s = "[55b0ff]";
    s += GameData::AreaName(GlobalParam.areaID);
    s += L("[-]\n進行度 ", "[-]\nProgress level ");
    s += std::to_string(GlobalParam.nowRoomID);
    // With SuvevleMode at 1 there is no final room to show, so room 3 reads "3"; otherwise, with
    // the boss in room 20, it reads "3/20".
    if (Prefs::GetInt("SuvevleMode") != 1) {
        s += '/';
        s += std::to_string(BossRoom());
    }
    roomLabel->SetText(s);
}

void UIView::ShowEnemyLifeBar(bool show) {
    if (enemyBar) enemyBar->active = show;
    if (enemyLifeLabel) enemyLifeLabel->active = show;
}

void UIView::HideBars() {
    if (barsRoot) barsRoot->active = false;
    ShowEnemyLifeBar(false);
}

void UIView::ShowGameClerEff() {
    if (clearLabel) clearLabel->active = true;
}

void UIView::ShowResult(bool deadFlg) {
    if (!resultPanel) return;
    resultPanel->active = true;
    GlobalParam.WindowOpenFlg = true;
    // With this flag cleared, EventButtonControoler::Accept refuses presses while the result is on
    // screen.
    GlobalParam.buttonActiveFlg = false;
    if (resultText) {
        std::string s = deadFlg ? L("[ff0000]あなたは力尽きた[-]", "[ff0000]You have fallen.[-]")
                                : L("[ffdd88]この階層を制覇した[-]", "[ffdd88]You conquered this floor.[-]");
        s += L("\n到達した部屋 ", "\nFurthest room ") + std::to_string(GlobalParam.maxRoomID);
        s += L("\n獲得したグローポイント ", "\nGrow points earned ") + std::to_string(GlobalParam.tmpGrowPoints);
        resultText->SetText(s);
    }
    if (resultCloseCaption) resultCloseCaption->SetText(L("もう一度挑む", "Try again"));
}

void UIView::tyutorealButton() {
    // ShowItemBoxHint holds this flag for 0.2 seconds, so a tap arriving just as the hint appears
    // does not dismiss it.
    if (GlobalParam.tyutorealButtonFlg) return;
    GameControoler* gc = setting ? setting->gameControoler : nullptr;
    ui::Node* hint = gc ? gc->tyutorealObj[0] : nullptr;
    ui::Node* marker = gc ? gc->tyutorealObj[1] : nullptr;
    const bool hintShown = hint && hint->active;
    // The first matching branch wins, so the order matters. This one needs no visible hint: in
    // room 5 it goes ahead of the item box step, and the preference makes it happen once.
    if (Prefs::GetInt("Tyutoreal4") == 0 && GlobalParam.nowRoomID == 5) {
        if (hint) hint->active = false;
        GlobalParam.buttonActiveFlg = true;
        Prefs::SetInt("Tyutoreal4", 1);
    } else if (Prefs::GetInt("Tyutoreal3") == 0 && Prefs::GetInt("Tyutoreal2") == 1) {
        if (hint) hint->active = false;
        GlobalParam.buttonActiveFlg = true;
        OpenYesNoWindow(0);
        Prefs::SetInt("Tyutoreal3", 1);
    } else if (hintShown && GlobalParam.nowRoomID == 0) {
        hint->active = false;
        GlobalParam.buttonActiveFlg = true;
    } else if (hintShown && GlobalParam.nowRoomID == 1) {
        hint->active = false;
        // Setting this opens the way to the Tyutoreal3 branch above, which a following tap can
        // then take.
        Prefs::SetInt("Tyutoreal2", 1);
        // The second hint appears a quarter of a second later, and input returns with it. The
        // lambda keeps the raw node pointer, so the node must still exist when the timer fires.
        Invoke("TyutorealTap0", 0.25f, [marker] {
            if (marker) marker->active = true;
            GlobalParam.buttonActiveFlg = true;
        });
    } else if (marker && marker->active) {
        marker->active = false;
    }
}

void UIView::OpenYesNoWindow(int) {
    // The confirmation dialog (item box, lock picking, trade) is not part of this build: the
    // question is dropped and the input flags stay as the caller left them.
}

void UIView::OpenPickingWindow(ItemObj*) { OpenYesNoWindow(1); }

void UIView::ShowLeveLUpEff(int point) {
    // Only reports the level-up: the level is read from GlobalParam as it stands and the points
    // are merely printed, so the caller must have applied both beforehand.
    if (setting && setting->eventTextControoler)
        setting->eventTextControoler->AddText(std::string(L("[ffdd88]レベルアップ！[-] Lv ", "[ffdd88]Level up![-] Lv ")) +
                                              std::to_string(GlobalParam.playerLevel) + L("  グローポイント +", "  Grow points +") +
                                              std::to_string(point));
    if (setting && setting->soundController) setting->soundController->PlaySE(5);
}

void UIView::OpenItemDetealWindow(int itemID, int useNum, ItemObj* obj) {
    auto* log = setting ? setting->eventTextControoler : nullptr;
    // A full inventory returns before the object is touched, so the item stays where it was and
    // can be tried again later.
    if (GlobalParam.nowHaveItemNum >= GlobalParam.maxHaveItemNum) {
        if (log) log->AddText(L("\nこれ以上アイテムを持てない", "\nYou cannot carry any more items."));
        return;
    }
    GetState::GetItem(itemID, useNum);
    if (log)
        log->AddText(std::string(L("\n[ffdd88]", "\nYou found [ffdd88]")) + ItemData::GetItemName(itemID) +
                     L("[-]を手に入れた", "[-]."));
    if (setting && setting->soundController) setting->soundController->PlaySE(4);
    if (!obj) return;
    // An object that offers no choice is used up by the pickup. Returning right after Destroy
    // keeps the code below from touching it.
    if (obj->noChoiceItemIDFlg) {
        obj->Destroy();
        return;
    }
    // The object is emptied before its follow-up action runs, so that action already finds it
    // without an item.
    obj->itemID = -1;
    obj->GetItemAction();
}


void UIView::DropItemInstance(int itemID, int useNum) {
    GameControoler* gc = setting ? setting->gameControoler : nullptr;
    if (gc && gc->tmpRoomObj) DropItemIntoRoom(*gc->tmpRoomObj, itemID, useNum, setting);
}

void UIView::ShowItemBoxHint() {
    GameControoler* gc = setting ? setting->gameControoler : nullptr;
    if (gc && gc->tyutorealObj[0]) {
        gc->tyutorealObj[0]->active = true;
        if (gc->tyutorealLabel) gc->tyutorealLabel->SetText(GameData::TyutorealText(3));
        // The node's description receives the same text as the label, with the colour markup
        // removed.
        gc->tyutorealObj[0]->description = ui::StripMarkup(GameData::TyutorealText(3));
    }
    GlobalParam.buttonActiveFlg = false;
    GlobalParam.tyutorealButtonFlg = true;
    // Pairs with the check at the top of tyutorealButton: the flag goes up with the hint and comes
    // down once the opening tap has passed.
    Invoke("TyutorealFlgOff", 0.2f, [] { GlobalParam.tyutorealButtonFlg = false; });
}

void UIView::HideSecondHintMarker() {
    GameControoler* gc = setting ? setting->gameControoler : nullptr;
    if (gc && gc->tyutorealObj[1]) gc->tyutorealObj[1]->active = false;
}

// ---------------------------------------------------------------- EventButtonControoler

bool EventButtonControoler::Accept() {
    // The first press takes the flag, so a second press on the same screen is refused until some
    // later step sets it again. An open confirmation dialog blocks presses too.
    if (!GlobalParam.buttonActiveFlg || GlobalParam.yesNoWindowShowFlg) return false;
    GlobalParam.buttonActiveFlg = false;
    return true;
}

void EventButtonControoler::SetButton(int k, const char* jp, const char* en, bool shown) {
    // Button k owns two labels: the caption at 2k and the small text at 2k + 1, so button 2 uses
    // labels 4 and 5. The small text is blanked here and must be filled afterwards.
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
    // A dead player is not saved, so the stored HP, hunger and items remain those of the last
    // living moment.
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
            // Applies the hunger cost once after a load, then clears the flag. HP and hunger are
            // stored again because the save above was made before this cost.
            if (GlobalParam.LoadGameFlg) {
                GetState::HangryNumMainus(GameData::HangryData[5], false);
                Prefs::SetInt("PlayerHP", GlobalParam.PlayerHP);
                Prefs::SetInt("PlayerHangryNum", GlobalParam.PlayerHangryNum);
                GlobalParam.LoadGameFlg = false;
            }
            // Must follow SetButton, which has just cleared and hidden the small text of button 0.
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
    if (setting && setting->soundController) setting->soundController->PlaySE(0);
    // The cost is taken before HP is tested, so a player it leaves at zero HP does not move on.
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
    // Retreat is possible only from the furthest room reached: 7 of 7 passes, but after stepping
    // back to 6 of 7 it is refused. With safeRoomNum 5, rooms 5 and 10 refuse as well; the test
    // for zero also guards the modulo. The previous room's object must still exist.
    const bool canRetreat = GlobalParam.maxRoomID - GlobalParam.nowRoomID <= 0 && GlobalParam.maxRoomID != 0 &&
                            !(GlobalParam.safeRoomNum != 0 && GlobalParam.nowRoomID % GlobalParam.safeRoomNum == 0) &&
                            gc && gc->tmpOldRoomObj;
    if (!canRetreat) {
        if (log) log->AddText(L("\nこれ以上戻ることはできない", "\nYou can't go back any further."));
        // Accept and HideAllButton have already taken the input and the buttons away, so a refusal
        // has to bring them back, here after a second.
        Invoke("CallUIButton", 1.0f, [this] { CallUIButton(); });
        if (setting && setting->soundController) setting->soundController->PlaySE(0);
        return;
    }
    if (log) log->AddText(L("\nあなたは引き返すことにした", "\nYou decided to retreat."));
    GlobalParam.nextRoomCheckID = 2;
    GlobalParam.noGetNextEventFlg = true;
    GlobalParam.hideFlg = false;
    // The order matters: the event ahead is put aside before NextEventID is overwritten with that
    // of the room being left. With 0 here and 1 ahead, backRoomByEventID becomes 1 and NextEventID
    // 0.
    GlobalParam.backRoomByEventID = GlobalParam.NextEventID;
    GlobalParam.NextEventID = GlobalParam.NowEventID;
    GlobalParam.nowRoomID -= 1;
    // setting needs no null test here, because canRetreat is true only if gc was obtained through
    // it.
    if (ui::Node* black = setting->blackOutEff) {
        black->active = true;
        if (auto* t = black->GetTween(ui::TweenKind::Alpha)) t->PlayForward();
    }
    // The hunger cost below comes after this is scheduled; CallNormalStats tests HP again when it
    // fires.
    Invoke("CallNormalStats", 2.0f, [this] { CallNormalStats(); });
    GetState::HangryNumMainus(GameData::HangryData[5], true);
    if (gc) {
        gc->MoveSoundPlay();
        // Together with the immediate call this gives four footsteps, all finished before the
        // two-second change of state.
        for (float t : {0.4f, 0.8f, 1.2f}) Invoke("MoveSoundPlay", t, [gc] { gc->MoveSoundPlay(); });
    }
}

void EventButtonControoler::CallUIButton() {
    GlobalParam.buttonActiveFlg = true;
    ShowEventUI(GlobalParam.NowEventID);
}

void EventButtonControoler::CallNormalStats() {
    // Without HP the state is left alone, and the black screen is removed so that it does not
    // cover what follows.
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
    // Event 0 ahead is what ShowNextRoomText describes as sensing nothing.
    GlobalParam.NextEventID = 0;
    Invoke("CallNormalStats", 2.0f, [this] { CallNormalStats(); });
}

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
            // Zero means only room 0 is safe, -1 means every room is, and any other n means each
            // multiple of n: with 5, rooms 0, 5 and 10. Testing zero first avoids a modulo by
            // zero.
            bool safe = n == 0 ? GlobalParam.nowRoomID == 0 : n == -1 ? true : GlobalParam.nowRoomID % n == 0;
            messegeText->SetText(safe ? L("この辺りは安全そうだ", "This area seems safe.")
                                      : L("この辺りには誰もいないようだ・・・", "There's no one in this area..."));
            break;
        }
        case 1: {
            // Ordinary fights use track 1 and boss fights track 2, or track 3 from area index 3
            // upwards.
            if (setting && setting->soundController)
                setting->soundController->CallBGMChange(GlobalParam.nowRoomID == BossRoom() ? (GlobalParam.areaID >= 3 ? 3 : 2) : 1);
            const std::string met = GlobalParam.langage == 1 ? "You ran into a " + name + "!" : name + "と出会ってしまった！";
            // Nonzero means the player had some knowledge of this room beforehand, which rules out
            // a sudden attack.
            if (GlobalParam.nextRoomCheckID != 0) {
                messegeText->SetText(met);
                if (GlobalParam.playerAsuultAttackFlg) {
                    // Input stays off during this second; PlayerAsuultAttack turns it on and shows
                    // the fight button.
                    Invoke("PlayerAsuultAttack", 1.0f, [this] { PlayerAsuultAttack(); });
                    return;
                }
            } else if (Rand::Range(0, 100) < 70) {
                // A draw below 70 is an ambush. EnemyFastAttack sets the input flag and the
                // buttons itself, hence the early return.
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
            // The rat is only scenery. Turning the event into 0 lets Button0 and Button2, which
            // insist on event 0, work in this room.
            GlobalParam.NowEventID = 0;
            messegeText->SetText(L("ネズミが朽ちた屍を貪っている・・・", "A rat is feasting on a rotting corpse..."));
            break;
        default:
            return;
    }
    // Only events 0 and 3 get this far. The small text comes after the log line, so both describe
    // the same look ahead.
    Invoke("ShowNextRoomText", 0.5f, [this] { ShowNextRoomText(); });
    Invoke("ShowButtonSubText", 0.6f, [this] { ShowButtonSubText(); });
    GlobalParam.buttonActiveFlg = true;
}

void EventTextControoler::ShowNextRoomText() {
    // Check level 0 knows nothing, 1 knows only whether something is there, and 2 knows what it
    // is. At level 2 this method does more than write text: it also picks the opponent.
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
        // The opponent stands in the next room, hence the + 1. It is picked before its name is
        // read, and the pick also resets the enemy's HP and bar.
        if (setting && setting->battleFanction) setting->battleFanction->GetEnemyID(GlobalParam.nowRoomID + 1 == BossRoom());
        // Sensing an enemy clearly earns the first strike that ShowEventText checks for; a boss
        // never grants it.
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
    // Label 1 is the small text of button 0, the one that moves on. SetButton leaves it hidden, so
    // it is also made active below.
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
    // Replaces the log instead of adding to it, so text from the room being left does not pile up.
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

// ---------------------------------------------------------------- BattleFanction

void BattleFanction::GetEnemyID(bool BossFlg) {
    if (BossFlg) {
        GlobalParam.enemyID = GameData::AreaData[GlobalParam.areaID][2];
    } else if (GlobalParam.enemyType != 0) {
        // Survivors: the rows open with depth; later rows weigh more the deeper the room.
        std::vector<std::pair<int, int>> list;
        int total = 0;
        for (int i = 0; i < EnemyData::SUVIVER_ENCOUNT_NUM; ++i) {
            const int* row = EnemyData::SuviverEncountDatas[i];
            // Stopping at the first row that is too deep relies on the table being sorted by
            // starting room.
            if (row[EnemyData::SUV_START_ROOM] > GlobalParam.nowRoomID) break;
            // A base of 10 in row 2 at room 15 weighs 10 + 2 * 15 = 40. The floor of 1 below keeps
            // a row with a zero or negative result in the draw.
            int w = row[EnemyData::SUV_BASE_PAR] + i * GlobalParam.nowRoomID;
            if (w < 1) w = 1;
            list.emplace_back(row[EnemyData::SUV_ENEMY_ID], w);
            total += w;
        }
        // The draw is matched against running sums: with weights 10 and 40, values below 10 take
        // the first row and values from 10 to 49 the second. If no row matches, the -1 becomes
        // enemy 0 further down.
        int r = Rand::Range(0, total);
        int sum = 0;
        GlobalParam.enemyID = -1;
        for (auto& [id, w] : list) {
            sum += w;
            if (r < sum) {
                GlobalParam.enemyID = id;
                break;
            }
        }
    } else if (GlobalParam.loadEnemyIDFlg && GlobalParam.enemyID != -1) {
        // A restored opponent is used once; clearing the flag makes the next call draw a new one.
        GlobalParam.loadEnemyIDFlg = false;
    } else {
        GlobalParam.enemyID = GetState::GetEnemyID();
        // Only this ordinary draw is stored; the boss and survivor branches leave the saved ID
        // untouched.
        Prefs::SetInt("EnemyID", GlobalParam.enemyID);
    }
    if (GlobalParam.enemyID < 0) GlobalParam.enemyID = 0;
    const int* row = EnemyData::EnemyDatas[GlobalParam.enemyID];
    GlobalParam.humanFlg = row[0] != 0;
    int hp = row[2];
    if (GlobalParam.humanFlg) {
        float f;
        if (Prefs::GetInt("SuvevleMode") == 1) {
            // Growth stops at room 260. Integer division raises the factor once every five rooms:
            // room 23 gives 4 * 0.4 + 1 = 2.6, and the cap gives 52 * 0.4 + 1 = 21.8.
            int room = GlobalParam.nowRoomID < 260 ? GlobalParam.nowRoomID : 260;
            f = static_cast<float>(room / 5) * 0.4f + 1.0f;
        } else {
            // This mode scales by the furthest room, so stepping back does not weaken opponents.
            // Furthest room 23 with an area value of 10 gives 0.8 + 1.0 = 1.8. Opponents without
            // humanFlg keep their table HP in both modes.
            f = static_cast<float>(GlobalParam.maxRoomID / 5) * 0.2f +
                static_cast<float>(GameData::AreaData[GlobalParam.areaID][5]) / 10.0f;
        }
        hp = static_cast<int>(static_cast<float>(hp) * f);
    }
    GlobalParam.enemyMaxHP = hp;
    GlobalParam.enemyHP = hp;
    if (setting && setting->uIView) {
        // The displayed figure jumps straight to the new HP so that it does not count up or down
        // from the previous opponent. Update would then see no difference, so the redraw is called
        // by hand.
        setting->uIView->tmpEnemyHP = static_cast<float>(hp);
        setting->uIView->EnemyHPCounter();
    }
}

void BattleFanction::EnemyFastAttack() {
    // The opponent's blow is not exchanged in this build; the player gets the turn.
    GlobalParam.buttonActiveFlg = true;
    if (setting && setting->eventButtonControoler) setting->eventButtonControoler->ShowEventUI(1);
}

void BattleFanction::DefeatEnemy() {
    // Blows are not exchanged in this build: the fight is decided in the player's favour.
    GlobalParam.enemyHP = 0;
    if (GlobalParam.humanFlg) GlobalParam.humanAttackFlg = true;
    if (setting && setting->eventControoler) setting->eventControoler->HideEnemySprite(0);
    // The win is only requested here, in the same way Button0 requests a move; nothing in this
    // method carries it out.
    GlobalParam.nextStep = STEP::BATTLEWIN;
}
