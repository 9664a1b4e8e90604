#include "home/RewardAdButton.h"

#include <cstdio>

#include "home/ADController.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "run/ResultWindow.h"
#include "services/SoundController.h"
#include "services/StoredTime.h"
#include "state/GlobalParam.h"
#include "state/SettingManerger.h"

namespace {
bool CoolDownOver(const StoredTime::DateKey& key, int minutes) {
    if (!key.Has()) return true;
    return StoredTime::SecondsSince(key) / 60 >= minutes;
}

// Seconds until the shop's cool-down is over, checked again at least every half minute so a
// clock that jumps is noticed too; never sooner than a second.
float NextCheck() {
    const long long left = RewardAdButton::kCoolDownMinutes * 60LL - StoredTime::SecondsSince(Keys::AdButtonTime);
    if (left < 1) return 1.0f;
    return left > 30 ? 30.0f : static_cast<float>(left);
}

}  // namespace

long long RewardAdButton::RestSecondsLeft() {
    if (CoolDownOver(Keys::AdButtonTime, kCoolDownMinutes)) return 0;
    const long long left = kCoolDownMinutes * 60LL - StoredTime::SecondsSince(Keys::AdButtonTime);
    return left < 1 ? 1 : left;
}

void RewardAdButton::Refresh() {
    if (!setting || !setting->adMovieButton) return;
    const long long left = RestSecondsLeft();
    auto* button = dynamic_cast<ui::Button*>(setting->adMovieButton);
    setting->adMovieButton->active = true;
    if (setting->adMovieButtonEff) setting->adMovieButtonEff->active = left == 0;
    if (!button) return;
    button->SetEnabled(left == 0);
    if (button->caption) button->caption->pos.y = left == 0 ? 0.0f : -16.0f;
    if (!button->subCaption) return;
    button->subCaption->active = left > 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, GlobalParam.langage == 1 ? "next in %02lld:%02lld" : "次まで %02lld:%02lld", left / 60,
                  left % 60);
    button->subCaption->SetText(left > 0 ? buf : "");
}

void RewardAdButton::Start() {
    if (!scene || scene->Name() != "Home") return;
    CheckAdButton();
}

void RewardAdButton::RestartCheck() {
    Refresh();
    CancelInvoke("CheckAdButton");
    Invoke("CheckAdButton", NextCheck(), [this] { CheckAdButton(); });
}

void RewardAdButton::CheckAdButton() {
    // One delayed check at the moment the cool-down ends rather than one a second: the same
    // button at the same time, and idle front-ends may sleep until then.
    Refresh();
    if (!CoolDownOver(Keys::AdButtonTime, kCoolDownMinutes))
        Invoke("CheckAdButton", NextCheck(), [this] { CheckAdButton(); });
}

bool RewardAdButton::CheckGameOverAdButton() { return ResultWindow::GameOverVideoReady(); }

void RewardAdButton::Button() {
    if (soundControler) soundControler->SoundPlay(Sfx::Tap);
    if (aDController) aDController->ShowAdMoviewButton();
}
