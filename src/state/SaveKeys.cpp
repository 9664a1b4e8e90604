#include "state/SaveKeys.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string_view>

#include "data/GameData.h"
#include "data/ItemData.h"
#include "data/ParkData.h"
#include "platform/Device.h"
#include "platform/Leaderboard.h"
#include "state/BoardIds.h"

namespace SaveKeys {
namespace {


// Ranges that no legitimate play reaches and that keep every formula on stored values inside
// 32-bit arithmetic (the rules saturate where long play could still pass them):
//  - abilities <= 999 base + 999 added (play hands out a few hundred points in all): max LIFE
//    = 3*level + t + t*25*5/100 with t <= 2078 stays near 3 million; appetite scales a stamina
//    cost by at most 200; every chance divides abilities before adding them;
//  - level <= 1,000,000: the need 10*level+5 and 3*level fit; experience <= 100 million;
//  - rooms <= 1,000,000 (a survival run at one room a second for eleven days): the grow
//    points of a run are computed in 64 bits and capped at 50000, the survivor bonus caps the
//    room at 260, kill counts (<= 1,000,000) are multiplied by at most 5 per perk point;
//  - item uses <= 1,000,000: a repair adds at most a perk total and 5 before capping;
//  - power upgrades up to their table limits; the unlimited reset up to the last level whose
//    price 100 + 500*level fits (4,294,967: MaxPowerLevel), where the altar stops offering it;
//  - currencies and counters up to INT_MAX are only ever compared, added with saturation, or
//    lowered by a price that is never negative.
constexpr int kMaxAbility = 999;
constexpr int kMaxAbirtyPoints = SaveKeys::kMaxAbirtyPoints;
constexpr int kMaxLevel = 1000000;
constexpr int kMaxEXP = 100000000;
constexpr int kMaxRoom = 1000000;
constexpr int kMaxKills = SaveKeys::kMaxKills;
constexpr int kMaxUses = 1000000;
constexpr int kMaxCount = SaveKeys::kMaxCount;
constexpr int kMaxNameChars = SaveKeys::kMaxNameChars;


// What --repair stores for a refused value: nothing (absence is the new-game value), the
// new-game value, or the maximum LIFE or stamina of the repaired statistics.
enum class Fix { Remove, NewGame, Life, Stamina };

struct Entry {
    const char* name;
    int first, last;  // index range appended to the name; first < 0: the name alone
    Form form;
    int lo, hi;
    Fix fix = Fix::Remove;
};

const Entry kTable[] = {
#define VZ_KEY(name, first, last, form, lo, hi, fix, def) {#name, first, last, Form::form, lo, hi, Fix::fix},
#define VZ_KEY_MORE VZ_KEY
#include "state/SaveKeyTable.h"
#undef VZ_KEY
#undef VZ_KEY_MORE
};

// The leaderboards are kept under "Leaderboard_" + board id; the ids are settings, so their keys
// are spelled out from them rather than listed above.
const Entry kBoardEntry = {"Leaderboard_", -1, -1, Form::Board, 1, INT_MAX};
std::vector<std::string> BoardKeys() {
    return {Leaderboard::StoreKey(LeaderboardIds::BestProgress), Leaderboard::StoreKey(LeaderboardIds::Second)};
}

// The entry of a stored key and its index, or nullptr. Indexes are plain decimal ("HaveItem07"
// is not slot 7: the game never writes it, so it is no key of ours).
const Entry* Find(const std::string& key, int& index) {
    if (key.compare(0, std::strlen(kBoardEntry.name), kBoardEntry.name) == 0) {
        index = -1;
        for (const std::string& board : BoardKeys())
            if (key == board) return &kBoardEntry;
        return nullptr;
    }
    for (const Entry& e : kTable) {
        const size_t n = std::strlen(e.name);
        if (key.compare(0, n, e.name) != 0) continue;
        if (e.first < 0) {
            if (key.size() == n) {
                index = -1;
                return &e;
            }
            continue;
        }
        const std::string digits = key.substr(n);
        if (digits.empty() || digits.size() > 4 || (digits.size() > 1 && digits[0] == '0')) continue;
        bool numeric = true;
        for (char c : digits) numeric = numeric && c >= '0' && c <= '9';
        if (!numeric) continue;
        const int i = std::stoi(digits);
        if (i >= e.first && i <= e.last) {
            index = i;
            return &e;
        }
    }
    return nullptr;
}

// Levels of power upgrade i that play can store: up to the table's limit with the extra
// dungeon's five (a save may be read before the clear flag is); for the unlimited reset, from
// -1 (which the debug panel stores as its "maximum") up to the last level whose price
// (cost + step * level) fits in an int.
void PowerLimit(int i, int& lo, int& hi) {
    lo = ParkData::PlayerPowerDatas[i][ParkData::COL_POWER_MAX_LEVEL] < 0 ? -1 : 0;
    hi = SaveKeys::MaxPowerLevel(i);
}

// The range of an int entry at an index: the table's, or the power upgrade's own limit, or
// for the furthest room of an area its boss room.
void Limits(const Entry& e, int index, int& lo, int& hi) {
    lo = e.lo;
    hi = e.hi;
    if (std::strcmp(e.name, "PlayerPower") == 0) PowerLimit(index, lo, hi);
    if (std::strcmp(e.name, "ClearRoom") == 0 && GameData::AreaData[index][0] >= 0) hi = GameData::AreaData[index][0];
}

// Splits "a:b:...:" into its values; false unless every value is a canonical decimal int.
bool SplitInts(const std::string& s, std::vector<long long>& out) {
    out.clear();
    size_t start = 0;
    while (start < s.size()) {
        const size_t colon = s.find(':', start);
        if (colon == std::string::npos) return false;  // no trailing ':'
        const std::string part = s.substr(start, colon - start);
        size_t i = part[0] == '-' ? 1 : 0;
        if (part.empty() || i == part.size() || part.size() > 11) return false;
        if (part[i] == '0' && part.size() > i + 1) return false;
        for (; i < part.size(); ++i)
            if (part[i] < '0' || part[i] > '9') return false;
        out.push_back(std::stoll(part));
        start = colon + 1;
    }
    return true;
}

// The range of a perk's bonus over every rarity, as the generator draws it.
void BuffRange(int kind, long long& lo, long long& hi) {
    const int b = ParkData::ParkDatas[kind][ParkData::COL_PARK_BASE];
    const int s = ParkData::ParkDatas[kind][ParkData::COL_PARK_STEP];
    lo = LLONG_MAX;
    hi = LLONG_MIN;
    for (int q = 0; q < ParkData::RARITY_NUM; ++q) {
        long long a, z;  // extra drawn in [a, z]
        if (s >= 0) {
            a = static_cast<long long>(s) * q;
            z = s == 0 ? a : static_cast<long long>(s) * (q + 1) - 1;
        } else if (q == 0) {
            a = z = -1;
        } else {
            a = static_cast<long long>(s) * (q + 1);
            z = static_cast<long long>(s) * q - 1;
        }
        lo = std::min(lo, b + a);
        hi = std::max(hi, b + z);
    }
}

// The range of a drawback on effect id `effect`; false when no drawback row has that effect.
bool DebuffRange(int effect, long long& lo, long long& hi) {
    bool found = false;
    lo = LLONG_MAX;
    hi = LLONG_MIN;
    for (const auto& row : ParkData::NegtiveParkDatas) {
        if (row[ParkData::COL_NEG_PARK_ID] != effect) continue;
        found = true;
        const int c = row[ParkData::COL_NEG_BASE];
        const int t = row[ParkData::COL_NEG_STEP];
        for (int q = 0; q < ParkData::RARITY_NUM; ++q) {
            const long long h = static_cast<long long>(t) * (4 - q);
            long long a = 0, z = 0;
            if (t > 0 && h > 0) z = h - 1;
            if (t < 0 && h < 0) a = h, z = -1;
            lo = std::min(lo, c + a);
            hi = std::max(hi, c + z);
        }
    }
    return found;
}

std::string Range(int lo, int hi) { return std::to_string(lo) + "-" + std::to_string(hi); }

std::string Shown(const Prefs::Value& v) {
    switch (v.type) {
        case Prefs::Type::Int: return std::to_string(v.i) + " (int)";
        case Prefs::Type::Float: {
            char buf[48];
            std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v.f));
            return std::string(buf) + " (float)";
        }
        case Prefs::Type::String: return "\"" + Prefs::Quote(v.s) + "\" (string)";
    }
    return "?";
}

