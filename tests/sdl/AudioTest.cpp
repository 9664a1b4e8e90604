#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <set>

#include "frontends/sdl/SdlAudio.h"
#include "frontends/shared/Synth.h"

namespace synth = frontend::synth;

namespace {
int Peak(const std::vector<int16_t>& v) {
    int m = 0;
    for (int16_t s : v) m = std::max(m, std::abs(static_cast<int>(s)));
    return m;
}
}  // namespace

TEST(Synth, EveryEffectNumberHasAShortAudibleClipOfItsOwnKind) {
    std::set<std::vector<int16_t>> distinct;
    for (int n = 0; n < synth::kEffectCount; ++n) {
        auto clip = synth::Effect(n);
        ASSERT_FALSE(clip.empty()) << n;
        EXPECT_LE(clip.size(), static_cast<size_t>(synth::kRate * 2.5)) << n;
        EXPECT_GT(Peak(clip), 32767 / 5) << n;
        EXPECT_LT(Peak(clip), 32767) << n;  // normalised below full scale: never clipped
        // No click at the end: the clip fades out.
        EXPECT_LT(std::abs(clip.back()), 600) << n;
        distinct.insert(clip);
    }
    // Sounds the player tells apart are different clips: both feet, the weapon kinds, the
    // spell elements, and the room objects.
    for (auto group : {std::vector<int>{14, 15}, {26, 27, 28}, {30, 31, 32, 33, 34}, {40, 45, 47}, {5, 18, 19}}) {
        std::set<std::vector<int16_t>> g;
        for (int n : group) g.insert(synth::Effect(n));
        EXPECT_EQ(g.size(), group.size());
    }
    EXPECT_GE(distinct.size(), 45u);
    EXPECT_TRUE(synth::Effect(-1).empty());
    EXPECT_TRUE(synth::Effect(synth::kEffectCount).empty());
    EXPECT_EQ(synth::Effect(42), synth::Effect(42));  // the same every time
}

TEST(Synth, MusicTracksAreQuietSeamlessLoops) {
    for (const char* t : {"Main/0", "Main/1", "Main/2", "Main/3", "Home/0", "Opning/0"}) {
        auto loop = synth::Music(t);
        ASSERT_GT(loop.size(), static_cast<size_t>(synth::kRate * 4)) << t;
        int peak = Peak(loop);
        EXPECT_LT(peak, 32767 / 2) << t;  // music sits under the effects
        EXPECT_GT(peak, 32767 / 10) << t;
        // Where the loop wraps, the wave continues: the jump is no larger than the
        // biggest step between neighbouring samples inside the loop.
        int maxStep = 0;
        for (size_t i = 1; i < loop.size(); ++i) maxStep = std::max(maxStep, std::abs(loop[i] - loop[i - 1]));
        EXPECT_LE(std::abs(loop.front() - loop.back()), maxStep) << t;
    }
    EXPECT_TRUE(synth::Music("Main/9").empty());
    EXPECT_FALSE(synth::IsKnownTrack("Main/9"));
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(SdlAudioTest, MusicAskedForBeforeTheDeviceOpensStartsWhenItDoes) {
    sdlfe::SdlAudio audio;
    audio.PlayEffect(0, 1.0f);  // no device yet: dropped
    audio.PlayMusic("Main/0", 0.9f);
    EXPECT_EQ(audio.EffectsStarted(), 0);
    ASSERT_TRUE(audio.Open());
    audio.FinishMusicWork();  // made on a worker thread
    EXPECT_TRUE(Mix_Playing(0));
    EXPECT_EQ(audio.MusicTrack(), "Main/0");
    audio.PlayEffect(14, 1.0f);
    audio.PlayEffect(15, 0.5f);
    EXPECT_EQ(audio.EffectsStarted(), 2);
    EXPECT_EQ(Mix_Volume(0, -1), static_cast<int>(std::lround(0.9f * MIX_MAX_VOLUME)));
    audio.SetMusicVolume(0.15f);
    EXPECT_EQ(Mix_Volume(0, -1), static_cast<int>(std::lround(0.15f * MIX_MAX_VOLUME)));
    // Muted: effects are not played and the music goes silent without stopping.
    audio.SetMuted(true);
    audio.PlayEffect(5, 1.0f);
    EXPECT_EQ(audio.EffectsStarted(), 2);
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    EXPECT_TRUE(Mix_Playing(0));
    audio.SetMuted(false);
    EXPECT_EQ(Mix_Volume(0, -1), static_cast<int>(std::lround(0.15f * MIX_MAX_VOLUME)));
    audio.StopMusic();
    EXPECT_FALSE(Mix_Playing(0));
    audio.PlayMusic("Main/1", 1.0f);
    audio.PlayMusic("Main/2", 1.0f);  // asked for while the first is being made
    audio.FinishMusicWork();
    EXPECT_EQ(audio.MusicTrack(), "Main/2");
    ASSERT_TRUE(Mix_Playing(0));
    EXPECT_EQ(Mix_GetChunk(0)->alen, synth::Music("Main/2").size() * sizeof(int16_t));  // not Main/1
    audio.PlayMusic("Nowhere/0", 1.0f);  // unknown: silence, no crash
    audio.FinishMusicWork();
    EXPECT_FALSE(Mix_Playing(0));
    audio.PlayEffect(99, 1.0f);
    EXPECT_EQ(audio.EffectsStarted(), 2);
}

TEST_F(SdlAudioTest, ClipsAreMadeWhenFirstPlayed) {
    sdlfe::SdlAudio audio;
    ASSERT_TRUE(audio.Open());
    EXPECT_EQ(audio.ClipsMade(), 0u);
    auto t0 = std::chrono::steady_clock::now();
    for (int n = 0; n < synth::kEffectCount; ++n) audio.PlayEffect(n, 0.0001f);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(audio.ClipsMade(), static_cast<size_t>(synth::kEffectCount));
    RecordProperty("all_effects_ms", std::to_string(ms));
}

TEST(SdlAudioSilent, WithoutADeviceTheGameRunsSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    sdlfe::SdlAudio audio;
    EXPECT_FALSE(audio.Open());
    audio.PlayMusic("Main/1", 1.0f);
    audio.PlayEffect(0, 1.0f);
    EXPECT_EQ(audio.MusicTrack(), "Main/1");
    EXPECT_EQ(audio.EffectsStarted(), 0);
    EXPECT_FALSE(audio.Open());  // tried once
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
