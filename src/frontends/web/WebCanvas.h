#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "frontends/shared/Letterbox.h"
#include "platform/Canvas.h"

// Draws the widget tree on the page's 2D canvas through library_vaderez.js. Positions are
// snapped to canvas pixels as on the desktop; text is set and measured at the pixel size it is
// drawn at, so the engine's wrapping agrees with the picture.
class WebCanvas : public Canvas {
public:
    void SetLetterbox(const frontend::Letterbox& lb);
    const frontend::Letterbox& Box() const { return box_; }
    // The font arrived or changed: measured widths are stale.
    void ForgetMeasures() { measured_.clear(); }

    void Begin() override;
    void End() override;
    void FillRect(const ui::Rect& r, ui::Color c) override;
    void StrokeRect(const ui::Rect& r, ui::Color c, float width) override;
    void DrawSprite(const std::string& name, const ui::Rect& r, ui::Color tint) override;
    void DrawText(const std::string& utf8, float x, float y, float size, ui::Color c) override;
    float MeasureText(const std::string& utf8, float size) override;
    void PushClip(const ui::Rect& r) override;
    void PopClip() override;

private:
    struct PxRect {
        float x, y, w, h;
    };
    PxRect Snap(const ui::Rect& r) const;
    int PixelSize(float size) const;
    void DrawPlaceholder(const std::string& name, const PxRect& px, float alpha);

    frontend::Letterbox box_;
    std::unordered_map<std::string, float> measured_;  // "px|text" -> width in canvas pixels
    std::vector<PxRect> clips_;
};
