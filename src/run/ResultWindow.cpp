/*
 * Fills the result panel at the end of a run, handles the ways out of it, and gives the items back
 * after a rewarded video. Button leaves by a fade and a scene change, while HomeButton closes the
 * panel in place unless sabaibalModeFlg is set. Both count the result towards the next
 * interstitial. A completed video runs CallItemBack, ItemBack and endEff in turn, and flashEffFlg
 * blocks the buttons until the last of them; leaving_ keeps a scheduled exit from being started
 * twice.
 */
#include "run/ResultWindow.h"

#include <algorithm>

#include "platform/Ads.h"
#include "platform/Device.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "services/SoundController.h"
#include "services/StoredTime.h"
#include "state/GlobalParam.h"
#include "state/HomeHub.h"
#include "state/ItemState.h"
#include "state/SaveData.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

namespace {
const char* const kAfterRunScene = "Home";
}  // namespace

void ResultWindow::Sound(Sfx n) {
    if (setting && setting->soundController) setting->soundController->SoundPlay(n);
}

// Optional parts are switched off first and then turned on by case, so a second showing keeps
// nothing from the one before. It has to run before tmpGrowPoints is cleared, which both exit
// buttons do.
void ResultWindow::ShowResult(bool gameOverFlg) {
    buildWidgets();
    GlobalParamState& g = GlobalParam;
    gameOverShown = gameOverFlg;
    leaving_ = false;
    SetContinueEnabled(true);
    if (window) window->active = true;
    if (NewRecordObj) NewRecordObj->active = false;
    if (subuivalModeObj) subuivalModeObj->active = false;
    if (itemRevivalButton) itemRevivalButton->active = false;
    if (deathHeading) deathHeading->active = gameOverFlg;
    if (roolLavel) roolLavel->SetText(std::string(ByLangage("進行度:", "Progress level : ")) + std::to_string(g.maxRoomID));
    if (growPointLavel)
        growPointLavel->SetText(IsEnglish() ? "Acquired [ffcc00]" + std::to_string(g.tmpGrowPoints) + "[-] growth points."
                                            : "成長ポイントを\n[ffcc00]" + std::to_string(g.tmpGrowPoints) + "[-]\n獲得した");
    // This case is tested before gameOverFlg, so the revival button stays hidden in it even after
    // a death. The global flag is cleared here and kept in the member, which HomeButton reads
    // later to choose its exit.
    if (Keys::SuvevleMode.Get() == 1 || g.sabaibalModeFlg) {
        g.sabaibalModeFlg = false;
        if (subuivalModeObj) subuivalModeObj->active = true;
        if (NewRecordObj) NewRecordObj->active = true;
        sabaibalModeFlg = true;
        int room = g.nowRoomID;
        if (Keys::SuvevleMode.Get() == 1) {
            // Cleared at once so the stored run is counted a single time. Its room then comes from
            // the store, not from nowRoomID.
            Keys::SuvevleMode.Set(0);
            GetState::TmpItemDataOut();
            room = Keys::NowRoomID.Get();
        }
        // Only a strictly higher room is a record: with 12 stored, reaching 12 shows the best
        // level, and reaching 13 stores 13 and plays the record text's tween.
        if (Keys::Score.Get() < room) {
            Keys::Score.Set(room);
            if (NewRecordObj) {
                NewRecordObj->color = labelColor[0];
                if (ui::Tween* t = NewRecordObj->GetTween(ui::TweenKind::Alpha)) t->PlayForward();
                NewRecordObj->SetText(ByLangage("記録更新", "New Record"));
            }
        } else if (NewRecordObj) {
            NewRecordObj->color = labelColor[1];
            NewRecordObj->SetText(std::string(ByLangage("最高進行度:", "Best Progress Level : ")) +
                                  std::to_string(Keys::Score.Get()));
        }
    } else if (gameOverFlg) {
        if (itemRevivalButton) itemRevivalButton->active = GameOverVideoReady();
    }
    // The panel holds the input; the action buttons under it are gone for good.
    ModalOf(setting).SetActionsHeld(true);
}

// Setting leaving_ makes further presses do nothing during the three seconds before the scene
// changes, which leave the fade time to play.
void ResultWindow::Button() {
    if (flashEffFlg || GlobalParam.WindowOpenFlg || leaving_) return;
    leaving_ = true;
    if (window) window->active = false;
    if (setting && setting->seanChangeEff) {
        setting->seanChangeEff->active = true;
        if (ui::Tween* t = setting->seanChangeEff->GetTween(ui::TweenKind::Alpha)) {
            t->ResetToBeginning();
            t->PlayForward();
        }
    }
    GlobalParam.tmpGrowPoints = 0;
    Sound(Sfx::LeaveResult);
    InterStatiol();
    Invoke("ChangeSean", 3.0f, [this] { ChangeSean(); });
}

