#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Prefs.h"

// The one table of every stored key the game reads: its type and the values it may hold.
// A save is checked against it when it is opened; a value of the wrong type or outside its
// range makes the save damaged (refused, file untouched) unless --repair resets it.
//
// Keys the table does not know (keys of later versions, an index past a list's end) are
// left alone: the game never reads them.
namespace SaveKeys {

// What a stored key holds (the table's form column).
enum class Form {
    Int,  // an int in [lo, hi]
    Float,  // a finite float in [lo, hi]
    Presence,  // only tested for presence: any type, any value
    Name,  // UTF-8 text of at most 16 characters, no control characters
    Item,  // a carried item "id:uses:"
    Perk,  // a perk record "rearty:parkID:buffID:buffNum:debuffID:debuffNum:"
    Ticks,  // decimal clock ticks
    DateTime,  // "yyyy/MM/dd HH:mm:ss"
    Sound,  // "On" or "Off"
    Board,  // a local leaderboard "score,yyyy/MM/dd HH:mm:ss;" per entry, at most kBoardSize
};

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
    std::string key;  // the stored key, raw bytes
    std::string found;  // the value found, quoted safely, with its type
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

// Typed accessors, one for each row of the stored-key table: Keys::PlayerHP.Get(),
// Keys::PlayerHP.Set(v), Keys::HaveItem[slot].Has(), Keys::ParkData[i].Delete(). The type is the
// table's (an int for the Int and Presence forms, a float, or text), so a write of the wrong
// type does not build; Get() reads an absent key as the table's default.
namespace Keys {

template <class V>
struct Io;
template <>
struct Io<int> {
    using Default = int;
    static int Get(const Prefs::HashedKey& key, int def) { return Prefs::GetInt(key, def); }
    static void Set(const Prefs::HashedKey& key, int v) { Prefs::SetInt(key, v); }
};
template <>
struct Io<float> {
    using Default = float;
    static float Get(const Prefs::HashedKey& key, float def) { return Prefs::GetFloat(key, def); }
    static void Set(const Prefs::HashedKey& key, float v) { Prefs::SetFloat(key, v); }
};
template <>
struct Io<std::string> {
    using Default = const char*;
    static std::string Get(const Prefs::HashedKey& key, const std::string& def) { return Prefs::GetString(key, def); }
    static void Set(const Prefs::HashedKey& key, const std::string& v) { Prefs::SetString(key, v); }
};

// A named key's name spelled once, with its hash: play reads and writes the same keys every
// frame. Kept for the whole run and shared by every copy of the key.
struct Spelled {
    std::string name;
    uint64_t hash = 0;
};
const Spelled& SpellOnce(const char* name);

// One stored key; N is const char* for a named key, Spelled for one element of a list.
template <class V, class N>
class Key {
public:
    constexpr Key(N name, typename Io<V>::Default def) : name_(std::move(name)), def_(def) {}
    V Get() const { return Io<V>::Get(Hashed(), def_); }
    V Get(const V& absent) const { return Io<V>::Get(Hashed(), absent); }
    void Set(const V& v) const { Io<V>::Set(Hashed(), v); }
    bool Has() const { return Prefs::HasKey(Hashed()); }
    void Delete() const { Prefs::DeleteKey(Hashed()); }
    std::string Name() const { return Spell().name; }

private:
    const Spelled& Spell() const {
        if constexpr (std::is_same_v<N, const char*>) {
            if (!spelled_) spelled_ = &SpellOnce(name_);
            return *spelled_;
        } else {
            return name_.get();
        }
    }
    Prefs::HashedKey Hashed() const {
        const Spelled& s = Spell();
        return Prefs::HashedKey{s.name, s.hash};
    }
    N name_;
    typename Io<V>::Default def_;
    mutable const Spelled* spelled_ = nullptr;  // a named key's, on first use
};

// A list of keys named by an index appended to the name ("HaveItem" + slot). Each element's
// name is spelled once, on first use, and kept: play looks the same rows up every frame.
template <class V>
class KeyList {
public:
    constexpr KeyList(const char* name, typename Io<V>::Default def) : name_(name), def_(def) {}
    Key<V, std::reference_wrapper<const Spelled>> operator[](int i) const {
        return Key<V, std::reference_wrapper<const Spelled>>(std::cref(SpelledAt(i)), def_);
    }

private:
    // Names never move once spelled (each dense one allocated on its own, a map), so a key
    // handed out stays valid while others are spelled. A name already spelled is one look into
    // a vector: play reads rows by index every frame.
    const Spelled& SpelledAt(int i) const {
        if (names_ && i >= 0 && static_cast<size_t>(i) < names_->dense.size())
            if (const Spelled* n = names_->dense[static_cast<size_t>(i)].get()) return *n;
        return Spell(i);
    }
    const Spelled& Spell(int i) const {
        if (!names_) names_ = new Names();  // lives as long as the list
        Spelled* n;
        if (i >= 0 && i < kDense) {
            auto& dense = names_->dense;
            if (static_cast<size_t>(i) >= dense.size()) dense.resize(static_cast<size_t>(i) + 1);
            auto& slot = dense[static_cast<size_t>(i)];
            if (!slot) slot = std::make_unique<Spelled>();
            n = slot.get();
        } else {
            n = &names_->sparse[i];
        }
        if (n->name.empty()) {
            n->name = name_ + std::to_string(i);
            n->hash = Prefs::HashOf(n->name);
        }
        return *n;
    }
    static constexpr int kDense = 4096;
    struct Names {
        std::vector<std::unique_ptr<Spelled>> dense;
        std::map<int, Spelled> sparse;
    };

    const char* name_;
    typename Io<V>::Default def_;
    mutable Names* names_ = nullptr;
};

template <SaveKeys::Form F>
struct ValueOf {
    using type = std::string;
};
template <>
struct ValueOf<SaveKeys::Form::Int> {
    using type = int;
};
template <>
struct ValueOf<SaveKeys::Form::Presence> {
    using type = int;
};
template <>
struct ValueOf<SaveKeys::Form::Float> {
    using type = float;
};
template <SaveKeys::Form F, bool Named>
using KeyOf = std::conditional_t<Named, Key<typename ValueOf<F>::type, const char*>, KeyList<typename ValueOf<F>::type>>;

#define VZ_KEY(name, first, last, form, lo, hi, fix, def) \
    inline const KeyOf<SaveKeys::Form::form, ((first) < 0)> name{#name, def};
#define VZ_KEY_MORE(...)
#include "state/SaveKeyTable.h"
#undef VZ_KEY
#undef VZ_KEY_MORE

}  // namespace Keys
