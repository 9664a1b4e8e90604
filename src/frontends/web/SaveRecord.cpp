/*
 * Converts a map of stored values to a line-based text record and back, and wraps that record with
 * a history for export and import. Encode and Decode mirror each other, so a change to the format
 * has to be made in both. ReadImport splits a file, passes the record part through Decode and then
 * SaveKeys::Validate, and only afterwards looks at the history, which it keeps if its digest
 * matches the decoded values. The functions hold no state between calls.
 */
#include "frontends/web/SaveRecord.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Recording.h"
#include "state/SaveKeys.h"

namespace SaveRecord {
namespace {

// Decode compares the whole first line with this, so changing it makes every record written before
// unreadable.
constexpr const char* kHeader = "vaderez-save 1";

// Tabs separate fields and newlines end lines, so neither may appear raw in a key or text. The
// backslash is doubled so that a literal backslash followed by n isn't read back as a newline.
// Appends to `out` without clearing it.
void Escape(const std::string& in, std::string& out) {
    for (char c : in) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
}

// Reverses Escape and accepts only the four sequences it writes. On false, `out` holds the part
// read so far.
bool Unescape(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the text has none
        // and is refused.
        if (++i >= in.size()) return false;
        switch (in[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return false;
        }
    }
    return true;
}

// Returns at least one part, even for an empty line, so Decode may read parts[0] unchecked. A
// trailing tab yields an empty last part, which is how an entry with an empty text still has three
// fields.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t t = line.find('\t', start);
        parts.push_back(line.substr(start, t == std::string::npos ? std::string::npos : t - start));
        if (t == std::string::npos) break;
        start = t + 1;
    }
    return parts;
}

// The number has to run to the end of the text and lie within lo..hi, so "12x" fails. `out` is
// left alone on failure.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    // strtoll sets errno on overflow but doesn't clear it on success, so an old error would
    // otherwise be taken for a new one.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

std::string Encode(const std::map<std::string, Prefs::Value>& values, const HistoryLink* link) {
    std::string out = kHeader;
    out += '\n';
    char num[48];
    // The map iterates in key order, so equal values give the same text.
    for (const auto& kv : values) {
        const Prefs::Value& v = kv.second;
        out += v.type == Prefs::Type::Int ? 'i' : v.type == Prefs::Type::Float ? 'f' : 's';
        out += '\t';
        Escape(kv.first, out);
        out += '\t';
        if (v.type == Prefs::Type::Int) {
            std::snprintf(num, sizeof num, "%d", v.i);
            out += num;
        } else if (v.type == Prefs::Type::Float) {
            // Nine significant digits bring every float back bit for bit.
            std::snprintf(num, sizeof num, "%.9g", static_cast<double>(v.f));
            out += num;
        } else {
            Escape(v.s, out);
        }
        out += '\n';
    }
    if (link) {
        // Zero-padded, because Decode insists on exactly eight hex digits.
        std::snprintf(num, sizeof num, "%08x", static_cast<unsigned>(link->lastCrc));
        out += "h\t" + std::to_string(link->generation) + "\t" + std::to_string(link->chunks) + "\t" +
               std::to_string(link->lastBytes) + "\t" + num + "\t" + std::to_string(link->totalBytes) + "\n";
    }
    // Counts the entries only: three values and a link still give 3. It comes last because Decode
    // refuses whatever follows it.
    out += "end\t" + std::to_string(values.size()) + "\n";
    return out;
}

