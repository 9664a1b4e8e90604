// The frame step and pointer rules the desktop and the browser share, driven in design pixels
// as the page's events reach them (the desktop's SDL events are covered in tests/sdl).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "frontends/shared/FrameStep.h"
#include "frontends/shared/PointerGestures.h"
#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"

using frontend::FrameStep;
using frontend::PointerGestures;
using frontend::Wake;

namespace {

int taps = 0;

// One button at the same place in both scenes, so a press carried over would tap the other.
void BuildButtonScene(Scene& s) {
    auto* b = s.Root().AddChild<ui::Button>("ok");
    b->pos = {375, 600};
    b->size = {300, 100};
    b->onClick = [] { ++taps; };
}

struct Delay : Component {
    float seconds = 0;
    void Start() override {
        Invoke("later", seconds, [] {});
    }
};

class SharedFrontendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        taps = 0;
        SceneManager::Register("SharedA", BuildButtonScene);
        SceneManager::Register("SharedB", BuildButtonScene);
        SceneManager::LoadScene("SharedA");
    }
    void TearDown() override { Engine::Reset(); }

    PointerGestures pointer;
    int sceneChanges = 0;
    FrameStep frame{[this] {
        ++sceneChanges;
        pointer.Reset();
    }};
};

}  // namespace

TEST_F(SharedFrontendTest, DrawsOnlyWhenThePictureIsStale) {
    ASSERT_NE(frame.Run(Time::kFixedStep), nullptr);  // the first picture
    EXPECT_EQ(sceneChanges, 1);
    EXPECT_EQ(frame.Run(Time::kFixedStep), nullptr);  // nothing changed

    struct Case {
        const char* why;
        std::function<bool(FrameStep&)> run;  // true when that frame drew
    } cases[] = {
        {"redraw requested",
         [](FrameStep& f) {
             f.RequestRedraw();
             return f.Run(Time::kFixedStep) != nullptr;
         }},
        {"the front-end forces it", [](FrameStep& f) { return f.Run(Time::kFixedStep, true) != nullptr; }},
        {"the engine marked a change",
         [](FrameStep& f) {
             Engine::MarkDirty();
             return f.Run(Time::kFixedStep) != nullptr;
         }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.run(frame)) << c.why;
        EXPECT_EQ(frame.Run(Time::kFixedStep), nullptr) << "once only: " << c.why;
    }

    SceneManager::LoadScene("SharedB");
    EXPECT_TRUE(frame.NoticeScene());  // a script line changed it between frames
    EXPECT_EQ(sceneChanges, 2);
    EXPECT_EQ(frame.Run(Time::kFixedStep), SceneManager::Current());
}

TEST_F(SharedFrontendTest, AStallOrABackwardClockMovesGameTimeAtMostOneClamp) {
    frame.Run(Time::kFixedStep);
    double t0 = Time::time;
    frame.Run(5.0);  // a tab in the background, a debugger
    EXPECT_NEAR(Time::time - t0, Time::kMaxStep, 1e-6);
    frame.Run(-1.0);
    EXPECT_NEAR(Time::time - t0, Time::kMaxStep, 1e-6);
}

TEST_F(SharedFrontendTest, WakesForWhatIsPending) {
    struct Case {
        float delay;  // a delayed call this far ahead; < 0 for none
        bool moving;
        Wake::Kind kind;
        double seconds;
    } cases[] = {
        {-1, false, Wake::OnInput, 0},
        {-1, true, Wake::NextFrame, 0},
        {0.05f, false, Wake::After, 0.05},
        {5.0f, false, Wake::After, 5.0},  // nothing runs until it is due
    };
    for (const Case& c : cases) {
        Engine::Reset();
        SceneManager::Register("SharedDelay", [d = c.delay](Scene& s) {
            if (d >= 0) s.Add<Delay>()->seconds = d;
        });
        SceneManager::LoadScene("SharedDelay");
        Engine::Frame(0);
        Wake w = frame.Next(c.moving);
        EXPECT_EQ(w.kind, c.kind) << c.delay << " " << c.moving;
        EXPECT_NEAR(w.seconds, c.seconds, 1e-6) << c.delay << " " << c.moving;
    }
}

