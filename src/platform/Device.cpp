#include "platform/Device.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/Recording.h"

namespace Device {
namespace {
std::string langOverride;
bool clockFixed = false;
int64_t fixedTicks = 0;
double fixedFraction = 0;  // game seconds not yet worth a whole tick

constexpr int64_t kTicksPerSecond = 10000000;
std::function<bool(const std::string&)> urlOpener;

// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // days since 0000-03-01 shifted to 1970 epoch basis below
}

const int64_t kEpochDays0001 = DaysFromCivil(1, 1, 1);

DateTime FromTicks(int64_t ticks) {
    int64_t secs = ticks / kTicksPerSecond;
    int64_t days = secs / 86400 + kEpochDays0001;
    int64_t rem = secs % 86400;
    // civil_from_days
    days += 306;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    DateTime dt;
    dt.year = static_cast<int>(y + (m <= 2));
    dt.month = static_cast<int>(m);
    dt.day = static_cast<int>(d);
    dt.hour = static_cast<int>(rem / 3600);
    dt.minute = static_cast<int>(rem / 60 % 60);
    dt.second = static_cast<int>(rem % 60);
    return dt;
}
}  // namespace

void SetLanguageOverride(const std::string& lang) { langOverride = lang; }

bool IsJapanese() {
    if (!langOverride.empty()) return langOverride == "ja";
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return std::string(v).rfind("ja", 0) == 0;
    }
    return false;
}

int64_t ToTicks(const DateTime& dt) {
    int64_t days = DaysFromCivil(dt.year, dt.month, dt.day) - kEpochDays0001;
    return ((days * 86400) + dt.hour * 3600 + dt.minute * 60 + dt.second) * kTicksPerSecond;
}

bool ParseDateTime(const std::string& text, DateTime& out) {
    DateTime dt;
    char sep1 = 0, sep2 = 0, t = 0;
    int n = std::sscanf(text.c_str(), "%d%c%d%c%d%c%d:%d:%d", &dt.year, &sep1, &dt.month, &sep2, &dt.day, &t, &dt.hour,
                        &dt.minute, &dt.second);
    if (n == 5) {
        dt.hour = dt.minute = dt.second = 0;
    } else if (n != 9 || (t != 'T' && t != ' ')) {
        return false;
    }
    if (sep1 != sep2 || (sep1 != '-' && sep1 != '/')) return false;
    if (dt.year < 1 || dt.year > 9999 || dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > 31 || dt.hour < 0 ||
        dt.hour > 23 || dt.minute < 0 || dt.minute > 59 || dt.second < 0 || dt.second > 59)
        return false;
    // Reject days past the month's end (2026-02-30).
    DateTime back = FromTicks(ToTicks(dt));
    if (back.day != dt.day || back.month != dt.month) return false;
    out = dt;
    return true;
}

bool FixClock(const std::string& iso) {
    DateTime dt;
    if (!ParseDateTime(iso, dt)) return false;
    clockFixed = true;
    fixedTicks = ToTicks(dt);
    fixedFraction = 0;
    return true;
}

void UseSystemClock() { clockFixed = false; }

int64_t Ticks() {
    if (clockFixed) return fixedTicks;
    // The system clock is input: a recording keeps each reading, and playing it back reads them.
    int64_t replayed = 0;
    if (Recording::Playback::ReplayedClock(replayed)) return replayed;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    DateTime dt{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    const int64_t ticks = ToTicks(dt);
    Recording::OnClockRead(ticks);
    return ticks;
}

DateTime Now() { return FromTicks(Ticks()); }

std::string NowText() {
    DateTime d = Now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
    return buf;
}

bool IsOpenableURL(const std::string& url) {
    size_t i;
    if (url.rfind("https://", 0) == 0)
        i = 8;
    else if (url.rfind("http://", 0) == 0)
        i = 7;
    else
        return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    // The host: a name of letters, digits, '-' and '.', or a bracketed IPv6 address; then an
    // optional port. No user part: "https://store@elsewhere" would name another host.
    const size_t end = url.find_first_of("/?#", i);
    const std::string authority = url.substr(i, end == std::string::npos ? std::string::npos : end - i);
    std::string host = authority, port;
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos || close == 1) return false;
        for (size_t k = 1; k < close; ++k)
            if (!std::isxdigit(static_cast<unsigned char>(authority[k])) && authority[k] != ':' && authority[k] != '.')
                return false;
        host = authority.substr(0, close + 1);
        const std::string after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return false;
            port = after.substr(1);
            if (port.empty()) return false;
        }
    } else {
        const size_t colon = authority.find(':');
        if (colon != std::string::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            if (port.empty()) return false;
        }
        if (host.empty() || host.front() == '.' || host.front() == '-') return false;
        for (char c : host)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
    }
    if (port.size() > 5) return false;
    for (char c : port)
        if (c < '0' || c > '9') return false;
    return true;
}

