#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Recording.h"
#include "platform/ui/Widgets.h"

namespace {
class Recorder : public Component {
public:
    std::vector<std::string>* log = nullptr;
    std::string id;
    void Start() override { log->push_back(id + ".start"); }
    void Update(float) override { log->push_back(id + ".update"); }
    // Recording a frame changes nothing a jump could miss.
    bool Busy() const override { return false; }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Prefs::UseMemory();
        SceneManager::Register("Test", [this](Scene& s) {
            a = s.Add<Recorder>();
            a->log = &log;
            a->id = "a";
            b = s.Add<Recorder>();
            b->log = &log;
            b->id = "b";
        });
        ASSERT_TRUE(SceneManager::LoadScene("Test"));
    }
    void TearDown() override { Engine::Reset(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(Time::kFixedStep);
    }
    std::vector<std::string> log;
    Recorder* a = nullptr;
    Recorder* b = nullptr;
};
}  // namespace

TEST_F(EngineTest, StartRunsOnTheFirstFrameThenUpdatesInCreationOrder) {
    EXPECT_TRUE(log.empty());
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.update", "b.update"}));
}

TEST_F(EngineTest, DelayedCallsRunInDueOrderWithTiesInSchedulingOrder) {
    Frames(1);
    log.clear();
    a->Invoke("late", 0.2f, [&] { log.push_back("late"); });
    a->Invoke("tie1", 0.1f, [&] { log.push_back("tie1"); });
    b->Invoke("tie2", 0.1f, [&] { log.push_back("tie2"); });
    a->Invoke("first", 0.05f, [&] { log.push_back("first"); });
    a->enabled = b->enabled = false;
    Frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "tie1", "tie2", "late"}));
}

TEST_F(EngineTest, CallsRunAfterTheirDelayNotBefore) {
    Frames(1);
    bool ran = false;
    a->Invoke("x", 0.5f, [&] { ran = true; });
    Frames(29);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(a->IsInvoking("x"));
    Frames(1);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(a->IsInvoking("x"));
}

TEST_F(EngineTest, CancelByNameAndCancelFromAnEarlierCallOfTheSameFrame) {
    Frames(1);
    int runs = 0;
    a->Invoke("x", 0.1f, [&] { ++runs; });
    a->Invoke("x", 0.2f, [&] { ++runs; });
    a->CancelInvoke("x");
    EXPECT_FALSE(a->IsInvoking("x"));
    a->Invoke("canceller", 0.1f, [&] { b->CancelInvoke("victim"); });
    b->Invoke("victim", 0.1f, [&] { ++runs; });
    Frames(20);
    EXPECT_EQ(runs, 0);
}

TEST_F(EngineTest, CallsScheduledWhileRunningWaitForALaterFrame) {
    Frames(1);
    int64_t ranAt = -1;
    a->Invoke("outer", 0.0f, [&] { a->Invoke("inner", 0.0f, [&] { ranAt = Time::frameCount; }); });
    Frames(1);
    EXPECT_EQ(ranAt, -1);
    Frames(1);
    EXPECT_EQ(ranAt, Time::frameCount);
}

TEST_F(EngineTest, RoutinesRepeatUntilStopped) {
    Frames(1);
    int ticks = 0;
    a->StartRoutine("r", 0.25f, [&] { ++ticks; });
    Frames(60);
    EXPECT_EQ(ticks, 4);
    a->StopRoutine("r");
    Frames(60);
    EXPECT_EQ(ticks, 4);
}

TEST_F(EngineTest, ASceneChangeTakesEffectAtTheEndOfTheFrameAndDropsTheOldCalls) {
    Frames(1);
    bool ran = false;
    a->Invoke("old", 0.05f, [&] { ran = true; });
    SceneManager::Register("Other", [](Scene&) {});
    a->Invoke("switch", 0.0f, [] { SceneManager::LoadScene("Other"); });
    Frames(1);
    EXPECT_EQ(SceneManager::CurrentName(), "Other");
    Frames(10);
    EXPECT_FALSE(ran) << "calls of a destroyed scene never run";
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_EQ(SceneManager::CurrentName(), "Other");
}

