#include "frontends/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "frontends/shared/Synth.h"

namespace sdlfe {
namespace {

constexpr int kMusicChannel = 0;
constexpr int kEffectChannels = 16;

// Sound libraries (ALSA above all) print their own diagnostics while probing for a device;
// on a machine without one that is a screenful of noise for what we say in one line.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(2);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

SdlAudio::~SdlAudio() {
    FinishMusicWork();
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& kv : clips_)
            if (kv.second->chunk) Mix_FreeChunk(kv.second->chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::FinishMusicWork() {
    std::vector<std::thread> w;
    {
        std::lock_guard<std::recursive_mutex> lock(mu_);
        w.swap(workers_);
    }
    for (auto& t : w) t.join();
}

size_t SdlAudio::ClipsMade() const {
    std::lock_guard<std::recursive_mutex> lock(mu_);
    size_t n = 0;
    for (auto& kv : clips_)
        if (!kv.second->pcm.empty()) ++n;
    return n;
}

bool SdlAudio::Open() {
    std::lock_guard<std::recursive_mutex> lock(mu_);
    if (open_ || triedOpen_) return open_;
    triedOpen_ = true;
    std::string why;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
        } else if (Mix_OpenAudioDevice(frontend::synth::kRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
            // Our clips are mono at the synthesis rate; SDL converts to what the device wants.
            why = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!why.empty()) {
        std::fprintf(stderr, "vaderez: no audio device (%s); playing without sound\n", why.c_str());
        return false;
    }
    Mix_AllocateChannels(kEffectChannels + 1);
    Mix_ReserveChannels(1);  // channel 0 is the music's
    open_ = true;
    if (musicPlaying_) StartMusic();
    return true;
}

Mix_Chunk* SdlAudio::Wrap(Clip& c) {
    if (!c.chunk && !c.pcm.empty())
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()),
                                    static_cast<Uint32>(c.pcm.size() * sizeof(int16_t)));
    return c.chunk;
}

SdlAudio::Clip* SdlAudio::EffectClip(int number) {
    std::string key = "se " + std::to_string(number);
    auto it = clips_.find(key);
    if (it != clips_.end()) return it->second.get();
    auto clip = std::make_unique<Clip>();
    clip->pcm = frontend::synth::Effect(number);
    if (clip->pcm.empty()) return nullptr;
    Clip* raw = clip.get();
    clips_[key] = std::move(clip);
    return raw;
}

// The made clip of a track, or nullptr while it is being made (or unknown).
SdlAudio::Clip* SdlAudio::MusicClip(const std::string& track) {
    auto it = clips_.find("bgm " + track);
    if (it != clips_.end()) return it->second->pcm.empty() ? nullptr : it->second.get();
    if (making_.insert(track).second) workers_.emplace_back([this, track] { MakeMusic(track); });
    return nullptr;
}

void SdlAudio::MakeMusic(std::string track) {
    auto clip = std::make_unique<Clip>();
    clip->pcm = frontend::synth::Music(track);
    std::lock_guard<std::recursive_mutex> lock(mu_);
    if (clip->pcm.empty()) std::fprintf(stderr, "vaderez: no music for track \"%s\"\n", track.c_str());
    clips_["bgm " + track] = std::move(clip);  // an unknown track is remembered empty: said once
    making_.erase(track);
    // Still wanted: it starts now (SDL_mixer may be called from any thread).
    if (musicPlaying_ && musicTrack_ == track) StartMusic();
}

void SdlAudio::PlayEffect(int number, float volume) {
    std::lock_guard<std::recursive_mutex> lock(mu_);
    if (!open_ || muted_ || volume <= 0.0f) return;
    Clip* c = EffectClip(number);
    if (!c || !Wrap(*c)) return;
    int ch = Mix_PlayChannel(-1, c->chunk, 0);
    if (ch < 0) return;  // every channel busy: the effect is dropped
    Mix_Volume(ch, MixVolume(volume));
    ++effectsStarted_;
}

void SdlAudio::StartMusic() {
    if (triedOpen_ && !open_) return;  // silent: nothing to make
    Clip* c = MusicClip(musicTrack_);  // before the device opens, this starts making it
    if (!open_) return;
    if (!c || !Wrap(*c)) {
        Mix_HaltChannel(kMusicChannel);
        return;
    }
    ApplyMusicVolume();
    Mix_PlayChannel(kMusicChannel, c->chunk, -1);
}

void SdlAudio::ApplyMusicVolume() {
    if (open_) Mix_Volume(kMusicChannel, muted_ ? 0 : MixVolume(musicVolume_));
}

void SdlAudio::PlayMusic(const std::string& track, float volume) {
    std::lock_guard<std::recursive_mutex> lock(mu_);
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // The same track keeps playing from where it is.
    bool same = musicPlaying_ && track == musicTrack_ && open_ && Mix_Playing(kMusicChannel);
    musicTrack_ = track;
    musicPlaying_ = true;
    if (same)
        ApplyMusicVolume();
    else
        StartMusic();
}

void SdlAudio::SetMusicVolume(float volume) {
    std::lock_guard<std::recursive_mutex> lock(mu_);
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyMusicVolume();
}

void SdlAudio::StopMusic() {
    std::lock_guard<std::recursive_mutex> lock(mu_);
    musicPlaying_ = false;
    if (open_) Mix_HaltChannel(kMusicChannel);
}

void SdlAudio::SetMuted(bool muted) {
    std::lock_guard<std::recursive_mutex> lock(mu_);
    muted_ = muted;
    // Muting silences the music without stopping it, so unmuting does not restart it.
    ApplyMusicVolume();
    if (muted && open_)
        for (int ch = 1; ch <= kEffectChannels; ++ch) Mix_HaltChannel(ch);
}

}  // namespace sdlfe