// Everything is gathered in locals and handed over at the very end, so a failure leaves `out` and
// `linkOut` as they were and sets only `error`.
bool Decode(const std::string& record, std::map<std::string, Prefs::Value>& out, std::string& error, bool japanese,
            HistoryLink* linkOut) {
    std::map<std::string, Prefs::Value> values;
    HistoryLink link;
    bool linked = false;
    size_t pos = 0;
    int lineNo = 0;
    bool ended = false;
    auto say = [japanese](const std::string& en, const std::string& ja) { return japanese ? ja : en; };
    // Always returns false, so a fault can be reported and left in one statement.
    auto fail = [&](const std::string& why) {
        error = say("line " + std::to_string(lineNo) + ": ", std::to_string(lineNo) + "行目: ") + why;
        return false;
    };
    while (pos < record.size()) {
        size_t nl = record.find('\n', pos);
        // Encode ends each line with a newline, so a line without one was cut, even if its text
        // looks complete.
        if (nl == std::string::npos) {
            ++lineNo;
            return fail(say("the record is cut short", "記録が途中で切れています"));
        }
        std::string line = record.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        if (lineNo == 1) {
            if (line != kHeader)
                return fail(say("not a Vaderez save (or a newer version of one)",
                                "Vaderezのセーブではありません（または新しい版のセーブです）"));
            continue;
        }
        // Even a blank line after the end mark is refused.
        if (ended) return fail(say("data after the end mark", "終わりの印の後にデータがあります"));
        std::vector<std::string> parts = SplitTabs(line);
        if (parts[0] == "end") {
            long long n = 0;
            if (parts.size() != 2 || !ParseInt(parts[1], 0, 1LL << 40, n))
                return fail(say("a damaged end mark", "終わりの印が壊れています"));
            // Catches whole lines that went missing: two entries before an end mark of 3 are
            // refused.
            if (static_cast<size_t>(n) != values.size())
                return fail(say("the record holds " + std::to_string(values.size()) + " entries, its end mark says " +
                                    std::to_string(n),
                                "記録の項目は" + std::to_string(values.size()) + "個ですが、終わりの印では" +
                                    std::to_string(n) + "個です"));
            ended = true;
            continue;
        }
        if (parts[0] == "h") {
            long long g = 0, n = 0, last = 0, total = 0;
            char* end = nullptr;
            // Runs before the field count is checked, so it guards its own access to parts[4];
            // `end` stays null otherwise and the test below fails.
            const unsigned long crc = parts.size() == 6 ? std::strtoul(parts[4].c_str(), &end, 16) : 0;
            // The size test has to come before the ones that index parts. Chunks and total bytes
            // must both be zero or both be non-zero, and the last chunk can't exceed the total: 0
            // chunks with 10 bytes is refused.
            if (linked || parts.size() != 6 || !ParseInt(parts[1], 0, 1LL << 40, g) || !ParseInt(parts[2], 0, 1LL << 40, n) ||
                !ParseInt(parts[3], 0, 1LL << 40, last) || !ParseInt(parts[5], 0, 1LL << 40, total) ||
                parts[4].size() != 8 || !end || *end != '\0' || (n == 0) != (total == 0) || last > total)
                return fail(say("a damaged history link", "履歴へのつながりが壊れています"));
            link = HistoryLink{g, n, last, static_cast<uint32_t>(crc), total};
            linked = true;
            continue;
        }
        // A raw tab inside a key or text would make a fourth field and be refused here.
        if (parts.size() != 3 || parts[0].size() != 1) return fail(say("not an entry", "項目の形をしていません"));
        std::string key;
        if (!Unescape(parts[1], key) || key.empty()) return fail(say("a damaged key", "キーが壊れています"));
        // emplace below would keep the first value and silently drop the second.
        if (values.count(key)) return fail(say("the key " + key + " appears twice", "キー " + key + " が二度あります"));
        Prefs::Value v;
        switch (parts[0][0]) {
            case 'i': {
                long long n = 0;
                // The limits are those of a 32-bit int, so the cast below loses nothing.
                if (!ParseInt(parts[2], -2147483648LL, 2147483647LL, n))
                    return fail(say("a damaged number for " + key, key + " の数値が壊れています"));
                v.type = Prefs::Type::Int;
                v.i = static_cast<int>(n);
                break;
            }
            case 'f': {
                const std::string& s = parts[2];
                char* end = nullptr;
                float f = s.empty() ? 0.0f : std::strtof(s.c_str(), &end);
                // strtof accepts "nan" and "inf" and turns 1e99 into infinity, so a number read to
                // its end must still be finite.
                if (s.empty() || !end || *end != '\0' || !std::isfinite(f))
                    return fail(say("a damaged number for " + key, key + " の数値が壊れています"));
                v.type = Prefs::Type::Float;
                v.f = f;
                break;
            }
            case 's':
                v.type = Prefs::Type::String;
                if (!Unescape(parts[2], v.s)) return fail(say("a damaged text for " + key, key + " の文字列が壊れています"));
                break;
            default: return fail(say("an entry of unknown type", "種類の分からない項目です"));
        }
        values.emplace(std::move(key), std::move(v));
    }
    // No line was read, so the message carries no line number.
    if (lineNo == 0) {
        error = say("the record is empty", "記録が空です");
        return false;
    }
    if (!ended) {
        ++lineNo;
        return fail(say("the record is cut short", "記録が途中で切れています"));
    }
    out = std::move(values);
    // Without an `h` line this stores a zeroed link, so nothing from an earlier record stays in
    // the caller's.
    if (linkOut) *linkOut = link;
    return true;
}

namespace {
// ReadImport looks for these exact bytes, tab included, right after the end mark's line.
constexpr const char* kHistoryLine = "history\t";

// Sixteen lower-case hex digits, zero-padded; ReadImport compares them as text, so the form
// matters as much as the value.
std::string Digest(const std::map<std::string, Prefs::Value>& values) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(Recording::StoreDigest(values)));
    return buf;
}
}  // namespace