TEST_F(EngineTest, TheStoreCommitsAtTheEndOfEveryFrame) {
    Prefs::SetInt("k", 1);
    EXPECT_TRUE(Prefs::HasPendingChanges());
    Frames(1);
    EXPECT_FALSE(Prefs::HasPendingChanges());
}

TEST_F(EngineTest, IdleTellsWhenAFrameWouldChangeNothing) {
    Frames(1);
    EXPECT_FALSE(Engine::Busy());
    auto* node = SceneManager::Current()->Root().AddChild<ui::Node>("n");
    node->AddTween(ui::TweenKind::Alpha, {0, 0}, {1, 1}, 0.5f)->PlayForward();
    EXPECT_TRUE(Engine::Busy());
    Frames(31);
    EXPECT_FALSE(Engine::Busy());
    a->Invoke("x", 2.0f, [] {});
    EXPECT_NEAR(Engine::SecondsUntilNextTimer(), 2.0, 1e-6);
    Engine::ConsumeDirty();
    Frames(1);
    EXPECT_FALSE(Engine::ConsumeDirty()) << "nothing drawn changed";
    node->alpha = 0.5f;
    Frames(1);
    EXPECT_TRUE(Engine::ConsumeDirty());
}

// Frames visit only the components that override Update or Busy, an inherited override
// included; the rest still start, and the order stays the order of creation.
TEST_F(EngineTest, FramesVisitUpdatingComponentsInCreationOrderInheritedOverridesIncluded) {
    struct StartOnly : Component {
        std::vector<std::string>* log = nullptr;
        void Start() override { log->push_back("s.start"); }
    };
    struct Derived : Recorder {};
    struct BusyBase : Component {
        bool busy = false;
        bool Busy() const override { return busy; }
    };
    struct BusyDerived : BusyBase {};
    Frames(1);
    log.clear();
    Scene& scene = *SceneManager::Current();
    auto* s = scene.Add<StartOnly>();
    s->log = &log;
    auto* d = scene.Add<Derived>();
    d->log = &log;
    d->id = "d";
    auto* busy = scene.Add<BusyDerived>();
    EXPECT_TRUE(Engine::Busy()) << "a component not yet started";
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"s.start", "d.start", "a.update", "b.update", "d.update"}));
    EXPECT_FALSE(Engine::Busy());
    busy->busy = true;
    EXPECT_TRUE(Engine::Busy()) << "Busy overridden in a base class";
    busy->enabled = false;
    EXPECT_FALSE(Engine::Busy()) << "a disabled component";
}

// Skipping idle frames leaves the clock, the frame count and every call exactly where running
// the frames would: the same frame for each call, the same bits in Time::time.
TEST_F(EngineTest, IdleFramesSkipToTheFrameACallFallsDueIn) {
    struct Case {
        float delay;
        bool routine;
    };
    const Case cases[] = {{1.0f / 60.0f, false}, {0.5f, false}, {1.0f, false},
                          {2.345f, false},       {0.7f, true},  {10.0f, false}};
    for (const auto& c : cases) {
        int64_t ranAt[2] = {-1, -1};
        double timeAt[2] = {0, 0};
        for (int jumps = 0; jumps < 2; ++jumps) {
            Engine::Reset();
            ASSERT_TRUE(SceneManager::LoadScene("Test"));
            Frames(1);
            auto note = [&, jumps] {
                if (ranAt[jumps] < 0) ranAt[jumps] = Time::frameCount, timeAt[jumps] = Time::time;
            };
            if (c.routine)
                a->StartRoutine("tick", c.delay, note);
            else
                a->Invoke("call", c.delay, note);
            Engine::Advance(Time::kFixedStep, 60 * 12, jumps == 1);
        }
        EXPECT_GT(ranAt[0], 0) << c.delay;
        EXPECT_EQ(ranAt[0], ranAt[1]) << c.delay;
        EXPECT_EQ(timeAt[0], timeAt[1]) << c.delay;
    }
    // A busy game skips nothing.
    SceneManager::Current()->Root().AddChild<ui::Node>("n")->AddTween(ui::TweenKind::Alpha, {0, 0}, {1, 1}, 1)->PlayForward();
    EXPECT_EQ(Engine::SkipIdleFrames(Time::kFixedStep, 100), 0);
}

