#include "frontends/sdl/SdlInput.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/Widgets.h"

namespace sdlfe {
namespace {

ui::Node* Root() {
    Scene* s = SceneManager::Current();
    return s ? &s->Root() : nullptr;
}

bool InTree(ui::Node& n, const ui::Node* target) {
    if (&n == target) return true;
    for (auto& c : n.Children())
        if (InTree(*c, target)) return true;
    return false;
}

ui::Node* GridWalk(ui::Node& n, float x, float y) {
    if (!n.active || n.WorldAlpha() <= 0.004f) return nullptr;
    ui::Rect r = n.WorldRect();
    if (n.clipChildren && !r.Contains(x, y)) return nullptr;
    auto order = ui::DrawOrder(n);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (ui::Node* g = GridWalk(**it, x, y)) return g;
    if (n.Kind() == ui::NodeKind::Grid && r.Contains(x, y)) return &n;
    return nullptr;
}

// The key names the engine answers, for the keys a desktop player expects.
const char* ShortcutName(SDL_Keycode k) {
    switch (k) {
        case SDLK_1: case SDLK_KP_1: return "1";
        case SDLK_2: case SDLK_KP_2: return "2";
        case SDLK_3: case SDLK_KP_3: return "3";
        case SDLK_4: case SDLK_KP_4: return "4";
        case SDLK_i: return "i";
        case SDLK_F12: return "f12";  // the testers' panel, only built with --debug
        default: return nullptr;
    }
}

}  // namespace

ui::Node* GridAt(ui::Node& root, float x, float y) { return GridWalk(root, x, y); }

ui::Node* InputTranslator::Held() {
    ui::Node* root = Root();
    if (!held_ || !root || !InTree(*root, held_)) {
        held_ = nullptr;
        return nullptr;
    }
    return held_;
}

void InputTranslator::SetPressed(ui::Node* n, bool on) {
    if (n && n->pressed != on) {
        n->pressed = on;
        Engine::MarkDirty();
    }
}

void InputTranslator::Reset() {
    if (ui::Node* h = Held()) SetPressed(h, false);
    held_ = nullptr;
    dragGrid_ = nullptr;
    down_ = dragging_ = fingerDown_ = false;
}

void InputTranslator::PointerDown(float x, float y) {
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

void InputTranslator::PointerMove(float x, float y) {
    mouseX_ = x;
    mouseY_ = y;
    if (!down_) return;
    ui::Node* root = Root();
    if (!root) return;
    if (!dragging_ && std::hypot(x - downX_, y - downY_) > kTapSlop) {
        dragging_ = true;
        if (dragGrid_ && !InTree(*root, dragGrid_)) dragGrid_ = nullptr;
        // Dragging a list scrolls it and is no tap; off anything else the press stays a
        // possible tap until it is released elsewhere.
        if (dragGrid_) {
            if (ui::Node* h = Held()) SetPressed(h, false);
            held_ = nullptr;
        }
    }
    if (dragging_ && dragGrid_) {
        if (!InTree(*root, dragGrid_)) {
            dragGrid_ = nullptr;
            return;
        }
        static_cast<ui::Grid*>(dragGrid_)->ScrollBy(lastY_ - y);
        lastY_ = y;
        Engine::MarkDirty();
        return;
    }
    // The pressed look follows whether the pointer is still over the held node.
    if (ui::Node* h = Held()) SetPressed(h, ui::HitTest(*root, x, y) == h);
}

void InputTranslator::PointerUp(float x, float y) {
    if (!down_) return;
    down_ = false;
    ui::Node* root = Root();
    ui::Node* h = Held();
    bool scrolled = dragging_ && dragGrid_;
    SetPressed(h, false);
    held_ = nullptr;
    dragGrid_ = nullptr;
    dragging_ = false;
    if (!root || scrolled) return;
    if (ui::HitTest(*root, x, y) != h) return;  // released somewhere else: no tap
    Input::Tap(x, y);
}

bool InputTranslator::KeyDown(const SDL_KeyboardEvent& k) {
    SDL_Keycode key = k.keysym.sym;
    bool typing = ui::FocusedInput() != nullptr;
    // While the input method composes, its keys are its own.
    if (!composition_.empty()) return false;
    if (key == SDLK_BACKSPACE) return typing && Input::Backspace();
    if (k.repeat) return false;  // a held key answers once
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return Input::Key("escape");
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_RETURN2) return Input::Key("enter");
    if (typing) return false;  // letters and digits are text for the focused input
    if (k.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return false;
    const char* name = ShortcutName(key);
    return name && Input::Key(name);
}

bool InputTranslator::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            return false;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            {
                ui::Vec2 d = box_.PointToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                mouseX_ = d.x;
                mouseY_ = d.y;
                PointerDown(d.x, d.y);
            }
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            {
                ui::Vec2 d = box_.PointToDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                PointerMove(d.x, d.y);
            }
            return down_;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            {
                ui::Vec2 d = box_.PointToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                PointerUp(d.x, d.y);
            }
            return true;
        case SDL_FINGERDOWN:
            if (fingerDown_ || down_) return false;  // only the first finger taps
            {
                ui::Vec2 d = box_.NormalizedToDesign(e.tfinger.x, e.tfinger.y);
                PointerDown(d.x, d.y);
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
            }
            return true;
        case SDL_FINGERMOTION:
            if (!fingerDown_ || e.tfinger.fingerId != finger_) return false;
            {
                ui::Vec2 d = box_.NormalizedToDesign(e.tfinger.x, e.tfinger.y);
                PointerMove(d.x, d.y);
            }
            return true;
        case SDL_FINGERUP:
            if (!fingerDown_ || e.tfinger.fingerId != finger_) return false;
            {
                fingerDown_ = false;
                ui::Vec2 d = box_.NormalizedToDesign(e.tfinger.x, e.tfinger.y);
                PointerUp(d.x, d.y);
            }
            return true;
        case SDL_MOUSEWHEEL: {
            ui::Node* root = Root();
            if (!root) return false;
            ui::Vec2 d = box_.PointToDesign(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY));
            ui::Node* g = GridAt(*root, d.x, d.y);
            if (!g) return false;
            float notches = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            // Wheel away from the user shows what is above.
            static_cast<ui::Grid*>(g)->ScrollBy(-notches * kWheelStep);
            Engine::MarkDirty();
            return true;
        }
        case SDL_KEYDOWN:
            return KeyDown(e.key);
        case SDL_TEXTINPUT:
            composition_.clear();
            return Input::TypeText(e.text.text);
        case SDL_TEXTEDITING:
            composition_ = e.edit.text;
            Engine::MarkDirty();
            return true;
        default:
            return false;
    }
}

}  // namespace sdlfe
