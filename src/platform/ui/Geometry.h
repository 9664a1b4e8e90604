/*
 * Plain value types for colour, point and rectangle, plus the two constants of the design
 * resolution.
 */
#pragma once
#include <cstdint>
#include <string>

namespace ui {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    // 0xff8000 gives r 1, g 128/255 (about 0.5) and b 0; bits above the low 24 are ignored.
    static Color Rgb(uint32_t rgb, float a = 1.0f) {
        return Color{((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
    }
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color& o) const { return !(*this == o); }
};

struct Vec2 {
    float x = 0, y = 0;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // The right and bottom edges are outside, so a rectangle of no width or height contains
    // nothing.
    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// The portrait design resolution every front-end letterboxes.
constexpr float kDesignWidth = 750.0f;
constexpr float kDesignHeight = 1334.0f;

}  // namespace ui
