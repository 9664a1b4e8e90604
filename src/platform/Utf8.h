#pragma once
// UTF-8 as the game reads it: strictly formed (no overlong forms, surrogates or code points past
// U+10FFFF), and text for messages that cannot break a terminal or a log line.

#include <cstddef>
#include <cstdint>
#include <string>

namespace utf8 {

constexpr size_t kNoLimit = static_cast<size_t>(-1);

// Bytes (1-4) of the well-formed character at s[i], its code point in `cp`; 0 for a stray byte
// or a sequence that is cut short or malformed.
size_t CharAt(const std::string& s, size_t i, uint32_t& cp);
// The code point at s[i], moving i past it; a malformed byte reads as U+FFFD and is skipped alone.
uint32_t Next(const std::string& s, size_t& i);
inline bool IsControl(uint32_t cp) { return cp < 0x20 || cp == 0x7f; }
// Characters of well-formed text without ASCII control characters, or -1.
int CountPrintable(const std::string& s);

// `raw` for a message: well-formed printable characters kept, every other byte as \xNN (one
// character each), `"` and `\` behind a backslash when `escapeQuotes`. Cut with "..." once the
// output holds `maxBytes` bytes or `maxChars` characters.
std::string Printable(const std::string& raw, size_t maxBytes, size_t maxChars, bool escapeQuotes);

}  // namespace utf8