// What an entry holds, for a message: "an int 0-5", "a carried item \"id:uses:\"", ...
std::string Expected(const Entry& e, int index) {
    int lo, hi;
    Limits(e, index, lo, hi);
    switch (e.form) {
        case Form::Int: return "an int " + Range(lo, hi);
        case Form::Float: return "a float " + Range(lo, hi);
        case Form::Presence: return "any value";
        case Form::Name: return "a name of at most 16 characters";
        case Form::Item: return "a carried item \"id:uses:\" with id 1-116 and uses 0-" + std::to_string(kMaxUses);
        case Form::Perk: return "a perk record \"rarity:kind:effect:amount:drawback:amount:\" as the perk draw makes it";
        case Form::Ticks: return "clock ticks in decimal";
        case Form::DateTime: return "a date and time \"yyyy/MM/dd HH:mm:ss\"";
        case Form::Sound: return "\"On\" or \"Off\"";
        case Form::Board:
            return "a leaderboard of 1-" + std::to_string(Leaderboard::kBoardSize) +
                   " entries \"score,yyyy/MM/dd HH:mm:ss;\" with scores 1-" + std::to_string(INT_MAX);
    }
    return "?";
}

bool ValidPerk(const std::string& s) {
    std::vector<long long> v;
    if (!SplitInts(s, v) || v.size() != 6) return false;
    const long long rarity = v[0], kind = v[1], buff = v[2], amount = v[3], debuff = v[4], debuffNum = v[5];
    if (rarity < 0 || rarity >= ParkData::RARITY_NUM || kind < 0 || kind >= ParkData::PARK_NUM || buff != kind) return false;
    long long lo, hi;
    BuffRange(static_cast<int>(kind), lo, hi);
    if (amount < lo || amount > hi) return false;
    if (debuff == -1) return debuffNum == 0;
    if (debuff == kind || debuff < 0 || debuff >= ParkData::PARK_NUM) return false;
    if (!DebuffRange(static_cast<int>(debuff), lo, hi)) return false;
    return debuffNum >= lo && debuffNum <= hi;
}

