#pragma once
#include "platform/ui/Geometry.h"

namespace frontend {

// Fits the portrait design into an output of any size: uniform scale, centred, bars on the
// long sides. Output units are pixels; `pointScale` converts window points (what mouse events
// report) to pixels on HiDPI outputs.
struct Letterbox {
    int outW = static_cast<int>(ui::kDesignWidth);
    int outH = static_cast<int>(ui::kDesignHeight);
    float scale = 1.0f;  // output pixels per design pixel
    float offX = 0, offY = 0;  // top-left of the design area in output pixels
    float pointScaleX = 1.0f, pointScaleY = 1.0f;

    static Letterbox Fit(int outW, int outH, int windowW = 0, int windowH = 0);

    ui::Rect ToOutput(const ui::Rect& r) const {
        return ui::Rect{offX + r.x * scale, offY + r.y * scale, r.w * scale, r.h * scale};
    }
    // Window points (mouse) to design coordinates.
    ui::Vec2 PointToDesign(float px, float py) const {
        return ui::Vec2{(px * pointScaleX - offX) / scale, (py * pointScaleY - offY) / scale};
    }
    // Normalised 0..1 coordinates over the whole output (touch events) to design coordinates.
    ui::Vec2 NormalizedToDesign(float nx, float ny) const {
        return ui::Vec2{(nx * outW - offX) / scale, (ny * outH - offY) / scale};
    }
    bool InsideDesign(ui::Vec2 d) const { return d.x >= 0 && d.y >= 0 && d.x < ui::kDesignWidth && d.y < ui::kDesignHeight; }
};

inline Letterbox Letterbox::Fit(int w, int h, int windowW, int windowH) {
    Letterbox lb;
    lb.outW = w > 0 ? w : 1;
    lb.outH = h > 0 ? h : 1;
    float sx = lb.outW / ui::kDesignWidth, sy = lb.outH / ui::kDesignHeight;
    lb.scale = sx < sy ? sx : sy;
    lb.offX = (lb.outW - ui::kDesignWidth * lb.scale) * 0.5f;
    lb.offY = (lb.outH - ui::kDesignHeight * lb.scale) * 0.5f;
    lb.pointScaleX = windowW > 0 ? static_cast<float>(lb.outW) / windowW : 1.0f;
    lb.pointScaleY = windowH > 0 ? static_cast<float>(lb.outH) / windowH : 1.0f;
    return lb;
}

}  // namespace frontend
