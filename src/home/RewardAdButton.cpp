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
    if (!CoolDownOver("AdButtonTime", kCoolDownMinutes)) StartRoutine("CheckAdButton", 1.0f, [this] { CheckAdButton(); });
}

void RewardAdButton::RestartCheck() {
    ShowButton(setting, false);
    StartRoutine("CheckAdButton", 1.0f, [this] { CheckAdButton(); });
}

void RewardAdButton::CheckAdButton() {
    if (!CoolDownOver("AdButtonTime", kCoolDownMinutes)) {
        ShowButton(setting, false);
        return;
    }
    ShowButton(setting, true);
    StopRoutine("CheckAdButton");
}

bool RewardAdButton::CheckGameOverAdButton() { return CoolDownOver("GameOverAdButtonTime", kGameOverCoolDownMinutes); }

void RewardAdButton::Button() {
    if (soundControler) soundControler->SoundPlay(0);
    if (aDController) aDController->ShowAdMoviewButton();
}