bool OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) return false;
    if (urlOpener) return urlOpener(url);
    return SystemOpenURL(url);
}

void SetURLOpener(std::function<bool(const std::string&)> opener) { urlOpener = std::move(opener); }

}  // namespace Device

namespace DeviceClock {
void Advance(double dt) {
    using namespace Device;
    if (!clockFixed) return;
    fixedFraction += dt * kTicksPerSecond;
    int64_t whole = static_cast<int64_t>(fixedFraction);
    fixedTicks += whole;
    fixedFraction -= static_cast<double>(whole);
}

// A time jump passes thousands of frames at once: the same steps, counted in whole units.
void AdvanceFrames(double dt, int64_t frames) {
    using namespace Device;
    if (!clockFixed) return;
    double fraction = fixedFraction;
    int64_t ticks = fixedTicks;
    // Each step adds c to a fraction in [0, 1): with c >= 1 and c + 1 below the next power of
    // two, every sum lies in c's binade, so on its grid (unit u) the sum, the whole ticks cut
    // off and the fraction left are exact, and n steps are integer sums in units of u.
    struct Steps {
        double dt = -1, c = 0, u = 0;
        int shift = -1;  // one tick is 2^shift units; -1: no such grid for this c
        uint64_t whole = 0, part = 0;  // c in ticks and units below one
    };
    static Steps s;  // for the dt of the last jump (frames mostly share one)
    if (s.dt != dt) {
        s = Steps{dt, dt * kTicksPerSecond};
        int e = 0;
        std::frexp(s.c, &e);  // c in [2^(e-1), 2^e)
        if (s.c >= 1 && s.c + 1 < std::ldexp(1.0, e) && e - 1 <= 52) {
            s.u = std::ldexp(1.0, e - 1 - 52);
            s.shift = 52 - (e - 1);
            const auto C = static_cast<uint64_t>(s.c / s.u);
            s.whole = C >> s.shift;
            s.part = C & ((uint64_t{1} << s.shift) - 1);
        }
    }
    const bool onGrid = frames > 1 && s.shift >= 0 && fraction >= 0 && fraction < 1 &&
                        fraction / s.u == static_cast<double>(static_cast<int64_t>(fraction / s.u));  // u: 2^-k
    if (onGrid) {
        const int shift = s.shift;
        const uint64_t mask = (uint64_t{1} << shift) - 1;
        const uint64_t cWhole = s.whole, cPart = s.part;
        auto F = static_cast<uint64_t>(fraction / s.u);
        // In pieces small enough that F + k * cPart stays within 64 bits.
        for (int64_t left = frames; left > 0;) {
            const int64_t k = std::min<int64_t>(left, int64_t{1} << (62 - shift));
            const uint64_t sum = F + static_cast<uint64_t>(k) * cPart;
            ticks += static_cast<int64_t>(static_cast<uint64_t>(k) * cWhole + (sum >> shift));
            F = sum & mask;
            left -= k;
        }
        fixedFraction = static_cast<double>(F) * s.u;
        fixedTicks = ticks;
        return;
    }
    for (int64_t i = 0; i < frames; ++i) {
        fraction += dt * kTicksPerSecond;
        const int64_t whole = static_cast<int64_t>(fraction);
        ticks += whole;
        fraction -= static_cast<double>(whole);
    }
    fixedFraction = fraction;
    fixedTicks = ticks;
}
}  // namespace DeviceClock
