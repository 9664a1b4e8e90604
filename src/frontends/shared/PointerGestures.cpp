/*
 * Turns press, move and release points into taps, pressed looks and grid scrolling on the current
 * scene. Down records the node and the grid under the press, Move decides whether it has become a
 * drag, and Up ends it and taps only if the release hits the held node. The scene can change
 * during a press, so stored node pointers are checked against the current tree before they are
 * dereferenced.
 */
#include "frontends/shared/PointerGestures.h"

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/Widgets.h"

namespace frontend {
namespace {

ui::Node* Root() {
    Scene* s = SceneManager::Current();
    return s ? &s->Root() : nullptr;
}

}  // namespace

// Searches children front to back before the node itself, so a grid nested in another wins. Only a
// clipping node rules out its children by its own rectangle; others may have children outside it.
ui::Node* GridAt(ui::Node& n, float x, float y) {
    if (!n.active || n.WorldAlpha() <= 0.004f) return nullptr;
    ui::Rect r = n.WorldRect();
    if (n.clipChildren && !r.Contains(x, y)) return nullptr;
    auto order = ui::DrawOrder(n);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (ui::Node* g = GridAt(**it, x, y)) return g;
    if (n.Kind() == ui::NodeKind::Grid && r.Contains(x, y)) return &n;
    return nullptr;
}

ui::Node* PointerGestures::Held() {
    ui::Node* root = Root();
    if (!held_ || !root || !ui::InTree(*root, held_)) {
        held_ = nullptr;
        return nullptr;
    }
    return held_;
}

// Marks the engine dirty only on a real change, so moving within the held node causes no redraws.
void PointerGestures::SetPressed(ui::Node* n, bool on) {
    if (n && n->pressed != on) {
        n->pressed = on;
        Engine::MarkDirty();
    }
}

void PointerGestures::Reset() {
    if (ui::Node* h = Held()) SetPressed(h, false);
    held_ = nullptr;
    dragGrid_ = nullptr;
    down_ = dragging_ = false;
}

void PointerGestures::Down(float x, float y) {
    Reset();
    down_ = true;
    downX_ = x;
    downY_ = y;
    lastY_ = y;
    ui::Node* root = Root();
    if (!root) return;
    held_ = ui::HitTest(*root, x, y);
    dragGrid_ = GridAt(*root, x, y);
    SetPressed(held_, true);
}

void PointerGestures::Move(float x, float y) {
    if (!down_) return;
    ui::Node* root = Root();
    if (!root) return;
    // From a press at (100, 100), a move to (110, 112) is about 15.6 away and still a tap; (112,
    // 112) is about 17 and starts a drag. Moving back does not undo it.
    if (!dragging_ && std::hypot(x - downX_, y - downY_) > kTapSlop) {
        dragging_ = true;
        if (dragGrid_ && !ui::InTree(*root, dragGrid_)) dragGrid_ = nullptr;
        // Dragging a list scrolls it and is no tap; off anything else the press stays a
        // possible tap until it is released elsewhere.
        if (dragGrid_) {
            if (ui::Node* h = Held()) SetPressed(h, false);
            held_ = nullptr;
        }
    }
    if (dragging_ && dragGrid_) {
        if (!ui::InTree(*root, dragGrid_)) {
            dragGrid_ = nullptr;
            return;
        }
        // lastY_ still holds the press position at the first scroll, so the distance covered
        // within the slop is not lost. Moving up from 300 to 290 scrolls by 10.
        Input::Scroll(*dragGrid_, lastY_ - y);
        lastY_ = y;
        return;
    }
    // The pressed look follows whether the pointer is still over the held node.
    if (ui::Node* h = Held()) SetPressed(h, ui::HitTest(*root, x, y) == h);
}

bool PointerGestures::Up(float x, float y) {
    if (!down_) return false;
    down_ = false;
    ui::Node* root = Root();
    // Held and the scrolled flag must be read before the fields below are cleared.
    ui::Node* h = Held();
    bool scrolled = dragging_ && dragGrid_;
    SetPressed(h, false);
    held_ = nullptr;
    dragGrid_ = nullptr;
    dragging_ = false;
    if (!root || scrolled) return false;
    if (ui::HitTest(*root, x, y) != h) return false;  // released somewhere else: no tap
    return !Input::Tap(x, y).empty();
}

bool PointerGestures::Wheel(float x, float y, float notches) {
    ui::Node* root = Root();
    if (!root) return false;
    ui::Node* g = GridAt(*root, x, y);
    if (!g) return false;
    Input::Scroll(*g, notches * kWheelStep);
    return true;
}

}  // namespace frontend