// A long jump leaves the game clock and the fixed device clock at the bits running the frames
// gives, early and late in a game and for frame times on and off the clock's grid, idle or
// with a tween playing, and stops at the frame a call falls due in.
TEST_F(EngineTest, ALongJumpLeavesTheClocksWhereTheFramesDo) {
    struct Case {
        double start;
        float dt;
        int frames;
        float callAfter;  // 0: no call
        bool tween;
    };
    const Case cases[] = {
        {0, Time::kFixedStep, 30000, 0, false},
        {0, Time::kFixedStep, 30000, 123.4f, false},
        {0, 0.1f, 20000, 0, true},
        {1234.5678, 0.0123f, 30000, 99.9f, false},
        {0x1p22, Time::kFixedStep, 30000, 250.0f, true},
        {0x1p23 + 0.5, Time::kFixedStep, 3000, 20.0f, false},
    };
    ASSERT_TRUE(Device::FixClock("2026-12-22T10:00:00"));
    for (const auto& c : cases) {
        double time[2] = {0, 0};
        int64_t frames[2] = {0, 0}, ticks[2] = {0, 0}, ranAt[2] = {-1, -1};
        for (int jumps = 0; jumps < 2; ++jumps) {
            Engine::Reset();
            ASSERT_TRUE(Device::FixClock("2026-12-22T10:00:00"));
            ASSERT_TRUE(SceneManager::LoadScene("Test"));
            Frames(1);
            Time::time = c.start;
            if (c.callAfter > 0) a->Invoke("call", c.callAfter, [&, jumps] { ranAt[jumps] = Time::frameCount; });
            if (c.tween)
                SceneManager::Current()
                    ->Root()
                    .AddChild<ui::Node>("n")
                    ->AddTween(ui::TweenKind::Alpha, {0, 0}, {1, 1}, 2 * c.dt * static_cast<float>(c.frames))
                    ->PlayForward();
            Engine::Advance(c.dt, c.frames, jumps == 1);
            time[jumps] = Time::time, frames[jumps] = Time::frameCount, ticks[jumps] = Device::Ticks();
        }
        SCOPED_TRACE(testing::Message() << "from " << c.start << " by " << c.dt << (c.tween ? " with a tween" : ""));
        EXPECT_EQ(std::memcmp(&time[0], &time[1], sizeof(double)), 0) << time[0] << " vs " << time[1];
        EXPECT_EQ(frames[0], frames[1]);
        EXPECT_EQ(ticks[0], ticks[1]);
        EXPECT_EQ(ranAt[0], ranAt[1]);
        if (c.callAfter > 0) {
            EXPECT_GT(ranAt[0], 0);
        }
    }
    Device::UseSystemClock();
}

