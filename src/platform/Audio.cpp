/*
 * Logs sound calls as text lines and holds the process's one audio backend, which starts out
 * silent.
 */
#include "platform/Audio.h"

#include <cstdio>

void RecordingAudio::PlayEffect(int number, float) { events.push_back("se " + std::to_string(number)); }

void RecordingAudio::PlayMusic(const std::string& track, float volume) {
    // Two fixed decimals keep the lines comparable: 0.9 is logged as "0.90".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", volume);
    events.push_back("bgm " + track + " " + buf);
}

void RecordingAudio::SetMusicVolume(float) {}
void RecordingAudio::StopMusic() { events.push_back("bgm stop"); }
void RecordingAudio::SetMuted(bool m) { muted = m; }

namespace AudioSystem {
namespace {
std::unique_ptr<Audio>& Slot() {
    static std::unique_ptr<Audio> a = std::make_unique<SilentAudio>();
    return a;
}
}  // namespace
Audio& Get() { return *Slot(); }
// Destroys the previous backend, so a reference kept from Get() dangles afterwards.
void Install(std::unique_ptr<Audio> audio) { Slot() = std::move(audio); }
RecordingAudio* Recording() { return dynamic_cast<RecordingAudio*>(Slot().get()); }
}  // namespace AudioSystem
