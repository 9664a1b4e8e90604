/*
 * Shows the state of a run on screen and carries out the small actions its windows would offer.
 * Each frame Update moves the displayed life, stamina and enemy life one step towards the values
 * in GlobalParam, and Busy reports true until all three have arrived. Texts, hints and item
 * pick-ups reach the message log, the buttons and the sound through the shared SettingManerger,
 * whose links are tested for null before use. The blow effects move or create nodes under the
 * scene: the shakes run as named routines that remember where their nodes rested, and the flash,
 * the glow and the experience label run on tweens.
 */
#include "run/seams/UIView.h"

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

// ---------------------------------------------------------------- UIView

namespace {
// One counting step towards the target, by the size of the difference; never overshoots.
float CounterStep(float shown, int target) {
    // Counting from 0 to 120 goes to 50 in one step, then by fives to 115, then by ones to 120, so
    // a large change runs quickly and still settles slowly.
    float diff = static_cast<float>(target) - shown;
    if (diff == 0) return shown;
    float mag = std::fabs(diff);
    float step = mag < 10 ? 1 : mag < 100 ? 5 : mag < 1000 ? 50 : mag < 10000 ? 500 : 5000;
    // Whole numbers never reach this limit, since each step size is at most its range's smallest
    // gap; it catches a gap below 1, where a step of 1 would pass the target.
    if (step > mag) step = mag;
    return shown + (diff > 0 ? step : -step);
}
}  // namespace

// Exact float comparison works here because CounterStep ends on the target itself, not near it.
// Both sides go through the same cast, as they do in Update.
bool UIView::Busy() const {
    return tmpPlayerHP != static_cast<float>(GlobalParam.PlayerHP) ||
           tmpHangryNum != static_cast<float>(GlobalParam.PlayerHangryNum) ||
           tmpEnemyHP != static_cast<float>(GlobalParam.enemyHP);
}

void UIView::Update(float) {
    // One step per counter and frame. Once a counter matches its target its label and bar are no
    // longer touched, so a change to the maximum alone does not redraw the bar.
    if (tmpPlayerHP != static_cast<float>(GlobalParam.PlayerHP)) PlayerHPCounter();
    if (tmpHangryNum != static_cast<float>(GlobalParam.PlayerHangryNum)) PlayerHangryCounter();
    if (tmpEnemyHP != static_cast<float>(GlobalParam.enemyHP)) EnemyHPCounter();
}

void UIView::PlayerHPCounter() {
    tmpPlayerHP = CounterStep(tmpPlayerHP, GlobalParam.PlayerHP);
    if (lifeLabel) lifeLabel->SetText(std::to_string(static_cast<int>(tmpPlayerHP)));
    // The bar takes a fraction: 30 shown of a maximum of 120 gives 0.25. A maximum of zero gives
    // an empty bar instead of a division by zero.
    if (lifeBar) lifeBar->value = GlobalParam.PlayerMaxHP > 0 ? tmpPlayerHP / GlobalParam.PlayerMaxHP : 0;
}

void UIView::PlayerHangryCounter() {
    tmpHangryNum = CounterStep(tmpHangryNum, GlobalParam.PlayerHangryNum);
    if (hangryLabel) hangryLabel->SetText(std::to_string(static_cast<int>(tmpHangryNum)));
    if (hangryBar)
        hangryBar->value = GlobalParam.PlayerMaxHangryNum > 0 ? tmpHangryNum / GlobalParam.PlayerMaxHangryNum : 0;
}

void UIView::EnemyHPCounter() {
    tmpEnemyHP = CounterStep(tmpEnemyHP, GlobalParam.enemyHP);
    if (enemyLifeLabel) enemyLifeLabel->SetText("LIFE : " + std::to_string(static_cast<int>(tmpEnemyHP)));
    // The fraction follows the counted number, not the real life, so the bar and the label move
    // together.
    if (enemyBar) enemyBar->value = GlobalParam.enemyMaxHP > 0 ? tmpEnemyHP / GlobalParam.enemyMaxHP : 0;
}

void UIView::ShowRoomID() {
    if (!roomLabel) return;
    std::string s = "[55b0ff]";
    s += GameData::AreaName(GlobalParam.areaID);
    s += ByLangage("[-]\n進行度 ", "[-]\nProgress level ");
    s += std::to_string(GlobalParam.nowRoomID);
    // The boss room is the goal of a normal run, so it is added after a slash: room 3 with the
    // boss in room 10 reads 3/10. When SuvevleMode is 1 the room number stands alone.
    if (Prefs::GetInt("SuvevleMode") != 1) {
        s += '/';
        s += std::to_string(GameData::BossRoom());
    }
    roomLabel->SetText(s);
}