// A stored date and time ("2026/12/24 10:00:00", with '-' and 'T', or the date alone).
bool ValidDateTime(const std::string& s) {
    // The shape first ("2026/12/24 10:00:00", or with '-' and 'T'), so that the parser only
    // ever sees numbers that fit; then the calendar.
    if (s.size() != 19 && s.size() != 10) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool digit = c >= '0' && c <= '9';
        if (i == 4 || i == 7) {
            if (c != '/' && c != '-') return false;
        } else if (i == 10) {
            if (c != ' ' && c != 'T') return false;
        } else if (i == 13 || i == 16) {
            if (c != ':') return false;
        } else if (!digit) {
            return false;
        }
    }
    Device::DateTime dt;
    return Device::ParseDateTime(s, dt);
}

// A score > 0 in canonical decimal and a date for each "score,date;", as Leaderboard::Submit
// writes them; the reader skips damaged entries, but a stored board is ours and never holds one.
bool ValidBoard(const std::string& s) {
    int entries = 0;
    size_t start = 0;
    while (start < s.size()) {
        const size_t end = s.find(';', start);
        if (end == std::string::npos || ++entries > Leaderboard::kBoardSize) return false;
        const size_t comma = s.find(',', start);
        if (comma == std::string::npos || comma > end) return false;
        const std::string score = s.substr(start, comma - start);
        if (score.empty() || score.size() > 10 || score[0] == '0') return false;
        for (char c : score)
            if (c < '0' || c > '9') return false;
        if (std::stoll(score) > INT_MAX || !ValidDateTime(s.substr(comma + 1, end - comma - 1))) return false;
        start = end + 1;
    }
    return entries > 0;
}

