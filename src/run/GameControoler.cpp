/*
 * Drives the run as a machine of steps held in GlobalParam: others ask for a step through
 * nextStep, Update enters it on its next frame with EnterStep, and StepWork then counts that
 * step's timer until it asks for the following one. A walk goes from MOVE to NORMALSTASTS, where
 * the event is set up and told, and ShowUI hands over to PLAYERWAIT; a won fight passes through
 * BATTLEWIN and Victory back to the room or on to GAMECLEAR. The quiet-frame methods let a caller
 * skip frames in which only a timer would grow. BuildRoomObj and DoAutoSave share the layout
 * numbers, so that a saved room can be rebuilt.
 */
#include "run/GameControoler.h"

#include "data/EnemyData.h"
#include "data/GameData.h"
#include "data/ItemData.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "platform/ui/Widgets.h"
#include "rules/Drops.h"
#include "rules/Chances.h"
#include "rules/PlayerStats.h"
#include "run/EventControoler.h"
#include "run/BattleFanction.h"
#include "run/EventButtonControoler.h"
#include "run/EventTextControoler.h"
#include "services/SoundController.h"
#include "run/UIView.h"
#include "run/ItemObj.h"
#include "state/GlobalParam.h"
#include "state/ItemState.h"
#include "state/SaveData.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

// Prepares a new or resumed run. The loading has to be done before the lists, the layout and the
// room are made from it.
void GameControoler::Start() {
    // 1-2. The run from the store.
    GetState::GameDataReset();
    GetState::GetPlayerStasts();
    GetState::LoadhaveItemData();
    GetState::LoadItemBoxData();
    const bool resume = GlobalParam.LoadGameFlg;
    if (resume) GetState::LoadState();
    // 3.
    GlobalParam.safeRoomNum = GameData::AreaData[GlobalParam.areaID][1];
    // 4. The counters start at the stored values without counting.
    if (UIView* hud = setting->uIView) {
        hud->tmpPlayerHP = static_cast<float>(GlobalParam.PlayerHP);
        hud->tmpHangryNum = static_cast<float>(GlobalParam.PlayerHangryNum);
        hud->PlayerHPCounter();
        hud->PlayerHangryCounter();
        hud->ShowRoomID();
    }
    // 5-6.
    RebuildDepthLists();
    GlobalParam.nextRoomObjID = GetNextRoomObjID(GlobalParam.nowRoomID);
    // 7. A resumed run stands in its saved room without entering it.
    if (resume) {
        // Makes StepWork skip the free sensing, so the loaded knowledge of the next room stays as
        // saved.
        GlobalParam.hideFlg = true;
        GlobalParam.nextStep = STEP::NONE;
        // Set directly, so EnterStep does not run and DoEvent does not move the events on. The
        // room it would have built is built by hand below.
        GlobalParam.nowStep = STEP::NORMALSTASTS;
        BuildRoomObj();
    } else {
        GlobalParam.nextStep = STEP::NORMALSTASTS;
    }
    // 8-9.
    if (GlobalParam.bloodStateFlg && setting->bloodLabel) setting->bloodLabel->active = true;
    GlobalParam.nextRoomCheckCount = 0;
    Invoke("TitleShow", 1.0f, [this] { TitleShow(); });
    // An area without a colour in the list keeps the light's present tint.
    if (objLight && GlobalParam.areaID < static_cast<int>(lightColor.size())) {
        if (auto* s = dynamic_cast<ui::Sprite*>(objLight)) s->tint = lightColor[GlobalParam.areaID];
    }
}

// The lists follow the furthest room, not the current one, so they must be rebuilt whenever
// maxRoomID rises.
void GameControoler::RebuildDepthLists() {
    GetState::GetWeaponDropItemDataList(GlobalParam.maxRoomID);
    GetState::GetMaterialDropItemDataList(GlobalParam.maxRoomID);
    GetState::GetEnemyEncountList(GlobalParam.maxRoomID);
}

// Tells whether the run will move on without the player. Steps not listed, such as PLAYERWAIT,
// count as idle, and so does the game over once its result is up.
bool GameControoler::Busy() const {
    if (GlobalParam.nextStep != STEP::NONE) return true;
    switch (GlobalParam.nowStep) {
        case STEP::NORMALSTASTS: return !GlobalParam.buttonActiveFlg;
        case STEP::MOVE:
        case STEP::BATTLEWIN:
        case STEP::GAMECLEAR: return true;
        case STEP::GAMEOVER: return !showResultFlg;
        default: return false;
    }
}

