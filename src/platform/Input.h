#pragma once
#include <string>

namespace ui {
enum class TextRefusal : int;
class Node;
}

// Input delivered to the current scene by every front-end, so taps and keys reach the same
// handlers whatever the device. Everything delivered here is recorded (Recording.h).
namespace Input {
// Why input cannot reach the scene now ("" when it can): a scene takes none before its
// start-up has run (its first frame), since its handlers would act on a scene not set up.
// Every call below refuses input then.
std::string Refusal();
// A tap at design coordinates (anywhere but on the focused text input ends its entry first). Returns the name of the node that took it ("" if none).
std::string Tap(float x, float y);
// Taps a visible tappable node by name; false if there is none.
bool TapNamed(const std::string& name);
// Taps a node a driver has found (the text front-end's `tap`, bots); returns what Click says.
bool Click(ui::Node& node);
// A key press: "1".."4", "escape", "enter", "i"; "tab", "shift+tab" (or "backtab") move the
// keyboard focus (ui/Focus.h), "space" and "enter" tap the focused target. False if nothing
// answers it.
bool Key(const std::string& key);
// Text for the focused text input; false if none is focused. `why` (when given) tells what the
// input refused (ui::TextRefusal::None when it took everything).
bool TypeText(const std::string& utf8, ui::TextRefusal* why = nullptr);
bool Backspace();
// Scrolls a list (a ui::Grid) by dy design pixels: a drag or the wheel.
void Scroll(ui::Node& grid, float dy);
}  // namespace Input
