#pragma once
#include <string>
#include <vector>

namespace ui {
class Node;
}

// What the terminal game says to a player, in the game's language (scripts keep the English
// wording and the widgets' own names: they parse them).
namespace PlayerText {

bool Japanese();  // the game's language flag, read at each use
// `en` or `ja` by the game's language.
std::string Say(const char* en, const char* ja);

// The window that holds the input, as a player knows it ("the item list"), from the modal
// panels shown, bottom to top. Backdrops and fades are passed over for the window above them.
std::string WindowName(const std::vector<ui::Node*>& modals);
// How a shown text is headed in the game's language: English play keeps the label's name; in
// Japanese a label reads by what it shows, headed only where the screen names it by an icon
// ("LIFE", "スタミナ"), else "" (its lines alone).
std::string LabelHead(const std::string& labelName);
// Whether a modal panel is a screen change (a fade or flash) rather than a window.
bool IsTransition(const ui::Node& modal);

}  // namespace PlayerText
