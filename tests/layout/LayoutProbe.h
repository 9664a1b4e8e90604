#pragma once
// Lays a screen out with the real font and checks what a player would trip over: text or a
// button over or outside the frame of its window, two tappable targets on the same spot, text
// drawn smaller than can be read.
#include <string>
#include <vector>

#include "frontends/sdl/SdlCanvas.h"
#include "platform/Canvas.h"
#include "platform/ui/Widgets.h"

namespace layout {

// Text drawn at fewer output pixels (em size) than this cannot be read comfortably; the desktop
// window's minimum size keeps every design size at or above it (docs/desktop.md).
constexpr float kMinTextPixels = 12.0f;

// The inside of a framed sprite (the inner rule of a panel, plate, button or scroll), in design
// pixels, for a sprite drawn over `r`; false when the sprite has no frame.
bool FrameInside(const std::string& sprite, const ui::Rect& r, ui::Rect& inside, float& cornerCut);

struct TextDraw {
    ui::Node* node;
    std::string text;
    ui::Rect box;  // advance width by the real font x em size, in design pixels
    float size;  // design pixels
    ui::Rect clip;  // the grid clip it was drawn under (the design area when none)
    int order;  // draw order
};

// A canvas that measures with the real font and remembers every run of text and the node that
// drew it; with `forward` it also draws on the real canvas (for a screenshot).
class Probe : public Canvas {
public:
    Probe(sdlfe::SdlCanvas& real, bool forward) : real_(real), forward_(forward) {}
    void Begin() override;
    void End() override;
    void FillRect(const ui::Rect& r, ui::Color c) override;
    void StrokeRect(const ui::Rect& r, ui::Color c, float width) override;
    void DrawSprite(const std::string& name, const ui::Rect& r, ui::Color tint) override;
    void DrawText(const std::string& utf8, float x, float y, float size, ui::Color c) override;
    float MeasureText(const std::string& utf8, float size) override;
    void PushClip(const ui::Rect& r) override;
    void PopClip() override;

    // Draws the tree as ui::DrawTree does, telling which node draws what.
    void Walk(ui::Node& root);

    std::vector<TextDraw> texts;
    // Nodes in the order they were drawn (visible ones), with the clip they were drawn under.
    std::vector<std::pair<ui::Node*, ui::Rect>> drawn;

private:
    void WalkNode(ui::Node& n);
    sdlfe::SdlCanvas& real_;
    bool forward_;
    ui::Node* current_ = nullptr;
    std::vector<ui::Rect> clips_;
};

// Everything wrong with the screen `root` as the probe saw it, one line a fault; `scale` is the
// output pixels per design pixel.
std::vector<std::string> Check(ui::Node& root, const Probe& probe, float scale);

// A finger's target on the smallest phone the web build serves: 44 CSS px at 320 px wide, in
// design pixels (the browser sets this minimum hit size from its scale).
constexpr float kFingerPixels = 44.0f * ui::kDesignWidth / 320.0f;

// Targets a finger cannot be sure to reach at that size: with the minimum hit size set, a tap
// anywhere within 21 CSS px of the middle of a target's hit area (or on the middle of its
// art) must reach it, not a neighbour. One line a target, naming the neighbours that take
// its taps.
std::vector<std::string> CrowdedTargets(ui::Node& root, const Probe& probe);

}  // namespace layout
