#pragma once
#include <string>

#include "platform/Engine.h"
#include "state/Modes.h"

namespace ui {
class Button;
}

// Plays the numbered effect sounds and the scene's music with its fader, and owns the sound
// switch. Effects and music go through the platform's Audio, which takes their numbers.
class SoundController : public Component {
public:
    void Start() override;
    // The fader's steps only move the music volume (and start the next track at the end); the
    // effect guard's reset only lets the same effect play again.
    bool TicksQuietly(const std::string& name) const override { return name == "Fader" || name == "ForgetLastAudio"; }
    void SoundPlay(Sfx audioNum);
    void CallBGMChange(Music bgmType);
    void CallBGMStop();
    void CallBGMDown(float vol);
    void CallBGMStart();
    void SoundSwich();
    // Stops the music at once (death and clear).
    void StopBGM();
    // On: play the music source; off: mark a fade down without starting the fader.
    void BGMController(bool swich);
    // Play or stop the music source at once.
    void BGMPlayer(bool swich);
    // Forget the last effect number, so the same effect may sound again at once.
    void SoundPlayFlgDown();
    // The settings window changed a volume (0..1): applied to the source at once.
    void SetMusicVolumeNow(float vol);
    void SetEffectVolumeNow(float vol);

    ui::Button* soundButton = nullptr;
    float fadeSpeed = 1.0f;
    bool bgmChangeFlg = false, bgmStopFlg = false, bgmStartFlg = false;
    Music bgmType = Music::None;
    float defaltVolum = 0.9f;
    float defaltSEVolum = 1.0f;
    float targetVol = 0.0f;
    int lastPlayAudiNum = -1;
    float volume = 0.0f;  // the music source's volume

private:
    void StartFader();
    void FadeStep();
    void ShowSwitch();
    Music playingType_ = Music::None;  // the music on the source
};
