/*
 * Plays numbered effects and one music track at a time through AudioSystem, at the volumes and
 * mute setting that Start reads from Prefs; bgmType remembers the requested track, so asking for
 * it again does nothing.
 */
#include "run/seams/SoundController.h"

#include <cmath>
#include <cstdio>

#include "data/EnemyData.h"
#include "data/GameData.h"
#include "data/ItemData.h"
#include "platform/Audio.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "platform/ui/Widgets.h"
#include "rules/Chances.h"
#include "rules/Drops.h"
#include "rules/PlayerStats.h"
#include "run/BattleFanction.h"
#include "run/EventButtonControoler.h"
#include "run/EventControoler.h"
#include "run/EventTextControoler.h"
#include "run/GameControoler.h"
#include "run/seams/RoomObjects.h"
#include "run/seams/SoundController.h"
#include "run/seams/UIView.h"
#include "state/GlobalParam.h"
#include "state/ItemState.h"
#include "state/SettingManerger.h"

// ---------------------------------------------------------------- SoundController

void SoundController::Start() {
    // Volumes are stored as percentages: a saved 45 becomes 0.45, and with nothing saved the
    // result is 0.9.
    defaltVolum = Prefs::GetFloat("BGMVol", 90.0f) / 100.0f;
    defaltSEVolum = Prefs::GetFloat("SEVol", 100.0f) / 100.0f;
    AudioSystem::Get().SetMuted(Prefs::GetString("Sound", "On") == "Off");
}

void SoundController::PlaySE(int number) { AudioSystem::Get().PlayEffect(number, defaltSEVolum); }

void SoundController::CallBGMChange(int bgmNum) {
    if (bgmNum == bgmType) return;
    bgmType = bgmNum;
    // Tracks are named per scene: number 2 in a scene called Main asks for "Main/2".
    AudioSystem::Get().PlayMusic(scene->Name() + "/" + std::to_string(bgmNum), defaltVolum);
}

void SoundController::StopBGM() {
    // Without this reset, CallBGMChange would take the same track after a stop for a repeat and
    // leave the music off.
    bgmType = -1;
    AudioSystem::Get().StopMusic();
}