void ResultWindow::HomeButton() {
    if (flashEffFlg || GlobalParam.WindowOpenFlg || leaving_) return;
    GlobalParam.tmpGrowPoints = 0;
    // The safe house's rest kept its hold through the result.
    ModalOf(setting).LetGo(ui::Hold::Layer);
    if (window) window->active = false;
    InterStatiol();
    // Only this branch sets leaving_, because the scene is about to change. The in-place close
    // leaves it false.
    if (sabaibalModeFlg) {
        leaving_ = true;
        if (setting && setting->homeHub) setting->homeHub->StartLoadingFade();
        Invoke("ChangeSean", 2.0f, [this] { ChangeSean(); });
    } else {
        // Closed in place: the room's openers get the input the panel held (the bag's opener
        // refuses without it).
        ModalOf(setting).SetActionsHeld(false);
    }
}

void ResultWindow::ChangeSean() {
    ModalOf(setting).LetGo(ui::Hold::Window);
    SceneManager::LoadScene(kAfterRunScene);
}

void ResultWindow::InterStatiol() { CountResult(maxAdAccoiunt); }

// A missing key counts as the first result. With a limit of 3 the stored count goes 1, 2, 3; at 3
// a ready advert is shown and 0 is stored. If none is ready, 3 stays stored, and the next call
// computes min(3, 2) + 1 = 3 and tries again.
void ResultWindow::CountResult(int maxAdAccoiunt) {
    // Past the threshold only "due" matters: the count stops there, so a build whose adverts are
    // never ready does not count towards the stored key's limit.
    int count = Keys::ADCount.Has() ? std::min(Keys::ADCount.Get(), maxAdAccoiunt - 1) + 1 : 1;
    if (count >= maxAdAccoiunt && Ads::InterstitialReady()) {
        Ads::ShowInterstitial();
        count = 0;
    }
    Keys::ADCount.Set(count);
}

// No stored time means no wait. CallItemBack writes the time, so a failed or closed video does not
// start the cool-down.
bool ResultWindow::GameOverVideoReady() {
    if (!Keys::GameOverAdButtonTime.Has()) return true;
    return StoredTime::SecondsSince(Keys::GameOverAdButtonTime) / 60 >= kGameOverCoolDownMinutes;
}

void ResultWindow::ItemRevivle() {
    if (GlobalParam.WindowOpenFlg || flashEffFlg) return;
    // With the advertising controller in the scene it runs the request: its failure alert,
    // the reward alert and the one-pending-request rule.
    if (askItemBackVideo) {
        // Disabled before the request goes out, so that an answer arriving at once can enable the
        // button again without being overwritten.
        SetContinueEnabled(false);
        askItemBackVideo();
        return;
    }
    if (setting)
        for (ui::Node* n : setting->adLoadObj)
            if (n) n->active = true;
    // Paired with the LetGo in the callback below, which runs for each outcome before the result
    // is looked at.
    ModalOf(setting).Take(ui::Hold::Cover);
    SetContinueEnabled(false);
    Ads::ShowRewarded([this](Ads::VideoResult r, const std::string&) {
        if (setting)
            for (ui::Node* n : setting->adLoadObj)
                if (n) n->active = false;
        // Whatever the outcome, the window hands the input back: a failed or closed video
        // must not leave the continue button ignored for good.
        ModalOf(setting).LetGo(ui::Hold::Cover);
        SetContinueEnabled(true);
        // Has to follow the enabling above: CallItemBack disables the button again for the length
        // of the flash, and the reverse order would leave it usable meanwhile.
        if (r == Ads::VideoResult::Completed) CallItemBack();
    });
}

// Does nothing if continueButton is null or is not a ui::Button.
void ResultWindow::SetContinueEnabled(bool on) {
    if (auto* b = dynamic_cast<ui::Button*>(continueButton)) b->isEnabled = on;
}

// Starts the effect chain, 0.5 s until the flash and 2 s more until endEff, during which the exits
// and another request are refused. The items and the cool-down time are stored first, so neither
// depends on the timers finishing.
void ResultWindow::CallItemBack() {
    flashEffFlg = true;
    SetContinueEnabled(false);
    GetState::SaveHaveItems();
    Keys::GameOverAdButtonTime.Set(Device::NowText());
    if (itemRevivalButton) itemRevivalButton->active = false;
    Invoke("ItemBack", 0.5f, [this] { ItemBack(); });
}

void ResultWindow::ItemBack() {
    if (setting && setting->topFlashEff) {
        setting->topFlashEff->active = true;
        if (ui::Tween* t = setting->topFlashEff->GetTween(ui::TweenKind::Alpha)) {
            // Rewound first, since the same node is used for each flash and its tween may still
            // stand at its end.
            t->ResetToBeginning();
            t->PlayForward();
        }
    }
    Sound(Sfx::ItemsBack);
    Invoke("endEff", 2.0f, [this] { endEff(); });
}

// Releases both locks set by CallItemBack. They are released outside the null check, so the panel
// becomes usable again even without a flash node.
void ResultWindow::endEff() {
    if (setting && setting->topFlashEff) setting->topFlashEff->active = false;
    flashEffFlg = false;
    SetContinueEnabled(true);
}
