/*
 * Estimates text width by summing a per-character share of the font size, so "Ab" at size 10 gives
 * 6.2 + 5.2 = 11.4.
 */
#include "platform/Canvas.h"

#include <cstdint>

float EstimateTextWidth(const std::string& s, float size) {
    float w = 0;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            w += (c == ' ' ? 0.3f : (c >= 'A' && c <= 'Z') ? 0.62f : 0.52f) * size;
            ++i;
        } else {
            // A stray continuation byte counts as length 1, so the loop still advances.
            int len = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
            // Two-byte sequences are accented Latin; longer ones are mostly CJK.
            w += (len == 2 ? 0.55f : 1.0f) * size;
            i += len;
        }
    }
    return w;
}
