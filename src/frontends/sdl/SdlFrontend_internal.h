#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Geometry.h"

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
// Darkens held tappable nodes the engine draws without a pressed look; `saved` restores them.
void ApplyPressedLook(ui::Node& n, std::vector<std::pair<ui::Color*, ui::Color>>& saved);

}  // namespace sdlfe
