/*
 * Writes a session's inputs, clock reads and store writes as lines of text framed with a CRC and a
 * length, and plays them back frame by frame to check that the program reaches the same state.
 * Recording runs through AddFileSink or EnableHistory, BeginSession, Started, the hooks and
 * EndSession; reading runs through ReadFile or Parse, SplitSessions, Playback::Begin, then
 * BeforeFrame and AfterFrame. Checkpoints carry two digests with the fields and keys changed since
 * the one before. Both sides share the escaping, value encoding, hashes and trackers, so a change
 * to one must fit the other.
 */
#include "platform/Recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Version.h"
#include "platform/ui/Widgets.h"

namespace Recording {

// ------------------------------------------------------------------ the format

namespace {
const char kHex[] = "0123456789abcdef";

// These bytes carry meaning in the format: control bytes and spaces end lines or words, '=' parts
// a name from its value, '%' opens an escape and a lone '~' is an empty text. Bytes from 0x80 up
// pass unchanged, so UTF-8 letters stay readable.
bool NeedsEscape(unsigned char c) { return c <= 0x20 || c == 0x7f || c == '%' || c == '=' || c == '~'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Filled from the right, so v is padded with zeros on the left and bits above 4 * digits are
// dropped: Hex(0x1f, 4) gives "001f".
std::string Hex(uint64_t v, int digits) {
    std::string s(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = kHex[v & 15];
    return s;
}

bool ParseHex(const char* s, size_t n, uint64_t& out) {
    // Sixteen digits fill 64 bits; a seventeenth would push the first one out unnoticed. An empty
    // text is refused, not read as 0.
    if (n == 0 || n > 16) return false;
    out = 0;
    for (size_t i = 0; i < n; ++i) {
        int d = HexDigit(s[i]);
        if (d < 0) return false;
        out = out << 4 | static_cast<uint64_t>(d);
    }
    return true;
}
bool ParseHex(std::string_view s, uint64_t& out) { return ParseHex(s.data(), s.size(), out); }

bool ParseInt64(const std::string& s, int64_t& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtoll reports overflow through errno but leaves it alone on success, so an old error has
    // to be cleared first.
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // Trailing characters leave `end` short of the terminator, so "12x" is refused, as is a number
    // out of range.
    if (errno || !end || *end) return false;
    out = v;
    return true;
}

// The parser reads a frame number and a length on every line: plain digits are read in place,
// anything else as strtoll reads it.
bool ParseInt64(const char* s, size_t n, int64_t& out) {
    // Eighteen digits reach at most 999999999999999999, which fits in int64_t, so the loop needs
    // no overflow check. Longer texts and signs go to strtoll.
    if (n == 0 || n > 18) return ParseInt64(std::string(s, n), out);
    int64_t v = 0;
    for (size_t i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9') return ParseInt64(std::string(s, n), out);
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}
bool ParseInt64(std::string_view s, int64_t& out) { return ParseInt64(s.data(), s.size(), out); }
}  // namespace

namespace {
// Escape(raw) appended to `out`, written in place (a checkpoint escapes long field texts).
void AppendEscaped(std::string& out, std::string_view raw) {
    // An empty text needs a visible word, since two spaces in a row read as damage. A real "~" is
    // written as "%7e", so the two stay apart.
    if (raw.empty()) {
        out += '~';
        return;
    }
    const size_t at = out.size();
    // A byte takes at most three characters ("%20" for a space), so this is room enough; the
    // string is cut to the written length at the end. Text already in `out` stays in front.
    out.resize(at + raw.size() * 3);
    char* o = &out[at];
    for (unsigned char c : raw) {
        if (NeedsEscape(c)) {
            *o++ = '%';
            *o++ = kHex[c >> 4];
            *o++ = kHex[c & 15];
        } else {
            *o++ = static_cast<char>(c);
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
}
}  // namespace

std::string Escape(const std::string& raw) {
    std::string out;
    AppendEscaped(out, raw);
    return out;
}

namespace {
// Reverses AppendEscaped, replacing what `out` held: "a%20b" gives "a b". On failure `out` is left
// with the part read so far.
bool UnescapeTo(const char* word, size_t n, std::string& out) {
    out.clear();
    if (n == 1 && word[0] == '~') return true;
    for (size_t i = 0; i < n; ++i) {
        if (word[i] != '%') {
            out += word[i];
            continue;
        }
        // i + 2 is the place of the second hex digit, so it must still lie inside the word: "a%2"
        // is refused.
        if (i + 2 >= n) return false;
        int a = HexDigit(word[i + 1]), b = HexDigit(word[i + 2]);
        if (a < 0 || b < 0) return false;
        out += static_cast<char>(a << 4 | b);
        i += 2;
    }
    return true;
}

// Whether `word` reads as `raw` (as UnescapeTo reads it), without making the text.
bool ReadsAs(std::string_view word, std::string_view raw) {
    if (word.size() == 1 && word[0] == '~') return raw.empty();
    // Without a '%' the word is its own text, and a plain comparison settles it.
    if (word.find('%') == std::string_view::npos) return word == raw;
    const size_t n = word.size();
    size_t j = 0;
    // i walks the word and j the text: an escape moves i by three and j by one.
    for (size_t i = 0; i < n; ++i, ++j) {
        char c = word[i];
        if (c == '%') {
            if (i + 2 >= n) return false;
            const int a = HexDigit(word[i + 1]), b = HexDigit(word[i + 2]);
            if (a < 0 || b < 0) return false;
            c = static_cast<char>(a << 4 | b);
            i += 2;
        }
        if (j >= raw.size() || raw[j] != c) return false;
    }
    // The word may have run out first, in which case it spells just the beginning of the text.
    return j == raw.size();
}

// Whether `word` is Escape(raw), byte for byte, without making it.
bool IsEscapeOf(std::string_view word, std::string_view raw) {
    // Stricter than ReadsAs: "%7E" reads as "~", but Escape writes lower-case digits, so it does
    // not pass here.
    if (raw.empty()) return word == "~";
    size_t i = 0;
    for (unsigned char c : raw) {
        if (NeedsEscape(c)) {
            if (i + 3 > word.size() || word[i] != '%' || word[i + 1] != kHex[c >> 4] || word[i + 2] != kHex[c & 15])
                return false;
            i += 3;
        } else {
            if (i >= word.size() || word[i] != static_cast<char>(c)) return false;
            ++i;
        }
    }
    return i == word.size();
}

// EncodeValue into a buffer kept by the caller (a checkpoint compares a few dozen values).
void EncodeValueTo(const Prefs::Value* v, std::string& out) {
    out.clear();
    // "-" can't be mistaken for a present value, since those open with a type letter and a colon.
    if (!v) {
        out = '-';
        return;
    }
    switch (v->type) {
        case Prefs::Type::Int: {
            char buf[16];
            const char* end = std::to_chars(buf, buf + sizeof buf, v->i).ptr;  // as "%d" writes it
            out.append("i:", 2).append(buf, static_cast<size_t>(end - buf));
            return;
        }
        case Prefs::Type::Float: {
            uint32_t bits;
            // The bits are written instead of a decimal number, so that -0, a NaN and the last
            // binary digit survive the round trip: 1.5f becomes "f:3fc00000".
            std::memcpy(&bits, &v->f, sizeof bits);
            out.append("f:", 2);
            for (int i = 7; i >= 0; --i) out += kHex[(bits >> (4 * i)) & 15];
            return;
        }
        case Prefs::Type::String:
            out.append("s:", 2);
            AppendEscaped(out, v->s);
            return;
    }
    out = '-';
}
}  // namespace

bool Unescape(std::string_view word, std::string& out) { return UnescapeTo(word.data(), word.size(), out); }

std::string EncodeValue(const Prefs::Value* v) {
    std::string out;
    EncodeValueTo(v, out);
    return out;
}

// Returns whether the word is well formed, and tells through `present` whether it holds a value.
// "-" is well formed with `present` false and leaves v as it was; a failure also leaves `present`
// false, since it is set at the very end.
bool DecodeValue(std::string_view word, bool& present, Prefs::Value& v) {
    present = false;
    if (word == "-") return true;
    if (word.size() < 2 || word[1] != ':') return false;
    const std::string_view body = word.substr(2);
    v = Prefs::Value{};
    if (word[0] == 'i') {
        int64_t n;
        // Checked before the value is narrowed, so "i:2147483648" is refused instead of wrapping
        // to a negative int.
        if (!ParseInt64(body, n) || n < INT32_MIN || n > INT32_MAX) return false;
        v.type = Prefs::Type::Int;
        v.i = static_cast<int>(n);
    } else if (word[0] == 'f') {
        uint64_t bits;
        // Exactly eight digits, as EncodeValueTo writes them, so the cast to 32 bits below loses
        // nothing.
        if (body.size() != 8 || !ParseHex(body, bits)) return false;
        const uint32_t b32 = static_cast<uint32_t>(bits);
        v.type = Prefs::Type::Float;
        std::memcpy(&v.f, &b32, sizeof v.f);
    } else if (word[0] == 's') {
        v.type = Prefs::Type::String;
        if (!Unescape(body, v.s)) return false;
    } else {
        return false;
    }
    present = true;
    return true;
}

std::string DescribeValue(std::string_view encoded) {
    bool present = false;
    Prefs::Value v;
    // A word that can't be decoded is shown as it stands, so that a failure message still has
    // something to quote.
    if (!DecodeValue(encoded, present, v)) return std::string(encoded);
    if (!present) return "absent";
    switch (v.type) {
        case Prefs::Type::Int: return std::to_string(v.i) + " (int)";
        case Prefs::Type::Float: {
            char buf[48];
            std::snprintf(buf, sizeof buf, "%g (float)", static_cast<double>(v.f));
            return buf;
        }
        case Prefs::Type::String: return "\"" + Prefs::Quote(v.s, 60) + "\" (string)";
    }
    return std::string(encoded);
}

namespace {
// Eight tables, so that eight bytes are folded in per step (every line of a replayed history
// is checked).
struct CrcTables {
    uint32_t t[8][256];
    CrcTables() {
        for (uint32_t i = 0; i < 256; ++i) {
            // t[0] is the usual byte-at-a-time table of the CRC-32 that zlib and PNG use, worked
            // lowest bit first.
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        // t[k][i] is what byte i adds to the CRC once k more bytes have passed behind it. It comes
        // from t[k - 1] by running one zero byte through t[0].
        for (uint32_t i = 0; i < 256; ++i)
            for (int k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    }
};

uint32_t Crc32Of(const unsigned char* p, size_t n) {
    // Built on the first call and kept for the later ones.
    static const CrcTables tables;
    const auto& t = tables.t;
    uint32_t c = 0xFFFFFFFFu;
    for (; n >= 8; p += 8, n -= 8) {
        // Put together by shifts, so neither the machine's byte order nor the pointer's alignment
        // matters. The running CRC is 32 bits wide and so overlaps the first four of the eight
        // bytes.
        const uint32_t lo = c ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        // The first byte has seven more behind it in this step and goes through t[7]; the last has
        // none and goes through t[0].
        c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^ t[2][p[5]] ^
            t[1][p[6]] ^ t[0][p[7]];
    }
    // The zero to seven bytes left over go one at a time: 20 bytes take two steps above and four
    // here.
    for (; n > 0; ++p, --n) c = t[0][(c ^ *p) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}
}  // namespace

uint32_t Crc32(const std::string& bytes) {
    return Crc32Of(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// The running hash is passed in, so hashing pieces in turn, each with the last result, equals one
// call over the joined bytes.
uint64_t Fnv(const std::string& bytes, uint64_t h) {
    for (unsigned char b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

// The length counts the payload's bytes without the line end, so "start" becomes eight hex digits
// followed by " 5 start". The payload must hold no newline, since Parse cuts lines there; Escape
// sees to that for free text.
std::string FrameLine(const std::string& payload) {
    return Hex(Crc32(payload), 8) + " " + std::to_string(payload.size()) + " " + payload + "\n";
}

std::string EntryPayload(const Entry& e) {
    std::string p;
    // A negative frame marks a set-up entry and is not written. The words are joined as they
    // stand, already escaped: frame 12, kind "key" and the word "a" give "@12 key a".
    if (e.frame >= 0) p = "@" + std::to_string(e.frame) + " ";
    p += e.kind;
    for (std::string_view a : e.args) p.append(" ").append(a);
    return p;
}

namespace {
// A framed line's payload, or false when the line is damaged. The payload is viewed in place:
// a replay reads every line of a long history before it starts.
bool Unframe(const char* line, size_t size, std::string_view& payload) {
    // Twelve is the shortest line there can be: eight digits, a space, one digit of length, a
    // space and one byte of payload. The check also keeps line[8] and the search below inside the
    // line.
    if (size < 12 || line[8] != ' ') return false;
    uint64_t crc;
    if (!ParseHex(line, 8, crc)) return false;
    const char* sp = static_cast<const char*>(std::memchr(line + 9, ' ', size - 9));
    if (!sp) return false;
    int64_t len;
    if (!ParseInt64(line + 9, static_cast<size_t>(sp - (line + 9)), len) || len < 0) return false;
    payload = std::string_view(sp + 1, static_cast<size_t>(line + size - (sp + 1)));
    // The length is compared first, so a line that was cut short is refused without working out
    // its CRC.
    return static_cast<int64_t>(payload.size()) == len &&
           Crc32Of(reinterpret_cast<const unsigned char*>(payload.data()), payload.size()) == crc;
}

// Words split at single spaces (an empty word is damage), appended to `words`. The entry's
// words are valid until the next entry is parsed (Parse sets them again at the end).
bool ParsePayload(std::string_view payload, Entry& e, std::vector<std::string_view>& words) {
    const size_t n = payload.size();
    size_t i = 0;
    auto next = [&](size_t& from, size_t& to) {
        to = payload.find(' ', from);
        if (to == std::string_view::npos) to = n;
    };
    size_t end;
    next(i, end);
    // -1 means no frame. A written frame may not be negative, so "@-1 tap" is damage and not a
    // set-up entry.
    e.frame = -1;
    if (end > i && payload[i] == '@') {
        if (!ParseInt64(payload.data() + i + 1, end - i - 1, e.frame) || e.frame < 0) return false;
        if (end >= n) return false;  // no kind
        i = end + 1;
        next(i, end);
    }
    // Catches an empty payload and a second space after the frame.
    if (end == i) return false;
    e.kind = payload.substr(i, end - i);
    const size_t first = words.size();
    while (end < n) {
        // A payload ending in a space gets here too: end is n - 1, so i becomes n and the empty
        // last word is caught as damage.
        i = end + 1;
        next(i, end);
        if (end == i) {
            // The broken entry's words are taken back, so that the shared vector holds the words
            // of whole entries alone. Parse finds an entry's words by counting and relies on that.
            words.resize(first);
            return false;
        }
        words.push_back(payload.substr(i, end - i));
    }
    // The pointer goes stale as soon as `words` grows and moves its storage. The count stays
    // right, and Parse uses it to set the pointer again.
    e.args = Words(words.data() + first, words.size() - first);
    return true;
}
}  // namespace

namespace {
// A format number this version reads, or the error naming `what` and the formats it reads.
bool ReadFormat(std::string_view word, const std::string& what, int64_t& format, std::string& error) {
    // A word that is no number and a number out of range end in the same message, which quotes the
    // word as it was read.
    if (ParseInt64(word, format) && format >= kOldestFormat && format <= kFormat) return true;
    error = what + " is in format " + std::string(word) + "; this version reads formats " + std::to_string(kOldestFormat) +
            " and " + std::to_string(kFormat);
    return false;
}
}  // namespace

bool Parse(const std::string& bytes, Parsed& out, std::string& error) { return Parse(std::string(bytes), out, error); }

bool Parse(std::string&& bytesIn, Parsed& out, std::string& error) {
    out = Parsed{};
    // Moved into its final place before a view into it is made, since moving a short string later
    // would move its characters too. The entries view these bytes, so `out` shares their
    // ownership.
    auto owned = std::make_shared<const std::string>(std::move(bytesIn));
    const std::string& bytes = *owned;
    // Every entry's words in one vector, in the order of the entries: it grows as it is filled,
    // and the entries are pointed at their words once it is whole.
    auto words = std::make_shared<std::vector<std::string_view>>();
    out.bytes = owned;
    out.words = words;
    // The words lie in entry order behind the magic line's, so adding up the counts finds where an
    // entry begins. With one magic word and entries of 2 and 3 words, they start at 1 and 3.
    auto pointWords = [&out, &words](size_t magicWords) {
        size_t at = magicWords;
        for (Entry& e : out.entries) {
            e.args = Words(words->data() + at, e.args.size());
            at += e.args.size();
        }
    };
    size_t magicWords = 0;
    size_t pos = 0, lineNo = 0;
    bool sawMagic = false;
    while (pos < bytes.size()) {
        const size_t nl = bytes.find('\n', pos);
        ++lineNo;
        // True when nothing follows this line, whether or not it ends in a newline.
        const bool last = nl == std::string::npos || nl + 1 >= bytes.size();
        Entry e;
        std::string_view payload;
        // The newline is part of a whole line, so a final line without one counts as torn even if
        // its text is complete. ParsePayload runs after the CRC has matched.
        const bool whole = nl != std::string::npos && Unframe(bytes.data() + pos, nl - pos, payload) &&
                           ParsePayload(payload, e, *words);
        if (!whole) {
            // Damage in the last line is taken as a cut-off write, and the entries before it are
            // kept with success. Damage further up means something in the middle is lost, so the
            // parse fails.
            if (last && sawMagic) {
                out.tornTail = true;  // a process killed while writing: the rest is whole
                pointWords(magicWords);
                return true;
            }
            error = sawMagic ? "damaged entry at line " + std::to_string(lineNo) +
                                   (out.entries.empty() ? std::string()
                                                        : " (after frame " + std::to_string(out.entries.back().frame) + ")")
                             : std::string("not a Vaderez recording");
            // The entries read before the damage stay in `out`, so their words have to be set here
            // as well.
            pointWords(magicWords);
            return false;
        }
        if (!sawMagic) {
            // The first line must be the one AddFileSink writes: the magic kind, no frame and one
            // word, the format.
            if (e.kind != kMagic || e.frame >= 0 || e.args.size() != 1) {
                error = "not a Vaderez recording";
                return false;
            }
            int64_t format = 0;
            if (!ReadFormat(e.args[0], "the recording", format, error)) return false;
            sawMagic = true;
            // The magic line's words stay at the front of the vector though no entry owns them, so
            // pointWords has to step over them.
            magicWords = words->size();
        } else {
            e.line = lineNo;
            out.entries.push_back(e);
        }
        pos = nl + 1;
        // Moves past whole lines alone, so with a torn tail it tells where the good part of the
        // recording ends.
        out.wholeBytes = pos;
    }
    if (!sawMagic) {
        error = "not a Vaderez recording (empty)";
        return false;
    }
    pointWords(magicWords);
    return true;
}

bool ReadFile(const std::string& path, Parsed& out, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    // Read as `ss << f.rdbuf()` reads (to the end, whatever the file is), without the copies.
    std::string bytes;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The size merely saves reallocations. Where it can't be had, the loop below still reads to
    // the end.
    if (!ec) bytes.reserve(static_cast<size_t>(size));
    char buf[1 << 16];
    for (std::streamsize n; (n = f.rdbuf()->sgetn(buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<size_t>(n));
    if (!Parse(std::move(bytes), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool SplitSessions(const std::vector<Entry>& entries, std::vector<Session>& out, std::string& error) {
    std::vector<Entry> copy = entries;
    return SplitSessions(std::move(copy), out, error);
}

// A "session" entry opens a session, entries without a frame up to "start" are its set-up, and
// entries with a frame after that are its play. An entry out of place is an error. The words still
// point into the storage that Parsed owns, so Parsed has to outlive the sessions.
bool SplitSessions(std::vector<Entry>&& entries, std::vector<Session>& out, std::string& error) {
    out.clear();
    bool started = false;
    for (Entry& e : entries) {
        if (e.kind == "session" && e.frame < 0) {
            Session s;
            s.line = e.line;
            for (std::string_view a : e.args) {
                const size_t eq = a.find('=');
                std::string k, v;
                // The first '=' is the separator, since Escape writes one inside a name or a value
                // as "%3d". An option given twice keeps the later value.
                if (eq == std::string_view::npos || !Unescape(a.substr(0, eq), k) || !Unescape(a.substr(eq + 1), v)) {
                    error = "damaged session header at line " + std::to_string(e.line);
                    return false;
                }
                s.options[k] = v;
            }
            auto format = s.options.find("format");
            // A header without a format keeps the default that Session starts with.
            if (format != s.options.end()) {
                int64_t f = 0;
                if (!ReadFormat(format->second, "session at line " + std::to_string(e.line), f, error)) return false;
                s.format = static_cast<int>(f);
            }
            out.push_back(std::move(s));
            // The new session needs its own "start", even when the one before broke off without an
            // "end".
            started = false;
            continue;
        }
        if (out.empty()) {
            error = "entry before the first session at line " + std::to_string(e.line);
            return false;
        }
        if (e.kind == "start" && e.frame < 0) {
            started = true;
            continue;
        }
        if (!started) {
            if (e.frame >= 0) {
                error = "frame entry before the session started at line " + std::to_string(e.line);
                return false;
            }
            out.back().setup.push_back(std::move(e));
        } else {
            if (e.frame < 0) {
                error = "set-up entry after the session started at line " + std::to_string(e.line);
                return false;
            }
            out.back().play.push_back(std::move(e));
        }
    }
    return true;
}

// ------------------------------------------------------------------ the probe

namespace {
StateProbe probe;
// Handed to the probe with the contents of the last call still in it; nothing here clears it in
// between, so the probe has to bring it up to date itself.
std::vector<std::pair<std::string, std::string>> probed;

// The same steps as Fnv, but over raw memory, so that several pieces can be chained without
// joining them in a string.
inline uint64_t FnvBytes(const void* p, size_t n, uint64_t h) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
    return h;
}
}  // namespace

void SetStateProbe(StateProbe p) {
    probe = std::move(p);
    // A new probe must not start from the fields of the old one.
    probed.clear();
}

// The reference is to a shared list, so what it shows changes with the next call.
const std::vector<std::pair<std::string, std::string>>& ProbeState() {
    if (probe)
        probe(probed);
    else
        probed.clear();
    return probed;
}

// The '=' and the newline go into the hash so that ("ab", "c") and ("a", "bc") come out apart. The
// order counts too: the same fields in another order give another digest.
uint64_t StateDigest(const std::vector<std::pair<std::string, std::string>>& state) {
    uint64_t h = 1469598103934665603ull;
    for (const auto& [k, v] : state) {
        h = FnvBytes(k.data(), k.size(), h);
        h = FnvBytes("=", 1, h);
        h = FnvBytes(v.data(), v.size(), h);
        h = FnvBytes("\n", 1, h);
    }
    return h;
}

uint64_t StoreDigest(const std::map<std::string, Prefs::Value>& store) {
    // Over the stored bits, without making text: a checkpoint digests the whole store. (A chain
    // over every key: keeping the chain up to the first changed key costs more than it saves,
    // since the keys that change most sort early.)
    uint64_t h = 1469598103934665603ull;
    for (const auto& [k, v] : store) {
        // The length goes in ahead of the bytes, so that the end of one part can't be taken for
        // the beginning of the next. Texts below are treated the same way.
        const uint32_t len = static_cast<uint32_t>(k.size());
        h = FnvBytes(&len, sizeof len, h);
        h = FnvBytes(k.data(), k.size(), h);
        const unsigned char type = static_cast<unsigned char>(v.type);
        h = FnvBytes(&type, 1, h);
        if (v.type == Prefs::Type::Int) {
            h = FnvBytes(&v.i, sizeof v.i, h);
        } else if (v.type == Prefs::Type::Float) {
            // The bits count here, so 0.0 and -0.0 give different digests although they compare
            // equal.
            h = FnvBytes(&v.f, sizeof v.f, h);
        } else {
            const uint32_t n = static_cast<uint32_t>(v.s.size());
            h = FnvBytes(&n, sizeof n, h);
            h = FnvBytes(v.s.data(), v.s.size(), h);
        }
    }
    return h;
}

namespace {
// Format 2's hash: eight bytes a step (little-endian, the last word padded with zeros), each
// step through MurmurHash3's finaliser, which mixes every bit into every other.
inline uint64_t Fmix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

uint64_t Hash64(const void* data, size_t n, uint64_t seed) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // The length is part of the starting value. Without it, one zero byte and two would hash
    // alike, since the last word is padded with zeros.
    uint64_t h = Fmix(seed ^ static_cast<uint64_t>(n));
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        std::memcpy(&w, p, sizeof w);
#else
        // Puts p[0] in the lowest byte, as the memcpy above does on a little-endian machine, so
        // that both ways give the same hash.
        for (int i = 7; i >= 0; --i) w = w << 8 | p[i];
#endif
        h = Fmix(h ^ w);
    }
    if (n > 0) {
        uint64_t w = 0;
        // The last one to seven bytes are placed in the same order: the bytes 01 02 make the word
        // 0x0201.
        for (size_t i = n; i-- > 0;) w = w << 8 | p[i];
        h = Fmix(h ^ w);
    }
    return h;
}

// A stored value's bytes for its mix: the type's letter, then the int or the float's bits
// (little-endian) or the text.
void ValueBytes(const Prefs::Value& v, std::string& out) {
    // The letter added below keeps the types apart: int 0 and float 0.0 have the same four zero
    // bytes.
    out.clear();
    auto le32 = [&out](uint32_t x) {
        for (int i = 0; i < 4; ++i, x >>= 8) out += static_cast<char>(x & 0xFF);
    };
    switch (v.type) {
        case Prefs::Type::Int:
            out += 'i';
            le32(static_cast<uint32_t>(v.i));
            return;
        case Prefs::Type::Float: {
            uint32_t bits;
            std::memcpy(&bits, &v.f, sizeof bits);
            out += 'f';
            le32(bits);
            return;
        }
        case Prefs::Type::String:
            out += 's';
            out += v.s;
            return;
    }
}

uint64_t EntryMix(const std::string& key, const Prefs::Value& v) {
    // Kept between calls so that its storage is used again, as the trackers call this for each
    // changed value.
    static std::string bytes;
    ValueBytes(v, bytes);
    return Mix(key, bytes);
}

// Both state trackers read this list, and its order is the order of their State().
std::vector<StateField> stateFields;

// A session's state as format 2 reads it: the last bytes and text of each field and the sum of
// their mixes. A field is formatted only when its bytes changed, which is exact since its text
// depends on them alone; its mix changes only when its text did.
class StateTracker {
public:
    // The next update reads (and reports) every field.
    void Reset() {
        // Emptying fields_ is what makes the next Update start over, since its size then no longer
        // matches stateFields.
        state_.clear();
        fields_.clear();
        sum_ = 0;
    }
    template <class Changed>
    void Update(Changed&& changed) {
        if (fields_.size() != stateFields.size()) {
            fields_.assign(stateFields.size(), Field{});
            state_.assign(stateFields.size(), {});
            sum_ = 0;
        }
        for (size_t i = 0; i < stateFields.size(); ++i) {
            const StateField& def = stateFields[i];
            const std::string_view now = def.bytes();
            Field& f = fields_[i];
            // `seen` is tested first so that a field whose bytes are empty is still reported once
            // after a Reset.
            if (f.seen && now.size() == f.bytes.size() && std::memcmp(now.data(), f.bytes.data(), now.size()) == 0) continue;
            // Stored before the texts are compared, so that new bytes which happen to give the old
            // text are not formatted again next time.
            f.bytes.assign(now.data(), now.size());
            def.format(now, text_);
            auto& [name, text] = state_[i];
            if (f.seen && text_ == text) continue;
            if (!f.seen) name = def.name;
            // The sum wraps modulo 2^64, so taking the old mix away undoes its addition exactly.
            // On a first reading f.mix is 0 and nothing is taken away.
            sum_ -= f.mix;
            // Swapped instead of copied, so that both strings keep their storage for later
            // updates.
            text.swap(text_);
            f.mix = Mix(name, text);
            sum_ += f.mix;
            f.seen = true;
            // Called last, because the callback may look up the new text in State(), as Checkpoint
            // does.
            changed(i);
        }
    }
    // Names and texts as ProbeState gives them, as of the last update.
    const std::vector<std::pair<std::string, std::string>>& State() const { return state_; }
    uint64_t Sum() const { return sum_; }

private:
    struct Field {
        std::string bytes;
        uint64_t mix = 0;
        bool seen = false;
    };
    std::vector<Field> fields_;
    std::vector<std::pair<std::string, std::string>> state_;
    std::string text_;
    uint64_t sum_ = 0;
};

// The store as format 2 reads it: a copy as of the last update and the sum of its entries'
// mixes, brought up to date from the keys the store says were written since (exact: a key it
// does not name kept its value, and every named key is compared with the copy).
class StoreTracker {
public:
    StoreTracker() = default;
    // Prefs is given the address of log_, so a tracker has to stay where it was made.
    StoreTracker(const StoreTracker&) = delete;
    StoreTracker& operator=(const StoreTracker&) = delete;
    ~StoreTracker() { Stop(); }
    // Takes the store as it stands for the baseline, then asks to be told of later writes.
    // BeginSession and Playback::Begin call Stop first, so the log is not registered twice.
    void Start() {
        last_ = Prefs::All();
        sum_ = StoreSum(last_);
        log_.Clear();
        Prefs::AddChangeLog(&log_);
        on_ = true;
    }
    void Stop() {
        // on_ lets Stop be called again, or without a Start, and still take the log back just
        // once.
        if (on_) Prefs::RemoveChangeLog(&log_);
        on_ = false;
        last_.clear();
        log_.Clear();
        sum_ = 0;
    }
    // `changed(key, value or nullptr)` for each key whose value differs from the copy, in key order.
    template <class Changed>
    void Update(Changed&& changed) {
        const auto& store = Prefs::All();
        // With `all` set the key list is not used: the copy and the store, both sorted by key, are
        // walked side by side. For a copy of a, c and a store of b, c, a is reported as deleted, b
        // as added, and c is compared.
        if (log_.all) {
            auto a = last_.begin();
            auto b = store.begin();
            while (a != last_.end() || b != store.end()) {
                if (b == store.end() || (a != last_.end() && a->first < b->first)) {
                    sum_ -= EntryMix(a->first, a->second);
                    // The callback gets the key held inside the entry, so it has to run before the
                    // erase.
                    changed(a->first, nullptr);
                    a = last_.erase(a);
                } else if (a == last_.end() || b->first < a->first) {
                    sum_ += EntryMix(b->first, b->second);
                    changed(b->first, &b->second);
                    last_.emplace_hint(a, b->first, b->second);
                    ++b;
                } else {
                    Replace(a->second, b->first, b->second, changed);
                    ++a;
                    ++b;
                }
            }
        } else {
            // A key written ten times is then compared once, and the callbacks come in key order,
            // as in the walk above.
            std::sort(log_.keys.begin(), log_.keys.end());
            log_.keys.erase(std::unique(log_.keys.begin(), log_.keys.end()), log_.keys.end());
            // A key found in neither map was written and deleted again between two updates, and
            // changes nothing.
            for (const std::string& key : log_.keys) {
                auto a = last_.find(key);
                auto b = store.find(key);
                if (b != store.end()) {
                    if (a == last_.end()) {
                        sum_ += EntryMix(b->first, b->second);
                        changed(b->first, &b->second);
                        last_.emplace(b->first, b->second);
                    } else {
                        Replace(a->second, b->first, b->second, changed);
                    }
                } else if (a != last_.end()) {
                    sum_ -= EntryMix(a->first, a->second);
                    changed(key, nullptr);
                    last_.erase(a);
                }
            }
        }
        // The log is emptied after its keys have been dealt with. Left as it was, it would make
        // the next update compare the same keys, or the whole store, again.
        log_.Clear();
    }
    uint64_t Sum() const { return sum_; }

private:
    static bool SameBits(const Prefs::Value& a, const Prefs::Value& b) {
        if (a.type != b.type) return false;
        switch (a.type) {
            case Prefs::Type::Int: return a.i == b.i;
            // With == a stored NaN would count as changed at every update, and a change from 0.0
            // to -0.0 would be missed.
            case Prefs::Type::Float: return std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
            case Prefs::Type::String: return a.s == b.s;
        }
        return false;
    }
    template <class Changed>
    void Replace(Prefs::Value& old, const std::string& key, const Prefs::Value& now, Changed& changed) {
        if (SameBits(old, now)) return;
        // Both mixes are needed for the sum, so `old` is overwritten after it has been adjusted.
        sum_ -= EntryMix(key, old);
        sum_ += EntryMix(key, now);
        old = now;
        changed(key, &now);
    }
    std::map<std::string, Prefs::Value> last_;
    Prefs::ChangeLog log_;
    uint64_t sum_ = 0;
    bool on_ = false;
};
}  // namespace

void SetStateFields(std::vector<StateField> fields) { stateFields = std::move(fields); }

// The name's hash seeds the value's, so ("ab", "c") and ("a", "bc") differ, and two fields that
// trade values change the sum.
uint64_t Mix(std::string_view name, std::string_view value) {
    return Hash64(value.data(), value.size(), Hash64(name.data(), name.size(), 0));
}

// Adding makes the result independent of the order. For the same names and texts it equals
// StateTracker::Sum, worked out from scratch.
uint64_t StateSum(const std::vector<std::pair<std::string, std::string>>& state) {
    uint64_t sum = 0;
    for (const auto& [k, v] : state) sum += Mix(k, v);
    return sum;
}

// StoreTracker::Start takes its first sum from here and from then on adjusts it key by key, so
// both have to use the same mix.
uint64_t StoreSum(const std::map<std::string, Prefs::Value>& store) {
    uint64_t sum = 0;
    for (const auto& [k, v] : store) sum += EntryMix(k, v);
    return sum;
}

// ------------------------------------------------------------------ recording

namespace {
struct FileSink {
    int fd = -1;
    std::string path;
};

// BeginSession sets `session`, Started adds `started`, and EndSession clears both. Set-up lines
// may be written with the first alone; frame entries need the second.
struct Recorder {
    std::vector<FileSink> files;
    bool history = false;
    bool session = false;  // a header has been written
    bool started = false;  // frame entries follow
    int64_t checkEvery = kDefaultCheckEvery;
    int64_t nextCheck = 0;
    // Starts at the same value as Player::dt, so a run at the fixed step needs no "dt" entry at
    // all.
    float lastDt = Time::kFixedStep;
};
Recorder rec;
// What the last checkpoint saw (kept apart from `rec`: the store keeps a pointer to its log).
StateTracker recState;
StoreTracker recStore;

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal arrived before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 counts as a failure too, or the loop could go round forever without
        // getting further.
        if (n <= 0) return false;
        // write may take part of the bytes, so the next round goes on from there.
        done += static_cast<size_t>(n);
    }
    return true;
}

void ToFiles(const std::string& line) {
    for (FileSink& f : rec.files)
        if (f.fd >= 0 && !WriteAll(f.fd, line)) {
            std::fprintf(stderr, "vaderez: the recording %s cannot be written (%s); it stops here\n", f.path.c_str(),
                         std::strerror(errno));
            ::close(f.fd);
            // The sink stays in the list but is passed over from now on, while the other files and
            // the history go on.
            f.fd = -1;
        }
}

void ToHistory(const std::string& line) {
    if (rec.history) Prefs::AppendHistory(line);
}

void Write(const std::string& payload) {
    // Framed once, so that the files and the history get the same bytes.
    const std::string line = FrameLine(payload);
    ToFiles(line);
    ToHistory(line);
}

std::string At() { return "@" + std::to_string(Time::frameCount) + " "; }

// False during set-up even with a file open, so hooks called before Started write nothing.
// SplitSessions would refuse a frame entry there.
bool Recording() { return rec.started && (!rec.files.empty() || rec.history); }

// The changes since the last checkpoint, as words of a `check` entry; updates the baseline.
void Checkpoint(bool force) {
    // Set before the early return below, so that a state found unchanged is also left alone for a
    // full interval. At frame 100 with an interval of 60, the next check is due at frame 160.
    rec.nextCheck = Time::frameCount + rec.checkEvery;
    // The first checkpoint of a session names every field, an empty one too.
    static std::string words;
    words.clear();
    recState.Update([](size_t i) {
        const auto& [name, text] = recState.State()[i];
        words += ' ';
        AppendEscaped(words, name);
        words += '=';
        AppendEscaped(words, text);
    });
    recStore.Update([](const std::string& key, const Prefs::Value* v) {
        static std::string value;
        // The "p." is how Expect and Compare tell a store key from a state field. An int 5 under
        // coins gives " p.coins=i:5", and a deleted key gives " p.coins=-".
        words.append(" p.");
        AppendEscaped(words, key);
        words += '=';
        EncodeValueTo(v, value);
        words += value;
    });
    // The words open with a space, so an empty string means that nothing changed. `force` writes
    // the digests even then, which EndSession uses to have the final state checked.
    if (words.empty() && !force) return;
    Write(At() + "check g=" + Hex(recState.Sum(), 16) + " s=" + Hex(recStore.Sum(), 16) + words);
}

std::string Header(const std::vector<std::pair<std::string, std::string>>& options, const std::string& start,
                   const std::string& digest) {
    // `start` tells where the store comes from: "new" for an empty one, "dump" for the lines that
    // follow, "continued" for what the history held before, with a digest to check it by.
    std::string p = "session version=" + Escape(Version::kText) + " format=" + std::to_string(kFormat);
    for (const auto& [k, v] : options) p += " " + Escape(k) + "=" + Escape(v);
    p += " start=" + start;
    if (!digest.empty()) p += " store=" + digest;
    return p;
}

// The lines carry no frame, so SplitSessions files them under the session's set-up.
std::string DumpLines() {
    std::string out;
    for (const auto& [k, v] : Prefs::All()) out += FrameLine("w " + Escape(k) + " " + EncodeValue(&v));
    return out;
}
}  // namespace

bool AddFileSink(const std::string& path, std::string& error) {
    // O_TRUNC empties a recording that already exists under this path, and O_CLOEXEC keeps the
    // descriptor from being passed on to a program started with exec.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    // Parse refuses a file that does not open with this line, so it goes out before the sink is
    // added and session lines can follow.
    if (!WriteAll(fd, FrameLine(std::string(kMagic) + " " + std::to_string(kFormat)))) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    rec.files.push_back(FileSink{fd, path});
    return true;
}

// Has to come before BeginSession, which writes the history's header and turns the flag off again
// when Prefs keeps no history.
void EnableHistory(bool on) { rec.history = on; }

void BeginSession(const std::vector<std::pair<std::string, std::string>>& options) {
    rec.session = true;
    rec.started = false;
    recState.Reset();
    recStore.Stop();
    rec.lastDt = Time::kFixedStep;
    const bool empty = Prefs::All().empty();
    const std::string dump = empty ? std::string() : DumpLines();
    // A file has to be playable by itself, so it gets the whole store unless that is empty.
    ToFiles(FrameLine(Header(options, empty ? "new" : "dump", "")) + dump);
    rec.history = rec.history && Prefs::KeepsHistory();
    if (rec.history) {
        // A history that already exists leads up to the present store, so a digest of it takes the
        // place of the dump.
        if (Prefs::HasHistory())
            ToHistory(FrameLine(Header(options, "continued", Hex(StoreDigest(Prefs::All()), 16))));
        else
            ToHistory(FrameLine(Header(options, empty ? "new" : "dump", "")) + dump);
    }
    // Checkpoints start from the store as the session found it (a repair's writes are changes).
    recStore.Start();
}

// `before` is the store ahead of the repair, and the lines written are the difference: "w key -"
// for a key that went, the new value for one added or changed. They carry no frame, so the call
// belongs between BeginSession and Started.
void Repaired(const std::map<std::string, Prefs::Value>& before) {
    if (!rec.session) return;
    std::string lines = FrameLine("repair");
    const auto& after = Prefs::All();
    for (const auto& [k, v] : before)
        if (!after.count(k)) lines += FrameLine("w " + Escape(k) + " -");
    for (const auto& [k, v] : after) {
        auto it = before.find(k);
        // Compared in encoded form, so a float counts as changed when its bits did.
        if (it == before.end() || EncodeValue(&it->second) != EncodeValue(&v))
            lines += FrameLine("w " + Escape(k) + " " + EncodeValue(&v));
    }
    ToFiles(lines);
    ToHistory(lines);
}

void Started() {
    if (!rec.session) return;
    // Written without a frame: this is the line at which SplitSessions turns from set-up to play.
    // `started` is set after it, and from then on the hooks write.
    Write("start");
    rec.started = true;
    rec.nextCheck = Time::frameCount + rec.checkEvery;
}

void EndSession() {
    if (rec.started && (!rec.files.empty() || rec.history)) {
        // The last checkpoint needs the store tracker, so it has to come before recStore.Stop
        // below.
        Checkpoint(true);
        Write(At() + "end");
    }
    for (FileSink& f : rec.files)
        if (f.fd >= 0) ::close(f.fd);
    rec.files.clear();
    // The history flag and the check interval stay for the next session, but files have to be
    // added anew.
    rec.session = rec.started = false;
    recStore.Stop();
}

bool Active() { return Recording(); }
// Zero or less selects the default. The checkpoint already scheduled keeps its frame; the new
// interval counts from there.
void SetCheckEvery(int64_t frames) { rec.checkEvery = frames > 0 ? frames : kDefaultCheckEvery; }

// Unlike EndSession this writes neither a last checkpoint nor an "end", and it puts the settings
// back to their defaults.
void Reset() {
    for (FileSink& f : rec.files)
        if (f.fd >= 0) ::close(f.fd);
    rec = Recorder{};
    recState.Reset();
    recStore.Stop();
}

// Names a node so that Resolve can find it again. The number is -1 when the name alone leads to
// it, else its place among the nodes of that name, counted from 0, parents before children. A node
// outside the current scene's tree gets -1 as well.
std::pair<std::string, int> NameOf(ui::Node& node) {
    Scene* s = SceneManager::Current();
    if (!s) return {node.name, -1};
    ui::Node& root = s->Root();
    if (node.tappable && ui::FindTarget(root, node.name) == &node) return {node.name, -1};
    int ordinal = 0;
    bool found = false;
    std::function<void(ui::Node&)> walk = [&](ui::Node& n) {
        if (found) return;
        if (&n == &node) {
            found = true;
            return;
        }
        // Counted after the test for the node itself, so the number is how many namesakes come
        // before it: the third node of a name gets 2.
        if (n.name == node.name) ++ordinal;
        for (auto& c : n.Children()) walk(*c);
    };
    walk(root);
    return {node.name, found ? ordinal : -1};
}

// Has to walk the tree in the same order as NameOf, or a recorded number would lead to another
// node. Returns null when there are too few nodes of that name.
ui::Node* Resolve(ui::Node& root, const std::string& name, int ordinal) {
    if (ordinal < 0) return ui::FindTarget(root, name);
    int seen = 0;
    ui::Node* hit = nullptr;
    std::function<void(ui::Node&)> walk = [&](ui::Node& n) {
        if (hit) return;
        // `seen` goes up just for nodes whose name matches, because && stops before it otherwise.
        if (n.name == name && seen++ == ordinal) {
            hit = &n;
            return;
        }
        for (auto& c : n.Children()) walk(*c);
    };
    walk(root);
    return hit;
}

namespace {
std::string NodeWords(ui::Node& node) {
    auto [name, ordinal] = NameOf(node);
    std::string w = Escape(name);
    // A negative number is left out, and Target reads the missing word as -1.
    if (ordinal >= 0) w += " " + std::to_string(ordinal);
    return w;
}

// Written as bits so that playback gets exactly the same float: 1.0f gives "3f800000".
std::string FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return Hex(bits, 8);
}

bool BitsFloat(std::string_view s, float& f) {
    uint64_t bits;
    // Asks for the eight digits FloatBits writes; f is left alone on failure.
    if (s.size() != 8 || !ParseHex(s, bits)) return false;
    const uint32_t b = static_cast<uint32_t>(bits);
    std::memcpy(&f, &b, sizeof f);
    return true;
}
}  // namespace

void OnTap(ui::Node& node) {
    // The node is named from the tree as it stands now, so the call has to come before the tap's
    // effects change that tree.
    if (Recording()) Write(At() + "tap " + NodeWords(node));
}
void OnKey(const std::string& key) {
    if (Recording()) Write(At() + "key " + Escape(key));
}
void OnText(const std::string& utf8) {
    if (Recording()) Write(At() + "type " + Escape(utf8));
}
void OnBackspace() {
    if (Recording()) Write(At() + "back");
}
void OnBlur() {
    if (Recording()) Write(At() + "blur");
}
void OnScroll(ui::Node& grid, float dy) {
    if (Recording()) Write(At() + "scroll " + FloatBits(dy) + " " + NodeWords(grid));
}
void OnAds(const std::string& what) {
    if (Recording()) Write(At() + "ads " + Escape(what));
}
void OnClockRead(int64_t ticks) {
    // Playback::Begin gathers these values into a queue, and ReplayedClock hands them out in the
    // order they were written.
    if (Recording()) Write(At() + "clock " + std::to_string(ticks));
}
void OnStoreWrite(const std::string& key, const Prefs::Value* value) {
    // A null value records a deletion and is written as "-".
    if (Recording()) Write(At() + "w " + Escape(key) + " " + EncodeValue(value));
}
void OnWindowSize(int w, int h) {
    // Kept in the recording, but Deliver passes over it.
    if (Recording()) Write(At() + "size " + std::to_string(w) + " " + std::to_string(h));
}
void OnFrameStart(float dt) {
    if (!Recording()) return;
    uint32_t a, b;
    std::memcpy(&a, &dt, sizeof a);
    std::memcpy(&b, &rec.lastDt, sizeof b);
    // Written when the step changes, and compared by bits, so a NaN that stays the same is not
    // written again each frame.
    if (a == b) return;
    rec.lastDt = dt;
    Write(At() + "dt " + FloatBits(dt));
}
void BeforeCommit() {
    // Marks the frame in the history ahead of a commit. The files do not get this line, and
    // Deliver passes over it.
    if (rec.started && rec.history && Prefs::HasPendingChanges()) ToHistory(FrameLine(At() + "at"));
}
void OnFrameEnd() {
    // With >= a checkpoint whose frame went by is still made at the next chance.
    if (Recording() && Time::frameCount >= rec.nextCheck) Checkpoint(false);
}

// ------------------------------------------------------------------ playing back

namespace Playback {
namespace {
// `next` moves through the session's entries and `due` caches the frame of the one it points at,
// so the two have to change together; NoteDue and Fail see to that.
struct Player {
    bool active = false;
    // Borrowed, so the Session passed to Begin has to outlive the playback.
    const std::vector<Entry>* session = nullptr;  // the session's entries, played in place
    const std::vector<Entry>& play() const { return session ? *session : none; }
    static inline const std::vector<Entry> none{};
    size_t next = 0;
    // The frame of the entry at `next` (none: never): the engine asks before and after every
    // frame, and most frames have nothing due.
    int64_t due = INT64_MAX;
    Options options;
    std::string failure;
    int format = 1;  // the session's checkpoints
    float dt = Time::kFixedStep;
    std::deque<int64_t> clock;
    // What the recording expects, filled in from the checkpoints once a digest differs. Store
    // values stay in their encoded form, with "-" for a deleted key.
    std::map<std::string, std::string> expectedState;
    std::map<std::string, std::string> expectedStore;
};
Player pl;
// Format 2: the state and the store as of the last checkpoint (apart from `pl`: the store keeps
// a pointer to the log).
StateTracker playState;
StoreTracker playStore;

void Fail(const Entry& e, const std::string& what) {
    // The first failure is kept, since later ones are likely to follow from it. Moving `next` to
    // the end makes Done true and stops further input.
    if (pl.failure.empty()) pl.failure = "out of sync at frame " + std::to_string(e.frame) + ": " + what;
    pl.next = pl.play().size();
    pl.due = INT64_MAX;
}

ui::Node* Target(const Entry& e, size_t nameArg) {
    Scene* s = SceneManager::Current();
    if (!s || e.args.size() <= nameArg) return nullptr;
    // Kept between taps: most names outgrow a string's own buffer. A name with nothing
    // escaped is taken as it stands.
    static std::string name;
    const std::string_view word = e.args[nameArg];
    // "~" has no '%' either but means an empty name, so it must go through Unescape.
    if (word.find('%') == std::string_view::npos && word != "~")
        name.assign(word.data(), word.size());
    else if (!Unescape(word, name))
        return nullptr;
    // An entry without a second word keeps -1, which sends Resolve to the lookup by name.
    int64_t ordinal = -1;
    if (e.args.size() > nameArg + 1 && !ParseInt64(e.args[nameArg + 1], ordinal)) return nullptr;
    return Resolve(s->Root(), name, static_cast<int>(ordinal));
}

// Applies a checkpoint's changes to what the recording expects.
bool Expect(const Entry& e) {
    for (std::string_view w : e.args) {
        const size_t eq = w.find('=');
        if (eq == std::string_view::npos) return false;
        std::string name, value;
        // The digests are not fields; Compare reads them itself.
        if (w.compare(0, 2, "g=") == 0 || w.compare(0, 2, "s=") == 0) continue;
        if (w.compare(0, 2, "p.") == 0) {
            if (!Unescape(w.substr(2, eq - 2), name)) return false;
            // Kept encoded, "-" included, so that Compare can set it against EncodeValue's text
            // directly.
            pl.expectedStore[name] = std::string(w.substr(eq + 1));
        } else {
            if (!Unescape(w.substr(0, eq), name) || !Unescape(w.substr(eq + 1), value)) return false;
            pl.expectedState[name] = value;
        }
    }
    return true;
}

void Compare(const Entry& e, size_t index) {
    uint64_t wantG = 0, wantS = 0;
    // The two digests come first and are checked for their form even when comparing is switched
    // off.
    if (e.args.size() < 2 || e.args[0].compare(0, 2, "g=") != 0 || e.args[1].compare(0, 2, "s=") != 0 ||
        !ParseHex(e.args[0].substr(2), wantG) || !ParseHex(e.args[1].substr(2), wantS))
        return Fail(e, "damaged checkpoint at line " + std::to_string(e.line));
    if (!pl.options.check) return;
    const std::vector<std::pair<std::string, std::string>>* statePtr;
    uint64_t gotG, gotS;
    const auto& store = Prefs::All();
    if (pl.format >= 2) {
        // The callbacks have nothing to do, as playback wants the sums and the texts. Format 1
        // keeps no trackers and digests everything anew at each checkpoint.
        playState.Update([](size_t) {});
        playStore.Update([](const std::string&, const Prefs::Value*) {});
        statePtr = &playState.State();
        gotG = playState.Sum();
        gotS = playStore.Sum();
    } else {
        statePtr = &ProbeState();
        gotG = StateDigest(*statePtr);
        gotS = StoreDigest(store);
    }
    const auto& state = *statePtr;
    // Equal digests: the state is the recorded one; the fields the checkpoint lists must still
    // say so (a recording whose fields disagree with its own digests was altered). Otherwise the
    // first field that differs is named.
    if (gotG == wantG && gotS == wantS) {
        // Buffers kept across checkpoints; the fields come in the probe's order, so each is
        // looked for from where the last one was found.
        static std::string name, value, got;
        // When the fields come in the state's own order, each is found at the first look instead
        // of after a search through the whole list.
        size_t from = 0;
        for (size_t i = 2; i < e.args.size(); ++i) {
            const std::string_view w = e.args[i];
            const size_t eq = w.find('=');
            if (eq == std::string_view::npos) return Fail(e, "damaged checkpoint at line " + std::to_string(e.line));
            if (w.compare(0, 2, "p.") == 0) {
                if (!UnescapeTo(w.data() + 2, eq - 2, name))
                    return Fail(e, "damaged checkpoint at line " + std::to_string(e.line));
                auto it = store.find(name);
                // (Format 2: a text is compared as it stands in the word, without encoding it.)
                if (pl.format >= 2 && it != store.end() && it->second.type == Prefs::Type::String &&
                    w.compare(eq + 1, 2, "s:") == 0 && IsEscapeOf(w.substr(eq + 3), it->second.s))
                    continue;
                // A key missing from the store encodes as "-", so a recorded deletion is compared
                // like a value.
                EncodeValueTo(it == store.end() ? nullptr : &it->second, got);
                if (w.compare(eq + 1, std::string_view::npos, got) != 0)
                    return Fail(e, "pref " + name + " expected " + DescribeValue(w.substr(eq + 1)) + ", got " +
                                       DescribeValue(got));
                continue;
            }
            if (pl.format >= 2) {
                // The field and its value read in place; what does not match is read again below.
                std::string_view field = w.substr(0, eq);
                if (field.find('%') != std::string_view::npos) {
                    if (!UnescapeTo(field.data(), field.size(), name))
                        return Fail(e, "damaged checkpoint at line " + std::to_string(e.line));
                    // The view moves to the shared buffer, which must stay unchanged until the
                    // search below is over.
                    field = name;
                }
                const size_t n = state.size();
                bool matched = false;
                for (size_t k = 0; k < n; ++k) {
                    const size_t at = (from + k) % n;
                    if (state[at].first != field) continue;
                    if (ReadsAs(w.substr(eq + 1), state[at].second)) {
                        matched = true;
                        from = at + 1;
                    }
                    // The name was found but its value differs, so looking further is no use; the
                    // code below reads the field again and builds the message.
                    break;
                }
                if (matched) continue;
            }
            // Reached by format 1, and by format 2 fields that did not match above. Both halves
            // are unescaped here, since the message shows plain text.
            if (!UnescapeTo(w.data(), eq, name) || !UnescapeTo(w.data() + eq + 1, w.size() - eq - 1, value))
                return Fail(e, "damaged checkpoint at line " + std::to_string(e.line));
            const size_t n = state.size();
            for (size_t k = 0; k < n; ++k) {
                const size_t at = (from + k) % n;
                if (state[at].first == name) {
                    if (state[at].second != value) return Fail(e, name + " expected " + value + ", got " + state[at].second);
                    from = at + 1;
                    break;
                }
            }
        }
        return;
    }
    // What the recording expected here, rebuilt from the session's start and every checkpoint.
    for (size_t i = 0; i <= index; ++i)
        if (pl.play()[i].kind == "check" && !Expect(pl.play()[i]))
            return Fail(pl.play()[i], "damaged checkpoint at line " + std::to_string(pl.play()[i].line));
    // The loop goes over the fields the program has now, so one that no checkpoint named shows up
    // as "(not recorded)".
    for (const auto& [name, value] : state) {
        auto it = pl.expectedState.find(name);
        const std::string want = it == pl.expectedState.end() ? std::string("(not recorded)") : it->second;
        if (want != value) return Fail(e, name + " expected " + want + ", got " + value);
    }
    auto a = pl.expectedStore.begin();
    // Both maps are sorted by key, so walking them together finds the first key that differs. With
    // a and c expected and a and b present, a matches and then b is reported as expected absent.
    auto b = store.begin();
    for (;;) {
        while (a != pl.expectedStore.end() && a->second == "-") ++a;
        // Past this line at least one side has a key left, so when b is at its end a can be read.
        if (a == pl.expectedStore.end() && b == store.end()) break;
        if (b == store.end() || (a != pl.expectedStore.end() && a->first < b->first))
            return Fail(e, "pref " + a->first + " expected " + DescribeValue(a->second) + ", got absent");
        const std::string got = EncodeValue(&b->second);
        if (a == pl.expectedStore.end() || b->first < a->first)
            return Fail(e, "pref " + b->first + " expected absent, got " + DescribeValue(got));
        if (a->second != got)
            return Fail(e, "pref " + a->first + " expected " + DescribeValue(a->second) + ", got " + DescribeValue(got));
        ++a;
        ++b;
    }
    // Reached when no listed field or key differs and yet a digest does, so the digests themselves
    // are all there is to report.
    if (gotG != wantG) return Fail(e, "state digest expected " + Hex(wantG, 16) + ", got " + Hex(gotG, 16));
    Fail(e, "store digest expected " + Hex(wantS, 16) + ", got " + Hex(gotS, 16));
}

// An entry's kind compared with a name in place (every entry is told apart by a dozen of these).
struct KindIs {
    std::string_view kind;
    template <size_t N>
    bool operator==(const char (&name)[N]) const {
        // N counts the literal's closing zero, so "tap" has N = 4 and matches a kind of three
        // characters.
        if (kind.size() != N - 1) return false;
        for (size_t i = 0; i + 1 < N; ++i)
            if (kind[i] != name[i]) return false;
        return true;
    }
};

void Deliver(const Entry& e) {
    const KindIs k{e.kind};
    std::string text;
    auto word = [&](size_t i) { return e.args.size() > i && Unescape(e.args[i], text); };
    // The index comes from the entry's address, so `e` must be an element of the session's own
    // vector and not a copy.
    if (k == "check") return Compare(e, static_cast<size_t>(&e - pl.play().data()));
    // Clock values were queued by Begin, and the other three ask nothing of playback.
    if (k == "clock" || k == "at" || k == "size" || k == "end") return;
    if (k == "dt") {
        // Written as !(f >= 0) so that a NaN is refused along with negative steps. The step stays
        // in force until the next "dt" entry.
        float f;
        if (e.args.size() != 1 || !BitsFloat(e.args[0], f) || !(f >= 0)) return Fail(e, "damaged frame time");
        pl.dt = f;
        return;
    }
    // Checkpoints, marks and frame times have returned by now, so the callback hears of the
    // remaining kinds alone, and before they take effect.
    if (pl.options.onInput) pl.options.onInput(e);
    if (k == "tap") {
        ui::Node* n = Target(e, 0);
        if (!n)
            return Fail(e, "tap " + std::string(e.args.empty() ? std::string_view() : e.args[0]) + " finds no such target");
        Input::Click(*n);
    } else if (k == "key") {
        if (!word(0) || !Input::Key(text)) return Fail(e, "nothing answers the key " + text);
    } else if (k == "type") {
        if (!word(0) || !Input::TypeText(text)) return Fail(e, "no text input has the focus for typing");
    } else if (k == "blur") {
        ui::TapReaches(nullptr);
        Engine::MarkDirty();
    } else if (k == "back") {
        if (!Input::Backspace()) return Fail(e, "no text input has the focus for backspace");
    } else if (k == "scroll") {
        float dy;
        // dy is set when BitsFloat succeeds; otherwise g is null and the next line returns before
        // dy is used.
        ui::Node* g = e.args.empty() || !BitsFloat(e.args[0], dy) ? nullptr : Target(e, 1);
        if (!g || g->Kind() != ui::NodeKind::Grid) return Fail(e, "scroll finds no such list");
        Input::Scroll(*g, dy);
    } else if (k == "ads") {
        if (!word(0)) return Fail(e, "damaged advert entry");
        if (text == "scripted")
            Ads::UseScripted();
        else if (text == "local")
            Ads::UseLocal();
        else if (text == "ready on")
            Ads::Scripted::SetReady(true);
        else if (text == "ready off")
            Ads::Scripted::SetReady(false);
        else if (text == "fail")
            Ads::Scripted::FailNext();
        else if (text == "complete")
            Ads::Scripted::Complete();
        else if (text == "close")
            Ads::Scripted::CloseEarly();
        else
            return Fail(e, "unknown advert outcome " + text);
    } else if (k == "w") {
        // `present` parts a deletion from a write, since "-" decodes without an error and leaves v
        // at its defaults.
        bool present = false;
        Prefs::Value v;
        if (!word(0) || e.args.size() != 2 || !DecodeValue(e.args[1], present, v)) return Fail(e, "damaged store write");
        if (!present)
            Prefs::DeleteKey(text);
        else if (v.type == Prefs::Type::Int)
            Prefs::SetInt(text, v.i);
        else if (v.type == Prefs::Type::Float)
            Prefs::SetFloat(text, v.f);
        else
            Prefs::SetString(text, v.s);
        // Reported to the recorder here, so that a recording made during playback holds the write
        // as well.
        OnStoreWrite(text, present ? &v : nullptr);
    } else {
        Fail(e, "unknown entry " + std::string(e.kind) + " at line " + std::to_string(e.line));
    }
}

void NoteDue() { pl.due = pl.active && pl.next < pl.play().size() ? pl.play()[pl.next].frame : INT64_MAX; }

void DeliverDue() {
    // Without this quick way out, the two calls around each frame would go through the list even
    // with nothing to deliver.
    if (Time::frameCount < pl.due) return;
    // Entries of the same frame are delivered together in their order, and one whose frame has
    // passed is delivered at once. `active` is tested each round because a delivery may end the
    // playback.
    while (pl.active && pl.next < pl.play().size() && pl.play()[pl.next].frame <= Time::frameCount) {
        // `next` moves on before the delivery, so that Fail can set it to the end without being
        // overruled.
        const Entry& e = pl.play()[pl.next++];
        Deliver(e);
    }
    NoteDue();
}
}  // namespace

// The store must already hold what the session starts with, since the baselines for the store
// checks are taken from it here.
void Begin(const Session& session, const Options& options) {
    pl = Player{};
    pl.active = true;
    pl.session = &session.play;
    pl.options = options;
    pl.format = session.format;
    playState.Reset();
    playStore.Stop();
    // Format 1 does without the tracker, and with checks off Compare returns before using it.
    if (pl.format >= 2 && options.check) playStore.Start();
    NoteDue();
    // Clock values are gathered up front, because a read can happen in the middle of a frame,
    // before an entry of that frame has been delivered.
    for (const Entry& e : pl.play()) {
        int64_t t;
        if (e.kind == "clock" && e.args.size() == 1 && ParseInt64(e.args[0], t)) pl.clock.push_back(t);
    }
    // Both sides start a session's store checks from the store it starts with.
    for (const auto& [k, v] : Prefs::All()) pl.expectedStore[k] = EncodeValue(&v);
}

void Stop() {
    pl = Player{};
    playState.Reset();
    playStore.Stop();
}
bool Active() { return pl.active; }
// Also true after a failure, as Fail moves `next` to the end. Active stays true until Stop.
bool Done() { return !pl.active || pl.next >= pl.play().size(); }
const std::string& Failure() { return pl.failure; }
// A session without entries has no last frame, so the current one is given.
int64_t LastFrame() { return pl.play().empty() ? Time::frameCount : pl.play().back().frame; }

float FrameDt(float dt) { return pl.active ? pl.dt : dt; }
void BeforeFrame() { DeliverDue(); }
void AfterFrame() { DeliverDue(); }

int64_t FramesUntilDue() {
    // INT64_MAX means nothing more is due and is passed on as it is, not as a count of frames.
    if (pl.due == INT64_MAX) return INT64_MAX;
    // An entry that is overdue counts as due now, so the result is not negative.
    return std::max<int64_t>(0, pl.due - Time::frameCount);
}

// Returns false when nothing is being played, and then leaves ticks alone. During playback it
// returns true even with the queue empty.
bool ReplayedClock(int64_t& ticks) {
    if (!pl.active) return false;
    if (!pl.clock.empty()) {
        ticks = pl.clock.front();
        pl.clock.pop_front();
    } else {
        // The queue has run out: ticks gets a fixed 0, and the first such read is noted unless a
        // failure already stands. The remaining entries are still delivered, since this does not
        // go through Fail.
        ticks = 0;
        if (pl.failure.empty())
            pl.failure = "out of sync at frame " + std::to_string(Time::frameCount) +
                         ": the game read the clock more often than when it was recorded";
    }
    return true;
}
}  // namespace Playback

}  // namespace Recording