// Returns the timer StepWork would add to in this step and sets the mark it must pass, or null
// where no timer is running; threshold is then left untouched. The cases have to match StepWork,
// or skipped frames would differ from played ones.
float* GameControoler::QuietTimer(float& threshold) {
    if (GlobalParam.nextStep != STEP::NONE) return nullptr;
    switch (GlobalParam.nowStep) {
        case STEP::NORMALSTASTS:
            if (GlobalParam.buttonActiveFlg) return nullptr;
            threshold = buttonActiveTime;
            return &buttonActiveAddTime;
        case STEP::MOVE: threshold = moveTime; return &moveAddTime;
        case STEP::BATTLEWIN: threshold = enemyDeadTime; return &enemyDeadAddTime;
        case STEP::GAMECLEAR: threshold = gameClearTime; return &gameClearAddTime;
        case STEP::GAMEOVER:
            if (showResultFlg) return nullptr;
            // Until the fading is shown the first mark applies, so the frame that shows it is
            // played in full. With enemyDeadTime at 2 the marks are 2 and then 5.
            threshold = enemyDeadTime;
            // Past the first mark with the fading shown (or nothing to show), the frames only
            // count on to the result.
            if (enemyDeadAddTime > enemyDeadTime && (!setting->deadEff || setting->deadEff->active))
                threshold = enemyDeadTime + 3;
            return &enemyDeadAddTime;
        default: return nullptr;
    }
}

bool GameControoler::CountsQuietly(float dt) const {
    float threshold = 0;
    // The cast is needed because QuietTimer hands out a writable pointer; nothing is written
    // through it here.
    const float* t = const_cast<GameControoler*>(this)->QuietTimer(threshold);
    return t && *t + dt <= threshold;  // the sum StepWork makes, not yet past the threshold
}

int64_t GameControoler::QuietFrames(float dt, int64_t max) const {
    float threshold = 0;
    const float* t = const_cast<GameControoler*>(this)->QuietTimer(threshold);
    if (!t) return 0;
    float sum = *t;
    int64_t k = 0;
    // Adds step by step instead of dividing, so rounding matches real frames. From 0 with dt 0.25
    // and a mark of 1, four frames are quiet and the fifth does work. The max bound also ends the
    // loop when dt is 0.
    for (; k < max && sum + dt <= threshold; ++k) sum += dt;  // the sums CountQuietly makes
    return k;
}

void GameControoler::CountQuietly(float dt) {
    float threshold = 0;
    // Does not test the mark, so ask CountsQuietly first; a sum past the mark would delay the
    // step's work to the next full frame.
    if (float* t = QuietTimer(threshold)) *t += dt;
}

void GameControoler::CountQuietlyFor(float dt, int64_t frames) {
    // Counting moves no step, flag or effect, so the timer counting stays the same one.
    float threshold = 0;
    // The additions are repeated for the same rounding as single frames. Pass no more frames than
    // QuietFrames returned.
    if (float* t = QuietTimer(threshold))
        for (int64_t i = 0; i < frames; ++i) *t += dt;
}

void GameControoler::Update(float dt) {
    // Death wins over any other request: with the LIFE emptied, a step asked for afterwards
    // (a staged move or turn back) becomes the game over, and nothing leaves the game over.
    if (GlobalParam.nextStep != STEP::NONE && GlobalParam.nextStep != STEP::GAMEOVER && GlobalParam.PlayerHP <= 0)
        GlobalParam.nextStep = GlobalParam.nowStep == STEP::GAMEOVER ? STEP::NONE : STEP::GAMEOVER;
    if (GlobalParam.nextStep != STEP::NONE) {
        // A request made during this frame's entry work would be lost below; the step taken is
        // the one requested when the frame began.
        STEP step = GlobalParam.nextStep;
        // nowStep still holds the step being left while the entry work runs.
        EnterStep(static_cast<int>(step));
        GlobalParam.nowStep = step;
        GlobalParam.nextStep = STEP::NONE;
        // The entry frame's dt is not counted; the step's timer starts with the next frame.
        return;
    }
    StepWork(dt);
}

