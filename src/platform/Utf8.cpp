/*
 * Decodes and checks UTF-8 one character at a time. CharAt does all the checking; Next,
 * CountPrintable and Printable walk a string with it and differ in what they do when it returns 0:
 * substitute a code point, give up, or write the byte out in hex.
 */
#include "platform/Utf8.h"

namespace utf8 {

size_t CharAt(const std::string& s, size_t i, uint32_t& cp) {
    if (i >= s.size()) return 0;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        // C0 and C1 are refused as lead bytes because they could only start overlong forms, which
        // is why two-byte results need no range check below.
        len = 2;
        cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07u;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return len;
}

uint32_t Next(const std::string& s, size_t& i) {
    uint32_t cp = 0;
    const size_t len = CharAt(s, i, cp);
    if (len == 0) {
        ++i;
        return 0xFFFD;
    }
    i += len;
    return cp;
}

int CountPrintable(const std::string& s) {
    int chars = 0;
    for (size_t i = 0; i < s.size(); ++chars) {
        uint32_t cp = 0;
        const size_t len = CharAt(s, i, cp);
        if (len == 0 || IsControl(cp)) return -1;
        i += len;
    }
    return chars;
}

std::string Printable(const std::string& raw, size_t maxBytes, size_t maxChars, bool escapeQuotes) {
    static const char* const hex = "0123456789abcdef";
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < raw.size(); ++chars) {
        // Tested before each character, so the output can pass maxBytes: with a limit of 10 and 9
        // bytes held, one \xNN makes 13 and the dots 16.
        if (out.size() >= maxBytes || chars >= maxChars) {
            out += "...";
            break;
        }
        uint32_t cp = 0;
        const size_t len = CharAt(raw, i, cp);
        if (len > 0 && !IsControl(cp)) {
            if (escapeQuotes && (cp == '"' || cp == '\\')) out += '\\';
            out.append(raw, i, len);
            i += len;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
        ++i;
    }
    return out;
}

}  // namespace utf8
