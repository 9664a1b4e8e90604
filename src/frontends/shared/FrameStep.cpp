#include "frontends/shared/FrameStep.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"

namespace frontend {


Scene* FrameStep::Run(double dt, bool forceDraw) {
    double real = std::max(dt, 0.0);
    // A sleep until the next delayed call had nothing to run: its game time passes in idle
    // frames skipped at once. Beyond the sleep (a stall, a hidden page) the clamp holds.
    const double idle = std::min(real, sleep_ + Time::kMaxStep);
    sleep_ = 0;
    if (idle > Time::kMaxStep) {
        // Whole clamps skipped, the rest (at most one clamp) run as this frame.
        const auto frames = static_cast<int64_t>(std::ceil(idle / Time::kMaxStep - 1e-9)) - 1;
        real -= static_cast<double>(Engine::SkipIdleFrames(Time::kMaxStep, frames)) * Time::kMaxStep;
    }
    float step = static_cast<float>(std::min(real, static_cast<double>(Time::kMaxStep)));
    Engine::Frame(step);
    NoticeScene();
    bool dirty = Engine::ConsumeDirty();
    Scene* scene = SceneManager::Current();
    if (!(dirty || redraw_ || forceDraw) || !scene) return nullptr;
    redraw_ = false;
    return scene;
}

bool FrameStep::NoticeScene() {
    const uint64_t serial = SceneManager::Current() ? SceneManager::Serial() : 0;
    // The save notice is drawn over every scene: a change of it is a change of the picture.
    std::string problem = Prefs::SaveProblem();
    if (problem != shownProblem_) {
        shownProblem_ = std::move(problem);
        redraw_ = true;
    }
    if (serial == seenSerial_) return false;
    seenSerial_ = serial;
    if (onSceneChange_) onSceneChange_();
    redraw_ = true;
    return true;
}

Wake FrameStep::Next(bool moving) {
    sleep_ = 0;
    if (moving || Engine::Busy()) return Wake{Wake::NextFrame, 0};
    double due = Engine::SecondsUntilNextTimer();
    // Writes that failed are retried by the frame's commit: wake for them once a second.
    if (Prefs::HasPendingChanges()) due = std::min(due, 1.0);
    if (std::isinf(due)) return Wake{Wake::OnInput, 0};
    sleep_ = std::max(0.0, due);
    return Wake{Wake::After, sleep_};
}

namespace {

void Darken(ui::Node& n, std::vector<std::pair<ui::Color*, ui::Color>>& saved) {
    if (n.pressed && n.active) {
        // The engine gives the stock button its own pressed sprite.
        ui::Color* c = nullptr;
        if (n.Kind() == ui::NodeKind::Button) {
            auto& b = static_cast<ui::Button&>(n);
            if (b.spriteName != "ui_button" && b.isEnabled) c = &b.normalColor;
        } else if (n.Kind() == ui::NodeKind::Sprite) {
            c = &static_cast<ui::Sprite&>(n).tint;
        }
        if (c) {
            saved.emplace_back(c, *c);
            c->r *= 0.72f;
            c->g *= 0.72f;
            c->b *= 0.72f;
        }
    }
    for (auto& ch : n.Children()) Darken(*ch, saved);
}

}  // namespace

PressedLook::PressedLook(ui::Node& root) { Darken(root, saved_); }

PressedLook::~PressedLook() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) *it->first = it->second;
}

}  // namespace frontend
