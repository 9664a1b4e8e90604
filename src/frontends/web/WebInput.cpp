/*
 * Follows one pointer from press to release in design coordinates and tells a tap from a list
 * scroll. A press stores the node and the list under it, moves may turn it into a drag, and a
 * release goes on to Input::Tap if it is over the held node. Both node pointers outlive the call
 * that set them, so they are looked up in the current scene's tree before being dereferenced.
 */
#include "frontends/web/WebInput.h"

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/Widgets.h"

namespace {

ui::Node* Root() {
    Scene* s = SceneManager::Current();
    return s ? &s->Root() : nullptr;
}

// Compares addresses without reading `target`, so it can be asked about a node that may no longer
// exist.
bool InTree(ui::Node& n, const ui::Node* target) {
    if (&n == target) return true;
    for (auto& c : n.Children())
        if (InTree(*c, target)) return true;
    return false;
}

// Children are searched before the node itself, last drawn first, so the topmost and innermost
// list wins.
ui::Node* GridAt(ui::Node& n, float x, float y) {
    if (!n.active || n.WorldAlpha() <= 0.004f) return nullptr;
    ui::Rect r = n.WorldRect();
    // Only a clipping node limits its children; others may have a list lying outside their own
    // rectangle.
    if (n.clipChildren && !r.Contains(x, y)) return nullptr;
    auto order = ui::DrawOrder(n);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (ui::Node* g = GridAt(**it, x, y)) return g;
    if (n.Kind() == ui::NodeKind::Grid && r.Contains(x, y)) return &n;
    return nullptr;
}

}  // namespace

// Forgets the held node once it has left the current tree, so callers get a live node or null.
ui::Node* WebInput::Held() {
    ui::Node* root = Root();
    if (!held_ || !root || !InTree(*root, held_)) {
        held_ = nullptr;
        return nullptr;
    }
    return held_;
}

void WebInput::SetPressed(ui::Node* n, bool on) {
    if (n && n->pressed != on) {
        n->pressed = on;
        Engine::MarkDirty();
    }
}

void WebInput::Reset() {
    if (ui::Node* h = Held()) SetPressed(h, false);
    held_ = nullptr;
    dragGrid_ = nullptr;
    down_ = dragging_ = false;
}

int WebInput::Pointer(int kind, float px, float py) {
    ui::Vec2 d = box_.PointToDesign(px, py);
    float x = d.x, y = d.y;
    ui::Node* root = Root();
    switch (kind) {
        case 0:
            Reset();
            down_ = true;
            downX_ = x;
            downY_ = y;
            lastY_ = y;
            if (!root) return 0;
            held_ = ui::HitTest(*root, x, y);
            dragGrid_ = GridAt(*root, x, y);
            SetPressed(held_, true);
            return 0;
        case 1:
            if (!down_ || !root) return 0;
            // The distance is measured from the press: 12 across and 12 down is about 17, past the
            // slop of 16. Coming back does not undo the drag.
            if (!dragging_ && std::hypot(x - downX_, y - downY_) > kTapSlop) {
                dragging_ = true;
                if (dragGrid_ && !InTree(*root, dragGrid_)) dragGrid_ = nullptr;
                // Dragging a list scrolls it and is no tap.
                if (dragGrid_) {
                    if (ui::Node* h = Held()) SetPressed(h, false);
                    held_ = nullptr;
                }
            }
            if (dragging_ && dragGrid_) {
                if (!InTree(*root, dragGrid_)) {
                    dragGrid_ = nullptr;
                    return 0;
                }
                // Moving up from 300 to 280 scrolls by 20. On the first step lastY_ is still the
                // press point, so the slop distance is scrolled too.
                static_cast<ui::Grid*>(dragGrid_)->ScrollBy(lastY_ - y);
                lastY_ = y;
                Engine::MarkDirty();
                return 0;
            }
            // The pressed look goes when the pointer slides off the node and returns when it
            // slides back.
            if (ui::Node* h = Held()) SetPressed(h, ui::HitTest(*root, x, y) == h);
            return 0;
        case 2: {
            if (!down_) return 0;
            down_ = false;
            ui::Node* h = Held();
            // Must be read before the fields are cleared below.
            bool scrolled = dragging_ && dragGrid_;
            SetPressed(h, false);
            held_ = nullptr;
            dragGrid_ = nullptr;
            dragging_ = false;
            if (!root || scrolled) return 0;
            if (ui::HitTest(*root, x, y) != h) return 0;  // released somewhere else: no tap
            return Input::Tap(x, y).empty() ? 0 : 1;
        }
        default:
            Reset();
            return 0;
    }
}

int WebInput::Wheel(float px, float py, float dy) {
    ui::Node* root = Root();
    if (!root) return 0;
    ui::Vec2 d = box_.PointToDesign(px, py);
    // GridAt returns only nodes of kind Grid, which the cast below relies on.
    ui::Node* g = GridAt(*root, d.x, d.y);
    if (!g) return 0;
    // dy is in notches, positive towards the user (further down the list).
    static_cast<ui::Grid*>(g)->ScrollBy(dy * kWheelStep);
    Engine::MarkDirty();
    return 1;
}
