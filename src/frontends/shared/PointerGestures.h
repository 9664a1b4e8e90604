#pragma once

namespace ui {
class Node;
}

namespace frontend {

// The pointer rules of the drawn front-ends, fed in design pixels by each one's own events
// (SDL mouse and fingers, the page's pointer events), acting on the current scene:
// - a tap is a press and a release on the same node without a drag in between;
// - while held, the node under the press is drawn pressed as long as the pointer is over it;
// - a drag that starts on a scrolling grid scrolls it and is no tap;
// - the wheel scrolls the grid under the pointer.
class PointerGestures {
public:
    void Down(float x, float y);
    void Move(float x, float y);
    // True when the release was a tap that reached a node.
    bool Up(float x, float y);
    // Forgets a held press, e.g. cancelled, or the scene changed under it.
    void Reset();
    bool IsDown() const { return down_; }

    // Scrolls the grid under a design point by `notches` wheel notches (positive shows what
    // is further down); false when there is no grid there.
    static bool Wheel(float x, float y, float notches);

    static constexpr float kTapSlop = 16.0f;  // design px a pointer may wander in a tap
    static constexpr float kWheelStep = 80.0f;  // design px per wheel notch

private:
    ui::Node* Held();  // the pressed node, if it is still in the tree
    void SetPressed(ui::Node* n, bool on);

    bool down_ = false;
    bool dragging_ = false;
    float downX_ = 0, downY_ = 0, lastY_ = 0;
    ui::Node* held_ = nullptr;  // node under the press (compared by identity only)
    ui::Node* dragGrid_ = nullptr;
};

// The top-most visible scrolling grid under a design point, or nullptr.
ui::Node* GridAt(ui::Node& root, float x, float y);

}  // namespace frontend
