#pragma once
#include <string>

#include "platform/ui/Geometry.h"

// What a front-end implements to draw the widget tree. Coordinates are design pixels; the
// front-end maps them to its output (letterbox, HiDPI).
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void Begin() {}
    virtual void End() {}
    virtual void FillRect(const ui::Rect& r, ui::Color c) = 0;
    virtual void StrokeRect(const ui::Rect& r, ui::Color c, float width) = 0;
    // Draws the sprite stretched over r; a missing sprite draws a framed placeholder.
    virtual void DrawSprite(const std::string& name, const ui::Rect& r, ui::Color tint) = 0;
    // One run of text with its top-left corner at (x, y).
    virtual void DrawText(const std::string& utf8, float x, float y, float size, ui::Color c) = 0;
    // Advance width of a run in design pixels.
    virtual float MeasureText(const std::string& utf8, float size) = 0;
    virtual void PushClip(const ui::Rect& r) = 0;
    virtual void PopClip() = 0;
};

// Metric estimate used where no font is loaded (text front-end, tests): CJK and other wide
// characters are one em, Latin about half an em.
float EstimateTextWidth(const std::string& utf8, float size);