bool ValidValue(const Entry& e, int index, const Prefs::Value& v) {
    int lo, hi;
    Limits(e, index, lo, hi);
    switch (e.form) {
        case Form::Presence: return true;
        case Form::Int: return v.type == Prefs::Type::Int && v.i >= lo && v.i <= hi;
        case Form::Float:
            return v.type == Prefs::Type::Float && std::isfinite(v.f) && v.f >= static_cast<float>(lo) &&
                   v.f <= static_cast<float>(hi);
        default: break;
    }
    if (v.type != Prefs::Type::String) return false;
    const std::string& s = v.s;
    switch (e.form) {
        case Form::Name: {
            const int n = Prefs::Utf8Chars(s);
            return n >= 0 && n <= kMaxNameChars;
        }
        case Form::Item: {
            std::vector<long long> parts;
            return SplitInts(s, parts) && parts.size() == 2 && ItemData::IsValidItemID(static_cast<int>(parts[0])) &&
                   parts[0] >= 1 && parts[1] >= 0 && parts[1] <= kMaxUses;
        }
        case Form::Perk: return ValidPerk(s);
        case Form::Ticks: {
            // Up to the last tick of the year 9999.
            if (s.empty() || s.size() > 19 || (s[0] == '0' && s.size() > 1)) return false;
            for (char c : s)
                if (c < '0' || c > '9') return false;
            return std::stoull(s) <= 3155378975999999999ULL;
        }
        case Form::DateTime: return ValidDateTime(s);
        case Form::Board: return ValidBoard(s);
        case Form::Sound: return s == "On" || s == "Off";
        default: return false;
    }
}

// The new-game value of an entry with Fix::NewGame.
Prefs::Value NewGameValue(const Entry& e, int index) {
    Prefs::Value v;
    const std::string name = e.name;
    v.type = Prefs::Type::Int;
    if (name == "PlayerName") {
        v.type = Prefs::Type::String;
        v.s = Device::IsJapanese() ? "zozuzer" : "Ziredudar";
    } else if (name == "PlayerBaseAbirtyPoints") {
        v.i = index == 1 || index == 8 ? 5 : 30;
    } else if (name == "AbirtyPoints") {
        v.i = 80;  // startAbirtyPoints
    } else if (name == "BGMVol" || name == "SEVol") {
        v.type = Prefs::Type::Float;
        v.f = name == "BGMVol" ? 90.0f : 100.0f;
    } else {
        v.i = -1;  // MainWeaponID, MainArmerID, EquipPark, TmpMainWeaponID, TmpMainArmerID
    }
    return v;
}

// What a removed key reads as: the new-game value its readers take for a missing key.
std::string AbsentValue(const Entry& e) {
    switch (e.form) {
        case Form::Int: return "0";
        case Form::Item: return "an empty slot";
        case Form::Perk: return "no perk";
        case Form::Ticks:
        case Form::DateTime: return "not set";
        case Form::Sound: return "\"On\"";
        case Form::Board: return "an empty board";
        default: return "no value";
    }
}

Problem Make(const std::string& key, const Prefs::Value& found, const std::string& expected, const Entry* fixBy, int index) {
    Problem p;
    p.key = key;
    p.found = Shown(found);
    p.expected = expected;
    if (!fixBy) return p;
    p.absent = AbsentValue(*fixBy);
    if (fixBy->fix == Fix::NewGame) {
        p.remove = false;
        p.fix = NewGameValue(*fixBy, index);
    } else if (fixBy->fix == Fix::Life || fixBy->fix == Fix::Stamina) {
        p.remove = false;
        p.vital = fixBy->fix == Fix::Life ? Problem::Vital::Life : Problem::Vital::Stamina;
    }
    return p;
}

int BossRoom(int area) { return GameData::AreaData[area][0]; }

}  // namespace

