#pragma once
#include <string>

namespace ui {
class Node;
}

// Pieces of the desktop front-end that tests reach directly.
namespace sdlfe {

class SdlCanvas;

// "software" or "accelerated" for this machine, with the reason.
std::string DefaultRenderer(std::string& reason);
// Draws a scene's tree with the pressed looks and the input method's composition.
void DrawScene(ui::Node& root, SdlCanvas& canvas, const std::string& composition);

}  // namespace sdlfe