void GameControoler::EnterStep(int stepValue) {
    auto* sound = setting->soundController;
    switch (static_cast<STEP>(stepValue)) {
        case STEP::GAMEOVER:
            // The buttons go for good: nothing staged may lay them out again.
            ModalOf(setting).SetActionsHeld(true);
            // A ShowUI still waiting from the room's text would otherwise run after the death.
            CancelInvoke("ShowUI");
            if (setting->eventButtonControoler) setting->eventButtonControoler->HideAllButton();
            // The result is saved before the stored HP and hunger are overwritten.
            GetState::SaveResultData();
            // Only the stored values change, to full HP and half hunger (a maximum of 101 gives
            // 50). The live HP stays as it is, and Update relies on it to refuse later steps.
            Keys::PlayerHP.Set(GlobalParam.PlayerMaxHP);
            Keys::PlayerHangryNum.Set(GlobalParam.PlayerMaxHangryNum / 2);
            if (sound) {
                sound->SoundPlay(Sfx::Death);
                sound->StopBGM();
            }
            if (Keys::SuvevleMode.Get() == 1) {
                Keys::SuvevleMode.Set(0);
                GetState::TmpItemDataOut();
                // Keeps the fact that this run was in the mode, since the key has just been
                // cleared.
                GlobalParam.sabaibalModeFlg = true;
            }
            break;
        case STEP::GAMECLEAR:
            if (setting->uIView) setting->uIView->ShowGameClerEff();
            if (sound) {
                sound->SoundPlay(Sfx::AreaCleared);
                sound->StopBGM();
            }
            break;
        case STEP::NORMALSTASTS:
            if (auto* b = setting->blackOutEff)
                if (auto* t = b->GetTween(ui::TweenKind::Alpha)) t->PlayBackward();
            if (setting->eventTextControoler && setting->eventTextControoler->messegeText)
                setting->eventTextControoler->messegeText->SetText("");
            // Has to come before DoEvent: it makes this room and the next one empty and known, and
            // the flag stops DoEvent from drawing over that.
            if (GlobalParam.hideFlg) {
                GlobalParam.NowEventID = 0;
                GlobalParam.NextEventID = 0;
                GlobalParam.nextRoomCheckID = 2;
                GlobalParam.noGetNextEventFlg = true;
            }
            GlobalParam.escapeButtonHideFlg = false;
            // Cleared before DoEvent, because ShowEnemySprite would otherwise show a life bar for
            // a peaceful survivor after a hostile one.
            GlobalParam.humanAttackFlg = false;
            if (setting->eventControoler) setting->eventControoler->DoEvent();
            if (setting->uIView) setting->uIView->ShowRoomID();
            BuildRoomObj();
            break;
        case STEP::MOVE:
            if (auto* b = setting->blackOutEff) {
                b->active = true;
                if (auto* t = b->GetTween(ui::TweenKind::Alpha)) t->PlayForward();
            }
            // Keeps the player from acting during the walk; ShowEventText releases the actions
            // when the new room is told.
            ModalOf(setting).SetActionsHeld(true);
            GlobalParam.backToCampButtonShowFlg = false;
            GlobalParam.nextRoomCheckCount = 0;
            if (setting->eventTextControoler) setting->eventTextControoler->MoveText();
            MoveSoundPlay();
            // Together with the direct call above this gives four steps, 0.4 seconds apart.
            // nowRoomID does not rise until the walk's timer ends.
            Invoke("MoveSoundPlay", 0.4f, [this] { MoveSoundPlay(); });
            Invoke("MoveSoundPlay", 0.8f, [this] { MoveSoundPlay(); });
            Invoke("MoveSoundPlay", 1.2f, [this] { MoveSoundPlay(); });
            break;
        case STEP::BATTLEWIN:
            // A drop found here sets the win timer back, so the fight's end waits for it.
            Invoke("CheckEnemyDrop", 1.5f, [this] { CheckEnemyDrop(); });
            GlobalParam.humanAttackFlg = false;
            Invoke("StartBGM", 1.0f, [this] { StartBGM(); });
            break;
        default: break;
    }
}