void UIView::ShowEnemyLifeBar(bool show) {
    if (enemyBar) enemyBar->active = show;
    if (enemyLifeLabel) enemyLifeLabel->active = show;
}

void UIView::HideBars() {
    if (barsRoot) barsRoot->active = false;
    // The enemy's bar and label have active flags of their own, so they stay hidden even if
    // barsRoot is shown again.
    ShowEnemyLifeBar(false);
}

void UIView::ShowGameClerEff() {
    if (clearLabel) clearLabel->active = true;
}

void UIView::ShowResult(bool deadFlg) {
    if (!resultPanel) return;
    resultPanel->active = true;
    // Marks a window as open and switches the action buttons off while the result is up. Without a
    // result panel the method has already returned, so neither flag changes.
    GlobalParam.WindowOpenFlg = true;
    GlobalParam.buttonActiveFlg = false;
    if (resultText) {
        std::string s = deadFlg ? ByLangage("[ff0000]あなたは力尽きた[-]", "[ff0000]You have fallen.[-]")
                                : ByLangage("[ffdd88]この階層を制覇した[-]", "[ffdd88]You conquered this floor.[-]");
        s += ByLangage("\n到達した部屋 ", "\nFurthest room ") + std::to_string(GlobalParam.maxRoomID);
        s += ByLangage("\n獲得したグローポイント ", "\nGrow points earned ") + std::to_string(GlobalParam.tmpGrowPoints);
        resultText->SetText(s);
    }
    if (resultCloseCaption) resultCloseCaption->SetText(ByLangage("もう一度挑む", "Try again"));
}

// Handles a tap during the tutorial. The branches are tried in order and the first match wins,
// with the Tyutoreal prefs recording which steps are done, so a finished step does not come back
// in a later run. Moving a branch changes which hint a tap answers.
void UIView::tyutorealButton() {
    // ShowItemBoxHint raises this flag for 0.2 s, and taps in that time are ignored, so the tap
    // that brought the hint up cannot also close it.
    if (GlobalParam.tyutorealButtonFlg) return;
    GameControoler* gc = setting ? setting->gameControoler : nullptr;
    ui::Node* hint = gc ? gc->tyutorealObj[0] : nullptr;
    ui::Node* marker = gc ? gc->tyutorealObj[1] : nullptr;
    const bool hintShown = hint && hint->active;
    if (Prefs::GetInt("Tyutoreal4") == 0 && GlobalParam.nowRoomID == 5) {
        if (hint) hint->active = false;
        GlobalParam.buttonActiveFlg = true;
        Prefs::SetInt("Tyutoreal4", 1);
    } else if (Prefs::GetInt("Tyutoreal3") == 0 && Prefs::GetInt("Tyutoreal2") == 1) {
        // Reached on a later tap, once the room 1 branch below has set Tyutoreal2 and while
        // Tyutoreal3 is still 0.
        if (hint) hint->active = false;
        GlobalParam.buttonActiveFlg = true;
        OpenYesNoWindow(0);
        Prefs::SetInt("Tyutoreal3", 1);
    } else if (hintShown && GlobalParam.nowRoomID == 0) {
        // No null check is needed here or in the next branch, because hintShown is true only for
        // an existing hint.
        hint->active = false;
        GlobalParam.buttonActiveFlg = true;
    } else if (hintShown && GlobalParam.nowRoomID == 1) {
        hint->active = false;
        Prefs::SetInt("Tyutoreal2", 1);
        // The marker follows the hint after a quarter of a second, and the buttons come back at
        // that same moment rather than with the tap.
        Invoke("TyutorealTap0", 0.25f, [marker] {
            if (marker) marker->active = true;
            GlobalParam.buttonActiveFlg = true;
        });
    } else if (marker && marker->active) {
        marker->active = false;
    }
}

void UIView::OpenYesNoWindow(int type) {
    // The confirmation dialog (item box, lock picking, trade) is not part of this build: the
    // question is dropped. A declined trade lays the survivor's buttons out again, as the
    // dialog's answer would.
    if (type == 2 && setting && setting->eventButtonControoler) {
        // Only type 2 has an effect. The buttons are made active before ShowEventUI lays out those
        // of the current event.
        GlobalParam.buttonActiveFlg = true;
        setting->eventButtonControoler->ShowEventUI(GlobalParam.NowEventID);
    }
}

