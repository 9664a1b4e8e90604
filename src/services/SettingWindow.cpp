/*
 * Edits the stored music volume, effect volume and text size, and puts each change into effect at
 * once. Volumes are kept as 0 to 100 in the window and the store, and divided by 100 for the sound
 * controller. Each change handler updates the store and calls Show, which redraws the whole window
 * from the current values.
 */
#include "services/SettingWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "services/SoundController.h"
#include "state/GlobalParam.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

namespace {
// A stored volume is input too: anything outside 0..100 (or not a number) is brought back in.
float Clamp100(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 100.0f) : 0.0f; }
}  // namespace

void SettingWindow::OpenSettingWindow() {
    if (GlobalParam.WindowOpenFlg || GlobalParam.yesNoWindowShowFlg) return;
    // An already open window returns here, so it neither repeats the sound nor reloads its values.
    if (window && window->active) return;
    if (setting && setting->soundController) setting->soundController->SoundPlay(Sfx::Tap);
    buildWidgets();
    if (window) window->active = true;
    LoadSetting();
}

void SettingWindow::CloseSettingWindow() {
    if (!window || !window->active) return;
    if (setting && setting->soundController) setting->soundController->SoundPlay(Sfx::Close);
    window->active = false;
}

void SettingWindow::LoadSetting() {
    BGMVol = Clamp100(Keys::BGMVol.Get());
    SEVol = Clamp100(Keys::SEVol.Get());
    Show();
}

void SettingWindow::Show() {
    if (bgmVol) bgmVol->SetText(std::to_string(static_cast<int>(BGMVol)));
    if (seVol) seVol->SetText(std::to_string(static_cast<int>(SEVol)));
    const int step = TextSizeStep();
    // Rounded, not truncated: 1.4 has no exact binary form, and a product just under 140 would
    // otherwise print as 139%.
    if (textSize) textSize->SetText(std::to_string(static_cast<int>(std::lround(TextSizeFactor(step) * 100))) + "%");
    if (textSizeMinus) textSizeMinus->isEnabled = step > 0;
    if (textSizePlus) textSizePlus->isEnabled = step < kTextSizeSteps - 1;
    // The scene's own switch (if any) is the sound controller's; this one shows the same state.
    if (soundButton) {
        soundButton->spriteName = GlobalParam.audioFlg ? "icon_sound_fx" : "icon_sound_fx_off";
        // The icon's state in words, for the text front-end.
        soundButton->description = GlobalParam.langage == 1 ? (GlobalParam.audioFlg ? "sound: on" : "sound: off")
                                                            : (GlobalParam.audioFlg ? "サウンド：オン" : "サウンド：オフ");
    }
}

int TextSizeStep() {
    const int step = Keys::TextSize.Get();
    // An out-of-range step falls back to 0 instead of the nearest valid one, so a stored -1 reads
    // as the default size.
    return step >= 0 && step < kTextSizeSteps ? step : 0;
}

float TextSizeFactor(int step) {
    // Needs one factor per step: if the step count grew without a new entry here, the extra factor
    // would be 0.
    static constexpr float kFactors[kTextSizeSteps] = {1.0f, 1.2f, 1.4f};
    return kFactors[std::clamp(step, 0, kTextSizeSteps - 1)];
}

void ApplyStoredTextSize() { ui::SetTextScale(TextSizeFactor(TextSizeStep())); }

void SettingWindow::ChangeTextSize(int delta) {
    if (GlobalParam.WindowOpenFlg) return;
    const int step = TextSizeStep(), next = std::clamp(step + delta, 0, kTextSizeSteps - 1);
    // At either end the clamp gives back the same step, so there is no sound and no write to the
    // store.
    if (next == step) return;
    if (setting && setting->soundController) setting->soundController->SoundPlay(Sfx::Tap);
    Keys::TextSize.Set(next);
    ui::SetTextScale(TextSizeFactor(next));
    Show();
}

void SettingWindow::SoundButton() {
    if (setting && setting->soundController) setting->soundController->SoundSwich();
    // The controller refreshes only its own button, so this window's icon and description are
    // redrawn here.
    Show();
}

void SettingWindow::ChangeBGM(float delta) {
    if (GlobalParam.WindowOpenFlg) return;
    SoundController* sound = setting ? setting->soundController : nullptr;
    if (sound) sound->SoundPlay(Sfx::Tap);
    // Clamping comes before storing: 95 plus a step of 10 is saved as 100, and the source then
    // gets 1.0.
    BGMVol = Clamp100(BGMVol + delta);
    Keys::BGMVol.Set(BGMVol);
    Show();
    if (sound) sound->SetMusicVolumeNow(BGMVol / 100.0f);
}

void SettingWindow::ChangeSE(float delta) {
    if (GlobalParam.WindowOpenFlg) return;
    SoundController* sound = setting ? setting->soundController : nullptr;
    // Played before the new level is handed over, so this tap still sounds at the old effect
    // volume.
    if (sound) sound->SoundPlay(Sfx::Tap);
    SEVol = Clamp100(SEVol + delta);
    Keys::SEVol.Set(SEVol);
    Show();
    if (sound) sound->SetEffectVolumeNow(SEVol / 100.0f);
}

void SEControoler::Start() {
    if (GlobalParam.audioFlg) {
        volume = Clamp100(Keys::SEVol.Get()) / 100.0f;
        playing = true;
    } else {
        // volume keeps its earlier value here; only the playing flag marks the source as silent.
        playing = false;
    }
}
