#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Prefs.h"

// The one table of every stored key the game reads: its type and the values it may hold.
// A save is checked against it when it is opened; a value of the wrong type or outside its
// range makes the save damaged (refused, file untouched) unless --repair resets it.
//
// Keys the table does not know (keys of later versions, an index past a list's end) are
// left alone: the game never reads them.
namespace SaveKeys {

// Unspent ability points stop here: writers that add them saturate at it.
constexpr int kMaxAbirtyPoints = 100000;
// Perk tickets and paid draws stop here (the draw price multiplies the paid draws).
constexpr int kMaxCount = 10000000;
// The character's name: at most this many characters (code points, as stored).
constexpr int kMaxNameChars = 16;
// The run's kill counters stop here.
constexpr int kMaxKills = 1000000;

// The highest level of power upgrade `powerID` a save may hold: its table limit with the extra
// dungeon's levels, or for an unlimited one the last level whose price fits in an int. The
// altar offers no level past it.
int MaxPowerLevel(int powerID);

struct Problem {
    std::string key;       // the stored key, raw bytes
    std::string found;     // the value found, quoted safely, with its type
    std::string expected;  // what the key may hold
    // What --repair does: delete the key (absence is its new-game value) or store `fix`.
    bool remove = true;
    Prefs::Value fix;
    // LIFE and stamina are set to their maxima as the repaired statistics give them (a
    // missing value would read as 0 and end the next run at once); `fix` is then filled in
    // by Repair.
    enum class Vital { None, Life, Stamina } vital = Vital::None;
    // What the key reads as after a removal ("0", "an empty slot"), for the listing.
    std::string absent;
};

// Every problem of the stored map, in key order (cross-key problems after the key they name),
// after one for each damaged row of the file (Prefs::OpenOptions::damagedRows): a damaged row
// is mended like a refused value of its key, and dropped when the key is none of ours.
std::vector<Problem> Validate(const std::map<std::string, Prefs::Value>& contents,
                              const std::vector<Prefs::DamagedRow>& damaged = {});

// Whether the table admits `value` for `key` (a key it does not know: yes). Writers of what the
// player typed ask it before storing, so that play never writes a value opening would refuse.
bool Admits(const std::string& key, const Prefs::Value& value);

// "key \"AreaID\" holds -2000000 (int); expected an int 0-5" for each problem, one a line.
std::string Describe(const std::vector<Problem>& problems);

// The maximum LIFE and stamina of the statistics in the store. The rules compute them
// (GetState::StoredVitalMaxima) and hand them to Repair, which asks only when a vital was refused.
struct VitalMaxima {
    int life = 0, stamina = 0;
};
using VitalMaximaOf = std::function<VitalMaxima()>;

// Applies each problem's fix to the live store (Prefs::SetInt/DeleteKey...) and returns one
// line per key: the key and what it held, quoted for a message, and the value it got. LIFE and
// stamina get the maxima `maxima` gives once every other fix is stored.
std::vector<std::string> Repair(const std::vector<Problem>& problems, const VitalMaximaOf& maxima);

// The check Prefs::Open runs on a save: the table's problems, one a line, refuse it. With
// `open`, the damaged rows it found are checked too; with `problems`, what was found is kept
// there for Repair.
Prefs::OpenCheck OpenCheck(const Prefs::OpenOptions* open = nullptr, std::vector<Problem>* problems = nullptr);

// The text sizes a player can choose ("TextSize" holds the step).
constexpr int kTextSizeSteps = 3;

// Every key the table knows, each index spelled out ("HaveItem0" ... "HaveItem29"), and the
// leaderboards of the configured board ids ("Leaderboard_" + id).
std::vector<std::string> AllKeys();

// Values a key may hold that sit at the edges of its range (lowest, highest, and for the
// stored texts their extreme forms; none for the leaderboards, which no run reads); tests and
// fuzzing play with stores made of them.
std::vector<Prefs::Value> EdgeValues(const std::string& key);

}  // namespace SaveKeys
