/*
 * Runs the four choices offered in a room, from laying out the buttons to staging what a tap leads
 * to. ShowEventUI picks a layout by event number, and the Button methods choose an action from
 * GlobalParam.NowEventID. A tap passes Accept, which holds further input, then hides the buttons
 * and starts its action, often through Invoke with a delay in seconds. The delayed steps roll the
 * outcome, write the new event numbers to GlobalParam, and then release the hold and lay the
 * buttons out again, queue the next game step, or hand over to the battle code.
 */
#include "run/EventButtonControoler.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "data/EnemyData.h"
#include "data/GameData.h"
#include "data/ItemData.h"
#include "data/ItemDropData.h"
#include "data/TextData.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "platform/ui/Widgets.h"
#include "rules/Chances.h"
#include "rules/PlayerStats.h"
#include "run/BattleFanction.h"
#include "run/EventControoler.h"
#include "run/EventTextControoler.h"
#include "run/GameControoler.h"
#include "run/UIView.h"
#include "services/SoundController.h"
#include "state/GlobalParam.h"
#include "state/ItemState.h"
#include "state/SaveKeys.h"
#include "state/SaveData.h"
#include "state/SettingManerger.h"

namespace {
// Answers 0 when no valid opponent is set. Callers then see a missing target in LayoutFight, or a
// bonus of 0 in Talk and LeaveSurvivor, and the table is not read out of bounds.
int EnemyColumn(int column) {
    const int id = GlobalParam.enemyID;
    if (id < 0 || id >= EnemyData::ENEMY_NUM) return 0;
    return EnemyData::EnemyDatas[id][column];
}
std::string Name() { return EnemyData::GetEnemyName(GlobalParam.enemyID, CurrentLang()); }
std::string Percent(float rate) { return EventButtonControoler::RateText(rate) + "%"; }
// A caption line joined in one kept buffer: the buttons are laid out again after every blow,
// and joining temporaries allocates for the longer pieces.
const std::string& Joined(std::initializer_list<std::string_view> parts) {
    // The buffer is cleared before the parts are appended, so no part may view a string returned
    // by an earlier call. The returned reference holds its text only until the next call, so use
    // or copy it at once.
    static std::string text;
    text.clear();
    for (std::string_view p : parts) text.append(p.data(), p.size());
    return text;
}
// "Success rate : 75%" (the label in the player's language).
const std::string& RateLine(const char* jp, const char* en, float rate) {
    // The temporary from RateText lives until the end of this return statement, long enough for
    // Joined to copy it through the view.
    return Joined({ByLangage(jp, en), EventButtonControoler::RateText(rate), "%"});
}
}  // namespace

std::string EventButtonControoler::RateText(float rate) {
    // A fight relays its few rates out on every refresh: the texts of recent ones are kept,
    // by the rate's bits, instead of formatted again.
    struct Kept {
        // A rate of 0.0 has all bits zero, the same as an untouched slot. Without the filled flag
        // it would match that slot and return an empty text.
        uint32_t bits = 0;
        bool filled = false;
        std::string text;
    };
    static Kept kept[256];
    uint32_t bits = 0;
    std::memcpy(&bits, &rate, sizeof bits);
    // Folds the four bytes of the float into an index from 0 to 255. For 75.0 the bits are
    // 0x42960000, and 0x42 ^ 0x96 gives slot 212. Two rates can share a slot, so the full bits are
    // compared below and the newer rate replaces the older one.
    Kept& k = kept[(bits ^ (bits >> 8) ^ (bits >> 16) ^ (bits >> 24)) & 255u];
    if (!k.filled || k.bits != bits) {
        char buf[32];
        // Seven significant digits without trailing zeros: 75.0 becomes "75" and 12.5 stays
        // "12.5".
        std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(rate));
        k.bits = bits;
        k.filled = true;
        k.text = buf;
    }
    return k.text;
}

// ---------------------------------------------------------------- small helpers

GameControoler* EventButtonControoler::Game() const {
    // A directly assigned controller wins over the one in the settings record. The result can be
    // null, so callers test it.
    if (gameControoler) return gameControoler;
    return setting ? setting->gameControoler : nullptr;
}

void EventButtonControoler::AddText(const std::string& text) {
    if (setting && setting->eventTextControoler) setting->eventTextControoler->AddText(text);
}

void EventButtonControoler::Sound(Sfx n) {
    if (setting && setting->soundController) setting->soundController->SoundPlay(n);
}

void EventButtonControoler::Caption(int k, const char* jp, const char* en) {
    if (buttonLabel[2 * k]) buttonLabel[2 * k]->SetText(ByLangage(jp, en));
}

// The text is replaced even when the label is being hidden, so an old chance cannot reappear if
// the label is later switched on.
void EventButtonControoler::SubCaption(int k, const std::string& text, bool shown) {
    if (ui::Label* sub = buttonLabel[2 * k + 1]) {
        sub->SetText(text);
        sub->active = shown;
    }
}

void EventButtonControoler::Show(int k, bool shown) {
    if (button[k]) button[k]->active = shown;
}

void EventButtonControoler::ShowBlackOut() {
    ui::Node* black = setting ? setting->blackOutEff : nullptr;
    if (!black) return;
    black->active = true;
    if (ui::Tween* t = black->GetTween(ui::TweenKind::Alpha)) t->PlayForward();
}

