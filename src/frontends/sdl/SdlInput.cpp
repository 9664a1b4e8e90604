/*
 * Translates SDL events one at a time into taps, scrolls, keys and text for the engine. Mouse and
 * touch positions are mapped through the letterbox to design coordinates and feed one shared
 * pointer_, so mouse and finger never hold separate presses; fingerDown_ and finger_ tell which
 * finger owns the press. Key presses pass through KeyDown, which stands aside while composition_,
 * kept up to date by the text events, is not empty.
 */
#include "frontends/sdl/SdlInput.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/Widgets.h"

namespace sdlfe {
namespace {

// The key names the engine answers, for the keys a desktop player expects.
const char* ShortcutName(SDL_Keycode k) {
    // Keypad digits have keycodes of their own, so each is listed beside its number-row twin.
    switch (k) {
        case SDLK_1:
        case SDLK_KP_1: return "1";
        case SDLK_2:
        case SDLK_KP_2: return "2";
        case SDLK_3:
        case SDLK_KP_3: return "3";
        case SDLK_4:
        case SDLK_KP_4: return "4";
        case SDLK_i: return "i";
        case SDLK_F12: return "f12";  // the testers' panel, only built with --debug
        default: return nullptr;
    }
}

}  // namespace

// With fingerDown_ cleared, a finger still on the glass is ignored until it touches again. quit_
// and composition_ are kept.
void InputTranslator::Reset() {
    pointer_.Reset();
    fingerDown_ = false;
}

// The order of the checks matters: Escape, Enter and Tab come before the typing test and so work
// while an input is focused; Space and the shortcuts do not.
bool InputTranslator::KeyDown(const SDL_KeyboardEvent& k) {
    SDL_Keycode key = k.keysym.sym;
    bool typing = ui::FocusedInput() != nullptr;
    // While the input method composes, its keys are its own.
    if (!composition_.empty()) return false;
    // Must precede the repeat filter, so that holding Backspace keeps deleting.
    if (key == SDLK_BACKSPACE) return typing && Input::Backspace();
    if (k.repeat) return false;  // a held key answers once
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return Input::Key("escape");
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_RETURN2) return Input::Key("enter");
    if (key == SDLK_TAB) return Input::Key((k.keysym.mod & KMOD_SHIFT) ? "shift+tab" : "tab");
    if (typing) return false;  // letters and digits are text for the focused input
    if (k.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return false;
    if (key == SDLK_SPACE) return Input::Key("space");
    const char* name = ShortcutName(key);
    return name && Input::Key(name);
}

bool InputTranslator::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; return false;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can mirror touches as mouse events marked SDL_TOUCH_MOUSEID; taking those as
            // well would handle one touch twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            {
                ui::Vec2 d = box_.PointToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                fingerDown_ = false;  // the mouse takes over the pointer
                pointer_.Down(d.x, d.y);
            }
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            {
                ui::Vec2 d = box_.PointToDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                pointer_.Move(d.x, d.y);
            }
            // A hover without a press is ignored by Move, so it does not count as input.
            return pointer_.IsDown();
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            {
                ui::Vec2 d = box_.PointToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                pointer_.Up(d.x, d.y);
            }
            return true;
        case SDL_FINGERDOWN:
            if (fingerDown_ || pointer_.IsDown()) return false;  // only the first finger taps
            {
                ui::Vec2 d = box_.NormalizedToDesign(e.tfinger.x, e.tfinger.y);
                pointer_.Down(d.x, d.y);
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
            }
            return true;
        case SDL_FINGERMOTION:
            if (!fingerDown_ || e.tfinger.fingerId != finger_) return false;
            {
                ui::Vec2 d = box_.NormalizedToDesign(e.tfinger.x, e.tfinger.y);
                pointer_.Move(d.x, d.y);
            }
            return true;
        case SDL_FINGERUP:
            if (!fingerDown_ || e.tfinger.fingerId != finger_) return false;
            {
                fingerDown_ = false;
                ui::Vec2 d = box_.NormalizedToDesign(e.tfinger.x, e.tfinger.y);
                pointer_.Up(d.x, d.y);
            }
            return true;
        case SDL_MOUSEWHEEL: {
            ui::Vec2 d = box_.PointToDesign(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY));
            // preciseY carries fractions of a notch that the whole-number y can lose.
            float notches = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            // A flipped wheel reports the opposite sign, so that is undone first. One notch away
            // from the user is then 1, goes on as -1 and scrolls by -80 design pixels.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            // Wheel away from the user shows what is above.
            return frontend::PointerGestures::Wheel(d.x, d.y, -notches);
        }
        case SDL_KEYDOWN: return KeyDown(e.key);
        // Committed text ends the composition; left uncleared, it would keep KeyDown refusing
        // keys.
        case SDL_TEXTINPUT: composition_.clear(); return Input::TypeText(e.text.text);
        case SDL_TEXTEDITING:
            // The composed text is held here and not in the engine, so the redraw has to be
            // requested by hand.
            composition_ = e.edit.text;
            Engine::MarkDirty();
            return true;
        default: return false;
    }
}

}  // namespace sdlfe
