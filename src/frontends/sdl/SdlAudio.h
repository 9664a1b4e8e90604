#pragma once
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace sdlfe {

// Audio on SDL2_mixer with the clips of synth.h, each made the first time it is played:
// effects at once (well under a millisecond each), music on a worker thread, so a new track
// never stalls a frame; it starts when ready. Music is a looping clip on a channel of its own. Until Open() succeeds (or when it fails:
// no device) requests are remembered but nothing sounds, so the game runs silent.
class SdlAudio : public Audio {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the audio device; says once on standard error when there is none.
    bool Open();
    bool IsOpen() const { return open_; }

    void PlayEffect(int number, float volume) override;
    void PlayMusic(const std::string& track, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;
    void SetMuted(bool muted) override;

    // What is (or would be) playing: for tests and the silent case.
    const std::string& MusicTrack() const { return musicTrack_; }
    float MusicVolume() const { return musicVolume_; }
    bool Muted() const { return muted_; }
    int EffectsStarted() const { return effectsStarted_; }
    size_t ClipsMade() const;
    // Waits for music being made (tests).
    void FinishMusicWork();

private:
    struct Clip {
        std::vector<int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    Clip* EffectClip(int number);
    Clip* MusicClip(const std::string& track);
    Mix_Chunk* Wrap(Clip& c);
    void StartMusic();  // with mu_ held
    void MakeMusic(std::string track);
    void ApplyMusicVolume();

    bool open_ = false;
    bool triedOpen_ = false;
    bool muted_ = false;
    std::string musicTrack_;
    bool musicPlaying_ = false;  // wanted to be playing
    float musicVolume_ = 1.0f;
    int effectsStarted_ = 0;
    std::map<std::string, std::unique_ptr<Clip>> clips_;  // "se N" / "bgm TRACK"
    std::set<std::string> making_;  // music tracks being made
    std::vector<std::thread> workers_;
    mutable std::recursive_mutex mu_;  // clips_ and the music state
};

}  // namespace sdlfe
