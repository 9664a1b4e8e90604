#pragma once
#include "platform/Engine.h"

namespace ui {
class Node;
class Label;
class Button;
}  // namespace ui
class SettingManerger;

// The settings window: music and effect volumes in steps of 10, stored and applied at once.
class SettingWindow : public Component {
public:
    static constexpr float kStep = 10.0f;

    // Window guard: refused while another window, a dialog or the title holds the input.
    void OpenSettingWindow();
    void CloseSettingWindow();
    void LoadSetting();
    void BGMVolPlus() { ChangeBGM(kStep); }
    void BGMVolNuinas() { ChangeBGM(-kStep); }
    void SEVolPlus() { ChangeSE(kStep); }
    void SEVolNuinas() { ChangeSE(-kStep); }
    // The window's sound switch: flips the sound and shows its state.
    void SoundButton();

    ui::Node* window = nullptr;
    ui::Label* bgmVol = nullptr;
    ui::Label* seVol = nullptr;
    ui::Button* soundButton = nullptr;
    SettingManerger* setting = nullptr;
    float BGMVol = 0.0f;
    float SEVol = 0.0f;

private:
    void ChangeBGM(float delta);
    void ChangeSE(float delta);
    void Show();
};

// Sets the volume of one further sound source of a scene (an ambient loop) at scene start,
// or keeps it silent while the sound is off.
class SEControoler : public Component {
public:
    void Start() override;
    float volume = 1.0f;
    bool playing = true;
};