// Each timer acts only once it is past its mark, a rule the quiet-frame methods copy. The game
// over and the won fight share enemyDeadAddTime.
void GameControoler::StepWork(float dt) {
    switch (GlobalParam.nowStep) {
        case STEP::GAMEOVER: {
            if (showResultFlg) break;
            enemyDeadAddTime += dt;
            if (enemyDeadAddTime > enemyDeadTime) {
                ui::Node* dead = setting->deadEff;
                if (dead && !dead->active) {
                    dead->active = true;
                    if (setting->uIView) setting->uIView->HideBars();
                    if (setting->eventTextControoler)
                        setting->eventTextControoler->AddText(GlobalParam.langage == 1
                                                                  ? "\n[ff0000]Your consciousness is fading away...[-]"
                                                                  : "\n[ff0000]あなたの意識は遠のいていった・・・[-]");
                    // The result needs a later frame, 3 seconds past the first mark. Without a
                    // deadEff node the fading text is left out and only the result comes.
                    break;
                }
            }
            if (enemyDeadAddTime > enemyDeadTime + 3) {
                if (setting->uIView) setting->uIView->ShowResult(true);
                showResultFlg = true;
            }
            break;
        }
        case STEP::GAMECLEAR:
            gameClearAddTime += dt;
            if (gameClearAddTime > gameClearTime) {
                // Runs once: the step asked for below is taken at the next Update, before this
                // case could be reached again.
                GetState::SaveGameClearData();
                if (setting->uIView) setting->uIView->ShowResult(false);
                GlobalParam.nextStep = STEP::PLAYERWAIT;
            }
            break;
        case STEP::NORMALSTASTS: {
            if (GlobalParam.buttonActiveFlg) break;
            buttonActiveAddTime += dt;
            if (buttonActiveAddTime <= buttonActiveTime) break;
            // Zeroed at once so that the next room starts its wait from the beginning.
            buttonActiveAddTime = 0;
            // 1. The free sensing check of an empty room.
            if ((GlobalParam.NowEventID == 0 || GlobalParam.NowEventID == 3) && !GlobalParam.hideFlg &&
                GlobalParam.backRoomByEventID == -1) {
                // Old knowledge was about the room just entered, so it is dropped before sensing.
                // If CheckNextRoom fails, it stays at 0.
                GlobalParam.nextRoomCheckID = 0;
                if (GetState::CheckNextRoom()) GetState::CheckNextRoomEvent();
                StoreNextRoomKnowledge();
            }
            // A first strike is meant for the scouted monster, so the flag must not outlive a room
            // without one.
            if (GlobalParam.NowEventID != 1) GlobalParam.playerAsuultAttackFlg = false;
            // Cleared only after the sensing check above has read it, so hiding covers one
            // arrival.
            GlobalParam.hideFlg = false;
            // May change NowEventID, for a rat or a hostile survivor; ShowUI reads the changed
            // value 0.6 seconds later.
            if (setting->eventTextControoler) setting->eventTextControoler->ShowEventText(GlobalParam.NowEventID);
            Invoke("ShowUI", 0.6f, [this] { ShowUI(); });
            // Tutorial holds: the first that applies.
            if (Keys::Tyutoreal[1].Get() == 0 && GlobalParam.nowRoomID == 0) {
                // The holds come after ShowEventText because that lets the actions go. Room 0
                // shows no hint here, as TitmeHide1 brings it once the title leaves.
                ModalOf(setting).SetActionsHeld(true);
            } else if (Keys::Tyutoreal[2].Get() == 0 && GlobalParam.nowRoomID == 1) {
                ModalOf(setting).SetActionsHeld(true);
                ShowHint(2);
            } else if (Keys::Tyutoreal[4].Get() == 0 && GlobalParam.nowRoomID == 5) {
                ModalOf(setting).SetActionsHeld(true);
                ShowHint(4);
            }
            break;
        }
        case STEP::MOVE:
            moveAddTime += dt;
            if (moveAddTime > moveTime) {
                moveAddTime = 0;
                GlobalParam.nextStep = STEP::NORMALSTASTS;
                // Raised before NORMALSTASTS is entered, so DoEvent and BuildRoomObj work with the
                // new room.
                GlobalParam.nowRoomID += 1;
                // Holds for a new furthest room and also on returning to it: after turning back
                // from 6 to 5, the walk to 6 rebuilds the lists with the same maximum.
                if (GlobalParam.nowRoomID >= GlobalParam.maxRoomID) {
                    GlobalParam.maxRoomID = GlobalParam.nowRoomID;
                    RebuildDepthLists();
                }
            }
            break;
        case STEP::BATTLEWIN:
            enemyDeadAddTime += dt;
            if (enemyDeadAddTime > enemyDeadTime) {
                enemyDeadAddTime = 0;
                Victory();
            }
            break;
        default: break;
    }
}

