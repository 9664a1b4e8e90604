#include "home/RewardAdButton.h"

#include "home/ADController.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "services/SoundController.h"
#include "services/StoredTime.h"
#include "state/SettingManerger.h"

namespace {
bool CoolDownOver(const char* key, int minutes) {
    if (!Prefs::HasKey(key)) return true;
    return StoredTime::SecondsSince(key) / 60 >= minutes;
}

// Seconds until the shop's cool-down is over, checked again at least every half minute so a
// clock that jumps is noticed too; never sooner than a second.
float NextCheck() {
    const long long left = RewardAdButton::kCoolDownMinutes * 60LL - StoredTime::SecondsSince("AdButtonTime");
    if (left < 1) return 1.0f;
    return left > 30 ? 30.0f : static_cast<float>(left);
}

void ShowButton(SettingManerger* s, bool show) {
    if (!s) return;
    if (s->adMovieButton) s->adMovieButton->active = show;
    if (s->adMovieButtonEff) s->adMovieButtonEff->active = show;
}
}  // namespace

void RewardAdButton::Start() {
    if (!scene || scene->Name() != "Home") return;
    ShowButton(setting, false);
    CheckAdButton();
}

void RewardAdButton::RestartCheck() {
    ShowButton(setting, false);
    CancelInvoke("CheckAdButton");
    Invoke("CheckAdButton", NextCheck(), [this] { CheckAdButton(); });
}

void RewardAdButton::CheckAdButton() {
    // One delayed check at the moment the cool-down ends rather than one a second: the same
    // button at the same time, and idle front-ends may sleep until then.
    if (!CoolDownOver("AdButtonTime", kCoolDownMinutes)) {
        ShowButton(setting, false);
        Invoke("CheckAdButton", NextCheck(), [this] { CheckAdButton(); });
        return;
    }
    ShowButton(setting, true);
}

bool RewardAdButton::CheckGameOverAdButton() { return CoolDownOver("GameOverAdButtonTime", kGameOverCoolDownMinutes); }

void RewardAdButton::Button() {
    if (soundControler) soundControler->SoundPlay(0);
    if (aDController) aDController->ShowAdMoviewButton();
}
