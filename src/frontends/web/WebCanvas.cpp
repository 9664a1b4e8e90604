/*
 * Converts design-space drawing calls to canvas pixels with the letterbox's scale and offset, then
 * hands them to the page. Begin opens a frame with the play area as the bottom clip, PushClip and
 * PopClip nest inside it, and End closes the frame. Measured text widths are cached in canvas
 * pixels and divided back to design units for the caller.
 */
#include "frontends/web/WebCanvas.h"

#include <algorithm>
#include <cmath>

#include "frontends/web/WebBridge.h"

void WebCanvas::SetLetterbox(const frontend::Letterbox& lb) {
    // Widths depend on the pixel size and not on the offsets, so a box that only moves keeps the
    // cache.
    if (lb.scale != box_.scale) measured_.clear();
    box_ = lb;
}

// Never below one pixel: size 12 at scale 0.5 gives 6, while size 1 at scale 0.25 rounds to 0 and
// becomes 1.
int WebCanvas::PixelSize(float size) const {
    int px = static_cast<int>(std::lround(size * box_.scale));
    return px < 1 ? 1 : px;
}

WebCanvas::PxRect WebCanvas::Snap(const ui::Rect& r) const {
    // Edges are rounded separately so that abutting rectangles stay abutting at any scale.
    float x0 = std::round(box_.offX + r.x * box_.scale), y0 = std::round(box_.offY + r.y * box_.scale);
    // At scale 1.5 and offset 0, spans 0 to 1 and 1 to 2 become 0 to 2 and 2 to 3; rounding each
    // width instead would give 2 and 2, and they would overlap.
    float x1 = std::round(box_.offX + (r.x + r.w) * box_.scale), y1 = std::round(box_.offY + (r.y + r.h) * box_.scale);
    return PxRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void WebCanvas::Begin() {
    vzCanvasBegin(box_.outW, box_.outH);
    // Nothing is drawn into the letterbox bars.
    clips_.clear();
    PxRect all = Snap(ui::Rect{0, 0, ui::kDesignWidth, ui::kDesignHeight});
    // PopClip refuses to remove this bottom entry, so a surplus pop cannot open the bars to
    // drawing.
    clips_.push_back(all);
    vzClipPush(all.x, all.y, all.w, all.h);
}

void WebCanvas::End() {
    clips_.clear();
    vzCanvasEnd();
}

void WebCanvas::FillRect(const ui::Rect& r, ui::Color c) {
    if (c.a <= 0.0f) return;
    PxRect px = Snap(r);
    if (px.w <= 0 || px.h <= 0) return;
    vzFillRect(px.x, px.y, px.w, px.h, c.r, c.g, c.b, c.a);
}

void WebCanvas::StrokeRect(const ui::Rect& r, ui::Color c, float width) {
    if (c.a <= 0.0f) return;
    PxRect px = Snap(r);
    if (px.w <= 0 || px.h <= 0) return;
    float t = std::max(1.0f, std::round(width * box_.scale));
    // The thickness is capped at half the shorter side, rounded up. In a box 6 pixels high the cap
    // is 3: the top and bottom bars then fill it and the sides are skipped.
    t = std::min(t, std::min(std::ceil(px.w / 2), std::ceil(px.h / 2)));
    vzFillRect(px.x, px.y, px.w, t, c.r, c.g, c.b, c.a);
    vzFillRect(px.x, px.y + px.h - t, px.w, t, c.r, c.g, c.b, c.a);
    // The sides run only between the two bars, so a translucent colour is not blended twice at the
    // corners.
    if (px.h > 2 * t) {
        vzFillRect(px.x, px.y + t, t, px.h - 2 * t, c.r, c.g, c.b, c.a);
        vzFillRect(px.x + px.w - t, px.y + t, t, px.h - 2 * t, c.r, c.g, c.b, c.a);
    }
}

void WebCanvas::DrawPlaceholder(const std::string& name, const PxRect& px, float alpha) {
    vzFillRect(px.x, px.y, px.w, px.h, 0.25f, 0.06f, 0.22f, 0.8f * alpha);
    // Back to design units, because StrokeRect, MeasureText and DrawText scale their arguments
    // themselves.
    ui::Rect design{(px.x - box_.offX) / box_.scale, (px.y - box_.offY) / box_.scale, px.w / box_.scale, px.h / box_.scale};
    StrokeRect(design, ui::Color{1.0f, 0.25f, 0.82f, alpha}, 2);
    float size = std::min(20.0f, design.h * 0.5f);
    if (size < 6.0f) return;
    float tw = MeasureText(name, size);
    // Leaves 4 design pixels free on each side: a name 200 wide at size 20 in a box 108 wide
    // shrinks to 20 * 100 / 200 = 10. At the floor of 6 it may still be too wide, and the clip
    // cuts it.
    if (tw > design.w - 8 && tw > 0) size = std::max(6.0f, size * (design.w - 8) / tw);
    tw = MeasureText(name, size);
    PushClip(design);
    DrawText(name, design.x + (design.w - tw) * 0.5f, design.y + (design.h - size * 1.2f) * 0.5f, size,
             ui::Color{1.0f, 0.85f, 1.0f, alpha});
    PopClip();
}

void WebCanvas::DrawSprite(const std::string& name, const ui::Rect& r, ui::Color tint) {
    if (tint.a <= 0.0f) return;
    PxRect px = Snap(r);
    if (px.w <= 0 || px.h <= 0) return;
    // A sprite still loading draws nothing; the page asks for a redraw when it arrives.
    if (vzSprite(name.c_str(), px.x, px.y, px.w, px.h, tint.r, tint.g, tint.b, tint.a) < 0)
        DrawPlaceholder(name, px, tint.a);
}

void WebCanvas::DrawText(const std::string& utf8, float x, float y, float size, ui::Color c) {
    if (utf8.empty() || c.a <= 0.0f) return;
    int px = PixelSize(size);
    // Each run owns an em box of `size` from y; the glyphs are centred on it.
    float ox = std::round(box_.offX + x * box_.scale);
    float oy = std::round(box_.offY + y * box_.scale);
    vzText(utf8.c_str(), ox, oy + px * 0.5f, static_cast<float>(px), c.r, c.g, c.b, c.a);
}

float WebCanvas::MeasureText(const std::string& utf8, float size) {
    if (utf8.empty()) return 0.0f;
    int px = PixelSize(size);
    // Sizes that round to the same pixel size share an entry: at scale 1, both 9.9 and 10.2 use
    // "10|text".
    std::string key = std::to_string(px) + "|" + utf8;
    auto it = measured_.find(key);
    float w;
    if (it != measured_.end()) {
        w = it->second;
    } else {
        w = static_cast<float>(vzMeasure(utf8.c_str(), static_cast<float>(px)));
        // Dropping the whole cache bounds its growth when texts keep changing; the widths are
        // simply measured again.
        if (measured_.size() > 8192) measured_.clear();
        measured_.emplace(std::move(key), w);
    }
    return w / box_.scale;
}

void WebCanvas::PushClip(const ui::Rect& r) {
    PxRect px = Snap(r);
    const PxRect& top = clips_.empty() ? PxRect{0, 0, static_cast<float>(box_.outW), static_cast<float>(box_.outH)}
                                       : clips_.back();
    // Intersecting with the clip on top means a nested clip can only narrow its parent. Rectangles
    // that do not meet give a zero size, which is still pushed so that the matching PopClip stays
    // balanced.
    float x0 = std::max(top.x, px.x), y0 = std::max(top.y, px.y);
    float x1 = std::min(top.x + top.w, px.x + px.w), y1 = std::min(top.y + top.h, px.y + px.h);
    PxRect out{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    clips_.push_back(out);
    vzClipPush(out.x, out.y, out.w, out.h);
}

void WebCanvas::PopClip() {
    if (clips_.size() <= 1) return;
    clips_.pop_back();
    vzClipPop();
}