void GameControoler::Victory() {
    // The room counts as empty after the win.
    GlobalParam.NowEventID = 0;
    if (GlobalParam.nowRoomID == GameData::BossRoom(GlobalParam.areaID)) {
        GlobalParam.nextStep = STEP::GAMECLEAR;
        GlobalParam.noGetNextEventFlg = false;
    } else {
        GlobalParam.nextStep = STEP::NORMALSTASTS;
        // Lets the room be entered again without drawing: DoEvent keeps the 0 set above and the
        // event already chosen for the room ahead.
        GlobalParam.noGetNextEventFlg = true;
    }
    int grow = GetState::AddDefeatReward();
    if (grow > 0 && setting->uIView) setting->uIView->ShowLeveLUpEff(grow);
}

void GameControoler::ShowHint(int index) {
    if (!tyutorealObj[0]) return;
    tyutorealObj[0]->active = true;
    if (tyutorealLabel) tyutorealLabel->SetText(GameData::TyutorealText(index, CurrentLang()));
    // The description gets the same text without its colour markup.
    tyutorealObj[0]->description = ui::StripMarkup(GameData::TyutorealText(index, CurrentLang()));
}

void GameControoler::ShowUI() {
    // This was scheduled 0.6 seconds earlier, and the player may have died in between.
    if (GlobalParam.nowStep == STEP::GAMEOVER || GlobalParam.PlayerHP <= 0) return;
    const int ev = GlobalParam.NowEventID;
    if (auto* buttons = setting->eventButtonControoler) {
        if (ev == 3)
            buttons->ShowEventUI(0);
        else if (!(ev == 1 && GlobalParam.playerAsuultAttackFlg))
            buttons->ShowEventUI(ev);
    }
    if (ev != 1 && GlobalParam.bloodStateFlg) {
        // One roll for each time the buttons come up without a fight. A failed roll adds 5, so a
        // chance of 20 becomes 25 and then 30.
        if (Rand::Range(0, 100) < GlobalParam.bloodRecoverPar) {
            GlobalParam.bloodStateFlg = false;
            if (setting->eventTextControoler) setting->eventTextControoler->BloodRecoverText();
        } else {
            GlobalParam.bloodRecoverPar += 5;
        }
    }
    if ((Keys::Tyutoreal[1].Get() == 0 && GlobalParam.nowRoomID == 0) ||
        (Keys::Tyutoreal[2].Get() == 0 && GlobalParam.nowRoomID == 1))
        ModalOf(setting).SetActionsHeld(true);
    // Ends the arrival; from the next Update the run waits for the player.
    GlobalParam.nextStep = STEP::PLAYERWAIT;
}

void GameControoler::CheckEnemyDrop() {
    const int id = GlobalParam.enemyID;
    // Rows with 1 in column 0 draw one of the shared drop lists at random, while the others name
    // theirs in column 9.
    const int list = EnemyData::EnemyDatas[id][0] == 1 ? Rand::Range(0, 4) : EnemyData::EnemyDatas[id][9];
    const int item = GetState::ChoiceEnemyDropItemID(list, false);
    // Item 0 is the bare hand, so it can stand for no drop.
    if (item == 0) return;
    if (setting->uIView) setting->uIView->DropItemInstance(item, ItemData::ItemDatas[item][ItemData::COL_USE_NUM]);
    if (setting->eventTextControoler) setting->eventTextControoler->ItemDropText();
    // Gives time to see the drop. With enemyDeadTime at 2, a drop at 1.5 seconds moves Victory
    // from about 2 to about 4.5 seconds.
    enemyDeadAddTime = -1;
    if (setting->soundController) setting->soundController->SoundPlay(Sfx::EnemyDrop);
}