// A tap is taken once per display, and never while a dialog owns the input. A hidden or
// disabled button does not react at all.
bool EventButtonControoler::Accept(int k) {
    // An unassigned button skips this test, so its action can still be run by calling the method
    // directly.
    if (button[k] && (!button[k]->active || !button[k]->isEnabled)) return false;
    if (!GlobalParam.buttonActiveFlg || GlobalParam.yesNoWindowShowFlg) return false;
    // A fallen player acts no more (a late button could otherwise save a run at 0 LIFE).
    if (GlobalParam.nowStep == STEP::GAMEOVER || GlobalParam.PlayerHP <= 0) return false;
    // Accepting a tap has a side effect: input stays held until something releases it. Each action
    // must therefore end in a step that calls SetActionsHeld(false), or in a game step or battle
    // call that takes over from there.
    ModalOf(setting).SetActionsHeld(true);
    return true;
}

// ---------------------------------------------------------------- layout

void EventButtonControoler::ShowEventUI(int eventID) {
    // Event 0 is the empty room, 1 a fight, 2 a survivor and 4 the player hidden from a passer-by.
    // For other numbers the switch does nothing, so the buttons keep the visibility and captions
    // they had.
    GlobalParamState& g = GlobalParam;
    if (g.nowStep == STEP::GAMEOVER) {
        HideAllButton();
        return;
    }
    // Cleared for each layout and set again only by LayoutEmptyRoom, so Button1 cannot take a
    // stale hide offer for the current one.
    hideFlg = false;
    if (GameControoler* gc = Game())
        if (gc->tyutorealObj[1] && gc->tyutorealObj[1]->active) gc->tyutorealObj[1]->active = false;

    // Buttons 0..2 may have been disabled for a target the last opponent lacked; button 3 never is.
    const bool colours = setting && setting->color.size() >= 2;
    for (int k = 0; k < 3; ++k)
        if (button[k]) button[k]->isEnabled = true;
    // LayoutFight greys the caption of a missing target with color[1]. The captions and
    // sub-captions of buttons 0 to 2 go back to color[0] here, so the grey does not carry over
    // into the next layout.
    if (colours)
        for (int i = 0; i < 6; ++i)
            if (buttonLabel[i]) buttonLabel[i]->color = setting->color[0];

    switch (eventID) {
        case 0: LayoutEmptyRoom(); break;
        case 1: LayoutFight(false); break;
        case 2:
            // A survivor who has turned hostile while the event is still 2 gets the fight buttons.
            // Fighting() applies the same test to taps, and the two must stay in step or captions
            // and actions would differ.
            if (g.humanAttackFlg)
                LayoutFight(true);
            else
                LayoutSurvivor();
            break;
        case 4: LayoutHidden(); break;
        default: break;
    }
}

void EventButtonControoler::LayoutEmptyRoom() {
    GlobalParamState& g = GlobalParam;
    Show(0, true);
    Show(1, true);
    Show(2, true);
    Show(3, g.backToCampButtonShowFlg);
    // A resumed run pays for the walk into the room it was saved in.
    if (g.LoadGameFlg) {
        GetState::HangryNumMainus(GameData::HangryData[5], false);
        Keys::PlayerHP.Set(g.PlayerHP);
        Keys::PlayerHangryNum.Set(g.PlayerHangryNum);
        g.LoadGameFlg = false;
    }
    Caption(0, "進む", "Move on");

    const int known = g.nextRoomCheckID, next = g.NextEventID;
    // A search is offered while nothing is known about the room ahead, or while something has been
    // sensed there but not identified. Once state 1 has reported that nothing is there, a further
    // search would tell the player nothing new.
    if (known == 0 || (known == 1 && next != 0)) {
        Caption(1, "索敵", "Searching");
        SubCaption(1, RateLine("成功率 ", "Success rate : ", GetState::GetCheckNextRoomPar()), true);
        // Not offered when its stamina price would starve the player to death.
        const int left = g.PlayerHangryNum - GameData::HangryData[0];
        // A stamina deficit costs life in proportion to the maximum. With left at -5 and a maximum
        // of 200, -5 * 200 * 0.01 gives -10, so the search is withdrawn at 10 life or less. The
        // cast drops any fraction toward zero.
        const int starve = static_cast<int>(static_cast<float>(left * g.PlayerMaxHP) * 0.01f);
        if (left <= 0 && g.PlayerHP + starve <= 0) Show(1, false);
    } else if (next != 0 && next != 3 && g.nowRoomID + 1 != GameData::BossRoom(GlobalParam.areaID)) {
        Caption(1, "隠れる", "Hiding");
        SubCaption(1, RateLine("成功率 ", "Success rate : ", GetState::GetHidePar(g.enemyID)), true);
        hideFlg = true;
    } else {
        Show(1, false);
        SubCaption(1, "", false);
    }
    Caption(2, "戻る", "Turn back");
    SubCaption(2, "", false);
    Caption(3, "隠れ家へ戻る", "Return to your hiding spot");
    SubCaption(3, "", false);
    if (setting && setting->eventTextControoler) setting->eventTextControoler->ShowButtonSubText();
}

