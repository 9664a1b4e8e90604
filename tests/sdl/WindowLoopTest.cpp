#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "SdlTestUtil.h"
#include "frontends/sdl/SdlFrontend.h"
#include "frontends/sdl/SdlFrontend_internal.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"

namespace {

using Clock = std::chrono::steady_clock;

struct LoopProbe : Component {
    static inline int updates = 0;
    static inline int updatesWhileWaiting = 0;
    static inline double dueAtReal = -1;  // real seconds at which the 0.6 s call ran
    static inline double gameAtCall = -1;
    static inline Clock::time_point start;
    bool waiting = false;
    void Start() override {
        start = Clock::now();
        waiting = true;
        Invoke("due", 0.6f, [this] {
            waiting = false;
            dueAtReal = std::chrono::duration<double>(Clock::now() - start).count();
            gameAtCall = Time::time;
        });
        Invoke("quit", 0.9f, [] {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        });
    }
    void Update(float) override {
        ++updates;
        if (waiting) ++updatesWhileWaiting;
    }
    // Counting frames is the probe's whole point: it must not keep the loop awake.
    bool Busy() const override { return false; }
};

}  // namespace

// The window loop idles between timers instead of spinning, yet a delayed call still runs
// on time in real seconds: game time does not fall behind while the loop sleeps.
TEST(WindowLoop, SleepsWhenIdleAndRunsTimersOnTime) {
    if (!HaveFont()) GTEST_SKIP() << "no Noto Sans CJK JP (fonts-noto-cjk)";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::Reset();
    SceneManager::Register("LoopTest", [](Scene& s) {
        auto* l = s.Root().AddChild<ui::Label>("msg");
        l->pos = {375, 600};
        l->size = {600, 100};
        l->SetText("idle");
        s.Add<LoopProbe>();
    });
    SceneManager::LoadScene("LoopTest");
    Options opt;
    opt.windowW = 375;
    opt.windowH = 667;
    opt.renderer = "software";
    EXPECT_EQ(RunSdlWindow(opt), 0);
    EXPECT_GT(LoopProbe::dueAtReal, 0.55);
    EXPECT_LT(LoopProbe::dueAtReal, 0.80);
    EXPECT_NEAR(LoopProbe::gameAtCall, LoopProbe::dueAtReal, 0.12);
    // 0.6 s at 60 frames a second would be 36 frames; idle, the loop wakes about every 0.1 s.
    EXPECT_GE(LoopProbe::updatesWhileWaiting, 3);
    EXPECT_LE(LoopProbe::updatesWhileWaiting, 14);
    Engine::Reset();
}

namespace {
struct SizeProbe : Component {
    static inline int minW = 0, minH = 0, w = 0, h = 0;
    void Start() override {
        Invoke("look", 0.1f, [] {
            for (Uint32 id = 1; id < 64; ++id)
                if (SDL_Window* win = SDL_GetWindowFromID(id)) {
                    SDL_GetWindowMinimumSize(win, &minW, &minH);
                    SDL_GetWindowSize(win, &w, &h);
                }
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        });
    }
};
}  // namespace

// The window cannot be made smaller than the size at which the smallest text is still 12
// pixels: a smaller size asked for opens at the minimum.
TEST(WindowLoop, TheWindowIsNeverSmallerThanReadableText) {
    if (!HaveFont()) GTEST_SKIP() << "no Noto Sans CJK JP (fonts-noto-cjk)";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::Reset();
    SceneManager::Register("SizeTest", [](Scene& s) { s.Add<SizeProbe>(); });
    SceneManager::LoadScene("SizeTest");
    Options opt;
    opt.windowW = 200;
    opt.windowH = 300;
    opt.renderer = "software";
    EXPECT_EQ(RunSdlWindow(opt), 0);
    EXPECT_EQ(SizeProbe::minW, sdlfe::kMinOutputW);
    EXPECT_EQ(SizeProbe::minH, sdlfe::kMinOutputH);
    EXPECT_GE(SizeProbe::w, sdlfe::kMinOutputW);
    EXPECT_GE(SizeProbe::h, sdlfe::kMinOutputH);
    Engine::Reset();
}