void UIView::OpenPickingWindow(ItemObj*) { OpenYesNoWindow(1); }

void UIView::ShowLeveLUpEff(int point) {
    if (setting && setting->eventTextControoler)
        setting->eventTextControoler->AddText(std::string(ByLangage("[ffdd88]レベルアップ！[-] Lv ", "[ffdd88]Level up![-] Lv ")) +
                                              std::to_string(GlobalParam.playerLevel) + ByLangage("  グローポイント +", "  Grow points +") +
                                              std::to_string(point));
    if (setting && setting->soundController) setting->soundController->SoundPlay(5);
}

// The capacity check comes before anything is changed: with full hands the method logs a line and
// returns, leaving obj and its item as they were. Otherwise the item is added to the state first,
// then logged and sounded, and last the object it came from is dealt with.
void UIView::OpenItemDetealWindow(int itemID, int useNum, ItemObj* obj) {
    auto* log = setting ? setting->eventTextControoler : nullptr;
    if (GlobalParam.nowHaveItemNum >= GlobalParam.maxHaveItemNum) {
        if (log) log->AddText(ByLangage("\nこれ以上アイテムを持てない", "\nYou cannot carry any more items."));
        return;
    }
    GetState::GetItem(itemID, useNum);
    if (log)
        log->AddText(std::string(ByLangage("\n[ffdd88]", "\nYou found [ffdd88]")) + ItemData::GetItemName(itemID) +
                     ByLangage("[-]を手に入れた", "[-]."));
    if (setting && setting->soundController) setting->soundController->SoundPlay(4);
    // A null obj means the item has no object in the room to update.
    if (!obj) return;
    // An object with this flag is destroyed once its item is taken, and the return keeps the code
    // below from using it afterwards.
    if (obj->noChoiceItemIDFlg) {
        obj->Destroy();
        return;
    }
    // The item number is cleared before GetItemAction runs, so the object already counts as
    // emptied when it reacts.
    obj->itemID = -1;
    obj->GetItemAction();
}


void UIView::DropItemInstance(int itemID, int useNum) {
    GameControoler* gc = setting ? setting->gameControoler : nullptr;
    // Without a current room object there is nowhere to lay the item, and the call does nothing.
    if (gc && gc->tmpRoomObj) DropItemIntoRoom(*gc->tmpRoomObj, itemID, useNum, setting);
}

void UIView::ShowItemBoxHint() {
    GameControoler* gc = setting ? setting->gameControoler : nullptr;
    if (gc && gc->tyutorealObj[0]) {
        gc->tyutorealObj[0]->active = true;
        if (gc->tyutorealLabel) gc->tyutorealLabel->SetText(GameData::TyutorealText(3));
        // The description gets the same text as the label, but without colour codes, as it is
        // plain text.
        gc->tyutorealObj[0]->description = ui::StripMarkup(GameData::TyutorealText(3));
    }
    GlobalParam.buttonActiveFlg = false;
    // Works together with the check at the top of tyutorealButton; the timer below lifts the block
    // again.
    GlobalParam.tyutorealButtonFlg = true;
    Invoke("TyutorealFlgOff", 0.2f, [] { GlobalParam.tyutorealButtonFlg = false; });
}

void UIView::HideSecondHintMarker() {
    GameControoler* gc = setting ? setting->gameControoler : nullptr;
    if (gc && gc->tyutorealObj[1]) gc->tyutorealObj[1]->active = false;
}


void UIView::ShowAlert(int messageNo) {
    // Only the one alert the action buttons raise is known here: too little stamina to go home.
    auto* log = setting ? setting->eventTextControoler : nullptr;
    // Other message numbers add no line, yet the buttons are still laid out again below, so the
    // player is not left without a choice.
    if (log && messageNo == 8) log->AddText(ByLangage("\n隠れ家へ戻る体力が残っていない", "\nYou have no strength left to return."));
    GlobalParam.buttonActiveFlg = true;
    if (setting && setting->eventButtonControoler) setting->eventButtonControoler->ShowEventUI(GlobalParam.NowEventID);
}

void UIView::LeaveRun() {
    // Without the safe house, leaving a run starts the next one from its saved state.
    GlobalParam.LoadGameFlg = Prefs::GetInt("Restart") == 1 || Prefs::GetInt("ReturnCanpe") == 1;
    // ReturnCanpe counts for one start only and is cleared before the scene loads; Restart is left
    // as it is.
    if (GlobalParam.LoadGameFlg) Prefs::SetInt("ReturnCanpe", 0);
    SceneManager::LoadScene("Main");
}