void EventButtonControoler::LayoutFight(bool survivor) {
    GlobalParamState& g = GlobalParam;
    for (int k = 0; k < 4; ++k) Show(k, true);
    // Escape is withdrawn after an attempt, because Escape sets the flag, and in the boss room.
    // The boss room rule does not apply to a survivor fight laid out under event 2.
    if (g.escapeButtonHideFlg || (!survivor && g.nowRoomID == GameData::BossRoom(GlobalParam.areaID))) Show(3, false);

    Caption(0, "頭を攻撃", "Attack the head");
    Caption(1, "体を攻撃", "Attack the body");
    Caption(2, "足を攻撃", "Attack the leg");
    Caption(3, "逃げる", "Escape");
    for (int k = 0; k < 3; ++k) {
        // The first argument selects the low (0) or high (1) end of the damage range, and k is the
        // target: 0 head, 1 body, 2 leg.
        const std::string low = std::to_string(GetState::GetDamageNum(0, k, -1));
        const std::string high = std::to_string(GetState::GetDamageNum(1, k, -1));
        const std::string rate = Percent(GetState::GetAttackPar(0, k));
        SubCaption(
            k,
            Joined({ByLangage("ダメージ ", "Damage "), low, " - ", high, ByLangage("\n成功率 ", "\nSuccess rate : "), rate}),
            true);
    }
    SubCaption(3, RateLine("成功率 ", "Success rate : ", GetState::GetEscapePar(g.enemyID)), true);
    // Leaves before the target check, so all three targets stay open in a survivor fight laid out
    // under event 2. Once the event number becomes 1, the opponent's target columns apply to
    // survivors as well.
    if (survivor) return;

    // Targets this opponent does not have (columns 21 head, 22 body, 23 legs).
    for (int k = 0; k < 3; ++k) {
        if (EnemyColumn(EnemyData::COL_HEAD + k) != 0) continue;
        // A disabled button stays visible with a dash, and Accept refuses taps on it. ShowEventUI
        // enables it again before the next layout.
        if (button[k]) button[k]->isEnabled = false;
        if (buttonLabel[2 * k]) {
            if (setting && setting->color.size() >= 2) buttonLabel[2 * k]->color = setting->color[1];
            buttonLabel[2 * k]->SetText("-");
        }
        SubCaption(k, "", true);
    }
}

void EventButtonControoler::LayoutSurvivor() {
    GlobalParamState& g = GlobalParam;
    for (int k = 0; k < 4; ++k) Show(k, true);
    // Talk and CallTreadDo set these flags before their outcome is known, so each option
    // disappears after one attempt, whether or not it went well, for as long as its flag stays
    // set.
    if (g.tarkEndFlg) Show(0, false);
    Caption(0, "話す", "Talk");
    Caption(1, "トレード", "Trade");
    Caption(2, "襲う", "Attack");
    Caption(3, "別れる", "Leave");
    SubCaption(0, "", false);
    if (g.treadEndFlg) {
        Show(1, false);
        SubCaption(1, "", false);
    } else {
        SubCaption(1, RateLine("成功率  ", "Success rate : ", GetState::GetTreadSuccesePar()), true);
    }
    SubCaption(2, "", false);
    SubCaption(3, "", false);
}

void EventButtonControoler::LayoutHidden() {
    GlobalParamState& g = GlobalParam;
    Show(0, true);
    Show(1, true);
    Show(2, false);
    Show(3, false);
    // Set first: the surprise-attack bonus belongs in the damage shown.
    g.hideAttackFlg = true;
    Caption(0, "やり過ごす", "Passing by undetected");
    Caption(1, "不意打ち", "Surprise attack");
    SubCaption(0, RateLine("成功率  ", "Success rate : ", GetState::GetThrowPar(g.enemyID)), true);
    // Target 0 is used for both ends of the range, matching the target that SurpriseAttack passes
    // to PlayerFastAttack.
    const std::string low = std::to_string(GetState::GetDamageNum(0, 0, -1));
    const std::string high = std::to_string(GetState::GetDamageNum(1, 0, -1));
    SubCaption(1,
               IsEnglish() ? "Damage " + low + " - " + high + "\nSuccess rate : 100%"
                           : "ダメージ " + low + " - " + high + "\n成功率 100%",
               true);
    SubCaption(2, "", false);
    SubCaption(3, "", false);
}

void EventButtonControoler::HideAllButton() {
    for (int k = 0; k < 4; ++k) {
        Show(k, false);
        if (buttonLabel[2 * k + 1]) buttonLabel[2 * k + 1]->active = false;
    }
}

// ---------------------------------------------------------------- taps

namespace {
// Hostile survivors fight with the monster buttons.
bool Fighting() { return GlobalParam.NowEventID == 1 || (GlobalParam.NowEventID == 2 && GlobalParam.humanAttackFlg); }
}  // namespace

// The buttons are hidden before the action runs, so an action that lays them out again at
// once (the alert for too little stamina) is not undone.
void EventButtonControoler::Button0() {
    if (!Accept(0)) return;
    HideAllButton();
    const int ev = GlobalParam.NowEventID;
    if (Fighting()) {
        FightButton(0);
    } else if (ev == 0) {
        // The walk is paid for first, and that price can cost life. The move is queued only if the
        // player survived it.
        GetState::HangryNumMainus(GameData::HangryData[5], true);
        if (GlobalParam.PlayerHP > 0) GlobalParam.nextStep = STEP::MOVE;
        Sound(Sfx::Tap);
    } else if (ev == 2) {
        Talk();
    } else if (ev == 4) {
        LetItPass();
    }
}

