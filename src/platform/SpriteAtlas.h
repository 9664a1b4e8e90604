#pragma once
#include <string>

#include "platform/ui/Geometry.h"

// Pixel sizes of the sprites in the asset set, read from each SVG's width and height (the
// drawing front-ends load the pictures themselves).
namespace SpriteAtlas {
std::string AssetDir();  // VADEREZ_ASSETS, else the build's asset folder
ui::Vec2 Size(const std::string& name);  // 480 x 480 for an unknown sprite
bool Exists(const std::string& name);
// The width and height an SVG's opening bytes give; `otherwise` for each it does not.
ui::Vec2 SvgSize(const std::string& head, ui::Vec2 otherwise);
}  // namespace SpriteAtlas
