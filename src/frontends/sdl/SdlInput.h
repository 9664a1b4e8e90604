#pragma once
#include <SDL.h>

#include <string>

#include "frontends/shared/Letterbox.h"
#include "frontends/shared/PointerGestures.h"

namespace sdlfe {

using frontend::Letterbox;

// Turns SDL events into the engine's input (Input::Tap, Input::Key, Input::TypeText,
// Input::Backspace) for the current scene, so the desktop reaches the same handlers as the
// text front-end. Needs no window: tests feed it synthetic events.
//
// The left mouse button and the first finger are the pointer of frontend::PointerGestures
// (taps, pressed look, list drags); the mouse wheel scrolls the list under it.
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

    static constexpr float kWheelStep = frontend::PointerGestures::kWheelStep;

private:
    bool KeyDown(const SDL_KeyboardEvent& k);

    Letterbox box_;
    frontend::PointerGestures pointer_;
    bool quit_ = false;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    std::string composition_;
};

}  // namespace sdlfe