std::string ExportFile(const std::map<std::string, Prefs::Value>& values, const std::string& recording) {
    // Called without a link, so the exported record has no `h` line.
    std::string out = Encode(values);
    // The recording goes in unescaped, since ReadImport takes everything after the history line as
    // it stands.
    if (!recording.empty()) out += kHistoryLine + Digest(values) + "\n" + recording;
    return out;
}

// Only a faulty record or an unusable value returns false; a bad history sets `note` and still
// returns true. `out` is reset first and filled along the way, so after false it may hold parts of
// the refused file.
bool ReadImport(const std::string& file, bool japanese, Import& out, std::string& error) {
    out = Import{};
    auto say = [japanese](const char* en, const char* ja) { return std::string(japanese ? ja : en); };
    // The record ends at its end mark (no line of a record starts so otherwise: keys and texts
    // are escaped); what follows is the history, if anything.
    size_t cut = std::string::npos;
    // Looks at line starts only, since a text value may itself contain "end". `cut` becomes the
    // offset just past the end mark's line.
    for (size_t pos = 0; pos < file.size();) {
        const size_t nl = file.find('\n', pos);
        if (file.compare(pos, 4, "end\t") == 0) {
            cut = nl == std::string::npos ? file.size() : nl + 1;
            break;
        }
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    std::string rest;
    // `cut` is tested first because compare throws for a position beyond the end of the file; a
    // position equal to the size is allowed and simply doesn't match. If other data follows the
    // end mark, the whole file goes to Decode, which refuses it.
    if (cut != std::string::npos && file.compare(cut, std::strlen(kHistoryLine), kHistoryLine) == 0) {
        out.record = file.substr(0, cut);
        rest = file.substr(cut);
    } else {
        out.record = file;  // an old export, or a damaged one that Decode names
    }
    if (!Decode(out.record, out.values, error, japanese)) return false;
    // Decode checks only the form of the entries; this checks whether the values can be used.
    std::vector<SaveKeys::Problem> problems = SaveKeys::Validate(out.values);
    if (!problems.empty()) {
        error = say("it holds values this game cannot use:\n", "このゲームで使えない値があります:\n") +
                SaveKeys::Describe(problems);
        return false;
    }
    if (rest.empty()) return true;
    // The digest lies between the tab and the newline. Without a newline both it and the recording
    // are empty.
    const size_t nl = rest.find('\n');
    const std::string digest = nl == std::string::npos
                                   ? std::string()
                                   : rest.substr(std::strlen(kHistoryLine), nl - std::strlen(kHistoryLine));
    std::string recording = nl == std::string::npos ? std::string() : rest.substr(nl + 1);
    Recording::Parsed parsed;
    std::vector<Recording::Session> sessions;
    std::string why;
    // The order matters: SplitSessions needs the entries Parse filled in. A torn tail or an empty
    // session list can leave `why` empty, and the note then says the history is cut short.
    if (!Recording::Parse(recording, parsed, why) || parsed.tornTail ||
        !Recording::SplitSessions(parsed.entries, sessions, why) || sessions.empty()) {
        out.note = say("its history is damaged and was left out (", "履歴が壊れているため、履歴は読み込みませんでした（") +
                   (why.empty() ? say("it is cut short", "途中で切れています") : why) + say(")", "）");
    } else if (digest != Digest(out.values)) {
        // The digest is recomputed from the decoded values, so changing one value in the record by
        // hand is enough to end up here.
        out.note = say("its history was left out: the save's values are not the ones its history leads to (was it edited?)",
                       "セーブの値が履歴の行き着く値と違うため（編集されましたか）、履歴は読み込みませんでした");
    } else {
        out.recording = std::move(recording);
    }
    return true;
}

// Runs the full import and throws the result away, note included, so a file whose history would be
// left out still passes.
bool CheckImport(const std::string& file, bool japanese, std::string& error) {
    Import im;
    return ReadImport(file, japanese, im, error);
}

void Apply(std::map<std::string, Prefs::Value>& values, const Prefs::Batch& batch) {
    // Clearing comes first so that changes in the same batch survive it: {a, b} with clearAll and
    // c = 1 leaves only c.
    if (batch.clearAll) values.clear();
    for (const auto& c : batch.changes) {
        // A change without a value removes its key, and an absent key is no error. Changes apply
        // in order, so the last one for a key wins.
        if (c.value)
            values[c.key] = *c.value;
        else
            values.erase(c.key);
    }
}

}  // namespace SaveRecord
