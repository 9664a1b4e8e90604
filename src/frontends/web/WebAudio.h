#pragma once
#include <string>

#include "platform/Audio.h"

// The desktop's synthesised effects and music played through the page's Web Audio. Browsers
// allow sound only after the player's first tap: until then requests are remembered (the music
// wanted) and effects are dropped, as a desktop without a device would. Clips are made the
// first time they are played and handed to the page once.
class WebAudio : public Audio {
public:
    void PlayEffect(int number, float volume) override;
    void PlayMusic(const std::string& track, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;
    void SetMuted(bool muted) override;

    // Between frames: starts the music wanted once audio is unlocked (making a track takes a
    // few tens of milliseconds, so it is done after the frame is drawn).
    void Pump();

private:
    bool EnsureClip(const std::string& key);
    std::string musicTrack_;
    bool musicWanted_ = false;
    bool musicStarted_ = false;
    float musicVolume_ = 1.0f;
    bool muted_ = false;
};
