/*
 * Plays effects and music through the shared audio system and fades the music in small timed
 * steps. The CallBGM methods only set flags and a target, then start the one "Fader" routine;
 * FadeStep reads the flags, moves the volume and clears them when it is done. bgmType is the track
 * asked for, while playingType_ is the one on the source, and the two differ while a change is
 * fading out.
 */
#include "services/SoundController.h"

#include <algorithm>

#include "data/GameData.h"
#include "platform/Audio.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "state/GlobalParam.h"
#include "state/SaveKeys.h"

namespace {
// Builds the track key from scene and number, such as "Main/2"; without a scene, "Main" is used.
std::string Track(const Scene* s, Music m) { return (s ? s->Name() : std::string("Main")) + "/" + std::to_string(Num(m)); }
}  // namespace

void SoundController::Start() {
    defaltVolum = Keys::BGMVol.Get() / 100.0f;
    defaltSEVolum = Keys::SEVol.Get() / 100.0f;
    Audio& audio = AudioSystem::Get();
    // This scene uses a fixed effect volume and leaves both the sound switch and its stored key
    // untouched.
    if (scene && scene->Name() == "Opning") {
        defaltSEVolum = 0.7f;
    } else if (!Keys::Sound.Has()) {
        // With nothing stored yet, sound starts on and that choice is saved.
        Keys::Sound.Set("On");
        GlobalParam.audioFlg = true;
        audio.SetMuted(false);
    } else if (Keys::Sound.Get() == "On") {
        GlobalParam.audioFlg = true;
        audio.SetMuted(false);
    } else {
        GlobalParam.audioFlg = false;
        audio.SetMuted(true);
    }
    ShowSwitch();
    if (playingType_ != Music::Explore) {
        playingType_ = Music::Explore;
        bgmType = Music::Explore;
        audio.PlayMusic(Track(scene, Music::Explore), defaltVolum);
    }
    volume = defaltVolum;
    audio.SetMusicVolume(volume);
}

void SoundController::SoundPlay(Sfx audioNum) {
    // A repeat of the last effect is dropped until the 0.05 second timer clears the number. A
    // different effect passes at once and becomes the new last one.
    if (!GlobalParam.audioFlg || Num(audioNum) == lastPlayAudiNum) return;
    lastPlayAudiNum = Num(audioNum);
    AudioSystem::Get().PlayEffect(Num(audioNum), defaltSEVolum);
    Invoke("ForgetLastAudio", 0.05f, [this] { lastPlayAudiNum = -1; });
}

void SoundController::CallBGMChange(Music type) {
    if (type == bgmType) return;
    // In the room listed first for the current area, the requested track is replaced by boss
    // music: FloorBoss up to area 2, TopBoss above it.
    if (scene && scene->Name() == "Main" && GlobalParam.nowRoomID == GameData::AreaData[GlobalParam.areaID][0])
        type = GlobalParam.areaID <= 2 ? Music::FloorBoss : Music::TopBoss;
    bgmChangeFlg = true;
    bgmType = type;
    StartFader();
}

void SoundController::CallBGMStop() {
    bgmChangeFlg = false;
    bgmStopFlg = true;
    // Fading to 0 does not stop the track; it stays on the source, silent, so CallBGMStart can
    // raise it again.
    targetVol = 0;
    StartFader();
}

void SoundController::CallBGMDown(float vol) {
    bgmChangeFlg = false;
    bgmStopFlg = true;
    targetVol = vol;
    StartFader();
}

void SoundController::CallBGMStart() {
    bgmStartFlg = true;
    bgmChangeFlg = false;
    StartFader();
}

void SoundController::StopBGM() {
    StopRoutine("Fader");
    bgmChangeFlg = bgmStopFlg = bgmStartFlg = false;
    // Clearing the requested type matters: otherwise CallBGMChange would ignore a later request
    // for the same track.
    bgmType = Music::None;
    playingType_ = Music::None;
    AudioSystem::Get().StopMusic();
}

void SoundController::BGMController(bool swich) {
    if (swich) {
        BGMPlayer(true);
    } else {
        bgmStopFlg = true;
        targetVol = 0;
    }
}

void SoundController::BGMPlayer(bool swich) {
    Audio& audio = AudioSystem::Get();
    if (swich) {
        // A negative type means no track has been chosen, so Explore is played.
        const Music type = Num(bgmType) < 0 ? Music::Explore : bgmType;
        playingType_ = bgmType = type;
        audio.PlayMusic(Track(scene, type), volume);
    } else {
        playingType_ = Music::None;
        audio.StopMusic();
    }
}

void SoundController::SoundPlayFlgDown() {
    // The pending timer is cancelled as well, or it could clear the guard of an effect played
    // right after this call.
    CancelInvoke("ForgetLastAudio");
    lastPlayAudiNum = -1;
}

void SoundController::SetMusicVolumeNow(float vol) {
    volume = vol;
    // Later changes of music play at the new volume too, not at the one read at scene start.
    defaltVolum = vol;
    AudioSystem::Get().SetMusicVolume(vol);
}

void SoundController::SetEffectVolumeNow(float vol) { defaltSEVolum = vol; }

void SoundController::SoundSwich() {
    GlobalParam.audioFlg = !GlobalParam.audioFlg;
    AudioSystem::Get().SetMuted(!GlobalParam.audioFlg);
    Keys::Sound.Set(GlobalParam.audioFlg ? "On" : "Off");
    ShowSwitch();
}

void SoundController::ShowSwitch() {
    if (!soundButton) return;
    soundButton->spriteName = GlobalParam.audioFlg ? "icon_sound_fx" : "icon_sound_fx_off";
}

void SoundController::StartFader() {
    // One fader at a time: starting it again restarts the single routine.
    StartRoutine("Fader", 0.01f, [this] { FadeStep(); });
}

void SoundController::FadeStep() {
    // The step follows frame time: at fadeSpeed 1, a 0.02 second frame moves the volume by 0.02,
    // so fading from 0.9 to 0 takes about 45 such steps.
    const float s = std::clamp(Time::deltaTime * fadeSpeed, 0.0f, 1.0f);
    Audio& audio = AudioSystem::Get();
    if (bgmStopFlg) {
        volume = std::max(0.0f, volume - s);
        audio.SetMusicVolume(volume);
        if (volume <= targetVol) {
            bgmStopFlg = false;
            StopRoutine("Fader");
            return;
        }
    } else if (bgmStartFlg) {
        // The target is read from the store, so a fade-in ends at the volume the player has saved.
        const float full = Keys::BGMVol.Get() / 100.0f;
        volume = std::min(full, volume + s);
        audio.SetMusicVolume(volume);
        if (volume >= full) {
            bgmStartFlg = false;
            StopRoutine("Fader");
            return;
        }
    }
    if (bgmChangeFlg) {
        volume = std::max(0.0f, volume - s);
        audio.SetMusicVolume(volume);
        if (volume <= 0) {
            // The old track has faded to 0. The new one starts directly at full music volume, with
            // no fade-in.
            volume = defaltVolum;
            playingType_ = bgmType;
            audio.PlayMusic(Track(scene, bgmType), defaltVolum);
            StopRoutine("Fader");
            bgmChangeFlg = false;
        }
    }
}
