#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Prefs.h"

namespace ui {
class Node;
class Grid;
}  // namespace ui

// Recordings: everything a session needs to be played again, exactly (docs/recording.md).
//
// The engine is deterministic from the seed, the clock and the inputs, so a recording holds the
// session's header (version, options, the store it started from) and every input with the frame
// it arrived in, plus checkpoints of the state that matters (GlobalParam and the store) so that a
// replay can tell where it went out of sync. One entry a line, each with its own length and
// CRC-32: a torn last line (a killed process) is cut off when read, never what came before.
namespace Recording {

constexpr const char* kMagic = "vaderez-recording";
// The format written. A reader takes 1 and 2; each session says which of the two its
// checkpoints are in (a save's history holds sessions of both), format 1 by default.
constexpr int kFormat = 2;
constexpr int kOldestFormat = 1;
// Frames between checkpoints (a checkpoint with nothing changed is left out).
constexpr int64_t kDefaultCheckEvery = 600;

// ------------------------------------------------------------------ the format

// The words of an entry, as they stand in the recording (escaped).
class Words {
public:
    Words() = default;
    Words(const std::string_view* first, size_t n) : first_(first), n_(n) {}
    size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    const std::string_view& operator[](size_t i) const { return first_[i]; }
    const std::string_view* begin() const { return first_; }
    const std::string_view* end() const { return first_ + n_; }

private:
    const std::string_view* first_ = nullptr;
    size_t n_ = 0;
};

// An entry views the bytes of the recording it was read from (Parsed keeps them): it is valid
// while that Parsed, or a copy of it, lives.
struct Entry {
    int64_t frame = -1;  // the frames run when it happened; -1 for the session's set-up
    std::string_view kind;
    Words args;
    size_t line = 0;  // 1-based line in the file (for messages)
};

// A word of an entry: bytes outside printable ASCII, space, '%' and '=' as %XX.
std::string Escape(const std::string& raw);
bool Unescape(std::string_view word, std::string& out);
// One stored value as a word: "i:5", "f:3f800000" (the float's bits), "s:text" (escaped), "-"
// for an absent key.
std::string EncodeValue(const Prefs::Value* v);
bool DecodeValue(std::string_view word, bool& present, Prefs::Value& v);
std::string DescribeValue(std::string_view encoded);  // "5 (int)", "absent", ...

// One framed line: "CRC32HEX LENGTH PAYLOAD\n".
std::string FrameLine(const std::string& payload);
std::string EntryPayload(const Entry& e);
uint32_t Crc32(const std::string& bytes);
uint64_t Fnv(const std::string& bytes, uint64_t h = 1469598103934665603ull);

struct Parsed {
    std::vector<Entry> entries;  // after the magic line
    bool tornTail = false;  // the last line was incomplete or damaged and was cut off
    size_t wholeBytes = 0;  // bytes of whole entries (what a repaired file keeps)
    // What the entries view: the recording's bytes and every entry's words, in one piece each
    // (shared by copies, so a copy's entries stay valid too).
    std::shared_ptr<const std::string> bytes;
    std::shared_ptr<const std::vector<std::string_view>> words;
};
// Reads a recording. A damaged line followed by whole ones is an error naming it; a damaged or
// unfinished last line is cut off (tornTail).
bool Parse(const std::string& bytes, Parsed& out, std::string& error);
bool Parse(std::string&& bytes, Parsed& out, std::string& error);  // taking the bytes over
bool ReadFile(const std::string& path, Parsed& out, std::string& error);

// The sessions of a recording: each begins with a `session` entry.
struct Session {
    std::map<std::string, std::string> options;  // version, seed, clock, lang, start, ...
    int format = 1;  // of its checkpoints (the header's `format`)
    std::vector<Entry> setup;  // store writes and repair before the start
    std::vector<Entry> play;  // frame entries after `start`
    size_t line = 0;
};
bool SplitSessions(const std::vector<Entry>& entries, std::vector<Session>& out, std::string& error);
// The same, taking the entries over (a replay's long history is not copied).
bool SplitSessions(std::vector<Entry>&& entries, std::vector<Session>& out, std::string& error);

// ------------------------------------------------------------------ what a checkpoint reads

// The state a checkpoint covers besides the store, as name/value pairs in a fixed order
// (GlobalParam's fields, the scene, the generator). The game installs it; the platform knows
// nothing of GlobalParam. `out` holds the pairs of the last probe: the probe overwrites them in
// place and leaves exactly its own (so a checkpoint allocates only for a value that outgrew its
// string).
using StateProbe = std::function<void(std::vector<std::pair<std::string, std::string>>& out)>;
void SetStateProbe(StateProbe probe);
// The probed pairs, valid until the next probe.
const std::vector<std::pair<std::string, std::string>>& ProbeState();
// Digests of the probed state and of the store ("g=" and "s=" of a checkpoint).
uint64_t StateDigest(const std::vector<std::pair<std::string, std::string>>& state);
uint64_t StoreDigest(const std::map<std::string, Prefs::Value>& store);

// Format 2 reads the same state field by field: each field's bytes are compared with those of
// the last checkpoint and only a field whose bytes changed is formatted again, so `format` must
// make the text from the bytes alone.
struct StateField {
    std::string name;
    std::function<std::string_view()> bytes;  // the field's bytes now (valid until the next call)
    std::function<void(std::string_view bytes, std::string& text)> format;
};
void SetStateFields(std::vector<StateField> fields);
// Format 2's digests are sums (mod 2^64) of one mix per field or stored entry, so that each can
// be kept up to date from what changed alone. The whole sums, for a state as ProbeState gives
// it and for a store:
uint64_t Mix(std::string_view name, std::string_view value);
uint64_t StateSum(const std::vector<std::pair<std::string, std::string>>& state);
uint64_t StoreSum(const std::map<std::string, Prefs::Value>& store);

// ------------------------------------------------------------------ recording

// Where entries go: a file written entry by entry (--record, the rolling session recording),
// or the save's own history (appended with the frame's commit).
bool AddFileSink(const std::string& path, std::string& error);
void EnableHistory(bool on);  // the save's history (off for --no-history and replays)
// The session's header: the options that decide how it plays. The starting store is taken from
// the store now: a file sink gets "new" or a dump of it, the history gets "new"/"dump" when it
// is empty and "continued" (with the store's digest) after earlier sessions.
void BeginSession(const std::vector<std::pair<std::string, std::string>>& options);
// The writes a repair made, given the store before it (recorded as such, before the start).
void Repaired(const std::map<std::string, Prefs::Value>& before);
// The game starts: frame entries follow.
void Started();
// A final checkpoint and the end mark; sinks close.
void EndSession();
bool Active();
void SetCheckEvery(int64_t frames);
// Stops recording and forgets the sinks (tests).
void Reset();

// Hooks where input arrives (Input, Ads, the device clock, the text front-end's store writes)
// and where frames run (Engine). They do nothing while no session is recorded.
void OnTap(ui::Node& node);
void OnKey(const std::string& key);
void OnText(const std::string& utf8);
void OnBackspace();
void OnBlur();  // a tap on nothing ended a text entry
void OnScroll(ui::Node& grid, float dy);
void OnAds(const std::string& what);
void OnClockRead(int64_t ticks);
void OnStoreWrite(const std::string& key, const Prefs::Value* value);
void OnWindowSize(int w, int h);
void OnFrameStart(float dt);
void BeforeCommit();  // history: marks the frame whose writes are being committed
void OnFrameEnd();

// How a recorded tap names its node: the name, and its place among the nodes of that name
// (depth first) when the name alone would find another.
std::pair<std::string, int> NameOf(ui::Node& node);
ui::Node* Resolve(ui::Node& root, const std::string& name, int ordinal);

// ------------------------------------------------------------------ playing back

// Plays one session's frame entries through the engine: Engine::Frame delivers the inputs due
// before it and takes the recorded frame time, time jumps stop before frames with work, and
// each checkpoint is compared at the end of its frame. Any driver (verify, the terminal, the
// window) just runs frames.
namespace Playback {
struct Options {
    bool check = true;  // compare checkpoints (off: watch only)
    std::function<void(const Entry&)> onInput;  // watching: told of each input as it is delivered
};
// The session is played in place: it must stay until Stop (or the next Begin).
void Begin(const Session& session, const Options& options);
void Stop();
bool Active();
// Every entry has been delivered and checked.
bool Done();
// The first problem: out of sync, an input that finds no target.
const std::string& Failure();
// The frame of the last entry (where a driver can stop).
int64_t LastFrame();
// Engine hooks.
float FrameDt(float dt);  // the recorded frame time (dt when none is recorded)
void BeforeFrame();  // delivers the inputs due before the frame to come
void AfterFrame();  // compares a checkpoint due at this frame
int64_t FramesUntilDue();  // frames that may be skipped before one must run
bool ReplayedClock(int64_t& ticks);  // the next recorded clock reading, if playing back
}  // namespace Playback

}  // namespace Recording
