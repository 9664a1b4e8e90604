#include "platform/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/Device.h"
#include "platform/Prefs.h"
#include "platform/Recording.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Widgets.h"

namespace Time {
float deltaTime = 0.0f;
float unscaledDeltaTime = 0.0f;
double time = 0.0;
int64_t frameCount = 0;
}  // namespace Time

namespace DeviceClock {
void Advance(double dt);  // Device.cpp: a fixed clock moves with game time
void AdvanceFrames(double dt, int64_t frames);  // Advance(dt) `frames` times
}

// ---------------------------------------------------------------- Scheduler

void Scheduler::Invoke(const Component* owner, const std::string& name, float delay, std::function<void()> fn) {
    const double due = Time::time + std::max(0.0f, delay);
    if (!fn) cancelled_ = true;
    earliest_ = std::min(earliest_, due);
    const bool quiet = owner && owner->TicksQuietly(name);
    calls_.push_back(Call{due, seq_++, owner, name, std::move(fn), quiet});
}

void Scheduler::Cancel(const Component* owner, const std::string& name) {
    for (auto& c : calls_)
        if (c.owner == owner && c.name == name) c.fn = nullptr, cancelled_ = true;
}

bool Scheduler::IsPending(const Component* owner, const std::string& name) const {
    for (auto& c : calls_)
        if (c.owner == owner && c.name == name && c.fn) return true;
    return false;
}

void Scheduler::StartRoutine(const Component* owner, const std::string& name, float wait, std::function<void()> fn,
                             bool ambient) {
    StopRoutine(owner, name);
    auto r = std::make_shared<Routine>();
    r->owner = owner;
    r->name = name;
    r->wait = std::max(wait, 0.0f);
    r->next = Time::time + r->wait;
    r->fn = std::move(fn);
    r->ambient = ambient;
    r->quiet = owner && owner->TicksQuietly(name);
    routines_.push_back(std::move(r));
}

void Scheduler::StopRoutine(const Component* owner, const std::string& name) {
    for (auto& r : routines_)
        if (r->owner == owner && r->name == name) r->alive = false;
}

bool Scheduler::IsRoutineRunning(const Component* owner, const std::string& name) const {
    for (auto& r : routines_)
        if (r->owner == owner && r->name == name && r->alive) return true;
    return false;
}

void Scheduler::RemoveOwner(const Component* owner) {
    for (auto& c : calls_)
        if (c.owner == owner) c.fn = nullptr, cancelled_ = true;
    for (auto& r : routines_)
        if (r->owner == owner) r->alive = false;
}

void Scheduler::Clear() {
    calls_.clear();
    earliest_ = std::numeric_limits<double>::infinity();
    cancelled_ = false;
    routines_.clear();
}

void Scheduler::RunDue(double now) {
    // Most frames have nothing due: find that out without visiting the calls.
    auto dropCancelled = [this] {
        if (cancelled_)
            calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.fn; }), calls_.end());
        cancelled_ = false;
        earliest_ = std::numeric_limits<double>::infinity();
        for (auto& c : calls_) earliest_ = std::min(earliest_, c.due);
    };
    if (!(earliest_ <= now + 1e-9)) return;
    bool any = false;
    for (auto& c : calls_)
        if (c.fn && c.due <= now + 1e-9) any = true;
    if (!any) return dropCancelled();
    // Snapshot what is due now; calls scheduled while these run wait for a later frame, and a
    // call cancelled by an earlier one of the batch does not run. The list's storage is kept
    // from one batch to the next.
    std::vector<std::pair<double, uint64_t>> due;
    due.swap(dueScratch_);
    due.clear();
    for (auto& c : calls_)
        if (c.fn && c.due <= now + 1e-9) due.emplace_back(c.due, c.seq);
    std::sort(due.begin(), due.end());
    for (const auto& entry : due) {
        const uint64_t seq = entry.second;
        auto it = std::find_if(calls_.begin(), calls_.end(), [seq](const Call& c) { return c.seq == seq; });
        if (it == calls_.end() || !it->fn) continue;
        auto fn = std::move(it->fn);
        calls_.erase(it);
        fn();
    }
    due.swap(dueScratch_);
    cancelled_ = true;  // a call cancelled by one of the batch
    dropCancelled();
}

