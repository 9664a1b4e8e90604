#include <unistd.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "SdlTestUtil.h"
#include "app/App.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "frontends/sdl/SdlFrontend.h"
#include "platform/Engine.h"
#include "platform/Recording.h"

namespace {
// Keys pressed at real times, then the window closes: whatever frames and times they fell in.
Uint32 PressNext(Uint32, void* param) {
    static const SDL_Keycode keys[] = {SDLK_RETURN, SDLK_1, SDLK_RETURN, SDLK_1, SDLK_2, SDLK_ESCAPE, SDLK_1};
    int& n = *static_cast<int*>(param);
    SDL_Event e{};
    if (n >= static_cast<int>(sizeof keys / sizeof keys[0])) {
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        return 0;
    }
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = keys[n++];
    SDL_PushEvent(&e);
    return 250;
}
}  // namespace

// A window session is recorded with its real frame times and plays back exactly, headless.
TEST(WindowRecording, AWindowSessionVerifies) {
    if (!HaveFont()) GTEST_SKIP() << "no Noto Sans CJK JP (fonts-noto-cjk)";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string rec = testing::TempDir() + "vaderez_window_recording_" + std::to_string(::getpid()) + ".vzr";
    Engine::Reset();
    Options opt;
    std::string error;
    ASSERT_TRUE(ParseOptions({"--memory", "--seed", "8", "--lang", "en", "--clock", "2026-12-22T10:00:00", "--scene", "Main",
                              "--area", "0", "--record", rec, "--window", "375x667", "--renderer", "software"},
                             opt, error))
        << error;
    ASSERT_TRUE(SetUpApp(opt, error)) << error;
    int pressed = 0;
    SDL_Init(SDL_INIT_TIMER);
    SDL_TimerID timer = SDL_AddTimer(1500, PressNext, &pressed);
    EXPECT_EQ(RunSdlWindow(opt), 0);
    SDL_RemoveTimer(timer);
    ASSERT_TRUE(ShutDownApp(error)) << error;

    Recording::Parsed p;
    ASSERT_TRUE(Recording::ReadFile(rec, p, error)) << error;
    int dts = 0, keys = 0;
    for (const auto& e : p.entries) {
        dts += e.kind == "dt";
        keys += e.kind == "key";
    }
    EXPECT_GT(dts, 0) << "real frame times are recorded";
    EXPECT_GT(keys, 0) << "the keys reached the game";

    Engine::Reset();
    Options r;
    ASSERT_TRUE(ParseOptions({"--replay", rec, "--verify"}, r, error)) << error;
    Replay replay;
    ASSERT_TRUE(replay.Load(r, error)) << error;
    std::ostringstream out, err;
    EXPECT_EQ(replay.Verify(out, err), 0) << err.str();

    // Played back in the window, twice as fast: the engine delivers the inputs as frames run, and
    // what has been checked by the time the window closes matches.
    ASSERT_TRUE(replay.StartSession(0, true, error)) << error;
    Options watch = opt;
    watch.speed = 2;
    SDL_Init(SDL_INIT_TIMER);
    SDL_TimerID quit = SDL_AddTimer(
        2000,
        [](Uint32, void*) -> Uint32 {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
            return 0;
        },
        nullptr);
    EXPECT_EQ(RunSdlWindow(watch), 0);
    SDL_RemoveTimer(quit);
    EXPECT_EQ(Recording::Playback::Failure(), "");
    EXPECT_GT(Time::frameCount, 60);
    replay.EndSession();
    Prefs::Close();
    std::remove(rec.c_str());
    Engine::Reset();
}
