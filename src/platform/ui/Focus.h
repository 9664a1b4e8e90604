#pragma once
#include <cstdint>
#include <string>

class Canvas;

// The keyboard focus: Tab / Shift-Tab move it through the targets a tap could act on now, in
// reading order (ui/Screen.h), Enter / Space tap it. It is off until the player first moves it,
// so pointer play and scripts see and draw nothing of it. While it is on it follows the
// windows: when one opens the focus goes into it, when it closes the focus goes back to where
// it was; a target that goes away hands the focus to the target now at its place in the order.
namespace ui {

class Node;

// The focused target, or null (focus off, or nothing in reach).
Node* KeyFocus();
bool KeyFocusOn();
// Brings the focus up to date with the tree (windows opened or closed, targets gone) and
// returns it. Cheap when the focus is off.
Node* RefreshKeyFocus(Node& root);
// Moves the focus `step` targets on (1: Tab, -1: Shift-Tab), wrapping, and turns it on.
// Returns the new focus (null when nothing can be reached).
Node* MoveKeyFocus(Node& root, int step);
// Puts the focus on the target of that name (turning it on) when a tap could reach it now, as
// the browser's accessible layer does when its focus moves. False when there is none.
bool SetKeyFocus(Node& root, const std::string& name);
// Turns the focus off and forgets every window it was following.
void ResetKeyFocus();
// A node is being destroyed.
void ForgetKeyFocus(const Node* n);
// Moves whenever the focus changes (part of the drawn tree's signature).
uint64_t KeyFocusSerial();
// The ring around the focused target, drawn over the tree.
void DrawFocusRing(Node& root, Canvas& canvas);

}  // namespace ui