void Scheduler::RunRoutines(double now) {
    bool any = false, stopped = false;
    for (auto& r : routines_) {
        if (!r->alive)
            stopped = true;
        else if (r->next <= now + 1e-9)
            any = true;
    }
    if (!any) {
        if (stopped)
            routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                           [](const std::shared_ptr<Routine>& r) { return !r->alive; }),
                            routines_.end());
        return;
    }
    // A routine may start or stop routines: those started now are appended and wait for the
    // next frame, and nothing is removed before the loop ends, so each keeps its slot.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        Routine* r = routines_[i].get();
        if (!r->alive) continue;
        if (r->next <= now + 1e-9) {
            r->next = now + std::max(r->wait, 1e-4f);
            r->fn();
        }
    }
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const std::shared_ptr<Routine>& r) { return !r->alive; }),
        routines_.end());
}

double Scheduler::NextDue() const {
    double best = std::numeric_limits<double>::infinity();
    for (auto& c : calls_)
        if (c.fn) best = std::min(best, c.due);
    for (auto& r : routines_)
        if (r->alive) best = std::min(best, r->next);
    return best;
}

bool Scheduler::TicksQuietly() const {
    for (auto& c : calls_)
        if (c.fn && c.quiet) return true;
    for (auto& r : routines_)
        if (r->alive && r->quiet) return true;
    return false;
}

double Scheduler::NextLoudDue() const {
    double best = std::numeric_limits<double>::infinity();
    for (auto& c : calls_)
        if (c.fn && !c.quiet) best = std::min(best, c.due);
    for (auto& r : routines_)
        if (r->alive && !r->quiet) best = std::min(best, r->next);
    return best;
}

double Scheduler::NextStagedDue() const {
    double best = std::numeric_limits<double>::infinity();
    for (auto& c : calls_)
        if (c.fn) best = std::min(best, c.due);
    for (auto& r : routines_)
        if (r->alive && !r->ambient) best = std::min(best, r->next);
    return best;
}

// ---------------------------------------------------------------- Component

Component::~Component() {
    if (scene) scene->Timers().RemoveOwner(this);
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    scene->Timers().Invoke(this, name, delay, std::move(fn));
}
void Component::CancelInvoke(const std::string& name) { scene->Timers().Cancel(this, name); }
bool Component::IsInvoking(const std::string& name) const { return scene->Timers().IsPending(this, name); }
void Component::StartRoutine(const std::string& name, float wait, std::function<void()> fn, bool ambient) {
    scene->Timers().StartRoutine(this, name, wait, std::move(fn), ambient);
}
void Component::StopRoutine(const std::string& name) { scene->Timers().StopRoutine(this, name); }

// ---------------------------------------------------------------- Scene

Scene::Scene(std::string name) : name_(std::move(name)), root_(std::make_unique<ui::Node>("root")) {
    root_->pivot = {0, 0};
    root_->size = {ui::kDesignWidth, ui::kDesignHeight};
}

Scene::~Scene() {
    // Components go first (they may reference widgets); none of their calls may run after.
    scheduler_.Clear();
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) (*it)->scene = nullptr, it->reset();
    components_.clear();
    root_.reset();
}

void Scene::RunFrame(float dt) {
    // Components added during this frame start next frame, in creation order.
    const size_t n = components_.size();
    const size_t nu = updaters_.size();
    for (size_t i = started_; i < n; ++i) components_[i]->Start();
    started_ = std::max(started_, n);
    startedUp_ = true;
    // Every updater listed before the frame began has started by now.
    for (size_t i = 0; i < nu; ++i) {
        auto* c = updaters_[i];
        if (c->enabled) c->Update(dt);
    }
    scheduler_.RunDue(Time::time);
    scheduler_.RunRoutines(Time::time);
    ui::AdvanceTree(*root_, dt);
}

void Scene::SkippedFrames(int64_t frames) {
    for (auto* c : catchUps_)
        if (c->enabled) c->SkippedFrames(frames);
}

bool Scene::PassesQuietly(float dt) const {
    if (started_ < components_.size() || !startedUp_) return false;
    counting_.clear();
    for (auto* c : busyChecks_) {
        if (!c->enabled || !c->Busy()) continue;
        if (!c->CountsQuietly(dt)) return false;
        counting_.push_back(c);
    }
    return ui::TreeAdvancesQuietly(*root_, dt);
}