void EventButtonControoler::Button1() {
    if (!Accept(1)) return;
    HideAllButton();
    const int ev = GlobalParam.NowEventID;
    if (Fighting()) {
        FightButton(1);
    } else if (ev == 0) {
        // Follows the choice stored by the last layout instead of working it out again, so the
        // action matches the caption the player tapped.
        if (hideFlg)
            Hiding();
        else if (GlobalParam.nextRoomCheckID != 2)
            Search();
    } else if (ev == 2) {
        AddText(IsEnglish() ? "\nYou attempted a trade with the explorer." : "\nあなたは" + Name() + "にトレードを持ちかけた");
        Invoke("CallTreadDo", 1.0f, [this] { CallTreadDo(); });
        Sound(Sfx::Tap);
    } else if (ev == 4) {
        SurpriseAttack();
    }
}

// No branch for event 4 here or in Button3, because LayoutHidden shows only the first two buttons.
void EventButtonControoler::Button2() {
    if (!Accept(2)) return;
    HideAllButton();
    const int ev = GlobalParam.NowEventID;
    if (Fighting())
        FightButton(2);
    else if (ev == 0)
        TurnBack();
    else if (ev == 2)
        AttackSurvivor();
}

void EventButtonControoler::Button3() {
    if (!Accept(3)) return;
    HideAllButton();
    const int ev = GlobalParam.NowEventID;
    if (Fighting())
        Escape();
    else if (ev == 0)
        ReturnHome();
    else if (ev == 2)
        LeaveSurvivor();
}

// k serves as both button and target number. Nothing here releases the hold or shows the buttons
// again, so that is left to the battle code.
void EventButtonControoler::FightButton(int k) {
    if (setting && setting->battleFanction) setting->battleFanction->DoAttack(GlobalParam.enemyID, k);
    Sound(Sfx::Tap);
}

// ---------------------------------------------------------------- empty room

void EventButtonControoler::Search() {
    AddText(ByLangage("\nあなたは慎重に先の様子をうかがった・・・",
                      "\nMoving forward, you paid close attention to your surroundings..."));
    Invoke("CheckNextRoom", 1.0f, [this] { CheckNextRoom(); });
    // The price is taken at the tap, a second before the roll in CheckNextRoom, and is not
    // returned if the search finds nothing.
    GetState::HangryNumMainus(GameData::HangryData[0], false);
    Sound(Sfx::Tap);
}

void EventButtonControoler::CheckNextRoom() {
    GlobalParamState& g = GlobalParam;
    g.playerAsuultAttackFlg = false;
    const bool found = GetState::CheckNextRoom();
    // The follow-up check also runs when this search failed but an earlier one had already raised
    // the knowledge to 1. It must run before the branches below, which choose their message from
    // nextRoomCheckID.
    if (found || g.nextRoomCheckID > 0) GetState::CheckNextRoomEvent();
    auto* log = setting ? setting->eventTextControoler : nullptr;
    if (g.nextRoomCheckID == 0) {
        AddText(ByLangage("しかし、この先の様子は分からなかった・・・", "But you couldn't get a sense of what's ahead..."));
    } else if (g.nextRoomCheckID == 1) {
        if (g.NextEventID != 0)
            AddText(ByLangage("この先から何かの気配を感じる・・・ ", "I sense something up ahead..."));
        else
            AddText(ByLangage("この先からは何の気配も感じない・・・ ", "I don't sense anything up ahead..."));
    } else if (g.nextRoomCheckID == 2) {
        if (log) log->ShowNextRoomText();
    }
    if (GameControoler* gc = Game()) gc->StoreNextRoomKnowledge();
    // Each further search in this room is likelier to succeed.
    g.nextRoomCheckCount += 1;
    // Comes after the knowledge and the search count are updated, because LayoutEmptyRoom reads
    // the new state to choose between search, hide and no second button.
    ShowEventUI(g.NowEventID);
    if (log) log->ShowButtonSubText();
    ModalOf(setting).SetActionsHeld(false);
}

void EventButtonControoler::Hiding() {
    GlobalParamState& g = GlobalParam;
    Sound(Sfx::Hide);
    HartBeatSound();
    if (setting && setting->soundController) setting->soundController->CallBGMDown(0.15f);
    AddText(ByLangage("\nあなたは辺りの闇に身を潜め息を殺した・・・",
                      "\nYou hid yourself in the darkness and held your breath..."));
    g.backToCampButtonShowFlg = false;
    ShowBlackOut();
    Sound(Sfx::Tap);
    if (g.PlayerHP <= 0) return;
    // The result is rolled now and only revealed by CallHideEvent. The number of beats below
    // depends on it, so the roll cannot be left until the end.
    hideSuccesseFlg = GetState::CheckHideEvent();

    // The suspense: a failure may come early, a success always takes the full four seconds.
    const int a = Rand::Range(0, 100);
    // A failed hide with a = 95 beats once and is revealed at 2 seconds; with a = 70 it beats
    // twice and is revealed at 3. At 65 or below, and for every success, there are three beats and
    // the reveal comes at 4. An ending before 4 seconds is therefore always a failure.
    int beats = 3;
    if (a > 90 && !hideSuccesseFlg)
        beats = 1;
    else if (a > 65 && !hideSuccesseFlg)
        beats = 2;
    for (int i = 1; i <= beats; ++i) {
        const float t = static_cast<float>(i);
        Invoke("AddTextFoeHide", t, [this] { AddTextFoeHide(); });
        Invoke("HartBeatSound", t, [this] { HartBeatSound(); });
    }
    Invoke("CallHideEvent", static_cast<float>(beats + 1), [this] { CallHideEvent(); });
}

