#pragma once
#include "frontends/sdl/Letterbox.h"

namespace ui {
class Node;
}

// Pointer input from the page, in canvas pixels, turned into the engine's taps with the
// desktop's rules: a tap is a press and a release on the same node without a drag in between;
// the node under the pointer is drawn pressed while held; a drag that starts on a list scrolls
// it, as does the wheel.
class WebInput {
public:
    void SetLetterbox(const sdlfe::Letterbox& lb) { box_ = lb; }
    // kind 0 down, 1 move, 2 up, 3 cancel; returns 1 for a tap the game took.
    int Pointer(int kind, float px, float py);
    int Wheel(float px, float py, float dy);
    void Reset();

    static constexpr float kTapSlop = 16.0f;    // design px a pointer may wander in a tap
    static constexpr float kWheelStep = 80.0f;  // design px per wheel notch

private:
    ui::Node* Held();
    void SetPressed(ui::Node* n, bool on);

    sdlfe::Letterbox box_;
    bool down_ = false;
    bool dragging_ = false;
    float downX_ = 0, downY_ = 0, lastY_ = 0;
    ui::Node* held_ = nullptr;  // compared by identity only
    ui::Node* dragGrid_ = nullptr;
};