// ---------------------------------------------------------------- blow effects

namespace {
// Design pixels per unit of the shake amplitude.
constexpr float kShakePixels = 300.0f;
// Over this time the amplitude in ShakeOffset falls only from 0.035 to 0.030, so a shake ends by
// being cut off and its nodes put back, not by fading out.
constexpr float kShakeSeconds = 0.25f;

float ShakeOffset(float angle, float t, float factor) {
    float a = 0.035f - t / 50.0f;
    if (a < 0.001f) a = 0.001f;
    return std::cos(angle) * a * factor * kShakePixels;
}

// The tint of an attack effect by its number: blunt, blade, thrust, fire, ice, thunder, wind,
// gravity, and 8 the critical burst.
ui::Color EffectTint(int effNum) {
    static const uint32_t tints[] = {0xf0e8d8, 0xd8e8ff, 0xfff0c0, 0xff7a30, 0x9fe8ff, 0xfff060, 0xa8ffb0, 0xb070ff, 0xffdd33};
    // An unknown number falls back to the first tint instead of reading past the table.
    if (effNum < 0 || effNum >= static_cast<int>(sizeof(tints) / sizeof(tints[0]))) effNum = 0;
    return ui::Color::Rgb(tints[effNum], 0.9f);
}
}  // namespace

void UIView::StartEnemyShake() {
    ui::Node* pic = setting ? setting->characterTexture : nullptr;
    if (!pic) return;
    // The rest position is taken only when no shake is running. A second blow in mid-shake would
    // otherwise record the displaced position, and the picture would be put back in the wrong
    // place.
    if (!scene->Timers().IsRoutineRunning(this, "EnemyShake")) {
        shakeObj[2] = pic;
        shakeObjDefaltPos[2][0] = pic->pos.x;
        shakeObjDefaltPos[2][1] = pic->pos.y;
    }
    EnemyShakeFlg = true;
    // A new blow restarts the clock, so a running shake is prolonged.
    enemyShakeTime = 0;
    StartRoutine("EnemyShake", 0.0f, [this] { EnemyShake(); });
}

void UIView::EnemyShake() {
    ui::Node* pic = shakeObj[2];
    if (!EnemyShakeFlg || !pic) {
        StopRoutine("EnemyShake");
        return;
    }
    enemyShakeTime += Time::deltaTime;
    // The angle grows by one radian per frame, so the offset changes sign every few frames.
    enemyAngel += 1.0f;
    // Offsets are added to the current position and do not cancel out exactly, which is why the
    // end of the shake must restore the stored one.
    pic->pos.x += ShakeOffset(enemyAngel, enemyShakeTime, static_cast<float>(GlobalParam.criteicalShakeNum));
    if (enemyShakeTime > kShakeSeconds) {
        EnemyShakeFlg = false;
        // The next shake's first step then lands on angle 0, where the cosine is 1 and the push is
        // strongest.
        enemyAngel = -1.0f;
        pic->pos = {shakeObjDefaltPos[2][0], shakeObjDefaltPos[2][1]};
        enemyShakeTime = 0;
        StopRoutine("EnemyShake");
    }
}

void UIView::StartCameraShake() {
    if (!scene->Timers().IsRoutineRunning(this, "CameraShake")) {
        // The view is shaken by moving two nodes: the parent of the enemy picture, which carries
        // the picture along, and the bars. Either may be missing.
        shakeObj[0] = setting && setting->characterTexture ? setting->characterTexture->Parent() : nullptr;
        shakeObj[1] = barsRoot;
        for (int i = 0; i < 2; ++i)
            if (shakeObj[i]) {
                shakeObjDefaltPos[i][0] = shakeObj[i]->pos.x;
                shakeObjDefaltPos[i][1] = shakeObj[i]->pos.y;
            }
    }
    CameraShakeFlg = true;
    cameraShakeTime = 0;
    StartRoutine("CameraShake", 0.0f, [this] { CameraShake(); });
}

void UIView::CameraShake() {
    if (!CameraShakeFlg) {
        StopRoutine("CameraShake");
        return;
    }
    cameraShakeTime += Time::deltaTime;
    cameraAngel += 1.0f;
    // Both nodes get the same vertical offset, so the view moves as one piece, while the enemy
    // shake is horizontal and can run at the same time.
    const float dy = ShakeOffset(cameraAngel, cameraShakeTime, 1.0f);
    for (int i = 0; i < 2; ++i)
        if (shakeObj[i]) shakeObj[i]->pos.y += dy;
    if (cameraShakeTime > kShakeSeconds) {
        CameraShakeFlg = false;
        cameraAngel = -1.0f;
        for (int i = 0; i < 2; ++i)
            if (shakeObj[i]) shakeObj[i]->pos = {shakeObjDefaltPos[i][0], shakeObjDefaltPos[i][1]};
        cameraShakeTime = 0;
        StopRoutine("CameraShake");
    }
}