// Resolves the stored hide roll in one of three ways: unnoticed (event 4), noticed by a survivor
// (event 2), or attacked (event 1). NowEventID is updated in each case because the next tap is
// dispatched on it.
void EventButtonControoler::CallHideEvent() {
    GlobalParamState& g = GlobalParam;
    g.hideFlg = true;
    if (g.NextEventID == 1) g.enemyType = 0;
    if (g.NextEventID == 2) g.enemyType = 1;
    EventControoler* events = setting ? setting->eventControoler : nullptr;
    ui::Node* black = setting ? setting->blackOutEff : nullptr;
    SoundController* sound = setting ? setting->soundController : nullptr;

    if (hideSuccesseFlg) {
        if (black)
            if (ui::Tween* t = black->GetTween(ui::TweenKind::Alpha)) t->PlayBackward();
        if (events) events->ShowEnemySprite(EnemyShow::Known);
        AddText(IsEnglish() ? "\nThe " + Name() + " came closer, but didn't notice you."
                            : "\n近づいて来た" + Name() + "はあなたに気づいていない");
        g.NowEventID = 4;
        ShowEventUI(4);
        ModalOf(setting).SetActionsHeld(false);
    } else if (g.humanFlg) {
        if (black) black->active = false;
        if (events) events->ShowEnemySprite(EnemyShow::Sensed);
        AddText(IsEnglish() ? "\nThe " + Name() + " came closer and noticed you."
                            : "\n近づいて来た" + Name() + "はあなたに気づいた");
        g.NowEventID = 2;
        ModalOf(setting).SetActionsHeld(false);
        ShowEventUI(2);
        if (sound) sound->CallBGMStart();
    } else {
        if (black) {
            // The darkness is dropped at once here, while a successful hide fades it out by
            // running the tween backward.
            if (ui::Tween* t = black->GetTween(ui::TweenKind::Alpha)) t->ResetToBeginning();
            black->active = false;
        }
        if (events) events->ShowEnemySprite(EnemyShow::Surprise);
        if (sound) sound->CallBGMChange(Music::Encounter);
        AddText(IsEnglish() ? "\nThe " + Name() + " came closer and attacked!"
                            : "\n近づいて来た" + Name() + "はあなたに気づき襲いかかってきた！");
        g.NowEventID = 1;
        g.AttackPlayerFlg = false;
        // A roll below 25 gives the opponent the first blow. On that path the hold is kept and no
        // buttons are laid out here, so the battle code has to do both. Otherwise the player may
        // act right away.
        if (Rand::Range(0, 100) < 25) {
            if (setting && setting->battleFanction) setting->battleFanction->EnemyFastAttack(g.enemyID);
        } else {
            ModalOf(setting).SetActionsHeld(false);
            ShowEventUI(1);
        }
    }
}

void EventButtonControoler::TurnBack() {
    GlobalParamState& g = GlobalParam;
    GameControoler* gc = Game();
    // Retreat works only from the deepest room reached, and only while the previous room's scenery
    // is still held. In room 5 with maxRoomID 5 the difference is 0 and the player may go back to
    // 4. From there 5 - 4 = 1, so a second retreat is refused.
    const bool canRetreat = g.maxRoomID - g.nowRoomID <= 0 && g.maxRoomID != 0 &&
                            !GameData::IsSafeRoom(g.nowRoomID, GlobalParam.safeRoomNum) && gc && gc->tmpOldRoomObj;
    if (!canRetreat) {
        AddText(ByLangage("\nこれ以上戻ることはできない", "\nYou can't go back any further."));
        // A refused retreat costs no stamina; the same buttons come back after a second.
        Invoke("CallUIButton", 1.0f, [this] { CallUIButton(); });
        Sound(Sfx::Tap);
        return;
    }
    AddText(ByLangage("\nあなたは引き返すことにした", "\nYou decided to retreat."));
    g.nextRoomCheckID = 2;
    g.noGetNextEventFlg = true;
    g.hideFlg = false;
    // Both rooms keep their events: the one ahead is parked, this one becomes the room ahead.
    g.backRoomByEventID = g.NextEventID;
    // Must follow the parking line above, or the event ahead would be overwritten before it was
    // saved. With 0 here and 1 ahead, 1 is parked and 0 becomes the event ahead.
    g.NextEventID = g.NowEventID;
    g.nowRoomID -= 1;
    ShowBlackOut();
    Invoke("CallNormalStats", 2.0f, [this] { CallNormalStats(); });
    // This price can bring the player to 0 life while the change of room is already scheduled.
    // CallNormalStats checks life again for that reason.
    GetState::HangryNumMainus(GameData::HangryData[5], true);
    MoveSoundPlay();
    for (float t : {0.4f, 0.8f, 1.2f}) Invoke("MoveSoundPlay", t, [this] { MoveSoundPlay(); });
}

void EventButtonControoler::ReturnHome() {
    GlobalParamState& g = GlobalParam;
    UIView* hud = setting ? setting->uIView : nullptr;
    // The stamina is only required here, not deducted. The test comes before anything is saved, so
    // a refusal leaves the run as it was.
    if (g.PlayerHangryNum < GameData::HangryData[7]) {
        if (hud) hud->ShowAlert(AlertType::ReturnNeedsStamina);
        return;
    }
    ModalOf(setting).SetActionsHeld(false);
    AddText(ByLangage("\nあなたは隠れ家へ戻ることにした", "\nYou returned to your hiding spot."));
    // The state and the return markers are stored before LeaveRun ends the run. The kill counts
    // are zeroed in the save keys only, and the values in GlobalParam are not touched here.
    GetState::SaveState(SaveScope::WithRoom);
    Keys::Restart.Set(0);
    Keys::ReturnCanpe.Set(1);
    Keys::HumanKillCount.Set(0);
    Keys::MonsterKillCount.Set(0);
    if (hud) hud->LeaveRun();
}

