#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// The frame loop, game time, named delayed calls, repeating routines and scenes.
//
// One frame (Engine::Frame): input already delivered by the front-end -> Start of components
// not started yet -> Update of every enabled component in creation order -> due delayed calls
// (due-time order, ties in scheduling order) -> repeating routines -> tweens and typewriters
// -> the preference store commits -> a requested scene change takes effect. Drawing follows.

namespace ui {
class Node;
}

class Scene;
class Component;

namespace Time {
extern float deltaTime;  // this frame's game time step
extern float unscaledDeltaTime;  // same; the game never scales time
extern double time;  // game time since start, in seconds
extern int64_t frameCount;
constexpr float kFixedStep = 1.0f / 60.0f;
constexpr float kMaxStep = 0.1f;
}  // namespace Time

// Delayed calls and routines are owned by a component: destroying it cancels them.
class Scheduler {
public:
    void Invoke(const Component* owner, const std::string& name, float delay, std::function<void()> fn);
    void Cancel(const Component* owner, const std::string& name);
    bool IsPending(const Component* owner, const std::string& name) const;
    void StartRoutine(const Component* owner, const std::string& name, float wait, std::function<void()> fn,
                      bool ambient = false);
    void StopRoutine(const Component* owner, const std::string& name);
    bool IsRoutineRunning(const Component* owner, const std::string& name) const;
    void RemoveOwner(const Component* owner);
    void Clear();
    // Runs the calls due at `now`. Calls scheduled while running wait for a later frame.
    void RunDue(double now);
    void RunRoutines(double now);
    // Time of the earliest pending call or routine tick (infinity if none): lets an idle
    // front-end sleep until something is due.
    double NextDue() const;
    // The same without ambient routines: what the game itself is waiting for.
    double NextStagedDue() const;
    // The same without the routines and calls whose owner says they run quietly
    // (Component::TicksQuietly): what a time jump must stop before.
    double NextLoudDue() const;
    bool TicksQuietly() const;  // a routine or call that runs quietly is pending

private:
    struct Call {
        double due;
        uint64_t seq;
        const Component* owner;
        std::string name;
        std::function<void()> fn;
        bool quiet = false;
    };
    struct Routine {
        const Component* owner;
        std::string name;
        float wait;
        double next;
        std::function<void()> fn;
        bool alive = true;
        bool ambient = false;
        bool quiet = false;
    };
    std::vector<Call> calls_;
    // No live call falls due before this (it may lie before the earliest one): a frame with
    // nothing due finds that out without visiting the calls.
    double earliest_ = std::numeric_limits<double>::infinity();
    bool cancelled_ = false;  // calls_ may hold cancelled calls
    std::vector<std::pair<double, uint64_t>> dueScratch_;  // RunDue's list, kept for its storage
    std::vector<std::shared_ptr<Routine>> routines_;
    uint64_t seq_ = 0;
};

class Component {
public:
    virtual ~Component();
    // Runs on the scene's first frame (so preferences written before it are seen).
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    // True while the next Update would change anything: a step timer counting, or a poll whose
    // condition holds (a backdrop to take down, a counter behind its value). Frames in which no
    // component is Busy and nothing falls due are skipped (the text front-end) or slept through
    // (the desktop), so an Update that changes something while Busy is false is lost to them.
    virtual bool Busy() const { return false; }
    // `frames` frames were skipped as idle. A component that advances a look one step per frame
    // and changes nothing else (a glow) is not Busy for it; it catches up here instead, so a jump
    // leaves it as running the frames would. Scene::Add refuses a component that overrides
    // Update without overriding Busy or this.
    virtual void SkippedFrames(int64_t /*frames*/) {}
    // Busy, but the next Update of dt would only count a step timer on, reaching no threshold:
    // a time jump may then pass over the frame by CountQuietly(dt), which makes the same sums.
    virtual bool CountsQuietly(float /*dt*/) const { return false; }
    virtual void CountQuietly(float /*dt*/) {}
    // `frames` CountQuietly(dt) in a row (at most QuietFrames): one call for a stretch.
    virtual void CountQuietlyFor(float dt, int64_t frames) {
        for (int64_t i = 0; i < frames; ++i) CountQuietly(dt);
    }
    // How many of the next frames (at most `max`) CountsQuietly would allow one after another,
    // each after the CountQuietly of the one before: a jump passes them in one go.
    virtual int64_t QuietFrames(float dt, int64_t max) const { return max > 0 && CountsQuietly(dt) ? 1 : 0; }
    // Each run of this routine or delayed call of the component only moves what no Busy, no
    // other routine or call and no tween reads (a music fade: its volume, the audio calls),
    // draws nothing at random and reads no clock but game time: a time jump runs it frame by
    // frame at the times frames would, without the rest of each frame. Asked when it is started.
    virtual bool TicksQuietly(const std::string& /*name*/) const { return false; }

