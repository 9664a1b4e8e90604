#pragma once
#include "platform/Engine.h"

class ADController;
class SoundController;
class SettingManerger;

// The shop's video button: resting for nine minutes after a video watched at home (checked when
// the scene starts and again when the cool-down is due), shown disabled with the time left, so
// that a player sees when the next video comes. Also answers
// whether the item-return video may be offered after a death (the result window's rule).
class RewardAdButton : public Component {
public:
    static constexpr int kCoolDownMinutes = 9;

    void Start() override;
    // One check: shows the button (and stops checking) once the cool-down is over.
    void CheckAdButton();
    static bool CheckGameOverAdButton();
    // Rests the button until the cool-down is over (after a reward).
    void RestartCheck();
    // Sets the button from the cool-down: ready (enabled, glowing) or resting (disabled, with
    // the minutes and seconds left). The shop calls it every second while it is open.
    void Refresh();
    static long long RestSecondsLeft();
    // The button's tap: ask for a video.
    void Button();

    ADController* aDController = nullptr;
    SoundController* soundControler = nullptr;
    SettingManerger* setting = nullptr;
    bool gameOverAdFlg = false;
};
