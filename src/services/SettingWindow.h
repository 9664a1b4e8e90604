#pragma once
#include "platform/Engine.h"
#include "platform/ui/BuildOnce.h"
#include "state/SaveKeys.h"

namespace ui {
class Node;
class Label;
class Button;
}  // namespace ui
class SettingManerger;

// The settings window: music and effect volumes in steps of 10, stored and applied at once.
class SettingWindow : public Component {
public:
    // The window's widgets, made when it first opens (see ui::BuildOnce).
    ui::BuildOnce buildWidgets;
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
    // The text size, in steps (TextSizeStep); stored only once the player changes it.
    void TextSizePlus() { ChangeTextSize(1); }
    void TextSizeMinus() { ChangeTextSize(-1); }

    ui::Node* window = nullptr;
    ui::Label* bgmVol = nullptr;
    ui::Label* seVol = nullptr;
    ui::Button* soundButton = nullptr;
    ui::Label* textSize = nullptr;
    ui::Button* textSizeMinus = nullptr;
    ui::Button* textSizePlus = nullptr;
    SettingManerger* setting = nullptr;
    float BGMVol = 0.0f;
    float SEVol = 0.0f;

private:
    void ChangeBGM(float delta);
    void ChangeSE(float delta);
    void ChangeTextSize(int delta);
    void Show();
};

// The text sizes a player can choose: step 0 is the default, each step a larger factor.
constexpr int kTextSizeSteps = SaveKeys::kTextSizeSteps;
// The stored step ("TextSize", 0 when absent or out of range) and its factor on label sizes.
int TextSizeStep();
float TextSizeFactor(int step);
// Sets the labels' scale from the store: every scene does at its start.
void ApplyStoredTextSize();

// Sets the volume of one further sound source of a scene (an ambient loop) at scene start,
// or keeps it silent while the sound is off.
class SEControoler : public Component {
public:
    void Start() override;
    float volume = 1.0f;
    bool playing = true;
};