// A front-end that sleeps until the next delayed call wakes once for it: the frame after the
// sleep moves game time over the whole sleep and runs the call, and no further than real time.
TEST_F(SharedFrontendTest, ASleepUntilADelayedCallIsOneFrame) {
    int ran = 0;
    struct Later : Component {
        int* ran = nullptr;
        void Start() override {
            Invoke("later", 5.0f, [r = ran] { ++*r; });
        }
    };
    SceneManager::Register("SharedLater", [&ran](Scene& s) { s.Add<Later>()->ran = &ran; });
    SceneManager::LoadScene("SharedLater");
    frame.Run(Time::kFixedStep);
    const double t0 = Time::time;
    Wake w = frame.Next();
    ASSERT_EQ(w.kind, Wake::After);
    frame.Run(w.seconds + 0.004);  // timers fire a little late
    EXPECT_EQ(ran, 1);
    EXPECT_LE(Time::time - t0, w.seconds + 0.004 + 1e-6);
    EXPECT_EQ(frame.Next().kind, Wake::OnInput);
    // Without a sleep asked for, a long frame is a stall: clamped.
    const double t1 = Time::time;
    frame.Run(5.0);
    EXPECT_NEAR(Time::time - t1, Time::kMaxStep, 1e-6);
}

// The local video break shows a countdown that changes once a second: between its steps the
// front-end sleeps (no frame runs) and it draws once per step, over the whole break.
TEST_F(SharedFrontendTest, TheVideoBreakWakesAndDrawsOncePerSecond) {
    Ads::Reset();
    frame.Run(Time::kFixedStep);
    int result = 0;
    Ads::ShowRewarded([&result](Ads::VideoResult r, const std::string&) { result = r == Ads::VideoResult::Completed ? 1 : 2; });
    int frames = 0, draws = 0;
    double clock = 0;  // real seconds, as the front-end's loop sees them
    Wake w{Wake::NextFrame, 0};
    while (result == 0 && clock < 30) {
        const double dt = w.kind == Wake::After ? w.seconds : Time::kFixedStep;
        clock += dt;
        ++frames;
        if (frame.Run(dt)) ++draws;
        w = frame.Next();
    }
    EXPECT_EQ(result, 1);
    EXPECT_NEAR(clock, Ads::kLocalVideoSeconds, 0.2);
    // One frame per second of the count (a frame may fall just short of a call and take a
    // second one), and one picture per number shown.
    EXPECT_LE(frames, 2 * static_cast<int>(Ads::kLocalVideoSeconds) + 2) << frames;
    EXPECT_LE(draws, static_cast<int>(Ads::kLocalVideoSeconds) + 2) << draws;
    EXPECT_GE(draws, static_cast<int>(Ads::kLocalVideoSeconds)) << draws;
}

TEST_F(SharedFrontendTest, APressEndsWithACancelOrItsScene) {
    frame.Run(Time::kFixedStep);
    pointer.Down(375, 600);
    pointer.Move(380, 600);
    EXPECT_TRUE(pointer.Up(380, 600));  // the plain tap, for contrast
    EXPECT_EQ(taps, 1);

    struct Case {
        const char* what;
        std::function<void()> between;
    } cases[] = {
        {"cancelled", [this] { pointer.Reset(); }},
        {"the scene changed",
         [this] {
             SceneManager::LoadScene(SceneManager::CurrentName() == "SharedA" ? "SharedB" : "SharedA");
             frame.Run(Time::kFixedStep);
         }},
    };
    for (const Case& c : cases) {
        pointer.Down(375, 600);
        ui::Node* held = SceneManager::Current()->Root().Find("ok");
        EXPECT_TRUE(held->pressed) << c.what;
        c.between();
        EXPECT_FALSE(pointer.IsDown()) << c.what;
        EXPECT_FALSE(pointer.Up(375, 600)) << c.what;
        EXPECT_FALSE(SceneManager::Current()->Root().Find("ok")->pressed) << c.what;
    }
    EXPECT_EQ(taps, 1);
}