void GameControoler::StartBGM() {
    if (setting->soundController) setting->soundController->CallBGMChange(Music::Explore);
}

void GameControoler::MoveSoundPlay() {
    if (setting->soundController) setting->soundController->SoundPlay(farstStepFlg ? Sfx::Step2 : Sfx::Step);
    // Flipped on each call, so the two step sounds alternate.
    farstStepFlg = !farstStepFlg;
}

// Called only when a new room is built, so entering a built room again leaves both flags as they
// were.
void GameControoler::EventDataReset() {
    GlobalParam.treadEndFlg = false;
    GlobalParam.tarkEndFlg = false;
}

// Shows the room for nowRoomID, building it only on the first visit. Just two rooms are kept as
// nodes, the newest and the one before it.
void GameControoler::BuildRoomObj() {
    auto show = [](ui::Node* n, bool on) {
        if (n) n->active = on;
    };
    // 1. Stepped back: the kept previous room. A safe room offers the way home however it was
    // reached (a resume in it does too).
    if (GlobalParam.nowRoomID < GlobalParam.maxRoomID) {
        if (GameData::IsSafeRoom(GlobalParam.nowRoomID, GlobalParam.safeRoomNum) && GlobalParam.nowRoomID > 0)
            GlobalParam.backToCampButtonShowFlg = true;
        show(tmpOldRoomObj, true);
        show(tmpRoomObj, false);
        return;
    }
    // 2. Back in a room already built.
    if (buldRoomId >= GlobalParam.nowRoomID) {
        // Reached after a won fight in the newest room, or on walking back into it: with room 6
        // built, going to 5 and forward again shows the same node.
        show(tmpRoomObj, true);
        show(tmpOldRoomObj, false);
        return;
    }
    // 3. A new room.
    const bool resume = GlobalParam.LoadGameFlg;
    // A resumed room takes its saved layout; otherwise the one chosen when the previous room was
    // built is used.
    const int layout = resume ? Keys::RoomID.Get() : GlobalParam.nextRoomObjID;
    // Kept before it is overwritten, because DoAutoSave stores it when the player turns back.
    oldRoomObjID = GlobalParam.roomObjID;
    GlobalParam.roomObjID = layout;
    ui::Node* copy = nullptr;
    if (GlobalParam.nowRoomID == GameData::BossRoom(GlobalParam.areaID)) {
        const int area = GlobalParam.areaID;
        if (area < static_cast<int>(bossRoom.size()) && bossRoom[area] && roomLayer)
            copy = bossRoom[area]->Instantiate(*roomLayer);
    } else {
        int templ = layout;
        if (GameData::IsSafeRoom(GlobalParam.nowRoomID, GlobalParam.safeRoomNum)) {
            templ = 0;
            // The healing belongs to the first arrival; without this test each resume in a safe
            // room would heal again.
            if (!resume) {
                // A percentage of the maximum: 10 with a maximum of 250 gives 25 HP, capped by the
                // next line.
                GlobalParam.PlayerHP += GlobalParam.playerPower[38] * GlobalParam.PlayerMaxHP / 100;
                if (GlobalParam.PlayerHP > GlobalParam.PlayerMaxHP) GlobalParam.PlayerHP = GlobalParam.PlayerMaxHP;
            }
            if (GlobalParam.nowRoomID > 0) GlobalParam.backToCampButtonShowFlg = true;
        }
        if (templ >= 0 && templ < static_cast<int>(baseRoomObj.size()) && baseRoomObj[templ] && roomLayer)
            copy = baseRoomObj[templ]->Instantiate(*roomLayer);
        // Must follow the change of roomObjID above, as the next layout is compared with this
        // room's family.
        GlobalParam.nextRoomObjID = GetNextRoomObjID(GlobalParam.nowRoomID + 1);
    }
    // The oldest node is destroyed before its pointer is reused, then the newest becomes the
    // previous one. copy may be null if there is no template or layer, which show accepts.
    if (tmpOldRoomObj) tmpOldRoomObj->Destroy();
    tmpOldRoomObj = tmpRoomObj;
    tmpRoomObj = copy;
    // 4.
    show(tmpOldRoomObj, false);
    show(tmpRoomObj, true);
    EventDataReset();
    // Marks the room as built, so entering it again takes the short path above.
    buldRoomId = GlobalParam.nowRoomID;
}