void UIView::ShowEnemyAttackEff() {
    // The flash is kept for critical hits by the enemy; other blows return here.
    if (!GlobalParam.enemyCritexicalFlg || !setting || !scene) return;
    if (!setting->FlasfEff) {
        auto* flash = scene->Root().AddChild<ui::Sprite>("flash");
        flash->spriteName = "ui_flash";
        flash->tint = ui::Color::Rgb(0xff4030, 0.85f);
        flash->pivot = {0, 0};
        flash->size = {ui::kDesignWidth, ui::kDesignHeight};
        flash->depth = 90;
        flash->active = false;
        ui::Tween* t = flash->AddTween(ui::TweenKind::Alpha, {1, 1}, {0, 0}, 0.3f);
        // Hiding the node at the end of the fade takes the full-screen sprite out of the scene
        // until the next flash.
        t->onFinished = [this] { HideFlashEff(); };
        setting->FlasfEff = flash;
    }
    ui::Node* flash = setting->FlasfEff;
    flash->active = true;
    if (ui::Tween* t = flash->GetTween(ui::TweenKind::Alpha)) {
        // Set on each call, so a flash node that was already in setting also fades in 0.3 s. The
        // reset lets a second hit start again from full brightness.
        t->duration = 0.3f;
        t->ResetToBeginning();
        t->PlayForward();
    }
}

void UIView::HideFlashEff() {
    if (setting && setting->FlasfEff) setting->FlasfEff->active = false;
}

void UIView::ShowPlayerAttackEff(int effNum) {
    ui::Node* pic = setting ? setting->characterTexture : nullptr;
    ui::Node* parent = pic ? pic->Parent() : nullptr;
    if (!parent) return;
    auto* eff = parent->AddChild<ui::Sprite>("attackEff" + std::to_string(effNum));
    eff->spriteName = "fx_glow";
    eff->tint = EffectTint(effNum);
    // During an enemy shake the picture is off its place, so the glow goes to the stored rest
    // position; otherwise it takes the picture's own.
    eff->pos = shakeObj[2] == pic && scene->Timers().IsRoutineRunning(this, "EnemyShake") ? ui::Vec2{shakeObjDefaltPos[2][0], shakeObjDefaltPos[2][1]} : pic->pos;
    eff->size = {360, 360};
    eff->depth = pic->depth + 1;
    eff->AddTween(ui::TweenKind::Alpha, {1, 1}, {0, 0}, 0.5f)->PlayForward();
    eff->AddTween(ui::TweenKind::Scale, {0.5f, 0.5f}, {1.3f, 1.3f}, 0.5f)->PlayForward();
    // Matches the first value of the scale tween, so the glow does not start at full size.
    eff->scale = 0.5f;
    // The delay equals the length of both tweens, so the node goes when it has faded. Change all
    // three together.
    Invoke("DestroyAttackEff", 0.5f, [eff] { eff->Destroy(); });
}

void UIView::ShowEXPLavel(int getEXP) {
    if (!scene) return;
    if (!EXPLavel) {
        EXPLavel = scene->Root().AddChild<ui::Label>("exp");
        EXPLavel->size = {300, 50};
        EXPLavel->fontSize = 34;
        EXPLavel->align = ui::Align::Center;
        EXPLavel->color = ui::Color::Rgb(0xffdd88);
        EXPLavel->depth = 70;
        // The label rises 80 pixels in 1.2 s and is then hidden, not destroyed, because later
        // gains use it again.
        ui::Tween* t = EXPLavel->AddTween(ui::TweenKind::Position, {375, 520}, {375, 440}, 1.2f);
        t->onFinished = [this] { HideEXPLavel(); };
    }
    EXPLavel->SetText("EXP +" + std::to_string(getEXP));
    EXPLavel->active = true;
    if (ui::Tween* t = EXPLavel->GetTween(ui::TweenKind::Position)) {
        // A gain that arrives while the label is still moving replaces the text and starts the
        // rise over.
        t->ResetToBeginning();
        t->PlayForward();
    }
}

void UIView::HideEXPLavel() {
    if (EXPLavel) EXPLavel->active = false;
}
