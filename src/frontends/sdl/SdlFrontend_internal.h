#pragma once
#include <string>

namespace ui {
class Node;
}

// Pieces of the desktop front-end that tests reach directly.
namespace sdlfe {

class SdlCanvas;

// The smallest picture the window may show, in output pixels: half the design size. The game's
// smallest text is 24 design pixels, so no text is ever drawn under 12 pixels (docs/desktop.md;
// tests/layout checks every screen at this size).
constexpr int kMinOutputW = 375, kMinOutputH = 667;

// "software" or "accelerated" for this machine, with the reason.
std::string DefaultRenderer(std::string& reason);
// Draws a scene's tree with the pressed looks and the input method's composition.
void DrawScene(ui::Node& root, SdlCanvas& canvas, const std::string& composition);

}  // namespace sdlfe
