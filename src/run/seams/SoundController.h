#pragma once
#include <string>

#include "platform/Engine.h"

namespace ui {
class Node;
class Label;
class Button;
class ProgressBar;
}  // namespace ui
class SettingManerger;
class ItemObj;

// Provisional: the full sound player (cross-fades, volumes, the on/off switch) replaces it.
// Sound: effect numbers and the run's music tracks through the platform's Audio.
class SoundController : public Component {
public:
    void Start() override;
    void PlaySE(int number);
    void CallBGMChange(int bgmNum);
    void StopBGM();
    int bgmType = -1;
    float defaltVolum = 0.9f;
    float defaltSEVolum = 1.0f;
};