// ---------------------------------------------------------------- fight

void EventButtonControoler::Escape() {
    // Set before the roll, so after a failed attempt the fight layout no longer offers escape.
    GlobalParam.escapeButtonHideFlg = true;
    AddText(ByLangage("\nあなたは逃げ出した！", "\nYou ran away!"));
    Invoke("DoEscape", 1.0f, [this] { DoEscape(); });
    MoveSoundPlay();
    for (float t : {0.2f, 0.4f, 0.6f, 0.8f, 1.0f}) Invoke("MoveSoundPlay", t, [this] { MoveSoundPlay(); });
}

void EventButtonControoler::DoEscape() {
    GlobalParamState& g = GlobalParam;
    if (GetState::CheckEscape()) {
        AddText(ByLangage("\nあなたは逃げることに成功した！", "\nYou successfully ran away!"));
        // Both event numbers are cleared, so the opponent is neither in this room nor waiting in
        // the next one.
        g.NowEventID = 0;
        g.NextEventID = 0;
        if (setting && setting->eventControoler) setting->eventControoler->HideEnemySprite(EnemyHide::SlowFade);
        ShowBlackOut();
        if (setting && setting->soundController) setting->soundController->CallBGMChange(Music::Explore);
        Invoke("CallNormalStats", 2.0f, [this] { CallNormalStats(); });
    } else {
        AddText(ByLangage("\nしかし逃げることはできなかった！", "\nBut you couldn't run away!"));
        // Failure gives the opponent a blow. The hold from the tap is still in place, and the turn
        // passes to the battle code.
        if (setting && setting->battleFanction) setting->battleFanction->EnemyFastAttack(g.enemyID);
    }
}

// ---------------------------------------------------------------- hidden, a creature passing

void EventButtonControoler::LetItPass() {
    AddText(ByLangage("あなたは息を潜めている・・・", "You are holding your breath..."));
    for (float t : {1.0f, 2.0f, 3.0f}) Invoke("AddTextFoeHide", t, [this] { AddTextFoeHide(); });
    // Unlike Hiding, the roll is made only when the wait is over. The wait is always 4 seconds, so
    // its length gives no hint of the result.
    Invoke("TrowDo", 4.0f, [this] { TrowDo(); });
    Sound(Sfx::Tap);
    HartBeatSound();
    for (float t : {1.0f, 2.0f, 3.0f}) Invoke("HartBeatSound", t, [this] { HartBeatSound(); });
}

void EventButtonControoler::TrowDo() {
    GlobalParamState& g = GlobalParam;
    if (GetState::CheckThrow()) {
        // The surprise bonus set by LayoutHidden is dropped, because the chance for that attack
        // has passed.
        g.hideAttackFlg = false;
        if (setting && setting->eventControoler) setting->eventControoler->HideEnemySprite(EnemyHide::SlowFade);
        Invoke("CallEnemyOut", 1.0f, [this] { CallEnemyOut(); });
        return;
    }
    AddText(IsEnglish() ? "But\nthe " + Name() + " noticed you after all!"
                        : "しかし\n" + Name() + "はあなたの存在に気づいてしまった！");
    // Being noticed turns the encounter into an ordinary fight. The event number is set before the
    // layout so that captions and taps agree.
    g.NowEventID = 1;
    ModalOf(setting).SetActionsHeld(false);
    if (setting && setting->uIView) setting->uIView->ShowEnemyLifeBar(true);
    ShowEventUI(1);
    if (setting && setting->soundController) setting->soundController->CallBGMChange(Music::Encounter);
}

void EventButtonControoler::CallEnemyOut() {
    GlobalParamState& g = GlobalParam;
    AddText(IsEnglish() ? "\nThe " + Name() + " ran away." : "\n" + Name() + "はその場を去っていった");
    g.NowEventID = 0;
    g.NextEventID = 0;
    // Must be set before ShowEventUI. With knowledge 2 and event 0 ahead, LayoutEmptyRoom takes
    // its last branch and shows neither search nor hide, since the passer-by had come from the
    // room ahead.
    g.nextRoomCheckID = 2;
    ShowEventUI(0);
    ModalOf(setting).SetActionsHeld(false);
    g.humanAttackFlg = false;
    g.hideFlg = false;
    if (setting && setting->soundController) setting->soundController->CallBGMStart();
}

void EventButtonControoler::SurpriseAttack() {
    GlobalParamState& g = GlobalParam;
    // The opponent came from the next room, so that room is now empty. Knowledge 1 with event 0
    // also keeps the search button away once the fight is over. The event numbers are set before
    // the battle call, which may read them.
    g.nextRoomCheckID = 1;
    g.NowEventID = 1;
    g.NextEventID = 0;
    if (setting && setting->battleFanction) setting->battleFanction->PlayerFastAttack(g.enemyID, 0);
    if (setting && setting->soundController) setting->soundController->CallBGMChange(Music::Encounter);
    Sound(Sfx::Tap);
}

// ---------------------------------------------------------------- survivor

