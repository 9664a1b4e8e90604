#pragma once
#include <SDL.h>

#include <string>

#include "frontends/sdl/Letterbox.h"

namespace ui {
class Node;
}

namespace sdlfe {

// Turns SDL events into the engine's input (Input::Tap, Input::Key, Input::TypeText,
// Input::Backspace) for the current scene, so the desktop reaches the same handlers as the
// text front-end. Needs no window: tests feed it synthetic events.
//
// A tap is a press and a release on the same node (mouse or first finger), without a drag in
// between; while held, the node under the pointer is drawn pressed. A drag that starts on a
// scrolling grid scrolls it, as does the mouse wheel over it.
class InputTranslator {
public:
    void SetLetterbox(const Letterbox& lb) { box_ = lb; }
    const Letterbox& Box() const { return box_; }

    // Handles one event; returns true if it was input for the game (or changed the look).
    bool Handle(const SDL_Event& e);

    bool QuitRequested() const { return quit_; }
    // The input method's text being composed for the focused text input ("" when none).
    const std::string& Composition() const { return composition_; }
    // Forgets a held press (the scene changed under it).
    void Reset();

    static constexpr float kTapSlop = 16.0f;     // design px a pointer may wander in a tap
    static constexpr float kWheelStep = 80.0f;   // design px per wheel notch

private:
    void PointerDown(float x, float y);
    void PointerMove(float x, float y);
    void PointerUp(float x, float y);
    bool KeyDown(const SDL_KeyboardEvent& k);
    ui::Node* Held();  // the pressed node, if it is still in the tree
    void SetPressed(ui::Node* n, bool on);

    Letterbox box_;
    bool quit_ = false;
    bool down_ = false;
    bool dragging_ = false;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    float downX_ = 0, downY_ = 0, lastY_ = 0;
    ui::Node* held_ = nullptr;  // node under the press (compared by identity only)
    ui::Node* dragGrid_ = nullptr;
    float mouseX_ = 0, mouseY_ = 0;  // last pointer position, design px
    std::string composition_;
};

// The top-most visible scrolling grid under a design point, or nullptr.
ui::Node* GridAt(ui::Node& root, float x, float y);

}  // namespace sdlfe