int64_t Scene::QuietFrames(float dt, int64_t max) const {
    int64_t k = max;
    for (auto* c : counting_) k = std::min(k, c->QuietFrames(dt, k));
    return k > 0 ? ui::TreeQuietFrames(*root_, dt, k) : 0;
}

void Scene::PassQuietFrames(float dt, int64_t frames) {
    // As RunFrame: the updates (those not Busy only catch up), then the tree.
    for (auto* c : catchUps_)
        if (c->enabled && !c->Busy()) c->SkippedFrames(frames);
    for (auto* c : counting_) c->CountQuietlyFor(dt, frames);
    ui::AdvanceTreeQuietly(*root_, dt, frames);
}

bool Scene::Busy() const {
    if (started_ < components_.size()) return true;
    for (auto* c : busyChecks_)
        if (c->enabled && c->Busy()) return true;
    return ui::TreeAnimating(*root_);
}

// ---------------------------------------------------------------- SceneManager

namespace {
std::map<std::string, SceneManager::Builder>& Builders() {
    static std::map<std::string, SceneManager::Builder> b;
    return b;
}
std::unique_ptr<Scene> current;
std::string pendingScene;
uint64_t serial = 0;
bool inFrame = false;
// Only Engine::Advance relies on this: between its own frames and jumps no other code runs, so
// when the last commit was followed by no input and no scene change, a jump's commit has no
// hooks to run (what they compare cannot have changed).
bool nothingRanSinceCommit = false;
bool advancing = false;  // inside Engine::Advance
bool dirty = true;
uint64_t lastSignature = 0;
}  // namespace

namespace SceneManager {
void Register(const std::string& name, Builder builder) { Builders()[name] = std::move(builder); }
bool IsRegistered(const std::string& name) { return Builders().count(name) != 0; }

bool LoadScene(const std::string& name) {
    if (!IsRegistered(name)) return false;
    pendingScene = name;
    if (!inFrame) ApplyPending();
    return true;
}

Scene* Current() { return current.get(); }
uint64_t Serial() { return serial; }
std::string CurrentName() { return current ? current->Name() : std::string(); }

void ApplyPending() {
    if (pendingScene.empty()) return;
    std::string name = pendingScene;
    pendingScene.clear();
    ui::SetFocus(nullptr);
    current.reset();  // the old scene is gone before the new one is built
    current = std::make_unique<Scene>(name);
    ++serial;
    Builders()[name](*current);
    dirty = true;
}

void Unload() {
    pendingScene.clear();
    ui::SetFocus(nullptr);
    current.reset();
}
}  // namespace SceneManager

namespace {
// Playback is about to deliver entries (inputs, checkpoints) before the next frame.
bool DeliversNow() { return Recording::Playback::Active() && Recording::Playback::FramesUntilDue() == 0; }

int64_t Skip(float dt, int64_t maxFrames, bool quiet);
}  // namespace

namespace Engine {
void Frame(float dt) {
    // A recording being played back delivers the inputs due now and sets the frame time.
    Recording::Playback::BeforeFrame();
    dt = Recording::Playback::FrameDt(dt);
    Recording::OnFrameStart(dt);
    Time::deltaTime = dt;
    Time::unscaledDeltaTime = dt;
    Time::time += dt;
    Time::frameCount++;
    DeviceClock::Advance(dt);
    inFrame = true;
    if (current) current->RunFrame(dt);
    inFrame = false;
    Recording::BeforeCommit();
    Prefs::Commit();
    const uint64_t built = serial;
    SceneManager::ApplyPending();
    // A window that opened or closed this frame takes or gives back the keyboard focus now.
    if (current && ui::KeyFocusOn()) ui::RefreshKeyFocus(current->Root());
    Recording::OnFrameEnd();
    if (advancing) nothingRanSinceCommit = serial == built && !DeliversNow();
    Recording::Playback::AfterFrame();
}

void Reset() {
    SceneManager::Unload();
    ui::ResetKeyFocus();
    Time::time = 0;
    Time::frameCount = 0;
    Time::deltaTime = Time::unscaledDeltaTime = 0;
    dirty = true;
}

bool ConsumeDirty() {
    // The drawn tree is compared only when a front-end asks, so drivers that never draw
    // (text, tests) do not hash the tree every frame.
    if (current) {
        uint64_t sig = ui::TreeSignature(current->Root());
        if (sig != lastSignature) dirty = true;
        lastSignature = sig;
    }
    bool d = dirty;
    dirty = false;
    return d;
}
void MarkDirty() { dirty = true; }

bool Busy() { return !pendingScene.empty() || (current && current->Busy()); }

int64_t SkipIdleFrames(float dt, int64_t maxFrames, bool quiet) {
    // The caller may have run anything since the last frame (a tap).
    nothingRanSinceCommit = false;
    return Skip(dt, maxFrames, quiet);
}

void Advance(float dt, int64_t frames, bool jumps) {
    nothingRanSinceCommit = false;
    advancing = jumps;
    while (frames > 0) {
        if (jumps) {
            const int64_t skipped = Skip(dt, frames, true);
            frames -= skipped;
            if (frames == 0) break;
            // A jump stops before an input or a call due: asked again after it, the frame may
            // still pass (an input that starts nothing, a checkpoint).
            if (skipped > 0) continue;
        }
        Frame(dt);
        --frames;
    }
    advancing = false;
}

double SecondsUntilNextTimer() {
    if (!current) return std::numeric_limits<double>::infinity();
    double due = std::max(0.0, current->Timers().NextDue() - Time::time);
    // A played-back input is due like a delayed call (a window wakes for it).
    if (Recording::Playback::Active() && !Recording::Playback::Done())
        due = std::min(due, static_cast<double>(Recording::Playback::FramesUntilDue()) * Time::kFixedStep);
    return due;
}

double SecondsUntilNextStagedTimer() {
    if (!current) return std::numeric_limits<double>::infinity();
    return std::max(0.0, current->Timers().NextStagedDue() - Time::time);
}
}  // namespace Engine