void EventButtonControoler::Talk() {
    // Works through a chain of separate rolls: a gift, then hostility, then a trade offer, then
    // plain chat. Each later chance applies only when the earlier ones have failed.
    GlobalParamState& g = GlobalParam;
    EventTextControoler* log = setting ? setting->eventTextControoler : nullptr;
    auto chat = [log](SurvivorLine kind) {
        if (log) log->HumaChat(kind);
    };
    g.tarkEndFlg = true;
    const int present = Rand::Range(0, 100);
    if (static_cast<float>(present) < GetState::GetPlezentPar()) {
        chat(SurvivorLine::Present);
        Invoke("SavaiverPresent", 1.0f, [this] { SavaiverPresent(); });
    } else if (Rand::Range(0, 100) < EnemyColumn(EnemyData::COL_ASSAULT) + g.humanKillCount * 5 + g.playerPower[25]) {
        chat(SurvivorLine::TurnsHostile);
        Invoke("SavaiverAssultAttack", 1.0f, [this] { SavaiverAssultAttack(); });
    } else {
        const int trade = Rand::Range(0, 100);
        // An offer made by the survivor is half as likely as success when the player asks: a trade
        // chance of 60 gives 30 here.
        if (static_cast<float>(trade) < GetState::GetTreadSuccesePar() * 0.5f) {
            chat(SurvivorLine::WantsTrade);
            Invoke("CallStartTread", 1.0f, [this] { CallStartTread(); });
        } else {
            chat(SurvivorLine::Talk);
            Invoke("CallUIButton", 1.0f, [this] { CallUIButton(); });
        }
    }
    Sound(Sfx::Tap);
}

void EventButtonControoler::AttackSurvivor() {
    GlobalParamState& g = GlobalParam;
    const std::string weapon = EnemyData::GetWeaponName(EquippedWeaponItem(), CurrentLang());
    AddText(IsEnglish() ? "\nYou quickly raised your " + weapon + "!" : "\nあなたは素早く" + weapon + "を構えた！");
    if (setting && setting->eventTextControoler) setting->eventTextControoler->HumaChat(SurvivorLine::Attacked);
    if (setting && setting->uIView) setting->uIView->ShowEnemyLifeBar(true);
    g.NowEventID = 1;
    g.humanAttackFlg = true;
    g.AttackPlayerFlg = true;
    // Counted when the attack begins, not when the survivor dies, and capped at kMaxKills. A
    // higher count makes survivors more hostile in Talk and LeaveSurvivor.
    g.humanKillCount = std::min(g.humanKillCount + 1, SaveKeys::kMaxKills);
    // By the time this runs the event is 1, so CallUIButton lays out the fight buttons.
    Invoke("CallUIButton", 1.0f, [this] { CallUIButton(); });
    if (setting && setting->soundController) setting->soundController->CallBGMChange(Music::Encounter);
}

void EventButtonControoler::LeaveSurvivor() {
    GlobalParamState& g = GlobalParam;
    const int a = Rand::Range(0, 100);
    // With no power bonus, a count of 2 and an alertness of 10, the limit is 85 - 0 - 10 - 10 =
    // 65, so a roll of 65 or more means an attack.
    if (a >= 85 - g.playerPower[25] - g.humanKillCount * 5 - EnemyColumn(EnemyData::COL_ALERTNESS)) {
        const int b = Rand::Range(0, 100);
        // Only the spoken line depends on this second roll. With a count of 2, rolls below 20
        // choose the revenge line; both lines lead to the same attack.
        AddText(TextData::GetEnemyChatLine(b < g.humanKillCount * 10 ? TextData::ChatKind::HumanRevenge
                                                                     : TextData::ChatKind::HumanAsuult,
                                           GlobalParam.enemyID, CurrentLang()));
        Invoke("SavaiverAssultAttack", 1.0f, [this] { SavaiverAssultAttack(); });
        Sound(Sfx::Surprise);
        return;
    }
    AddText(IsEnglish() ? "\nThe " + Name() + " fled the area." : "\n" + Name() + "はこの場所から立ち去った");
    if (setting && setting->eventControoler) setting->eventControoler->HideEnemySprite(EnemyHide::SlowFade);
    g.NextEventID = 0;
    Invoke("CallNormalStats", 2.0f, [this] { CallNormalStats(); });
    MoveSoundPlay();
    for (float t : {0.45f, 0.9f, 1.35f, 1.8f, 2.25f}) Invoke("MoveSoundPlay", t, [this] { MoveSoundPlay(); });
}

void EventButtonControoler::CallTreadDo() {
    // Set before the roll, so a refusal also uses up the trade. The buttons that CallUIButton
    // brings back then lack it.
    GlobalParam.treadEndFlg = true;
    const float p = GetState::GetTreadSuccesePar();
    const int r = Rand::Range(0, 100);
    EventTextControoler* log = setting ? setting->eventTextControoler : nullptr;
    // The trade succeeds when the roll is at or below the chance: at 40, a roll of 40 is accepted
    // and 41 is refused.
    if (p >= static_cast<float>(r)) {
        if (log) log->HumaChat(SurvivorLine::TradeAccepted);
        Invoke("StartTread", 1.0f, [this] { StartTread(); });
    } else {
        if (log) log->HumaChat(SurvivorLine::TradeRefused);
        Invoke("CallUIButton", 1.0f, [this] { CallUIButton(); });
    }
}

void EventButtonControoler::StartTread() {
    if (setting && setting->eventControoler) setting->eventControoler->StartTread();
}