std::vector<Problem> Validate(const std::map<std::string, Prefs::Value>& contents,
                              const std::vector<Prefs::DamagedRow>& damaged) {
    std::vector<Problem> problems;
    std::set<std::string> bad;
    for (const Prefs::DamagedRow& row : damaged) {
        int index = -1;
        const Entry* e = Find(row.key, index);
        Problem p = Make(row.key, Prefs::Value{}, e ? Expected(*e, index) : "a value this version can read", e, index);
        p.found = row.what;
        problems.push_back(p);
    }
    for (const auto& [key, value] : contents) {
        int index = -1;
        const Entry* e = Find(key, index);
        if (!e || ValidValue(*e, index, value)) continue;
        problems.push_back(Make(key, value, Expected(*e, index), e, index));
        bad.insert(key);
    }
    auto good = [&](const std::string& key) { return contents.count(key) && !bad.count(key); };

    // The same perk equipped in two slots would count twice: the later slot is emptied.
    std::set<int> equipped;
    for (int e = 0; e < 4; ++e) {
        const std::string key = "EquipPark" + std::to_string(e);
        if (!good(key)) continue;
        const Prefs::Value& v = contents.at(key);
        if (v.i < 0) continue;
        if (!equipped.insert(v.i).second) {
            Problem p = Make(key, v, "a perk slot not equipped in another slot (-1 for none)", nullptr, -1);
            p.remove = false;
            p.fix.type = Prefs::Type::Int;
            p.fix.i = -1;
            problems.push_back(p);
        }
    }
    // A room past the area's boss room is one the run can never have reached.
    if (good("AreaID")) {
        const int area = contents.at("AreaID").i;
        const int boss = BossRoom(area);
        // (Not "HideRoom": it may outlive the run it was stored in until the next autosave.)
        if (boss >= 0 && good("NowRoomID") && contents.at("NowRoomID").i > boss) {
            int index = -1;
            problems.push_back(Make("NowRoomID", contents.at("NowRoomID"),
                                    "a room 0-" + std::to_string(boss) + " of area " + std::to_string(area),
                                    Find("NowRoomID", index), -1));
        }
    }
    return problems;
}

bool Admits(const std::string& key, const Prefs::Value& value) {
    int index = -1;
    const Entry* e = Find(key, index);
    return !e || ValidValue(*e, index, value);
}

int MaxPowerLevel(int powerID) {
    if (powerID < 0 || powerID >= ParkData::POWER_NUM) return 0;
    const int* row = ParkData::PlayerPowerDatas[powerID];
    const int max = row[ParkData::COL_POWER_MAX_LEVEL];
    if (max < 0) return (INT_MAX - row[ParkData::COL_POWER_COST]) / std::max(1, row[ParkData::COL_POWER_COST_STEP]);
    return max + (powerID == ParkData::POWER_DAMAGE || powerID == ParkData::POWER_LIFE ? ParkData::POWER_EXTRA_LEVELS : 0);
}

std::vector<std::string> AllKeys() {
    std::vector<std::string> keys;
    for (const Entry& e : kTable) {
        if (e.first < 0) {
            keys.push_back(e.name);
            continue;
        }
        for (int i = e.first; i <= e.last; ++i) keys.push_back(e.name + std::to_string(i));
    }
    for (const std::string& board : BoardKeys()) keys.push_back(board);
    return keys;
}

std::vector<Prefs::Value> EdgeValues(const std::string& key) {
    std::vector<Prefs::Value> out;
    int index = -1;
    const Entry* e = Find(key, index);
    if (!e) return out;
    auto Int = [&](int i) {
        Prefs::Value v;
        v.i = i;
        out.push_back(v);
    };
    auto Text = [&](const std::string& t) {
        Prefs::Value v;
        v.type = Prefs::Type::String;
        v.s = t;
        out.push_back(v);
    };
    int lo, hi;
    Limits(*e, index, lo, hi);
    switch (e->form) {
        case Form::Int:
        case Form::Presence:
            Int(lo);
            Int(hi);
            break;
        case Form::Float:
            for (int f : {lo, hi}) {
                Prefs::Value v;
                v.type = Prefs::Type::Float;
                v.f = static_cast<float>(f);
                out.push_back(v);
            }
            break;
        case Form::Name:
            Text("");
            Text(
                "\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82"
                "\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82");
            Text("[ff0000]WWWWWWWW");
            break;
        case Form::Item:
            Text("1:0:");
            Text("116:" + std::to_string(kMaxUses) + ":");
            Text("50:" + std::to_string(kMaxUses) + ":");
            Text("90:0:");
            break;
        case Form::Perk:
            // The largest and smallest amounts each kind can be drawn with, with and without drawbacks.
            for (int kind = 0; kind < ParkData::PARK_NUM; kind += 3) {
                long long blo, bhi, dlo, dhi;
                BuffRange(kind, blo, bhi);
                const int debuff = kind == 0 ? 1 : 0;
                DebuffRange(debuff, dlo, dhi);
                Text("3:" + std::to_string(kind) + ":" + std::to_string(kind) + ":" + std::to_string(bhi) + ":" +
                     std::to_string(debuff) + ":" + std::to_string(dlo) + ":");
                Text("0:" + std::to_string(kind) + ":" + std::to_string(kind) + ":" + std::to_string(blo) + ":-1:0:");
            }
            break;
        case Form::Ticks:
            Text("0");
            Text("3155378975999999999");
            break;
        case Form::DateTime:
            Text("0001/01/01 00:00:00");
            Text("9999/12/31 23:59:59");
            break;
        case Form::Sound:
            Text("On");
            Text("Off");
            break;
        case Form::Board:
            // None: only the safe house's ranking reads a board, never a run; the stores made of
            // these edges are played in runs (their draws are seeded in key order).
            break;
    }
    return out;
}