// A routine or call whose owner says it runs quietly (a music fade) does not end a jump: its
// runs come at the frames, times and frame times running the frames gives them, whether the
// game idles or passes frames quietly meanwhile, and any other call due runs in its own frame.
TEST_F(EngineTest, AJumpRunsQuietTicksAtTheFramesTheyFallIn) {
    struct Fader : Component {
        std::vector<std::string>* ticks = nullptr;
        int left = 0;
        bool TicksQuietly(const std::string& name) const override { return name == "fade" || name == "forget"; }
        void Tick() {
            // Frame, clock and frame time, bit for bit.
            uint64_t time;
            uint32_t dt;
            std::memcpy(&time, &Time::time, sizeof time);
            std::memcpy(&dt, &Time::deltaTime, sizeof dt);
            ticks->push_back(std::to_string(Time::frameCount) + "@" + std::to_string(time) + "/" + std::to_string(dt));
            if (--left == 0) StopRoutine("fade");
        }
    };
    struct Case {
        const char* what;
        float wait;
        int ticks;
        bool tween;
        float callAt;  // < 0: none
        bool quietCall;  // the call runs quietly too
    };
    const Case cases[] = {
        {"every frame, idle", 0.01f, 40, false, -1, false},
        {"every frame, a tween playing", 0.01f, 40, true, -1, false},
        {"every fifth of a second, a call due between", 0.2f, 12, false, 1.05f, false},
        {"every frame, a tween and a call", 0.0f, 90, true, 0.5f, false},
        {"every frame, a tween and a quiet call", 0.0f, 90, true, 0.5f, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> ticks[2];
        int64_t calledAt[2] = {-1, -1};
        size_t framesRun[2] = {0, 0};
        for (int jumps = 0; jumps < 2; ++jumps) {
            Engine::Reset();
            ASSERT_TRUE(SceneManager::LoadScene("Test"));
            Frames(1);
            log.clear();
            auto* fader = SceneManager::Current()->Add<Fader>();
            fader->ticks = &ticks[jumps];
            fader->left = c.ticks;
            Frames(1);
            fader->StartRoutine("fade", c.wait, [fader] { fader->Tick(); });
            if (c.tween)
                SceneManager::Current()
                    ->Root()
                    .AddChild<ui::Node>("n")
                    ->AddTween(ui::TweenKind::Alpha, {0, 0}, {1, 1}, 3)
                    ->PlayForward();
            if (c.callAt >= 0)
                fader->Invoke(c.quietCall ? "forget" : "call", c.callAt, [&, jumps] { calledAt[jumps] = Time::frameCount; });
            Engine::Advance(Time::kFixedStep, 60 * 4, jumps == 1);
            framesRun[jumps] = log.size();
        }
        EXPECT_EQ(ticks[0].size(), static_cast<size_t>(c.ticks)) << c.what;
        EXPECT_EQ(ticks[1], ticks[0]) << c.what;
        EXPECT_EQ(calledAt[1], calledAt[0]) << c.what;
        EXPECT_LT(framesRun[1], framesRun[0] / 4) << c.what << ": the ticks' frames were run";
    }
}

// A played-back tap that changes what the store's hooks keep is committed by the jump that
// follows it, as the frame after it would commit it, whether the game idles or passes frames
// quietly (a tween playing) after the tap.
TEST_F(EngineTest, APlayedBackTapIsCommittedByTheJumpAfterIt) {
    struct Committed : Prefs::Backend {
        std::map<std::string, Prefs::Value>* into = nullptr;
        bool Apply(const Prefs::Batch& batch, std::string&) override {
            for (auto& c : batch.changes)
                if (c.value) (*into)[c.key] = *c.value;
            return true;
        }
        std::string Describe() const override { return "test store"; }
    };
    // Hooks stay for the process: this one writes only while a test points it at a value.
    static const int* kept = nullptr;
    static const bool hooked = [] {
        Prefs::BeforeCommit([] {
            if (kept) Prefs::SetInt("kept", *kept);
        });
        return true;
    }();
    (void)hooked;
    for (bool tween : {false, true}) {
        Engine::Reset();
        std::map<std::string, Prefs::Value> store;
        auto backend = std::make_unique<Committed>();
        backend->into = &store;
        Prefs::UseBackend(std::move(backend), {});
        ASSERT_TRUE(SceneManager::LoadScene("Test"));
        int presses = 0;
        kept = &presses;
        ui::Node& root = SceneManager::Current()->Root();
        auto* button = root.AddChild<ui::Node>("press");
        button->onClick = [&presses] { ++presses; };
        if (tween) root.AddChild<ui::Node>("fade")->AddTween(ui::TweenKind::Alpha, {0, 0}, {1, 1}, 5)->PlayForward();
        Recording::Session session;
        Recording::Entry tap;
        tap.frame = 20;
        tap.kind = "tap";
        static const std::string_view words[] = {"press", "0"};
        tap.args = Recording::Words(words, 2);
        session.play.push_back(tap);
        Recording::Playback::Begin(session, {});
        Engine::Advance(Time::kFixedStep, 100, true);
        EXPECT_EQ(Recording::Playback::Failure(), "");
        Recording::Playback::Stop();
        kept = nullptr;
        EXPECT_EQ(presses, 1) << (tween ? "quiet" : "idle");
        EXPECT_EQ(store.count("kept") ? store["kept"].i : -1, 1) << (tween ? "quiet" : "idle");
    }
    Prefs::UseMemory();
}

// A frame's writes are the keys whose value changed: writing what is stored, or deleting what
// is absent, leaves nothing to commit.
TEST(PrefsWrites, EqualValuesChangeNothing) {
    Prefs::UseMemory();
    Prefs::SetInt("i", 3);
    Prefs::SetFloat("f", 0.5f);
    Prefs::SetString("s", "text");
    Prefs::Commit();
    struct Case {
        const char* what;
        std::function<void()> write;
        bool changes;
    };
    const Case cases[] = {
        {"same int", [] { Prefs::SetInt("i", 3); }, false},
        {"same float", [] { Prefs::SetFloat("f", 0.5f); }, false},
        {"same string", [] { Prefs::SetString("s", "text"); }, false},
        {"absent key deleted", [] { Prefs::DeleteKey("none"); }, false},
        {"other int", [] { Prefs::SetInt("i", 4); }, true},
        {"int as float", [] { Prefs::SetFloat("i", 3.0f); }, true},
        {"negative zero",
         [] { Prefs::SetFloat("f", 0.5f), Prefs::SetFloat("z", 0.0f), Prefs::Commit(), Prefs::SetFloat("z", -0.0f); }, true},
        {"new key", [] { Prefs::SetInt("new", 0); }, true},
        {"present key deleted", [] { Prefs::DeleteKey("s"); }, true},
    };
    for (const auto& c : cases) {
        c.write();
        EXPECT_EQ(Prefs::HasPendingChanges(), c.changes) << c.what;
        Prefs::Commit();
    }
    // Back and forth within a frame still records the final value.
    Prefs::SetInt("i", 9);
    Prefs::SetInt("i", 4);
    EXPECT_TRUE(Prefs::HasPendingChanges());
    EXPECT_EQ(Prefs::GetInt("i"), 4);
}

// A look stepped once a frame (a glow) is not Busy; a jump hands it the frames it skipped, so it
// stands where running them leaves it.
TEST_F(EngineTest, AJumpHandsPerFrameLooksTheFramesItSkipped) {
    struct Glow : Component {
        int64_t steps = 0;
        void Update(float) override { ++steps; }
        void SkippedFrames(int64_t frames) override { steps += frames; }
    };
    int64_t steps[2] = {0, 0};
    for (int jumps = 0; jumps < 2; ++jumps) {
        Engine::Reset();
        ASSERT_TRUE(SceneManager::LoadScene("Test"));
        Glow* glow = SceneManager::Current()->Add<Glow>();
        a->Invoke("call", 2.5f, [] {});
        Engine::Advance(Time::kFixedStep, 60 * 4, jumps == 1);
        steps[jumps] = glow->steps;
    }
    EXPECT_EQ(steps[0], 60 * 4) << "every frame steps it";
    EXPECT_EQ(steps[1], steps[0]);
}

// Input before a scene's first frame would reach handlers whose scene has not set itself up:
// every way in refuses it, with the reason, until the start-up has run.
TEST_F(EngineTest, InputBeforeTheFirstFrameIsRefusedWithItsReason) {
    int taps = 0;
    auto* button = SceneManager::Current()->Root().AddChild<ui::Button>("button");
    button->pos = {375, 667};
    button->size = {200, 100};
    button->shortcut = "enter";
    button->onClick = [&taps] { ++taps; };
    auto* field = SceneManager::Current()->Root().AddChild<ui::TextInput>("field");
    ui::SetFocus(field);
    EXPECT_EQ(Input::Refusal(), "Test is starting: input waits for its first frame (wait or settle first)");
    EXPECT_EQ(Input::Tap(375, 667), "");
    EXPECT_FALSE(Input::TapNamed("button"));
    EXPECT_FALSE(Input::Key("enter"));
    EXPECT_FALSE(Input::TypeText("x"));
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(field->text, "");
    Frames(1);
    EXPECT_EQ(Input::Refusal(), "");
    EXPECT_EQ(Input::Tap(375, 667), "button");
    EXPECT_TRUE(Input::TapNamed("button"));
    ui::SetFocus(field);  // a tap elsewhere ended the field's entry
    EXPECT_TRUE(Input::TypeText("x"));
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(field->text, "x");
    ui::SetFocus(nullptr);
}

// Frames in which only tweens and typewriters move along and step timers count, none reaching
// its end, are jumped as well; each stands after every stretch where running the frames leaves
// it, and what ends (a tween's callback, a timer's work) comes in the frame it comes in.
TEST_F(EngineTest, AJumpPassesFramesInWhichOnlyTweensTypewritersAndStepTimersMove) {
    struct Stepper : Component {
        float counted = 0;
        int64_t actedAt = -1;
        bool Busy() const override { return actedAt < 0; }
        bool CountsQuietly(float dt) const override { return counted + dt <= 1.3f; }
        void CountQuietly(float dt) override { counted += dt; }
        // Says how far it can be passed at once, so the stretches are passed in bulk.
        int64_t QuietFrames(float dt, int64_t max) const override {
            float c = counted;
            int64_t k = 0;
            for (; k < max && c + dt <= 1.3f; ++k) c += dt;
            return k;
        }
        void Update(float dt) override {
            if (actedAt >= 0) return;
            counted += dt;
            if (counted > 1.3f) actedAt = Time::frameCount;
        }
    };
    struct Seen {
        float alpha, counted;
        std::string text;
        int64_t frame;
        bool operator==(const Seen& o) const {
            return std::memcmp(&alpha, &o.alpha, sizeof alpha) == 0 &&
                   std::memcmp(&counted, &o.counted, sizeof counted) == 0 && text == o.text && frame == o.frame;
        }
    };
    std::vector<Seen> seen[2];
    int64_t finishedAt[2] = {-1, -1}, actedAt[2] = {-1, -1};
    size_t framesRun[2] = {0, 0};
    for (int jumps = 0; jumps < 2; ++jumps) {
        Engine::Reset();
        ASSERT_TRUE(SceneManager::LoadScene("Test"));
        Frames(1);
        log.clear();
        Stepper* stepper = SceneManager::Current()->Add<Stepper>();
        ui::Node& root = SceneManager::Current()->Root();
        // 45 frames: the fade ends inside a stretch of 7, where a jump passing too far shows.
        ui::Tween* fade = root.AddChild<ui::Node>("fade")->AddTween(ui::TweenKind::Alpha, {0, 0}, {1, 1}, 0.75f);
        fade->onFinished = [&, jumps] { finishedAt[jumps] = Time::frameCount; };
        fade->PlayForward();
        root.Find("fade")->MarkAnimating();
        auto* label = root.AddChild<ui::Label>("text");
        label->SetText("a typewriter of some length");
        label->StartTypewriter(9);
        for (int chunk = 0; chunk < 40; ++chunk) {
            Engine::Advance(Time::kFixedStep, 7, jumps == 1);
            std::string shown = label->TypewriterDone() ? "done" : "typing";
            seen[jumps].push_back(Seen{root.Find("fade")->alpha, stepper->counted, shown, Time::frameCount});
        }
        actedAt[jumps] = stepper->actedAt;
        framesRun[jumps] = log.size();
    }
    EXPECT_GT(finishedAt[0], 0);
    EXPECT_EQ(finishedAt[1], finishedAt[0]);
    EXPECT_GT(actedAt[0], 0);
    EXPECT_EQ(actedAt[1], actedAt[0]);
    EXPECT_TRUE(seen[1] == seen[0]);
    EXPECT_LT(framesRun[1], framesRun[0] / 4) << "the quiet frames were run";
}