    // A named operation run after a delay; cancellable and queryable by name.
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;
    // An ambient routine only refreshes what is shown (a countdown, a scrolling list): it runs
    // like any other, but a player-facing driver does not wait for it to settle (`settle`).
    void StartRoutine(const std::string& name, float wait, std::function<void()> fn, bool ambient = false);
    void StopRoutine(const std::string& name);

    Scene* scene = nullptr;
    bool enabled = true;
};

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    const std::string& Name() const { return name_; }
    ui::Node& Root() { return *root_; }
    Scheduler& Timers() { return scheduler_; }

    template <class T, class... Args>
    T* Add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        raw->scene = this;
        components_.push_back(std::move(c));
        // Most components only react to taps and timers: frames visit just those that
        // override Update or Busy (an inherited override counts), in creation order.
        constexpr bool updates = !std::is_same_v<decltype(&T::Update), void (Component::*)(float)>;
        constexpr bool busy = !std::is_same_v<decltype(&T::Busy), bool (Component::*)() const>;
        constexpr bool catchesUp = !std::is_same_v<decltype(&T::SkippedFrames), void (Component::*)(int64_t)>;
        static_assert(!updates || busy || catchesUp,
                      "a component with an Update must say when it has work (Busy) or catch up on skipped "
                      "frames (SkippedFrames): idle frames are jumped over");
        if constexpr (updates) updaters_.push_back(raw);
        if constexpr (busy) busyChecks_.push_back(raw);
        if constexpr (catchesUp) catchUps_.push_back(raw);
        return raw;
    }
    template <class T>
    T* Find() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    void RunFrame(float dt);
    bool Busy() const;
    // A frame of dt would only count step timers on (CountsQuietly) and move tweens and
    // typewriters along (none ending). Right after it, QuietFrames says how many frames (at
    // most `max`) would pass so one after another and PassQuietFrames passes that many in one
    // go, leaving all as running the frames would. What a quiet frame moves (timers, tweens,
    // typewriters, glows) is read by no component's Busy, so the components counting stay the
    // same over them.
    bool PassesQuietly(float dt) const;
    int64_t QuietFrames(float dt, int64_t max) const;
    void PassQuietFrames(float dt, int64_t frames);
    // Tells the components that catch up that `frames` idle frames were skipped.
    void SkippedFrames(int64_t frames);
    // The scene's start-up (the Start of the components it was built with) has run: input
    // before it would reach handlers whose scene has not set itself up yet.
    bool StartedUp() const { return startedUp_; }

private:
    std::string name_;
    std::unique_ptr<ui::Node> root_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Component*> updaters_;  // components overriding Update
    std::vector<Component*> busyChecks_;  // components overriding Busy
    std::vector<Component*> catchUps_;  // components overriding SkippedFrames
    mutable std::vector<Component*> counting_;  // Busy at the last PassesQuietly, counting
    size_t started_ = 0;  // components_[0, started_) have run Start
    bool startedUp_ = false;
    Scheduler scheduler_;
};

namespace SceneManager {
using Builder = std::function<void(Scene&)>;
void Register(const std::string& name, Builder builder);
bool IsRegistered(const std::string& name);
// Requests a scene; it replaces the current one at the end of the frame (at once when no
// frame is running). Unknown names are refused with false.
bool LoadScene(const std::string& name);
Scene* Current();
std::string CurrentName();
// Counts the scenes built in this process (0 before the first): a new scene may be built where
// the one it replaces was freed, so front-ends tell scenes apart by this, not by address.
uint64_t Serial();
// Makes a pending scene change take effect now (used between frames by drivers).
void ApplyPending();
void Unload();
}  // namespace SceneManager

namespace Engine {
// Advances one frame of dt seconds (front-ends clamp real time to Time::kMaxStep).
void Frame(float dt);
// Starts a fresh process state: time 0, no scene. Tests call it in SetUp.
void Reset();
// Something visible changed since the last call (the drawn tree differs, or input marked it):
// front-ends that redraw only on change ask this.
bool ConsumeDirty();
void MarkDirty();
// A frame would change something now: a component's step timer runs, a tween or a typewriter
// plays, or a scene change is pending.
bool Busy();
// Game seconds until the next delayed call or routine is due (infinity if none).
double SecondsUntilNextTimer();
// The same, leaving out ambient routines: how long until the game itself does something.
double SecondsUntilNextStagedTimer();
// Moves game time over up to `maxFrames` frames of dt in which nothing would change (not Busy,
// nothing due), exactly as running them would: same clock sums, frame count and device clock.
// Stops before the frame in which a delayed call or routine falls due. Returns frames skipped.
// With `quiet`, frames that pass quietly (Scene::PassesQuietly: only step timers counting and
// tweens moving) are jumped over too, each passed as the frame would.
int64_t SkipIdleFrames(float dt, int64_t maxFrames, bool quiet = false);
// Advances `frames` frames of dt; with `jumps`, idle stretches are skipped (same outcome).
void Advance(float dt, int64_t frames, bool jumps);
}  // namespace Engine
