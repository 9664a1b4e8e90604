#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Geometry.h"

class Scene;
namespace ui {
class Node;
}

namespace frontend {

// When a front-end should run its next frame.
struct Wake {
    enum Kind {
        NextFrame,  // something moves: at the display's next frame
        After,  // after `seconds` (the next delayed call)
        OnInput,  // nothing is pending: only when input arrives
    };
    Kind kind = OnInput;
    double seconds = 0;
};

// The engine side of one frame of a drawn front-end: runs the engine, notices a scene change
// (a held press on the old scene is forgotten through `onSceneChange`), also when a scene is
// reloaded, and decides whether the picture must be drawn again.
class FrameStep {
public:
    explicit FrameStep(std::function<void()> onSceneChange) : onSceneChange_(std::move(onSceneChange)) {}

    // Runs the engine for dt real seconds, clamped to 0..Time::kMaxStep so that a stall does
    // not skip game time ahead; after a sleep that Next asked for, game time also covers the
    // sleep (skipping the idle frames, as running them would). Returns the scene to draw now:
    // when the engine reports a change, a redraw was requested, the scene changed or
    // `forceDraw`; else nullptr.
    Scene* Run(double dt, bool forceDraw = false);
    // Picks up a scene change made between frames (a script line); true if there was one.
    bool NoticeScene();
    // The picture is stale for reasons outside the engine (resize, expose, a font arrived).
    void RequestRedraw() { redraw_ = true; }

    // When to run again after this frame; `moving` is a front-end's own reason for another
    // frame soon (a sprite awaiting its sharp raster). Nothing runs between delayed calls.
    Wake Next(bool moving = false);

private:
    std::function<void()> onSceneChange_;
    uint64_t seenSerial_ = 0;  // the scene drawn last (SceneManager::Serial); 0 for none
    std::string shownProblem_;  // the save notice last drawn
    bool redraw_ = true;
    double sleep_ = 0;  // the idle sleep the last Next asked for
};

// While it lives, held tappable nodes that the engine draws without a pressed look of their
// own are darkened: buttons with other than the stock sprite, and room objects. The tree is
// as it was once it goes.
class PressedLook {
public:
    explicit PressedLook(ui::Node& root);
    ~PressedLook();
    PressedLook(const PressedLook&) = delete;
    PressedLook& operator=(const PressedLook&) = delete;

private:
    std::vector<std::pair<ui::Color*, ui::Color>> saved_;
};

}  // namespace frontend
