/*
 * Turns stored date texts into ticks and tells how many seconds have passed since one was saved.
 * ParseText tries the device's own format first, then two looser forms, and Parse keeps the last
 * few results in front of it. SecondsSince answers with kLongAgo when a time is absent or
 * unreadable, so callers need no separate error case.
 */
#include "services/StoredTime.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/Device.h"
#include "platform/Prefs.h"

namespace StoredTime {
namespace {
constexpr int64_t kTicksPerSecond = 10000000;

bool Valid(const Device::DateTime& d) {
    Device::DateTime check;
    char buf[40];
    // The fields are written out in one standard form and parsed again, which leaves the calendar
    // checks to the device's parser.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
    return Device::ParseDateTime(buf, check);
}

// "M/d/yyyy h:mm[:ss] [AM|PM]": the US default form.
bool ParseMonthFirst(const std::string& text, Device::DateTime& d) {
    char rest[16] = {};
    int n = std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %15s", &d.month, &d.day, &d.year, &d.hour, &d.minute, &d.second,
                        rest);
    // Without seconds the first scan stops after five fields, before any AM or PM. The second scan
    // skips those fields and reads only the suffix: "1:05 PM" gives n = 7 and later hour 13, while
    // no suffix gives 6.
    if (n == 5) {
        d.second = 0;
        n = std::sscanf(text.c_str(), "%*d/%*d/%*d %*d:%*d %15s", rest) == 1 ? 7 : 6;
    }
    if (n < 6) return false;
    if (n == 7) {
        std::string ampm;
        for (const char* p = rest; *p; ++p) ampm += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        if (ampm != "AM" && ampm != "PM") return false;
        if (d.hour < 1 || d.hour > 12) return false;
        // On the 12-hour clock 12 AM is hour 0 and 12 PM stays 12; the other PM hours gain 12.
        if (ampm == "AM" && d.hour == 12) d.hour = 0;
        if (ampm == "PM" && d.hour != 12) d.hour += 12;
    }
    return d.year >= 1000 && Valid(d);
}

// "yyyy/MM/dd HH:mm" without seconds.
bool ParseNoSeconds(const std::string& text, Device::DateTime& d) {
    char s1 = 0, s2 = 0, t = 0, extra = 0;
    // Exactly eight items must match. A ninth means something follows the minutes, and the text is
    // refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c%d%c%d:%d%c", &d.year, &s1, &d.month, &s2, &d.day, &t, &d.hour, &d.minute,
                    &extra) != 8)
        return false;
    if (s1 != s2 || (s1 != '/' && s1 != '-') || (t != ' ' && t != 'T')) return false;
    d.second = 0;
    return Valid(d);
}
}  // namespace

namespace {
bool ParseText(const std::string& raw, int64_t& ticks) {
    std::string text = raw;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.erase(0, 1);
    if (text.empty() || text.size() > 40) return false;
    Device::DateTime d;
    // A failed attempt may leave fields in d, but each form that succeeds has filled them all.
    if (Device::ParseDateTime(text, d) || ParseNoSeconds(text, d) || ParseMonthFirst(text, d)) {
        ticks = Device::ToTicks(d);
        return true;
    }
    return false;
}
}  // namespace

bool Parse(const std::string& raw, int64_t& ticks) {
    // The same few stored times are read again on every check of a cool-down: the last texts
    // read are kept with what they gave.
    struct Kept {
        bool filled = false;
        bool ok = false;
        std::string raw;
        int64_t ticks = 0;
    };
    static Kept kept[4];
    static int next = 0;
    for (const Kept& k : kept) {
        if (!k.filled || k.raw != raw) continue;
        // On failure the caller's ticks stay unchanged. Unreadable texts are kept too, so they are
        // not parsed again.
        if (k.ok) ticks = k.ticks;
        return k.ok;
    }
    Kept& k = kept[next];
    // Slots are reused in turn, so a fifth distinct text replaces the oldest.
    next = (next + 1) % 4;
    k.filled = true;
    k.raw = raw;
    k.ticks = 0;
    k.ok = ParseText(raw, k.ticks);
    if (k.ok) ticks = k.ticks;
    return k.ok;
}

int64_t SecondsSince(const DateKey& key) {
    if (!key.Has()) return kLongAgo;
    int64_t then = 0;
    if (!Parse(key.Get(), then)) return kLongAgo;
    // Whole seconds only, with the fraction dropped. The result is negative if the stored time
    // lies ahead of the device's clock.
    return (Device::Ticks() - then) / kTicksPerSecond;
}

void StoreNow(const DateKey& key) { key.Set(Device::NowText()); }

}  // namespace StoredTime