namespace {
// dt's grid: the coarsest power of two that dt is a whole multiple of (unit 0 for a dt not
// positive and finite), kept for the dt of the last jump (frames mostly share one).
struct Grid {
    double dt = -1, unit = 0, inverse = 0, steps = 0;  // steps: dt in units
};
const Grid& GridOf(double dt) {
    static Grid g;
    if (g.dt == dt) return g;
    g = Grid{dt, 0, 0, 0};
    if (!(dt > 0) || !std::isfinite(dt)) return g;
    int e = 0;
    const double m = std::frexp(dt, &e);  // dt = m * 2^e
    const auto bits = static_cast<uint64_t>(std::ldexp(m, 53));  // exact: m holds at most 53 bits
    g.unit = std::ldexp(1.0, e - 53 + __builtin_ctzll(bits));
    g.inverse = 1 / g.unit;
    g.steps = dt * g.inverse;
    return g;
}

// With t and dt on dt's grid and all sums far below 2^52 steps of it, each sum a frame makes
// is exact: k frames from t leave the clock at t + k * dt, bit for bit.
bool SumsExact(double t, double dt, int64_t frames) {
    const Grid& g = GridOf(dt);
    if (g.unit == 0 || !(t >= 0) || frames < 0) return false;
    const double q = t * g.inverse;  // exact: a power of two
    return q < 0x1p52 && static_cast<double>(static_cast<int64_t>(q)) == q &&
           q + (static_cast<double>(frames) + 1) * g.steps < 0x1p52;
}

// The frames before the one in which `due` falls (at most `max`), as a loop of t += dt would
// count them; t is moved over them.
int64_t FramesBefore(double& t, float dt, int64_t max, double due) {
    const double d = dt;
    auto ends = [&](int64_t k) { return t + static_cast<double>(k) * d + d + 1e-9 >= due; };
    double guess = due == std::numeric_limits<double>::infinity() ? static_cast<double>(max) : (due - t) / d - 1;
    if (!(guess > 0)) guess = 0;
    int64_t n = guess < static_cast<double>(max) ? static_cast<int64_t>(guess) : max;
    if (SumsExact(t, d, n + 2)) {
        // The guess is off by a frame at most; the comparisons settle it as the loop's would.
        while (n > 0 && ends(n - 1)) --n;
        while (n < max && !ends(n)) ++n;
        if (SumsExact(t, d, n)) {
            t += static_cast<double>(n) * d;
            return n;
        }
    }
    n = 0;
    while (n < max && !(t + dt + 1e-9 >= due)) t += dt, ++n;
    return n;
}

// t moved over `frames` frames of dt, as summing them one by one would.
double AfterFrames(double t, float dt, int64_t frames) {
    if (SumsExact(t, dt, frames)) return t + static_cast<double>(frames) * static_cast<double>(dt);
    for (int64_t i = 0; i < frames; ++i) t += dt;
    return t;
}

int64_t Skip(float dt, int64_t maxFrames, bool quiet) {
    if (Recording::Playback::Active()) {
        // Played back: the inputs due now first, and no jump past the next one.
        int64_t untilDue = Recording::Playback::FramesUntilDue();
        if (untilDue == 0) {
            nothingRanSinceCommit = false;
            Recording::Playback::BeforeFrame();
            untilDue = Recording::Playback::FramesUntilDue();
        }
        dt = Recording::Playback::FrameDt(dt);
        maxFrames = std::min(maxFrames, untilDue);
    }
    if (maxFrames <= 0 || dt <= 0) return 0;
    const double inf = std::numeric_limits<double>::infinity();
    double due = current ? current->Timers().NextDue() : inf;
    // A quiet jump runs the routines and calls that run quietly at their frames' times: only
    // what else falls due ends it.
    bool ticks = false;
    if (quiet && due < inf) {
        const double loud = current->Timers().NextLoudDue();
        ticks = loud > due;
        due = loud;
    }
    // Busy: each frame is passed as it runs, the scene asked again before each (what one frame
    // moves may be what a component polls). The keyboard focus follows what is visible after
    // each frame, so not while it is shown.
    const bool busy = Engine::Busy();
    if (busy && (!quiet || !pendingScene.empty() || !current || ui::KeyFocusOn() || Time::time + dt + 1e-9 >= due ||
                 !current->PassesQuietly(dt)))
        return 0;
    if (ticks && (ui::KeyFocusOn() || Time::time + dt + 1e-9 >= due)) return 0;
    // The first skipped frame would have committed writes made between frames (by a tap).
    if (nothingRanSinceCommit)
        Prefs::CommitWithoutHooks();
    else
        Prefs::Commit();
    nothingRanSinceCommit = true;
    int64_t n = 0;
    if (due > Time::time + dt + 1e-9) Recording::OnFrameStart(dt);
    if (!busy && !ticks) {
        // Nothing runs between the frames: the same sums in registers, the clock moved after.
        double t = Time::time;
        n = FramesBefore(t, dt, maxFrames, due);
        if (n == 0) return 0;
        Time::time = t;
        Time::deltaTime = dt;
        Time::unscaledDeltaTime = dt;
        Time::frameCount += n;
        DeviceClock::AdvanceFrames(dt, n);
        if (current) current->SkippedFrames(n);
        return n;
    }
    // The frames before the call due (the frame in which it falls due must run), with the same
    // sums Frame makes, so the clock is bit for bit where the frames leave it.
    double t = Time::time;
    int64_t limit = maxFrames;
    if (busy && due == inf) {
        // Nothing pending: the quiet stretch alone bounds the jump, and only its frames are summed.
        limit = current->QuietFrames(dt, maxFrames);
    } else if (busy) {
        const int64_t before = FramesBefore(t, dt, maxFrames, due);
        limit = before > 0 ? current->QuietFrames(dt, before) : 0;
        if (!ticks && limit == before) n = before;  // t is summed already
        t = n > 0 ? t : Time::time;
    }
    if (ticks) {
        // Frame by frame: the clock as Frame leaves it, then the calls and routines due then.
        Scheduler& timers = current->Timers();
        while (n < limit && !(t + dt + 1e-9 >= due)) {
            t += dt;
            ++n;
            Time::time = t;
            Time::deltaTime = dt;
            Time::unscaledDeltaTime = dt;
            ++Time::frameCount;
            timers.RunDue(t);
            timers.RunRoutines(t);
            if (!timers.TicksQuietly()) break;  // the rest is another stretch
        }
        if (n == 0) return 0;
        nothingRanSinceCommit = false;  // the store's hooks look again after code ran
        DeviceClock::AdvanceFrames(dt, n);
        if (busy)
            current->PassQuietFrames(dt, n);
        else
            current->SkippedFrames(n);
        return n;
    }
    if (n == 0) {
        n = limit;
        t = AfterFrames(t, dt, n);
    }
    if (n == 0) return 0;
    Time::time = t;
    Time::deltaTime = dt;
    Time::unscaledDeltaTime = dt;
    Time::frameCount += n;
    DeviceClock::AdvanceFrames(dt, n);
    current->PassQuietFrames(dt, n);
    return n;
}
}  // namespace