// Used when the survivor proposes the trade in Talk. It marks the trade as used itself, because
// that path does not go through CallTreadDo.
void EventButtonControoler::CallStartTread() {
    GlobalParam.treadEndFlg = true;
    StartTread();
}

void EventButtonControoler::SavaiverPresent() {
    GlobalParamState& g = GlobalParam;
    const int sheet = setting && setting->eventControoler ? setting->eventControoler->GetToreadID() : -1;
    const int a = Rand::Range(0, 100);
    // Higher rolls select better pairs: below 70 gives pair 4, 70 to 83 pair 3, 84 to 92 pair 2,
    // 93 to 97 pair 1, and the rest pair 0.
    int pair = a < 70 ? 4 : a < 84 ? 3 : a < 93 ? 2 : a < 98 ? 1 : 0;
    // A pair that offers nothing (-1) gives way to the next better pair of the sheet, then to
    // the lesser ones; a sheet with nothing at all leaves the player empty-handed.
    int item = -1;
    if (sheet >= 0 && sheet < ItemData::ITEM_TREAD_NUM) {
        // The item of pair p is in column p * 2 + 1. A roll of 88 picks pair 2 and reads column 5;
        // if that is empty, the search goes on to columns 3 and 1, then 7 and 9 as far as the
        // sheet has pairs.
        for (int p = pair; p >= 0 && item < 0; --p) item = ItemData::ItemTreadData[sheet][p * 2 + 1];
        for (int p = pair + 1; p < ItemData::ITEM_TREAD_PAIR_NUM && item < 0; ++p)
            item = ItemData::ItemTreadData[sheet][p * 2 + 1];
    }
    const bool given = ItemData::IsValidItemID(item);
    if (given) {
        const std::string itemName = ItemData::GetItemName(item, CurrentLang());
        AddText(IsEnglish() ? "\nThe " + Name() + " handed you " + TextData::AOrAn(itemName) + " [ffdd88]" + itemName +
                                  "[-] and then left."
                            : "\n" + Name() + "は[ffdd88]" + itemName + "[-]を\nあなたに渡すとその場を立ち去った");
    } else {
        AddText(IsEnglish() ? "\nThe " + Name() + " had nothing to give, and left."
                            : "\n" + Name() + "は何も渡さずにその場を立ち去った");
    }
    if (setting && setting->eventControoler) setting->eventControoler->HideEnemySprite(EnemyHide::SlowFade);
    if (given) {
        // With a full inventory the gift is lost, and the explanation follows a second after the
        // handover message. The return to the normal step waits 2.5 seconds, leaving time to read
        // it.
        if (g.nowHaveItemNum < g.maxHaveItemNum)
            GetState::GetItem(item, ItemData::GetItemColumn(item, ItemData::COL_USE_NUM));
        else
            Invoke("ItemOrverText", 1.0f, [this] { ItemOrverText(); });
    }
    g.NextEventID = 0;
    Invoke("CallNormalStats", 2.5f, [this] { CallNormalStats(); });
}

// Shared ending for a talk or a parting that turns violent. The event number and the hostile flag
// are set before ShowEventUI, so the fight layout and the next tap see the same state.
void EventButtonControoler::SavaiverAssultAttack() {
    GlobalParamState& g = GlobalParam;
    SoundController* sound = setting ? setting->soundController : nullptr;
    if (sound) sound->CallBGMChange(Music::Encounter);
    const std::string weapon = EnemyData::GetEnemyAttackItemName(GlobalParam.enemyID, CurrentLang());
    AddText(IsEnglish() ? "The " + Name() + " suddenly pulled " + TextData::WithA(weapon) + "!"
                        : Name() + "は突然" + weapon + "を構えた！");
    g.NowEventID = 1;
    g.humanAttackFlg = true;
    ModalOf(setting).SetActionsHeld(false);
    if (setting && setting->uIView) setting->uIView->ShowEnemyLifeBar(true);
    ShowEventUI(1);
    if (sound) sound->CallBGMChange(Music::Encounter);
}

// ---------------------------------------------------------------- shared steps

void EventButtonControoler::CallUIButton() {
    ModalOf(setting).SetActionsHeld(false);
    ShowEventUI(GlobalParam.NowEventID);
}

void EventButtonControoler::CallNormalStats() {
    // Life can run out between scheduling and this call. The darkness is then removed and no
    // normal step is queued for a fallen player.
    if (GlobalParam.PlayerHP <= 0) {
        if (setting && setting->blackOutEff) setting->blackOutEff->active = false;
        return;
    }
    GlobalParam.nextStep = STEP::NORMALSTASTS;
}

void EventButtonControoler::ItemOrverText() {
    AddText(ByLangage("\nしかし\n持ち物がいっぱいで受け取れなかった",
                      "\nHowever,\nyour inventory is full, so you can't carry it."));
}

void EventButtonControoler::AddTextFoeHide() { AddText("・"); }

void EventButtonControoler::HartBeatSound() { Sound(Sfx::Heartbeat); }

void EventButtonControoler::MoveSoundPlay() {
    // The flag is kept between walks. TurnBack plays four steps, Escape and LeaveSurvivor six
    // each, so a walk that plays to its end leaves the flag as it found it and the next one starts
    // on the same foot.
    Sound(farstStepFlg ? Sfx::Step2 : Sfx::Step);
    farstStepFlg = !farstStepFlg;
}
