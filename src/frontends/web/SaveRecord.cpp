#include "frontends/web/SaveRecord.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "state/SaveKeys.h"

namespace SaveRecord {
namespace {

constexpr const char* kHeader = "vaderez-save 1";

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

bool Unescape(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c != '\\') {
            out += c;
            continue;
        }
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

bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

std::string Encode(const std::map<std::string, Prefs::Value>& values) {
    std::string out = kHeader;
    out += '\n';
    char num[48];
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
    out += "end\t" + std::to_string(values.size()) + "\n";
    return out;
}

bool Decode(const std::string& record, std::map<std::string, Prefs::Value>& out, std::string& error, bool japanese) {
    std::map<std::string, Prefs::Value> values;
    size_t pos = 0;
    int lineNo = 0;
    bool ended = false;
    auto say = [japanese](const std::string& en, const std::string& ja) { return japanese ? ja : en; };
    auto fail = [&](const std::string& why) {
        error = say("line " + std::to_string(lineNo) + ": ", std::to_string(lineNo) + "行目: ") + why;
        return false;
    };
    while (pos < record.size()) {
        size_t nl = record.find('\n', pos);
        if (nl == std::string::npos) {
            ++lineNo;
            return fail(say("the record is cut short", "記録が途中で切れています"));
        }
        std::string line = record.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        if (lineNo == 1) {
            if (line != kHeader) return fail(say("not a Vaderez save (or a newer version of one)", "Vaderezのセーブではありません（または新しい版のセーブです）"));
            continue;
        }
        if (ended) return fail(say("data after the end mark", "終わりの印の後にデータがあります"));
        std::vector<std::string> parts = SplitTabs(line);
        if (parts[0] == "end") {
            long long n = 0;
            if (parts.size() != 2 || !ParseInt(parts[1], 0, 1LL << 40, n))
                return fail(say("a damaged end mark", "終わりの印が壊れています"));
            if (static_cast<size_t>(n) != values.size())
                return fail(say("the record holds " + std::to_string(values.size()) + " entries, its end mark says " +
                                    std::to_string(n),
                                "記録の項目は" + std::to_string(values.size()) + "個ですが、終わりの印では" +
                                    std::to_string(n) + "個です"));
            ended = true;
            continue;
        }
        if (parts.size() != 3 || parts[0].size() != 1) return fail(say("not an entry", "項目の形をしていません"));
        std::string key;
        if (!Unescape(parts[1], key) || key.empty()) return fail(say("a damaged key", "キーが壊れています"));
        if (values.count(key)) return fail(say("the key " + key + " appears twice", "キー " + key + " が二度あります"));
        Prefs::Value v;
        switch (parts[0][0]) {
            case 'i': {
                long long n = 0;
                if (!ParseInt(parts[2], -2147483648LL, 2147483647LL, n)) return fail(say("a damaged number for " + key, key + " の数値が壊れています"));
                v.type = Prefs::Type::Int;
                v.i = static_cast<int>(n);
                break;
            }
            case 'f': {
                const std::string& s = parts[2];
                char* end = nullptr;
                float f = s.empty() ? 0.0f : std::strtof(s.c_str(), &end);
                if (s.empty() || !end || *end != '\0' || !std::isfinite(f)) return fail(say("a damaged number for " + key, key + " の数値が壊れています"));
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
    if (lineNo == 0) {
        error = say("the record is empty", "記録が空です");
        return false;
    }
    if (!ended) {
        ++lineNo;
        return fail(say("the record is cut short", "記録が途中で切れています"));
    }
    out = std::move(values);
    return true;
}

bool CheckImport(const std::string& record, bool japanese, std::string& error) {
    std::map<std::string, Prefs::Value> values;
    if (!Decode(record, values, error, japanese)) return false;
    std::vector<SaveKeys::Problem> problems = SaveKeys::Validate(values);
    if (problems.empty()) return true;
    error = (japanese ? "このゲームで使えない値があります:\n" : "it holds values this game cannot use:\n") +
            SaveKeys::Describe(problems);
    return false;
}

void Apply(std::map<std::string, Prefs::Value>& values, const Prefs::Batch& batch) {
    if (batch.clearAll) values.clear();
    for (const auto& c : batch.changes) {
        if (c.value)
            values[c.key] = *c.value;
        else
            values.erase(c.key);
    }
}

}  // namespace SaveRecord
