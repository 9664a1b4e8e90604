#pragma once
#include <memory>
#include <string>
#include <vector>

// Sound output, addressed by the game's effect numbers and music tracks. A music track is
// named by scene and number ("Main/0" exploration, "Main/1" encounter, "Main/2", "Main/3"
// boss musics, "Home/0", "Opning/0").
class Audio {
public:
    virtual ~Audio() = default;
    virtual void PlayEffect(int number, float volume) = 0;
    virtual void PlayMusic(const std::string& track, float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;  // 0..1
    virtual void StopMusic() = 0;
    virtual void SetMuted(bool muted) = 0;
};

// Plays nothing: the text front-end and drivers without sound.
class SilentAudio : public Audio {
public:
    void PlayEffect(int, float) override {}
    void PlayMusic(const std::string&, float) override {}
    void SetMusicVolume(float) override {}
    void StopMusic() override {}
    void SetMuted(bool) override {}
};

// Lists what was played; tests read `events` ("se 14", "bgm Main/0 0.90", "bgm stop", ...).
class RecordingAudio : public Audio {
public:
    void PlayEffect(int number, float volume) override;
    void PlayMusic(const std::string& track, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;
    void SetMuted(bool muted) override;
    std::vector<std::string> events;
    bool muted = false;
};

namespace AudioSystem {
Audio& Get();  // silent until a front-end (or a test) installs its own
void Install(std::unique_ptr<Audio> audio);
RecordingAudio* Recording();  // the installed backend if it records, else nullptr
}  // namespace AudioSystem
