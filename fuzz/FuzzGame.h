#pragma once
// The game as the scene-level targets run it: every scene registered and a recording audio
// backend, set up once per process; a fresh memory store and seed for each input.
#include <cstdint>
#include <memory>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "scenes/Scenes.h"

inline void FreshGame(uint64_t seed) {
    static const bool ready = [] {
        AudioSystem::Install(std::make_unique<RecordingAudio>());
        Scenes::RegisterAll();
        return true;
    }();
    (void)ready;
    Engine::Reset();
    Prefs::UseMemory();
    Rand::ClearScripted();
    Rand::Seed(seed);
}