std::string Describe(const std::vector<Problem>& problems) {
    // A file edited wholesale could list hundreds; the first twenty say enough.
    constexpr size_t kShown = 20;
    std::string out;
    for (size_t i = 0; i < problems.size() && i < kShown; ++i) {
        const Problem& p = problems[i];
        out += "  key \"" + Prefs::Quote(p.key) + "\" holds " + p.found + "; expected " + p.expected + "\n";
    }
    if (problems.size() > kShown) out += "  ... and " + std::to_string(problems.size() - kShown) + " more\n";
    return out;
}

Prefs::OpenCheck OpenCheck(const Prefs::OpenOptions* open, std::vector<Problem>* kept) {
    // The damaged rows are read when the check runs: Prefs::Open fills them in just before.
    return [open, kept](const std::map<std::string, Prefs::Value>& contents, std::string& why) {
        std::vector<Problem> problems = open ? Validate(contents, open->damagedRows) : Validate(contents);
        why = Describe(problems);
        const bool ok = problems.empty();
        if (kept) *kept = std::move(problems);
        return ok;
    };
}

std::vector<std::string> Repair(const std::vector<Problem>& problems, const VitalMaximaOf& maxima) {
    auto Store = [](const Problem& p) {
        switch (p.fix.type) {
            case Prefs::Type::Int: Prefs::SetInt(p.key, p.fix.i); break;
            case Prefs::Type::Float: Prefs::SetFloat(p.key, p.fix.f); break;
            case Prefs::Type::String: Prefs::SetString(p.key, p.fix.s); break;
        }
    };
    std::vector<Problem> fixed = problems;
    bool vitals = false;
    for (const Problem& p : fixed) {
        if (p.vital != Problem::Vital::None)
            vitals = true;
        else if (p.remove)
            Prefs::DeleteKey(p.key);
        else
            Store(p);
    }
    // The maxima come from the statistics as repaired.
    if (vitals) {
        const VitalMaxima m = maxima();
        const int life = m.life, stamina = m.stamina;
        for (Problem& p : fixed) {
            if (p.vital == Problem::Vital::None) continue;
            p.fix = Prefs::Value{};
            p.fix.i = p.vital == Problem::Vital::Life ? life : stamina;
            Store(p);
        }
    }
    std::vector<std::string> changed;
    for (const Problem& p : fixed) {
        std::string what;
        if (p.remove)
            what = p.absent.empty() ? "dropped (this version never reads it)" : "removed (it now reads as " + p.absent + ")";
        else if (p.vital == Problem::Vital::Life)
            what = "set to " + Shown(p.fix) + ", the maximum LIFE";
        else if (p.vital == Problem::Vital::Stamina)
            what = "set to " + Shown(p.fix) + ", the maximum stamina";
        else
            what = "reset to " + Shown(p.fix);
        changed.push_back("\"" + Prefs::Quote(p.key) + "\" (" + p.found + ") " + what);
    }
    return changed;
}

}  // namespace SaveKeys

namespace Keys {
const Spelled& SpellOnce(const char* name) {
    // Never destroyed, like the store: keys may be read while statics are torn down.
    static auto* spelled = new std::map<std::string, Spelled, std::less<>>();
    auto it = spelled->find(std::string_view(name));
    if (it == spelled->end()) {
        std::string n(name);
        const uint64_t h = Prefs::HashOf(n);
        it = spelled->emplace(n, Spelled{n, h}).first;
    }
    return it->second;
}
}  // namespace Keys
