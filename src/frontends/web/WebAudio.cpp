/*
 * Turns play requests into string-keyed clips held by the page. Effects go out at once, while
 * music takes two steps: PlayMusic records the track and clears musicStarted_, and a later Pump
 * makes the clip and starts it. The volume asked for stays in musicVolume_ while muted, so the
 * level sent to the page is worked out from it and muted_ each time.
 */
#include "frontends/web/WebAudio.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "frontends/shared/Synth.h"
#include "frontends/web/WebBridge.h"

namespace {
std::string EffectKey(int n) { return "se " + std::to_string(n); }
std::string MusicKey(const std::string& track) { return "bgm " + track; }
}  // namespace

bool WebAudio::EnsureClip(const std::string& key) {
    if (vzAudioHasClip(key.c_str())) return true;
    std::vector<int16_t> pcm;
    // The prefix picks the synthesiser and is then cut off: "se 12" gives Effect(12), and any
    // other key loses the four characters of "bgm ".
    if (key.rfind("se ", 0) == 0)
        pcm = frontend::synth::Effect(std::atoi(key.c_str() + 3));
    else
        pcm = frontend::synth::Music(key.substr(4));
    if (pcm.empty()) return false;
    vzAudioClip(key.c_str(), pcm.data(), static_cast<int>(pcm.size()), frontend::synth::kRate);
    return true;
}

void WebAudio::PlayEffect(int number, float volume) {
    if (muted_ || volume <= 0.0f || !vzAudioReady()) return;
    std::string key = EffectKey(number);
    if (EnsureClip(key)) vzAudioEffect(key.c_str(), std::clamp(volume, 0.0f, 1.0f));
}

void WebAudio::PlayMusic(const std::string& track, float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // The same track keeps playing from where it is.
    if (musicWanted_ && musicStarted_ && track == musicTrack_) {
        vzAudioMusicVolume(muted_ ? 0.0f : musicVolume_);
        return;
    }
    musicTrack_ = track;
    musicWanted_ = true;
    // Clearing this is what lets Pump start the new track; the old one is stopped here so that it
    // does not play on until then.
    musicStarted_ = false;
    vzAudioStopMusic();
}

void WebAudio::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    vzAudioMusicVolume(muted_ ? 0.0f : musicVolume_);
}

void WebAudio::StopMusic() {
    musicWanted_ = false;
    musicStarted_ = false;
    vzAudioStopMusic();
}

void WebAudio::SetMuted(bool muted) {
    muted_ = muted;
    // Muting silences the music without stopping it, so unmuting does not restart it.
    vzAudioMusicVolume(muted_ ? 0.0f : musicVolume_);
    if (muted) vzAudioStopEffects();
    vzAudioSetMuted(muted ? 1 : 0);
}

void WebAudio::Pump() {
    if (!musicWanted_ || musicStarted_ || !vzAudioReady()) return;
    musicStarted_ = true;  // an unknown track is tried once
    std::string key = MusicKey(musicTrack_);
    if (!EnsureClip(key)) {
        std::fprintf(stderr, "vaderez: no music for track \"%s\"\n", musicTrack_.c_str());
        return;
    }
    // A muted track still starts, at volume 0, so that unmuting only has to raise the volume.
    vzAudioMusic(key.c_str(), muted_ ? 0.0f : musicVolume_);
}