// Boss and safe rooms get 0, as BuildRoomObj picks their templates by itself. Other rooms get a
// random layout from the area's range, of another family than the present one.
int GameControoler::GetNextRoomObjID(int nextRoomID) {
    if (nextRoomID == GameData::BossRoom(GlobalParam.areaID)) return 0;
    if (GameData::IsSafeRoom(nextRoomID, GlobalParam.safeRoomNum)) return 0;
    const int lo = GameData::AreaData[GlobalParam.areaID][8];
    const int hi = GameData::AreaData[GlobalParam.areaID][9];
    const int family = GameData::RoomFamily(GlobalParam.roomObjID);
    int a = Rand::Range(lo, hi);
    // Every area's range spans more than one family, so this ends.
    while (GameData::RoomFamily(a) == family) a = Rand::Range(lo, hi);
    // Stands after the roll so that it wins: in the tutorial room 1 has layout 1.
    if (Keys::Tyutoreal[2].Get() == 0 && nextRoomID == 1) a = 1;
    return a;
}

// The furthest room is saved on arrival, and so is the room a turn back returns to: a quit
// resumes where the player stands.
void GameControoler::DoAutoSave() {
    const GlobalParamState& g = GlobalParam;
    // With the furthest room at 6, rooms 6 and 5 are saved and room 4 is not.
    const bool turnedBack = g.nowRoomID + 1 == g.maxRoomID;
    if (g.nowRoomID != g.maxRoomID && !turnedBack) return;
    GetState::SaveState(SaveScope::WithRoom);
    Keys::Restart.Set(1);
    // Turning back builds nothing, so roomObjID still describes the room ahead and oldRoomObjID
    // the one stood in.
    Keys::RoomID.Set(turnedBack ? oldRoomObjID : g.roomObjID);
    // An arrival that will sense the room ahead starts knowing nothing of it; one that will not
    // (hidden, or back from the room ahead) keeps what it knows.
    const bool senses = (g.NowEventID == 0 || g.NowEventID == 3) && !g.hideFlg && g.backRoomByEventID == -1;
    Keys::NextRoomCheckID.Set(senses ? 0 : g.nextRoomCheckID);
    // On arriving at the furthest room, a hiding mark left for another room is removed; a turn
    // back leaves it alone.
    if (!turnedBack && Keys::HideRoom.Has() && Keys::HideRoom.Get() != g.nowRoomID) Keys::HideRoom.Delete();
}

void GameControoler::StoreNextRoomKnowledge() {
    // Written only when the save is of this very room, or the knowledge would be attached to
    // another one.
    if (Keys::Restart.Get() == 1 && Keys::NowRoomID.Get() == GlobalParam.nowRoomID)
        Keys::NextRoomCheckID.Set(GlobalParam.nextRoomCheckID);
}

void GameControoler::TitleShow() {
    // A cast of a null pointer gives null, so an unset title is passed over.
    if (auto* label = dynamic_cast<ui::Label*>(titleObj[0]))
        label->SetText(GameData::AreaName(GlobalParam.areaID, CurrentLang()));
    for (ui::Node* n : titleObj) {
        if (!n) continue;
        n->active = true;
        // Sets every tween to its shown end, from which the two hide steps play backward.
        for (auto& t : n->Tweens()) t->SetFactor(1.0f);
    }
    Invoke("TitmeHide0", 2.0f, [this] { TitmeHide0(); });
    Invoke("TitmeHide1", 2.5f, [this] { TitmeHide1(); });
}

void GameControoler::TitmeHide0() {
    if (titleObj[0])
        if (auto* t = titleObj[0]->GetTween(ui::TweenKind::Alpha)) t->PlayBackward();
}

void GameControoler::TitmeHide1() {
    if (titleObj[1])
        if (auto* t = titleObj[1]->GetTween(ui::TweenKind::Scale)) t->PlayBackward();
    // The first hint waits for the title to go, 3.5 seconds after Start. Setting the key makes it
    // appear once and ends the room 0 holds that test it.
    if (Keys::Tyutoreal[1].Get() == 0 && GlobalParam.nowRoomID == 0) {
        ShowHint(1);
        Keys::Tyutoreal[1].Set(1);
    }
}
