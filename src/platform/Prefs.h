#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The preference store: a persistent map of string keys to int, float or string.
// Writes are visible to reads at once; Commit() hands every change since the last
// commit to the backend as one unit (one transaction for the file backend), so a
// crash loses at most the frame in progress and never half of it.
namespace Prefs {

enum class Type { Int, Float, String };

struct Value {
    Type type = Type::Int;
    int i = 0;
    float f = 0.0f;
    std::string s;
    bool operator==(const Value& o) const { return type == o.type && i == o.i && f == o.f && s == o.s; }
};

// One key's final state in a commit: a value, or nullopt for a deletion.
struct Change {
    std::string key;
    std::optional<Value> value;
};

struct Batch {
    bool clearAll = false;  // DeleteAll() happened: wipe the stored map before applying changes
    std::vector<Change> changes;
    // Recording entries to append to the save's own history (Recording.h), written in the same
    // transaction as the changes so that the store and its history never disagree.
    std::string history;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Writes one batch atomically. Returns false with a message on failure; the
    // in-memory map stays authoritative and the batch is retried at the next commit.
    virtual bool Apply(const Batch& batch, std::string& error) = 0;
    virtual std::string Describe() const = 0;
    // Why the last Apply failed, in a few words for a notice ("the disk is full").
    virtual std::string Reason() const { return "the save could not be written"; }
    // How often a failed write is tried again, for the log ("every frame").
    virtual std::string RetryInterval() const { return "every frame"; }
    // Whether the next Apply has work of its own even for an empty batch (rows to drop).
    virtual bool HasWork() const { return false; }
    // The save's history as appended so far (empty for a backend that keeps none).
    virtual bool ReadHistory(std::string& out, std::string& error) {
        out.clear();
        error.clear();
        return true;
    }
    virtual bool KeepsHistory() const { return false; }
    // Whether the history holds anything yet (without reading it).
    virtual bool HasHistory() { return false; }
};

int GetInt(const std::string& key, int def = 0);
float GetFloat(const std::string& key, float def = 0.0f);
std::string GetString(const std::string& key, const std::string& def = "");
void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
// The same with the key's hash made once by the caller (the typed keys keep theirs), so a
// look-up made every frame does not hash the name again. `hash` is HashOf(name).
struct HashedKey {
    const std::string& name;
    uint64_t hash;
};
uint64_t HashOf(const std::string& key);
int GetInt(const HashedKey& key, int def);
float GetFloat(const HashedKey& key, float def);
std::string GetString(const HashedKey& key, const std::string& def);
void SetInt(const HashedKey& key, int value);
void SetFloat(const HashedKey& key, float value);
void SetString(const HashedKey& key, const std::string& value);
bool HasKey(const HashedKey& key);
void DeleteKey(const HashedKey& key);
void DeleteAll();
// The stored entry of a key, if any (the text front-end's `pref` command prints its type).
std::optional<Value> Get(const std::string& key);

// Every stored entry (the recordings' checkpoints and dumps read it).
const std::map<std::string, Value>& All();
// The keys whose value changed or went since the owner last emptied it, so that a digest of
// the whole store can be kept up to date by looking at those alone (the recordings'
// checkpoints). `all`: the store was wiped or replaced, or too many keys piled up to list.
struct ChangeLog {
    std::vector<std::string> keys;  // in write order, repeats included
    bool all = false;
    void Clear() {
        keys.clear();
        all = false;
    }
};
// Every change from now on is noted in `log` until it is removed; the log must outlive that.
void AddChangeLog(ChangeLog* log);
void RemoveChangeLog(ChangeLog* log);
// Queues recording entries for the save's history; they go with the next commit. Ignored by a
// backend that keeps no history (memory).
void AppendHistory(const std::string& entries);
bool KeepsHistory();
bool HasHistory();
// The history the save holds (committed entries only).
bool ReadHistory(std::string& out, std::string& error);

// Plays without a file: the map lives only in memory. Drops the current contents.
void UseMemory();
// Looks at what a save holds before anything is written to it; returns false with a message
// (one problem a line) to refuse the file.
using OpenCheck = std::function<bool(const std::map<std::string, Value>& contents, std::string& why)>;

// A row of the file that holds no value the store can read: an integer wider than 32 bits,
// text in an integer row, binary data where text belongs, an unknown type code. `what` says
// which, for a message.
struct DamagedRow {
    std::string key;  // the stored key's bytes
    std::string what;
};

struct OpenOptions {
    OpenCheck check;
    // The file's damaged rows (their keys are missing from the contents the check sees), filled
    // in before `check` runs so that it can name them and say how each would be mended. A file
    // with damaged rows is refused like one the check refuses; with backupIfRefused the rows are
    // dropped by the first commit, together with whatever the caller then writes.
    std::vector<DamagedRow> damagedRows;
    // When the check refuses the file: copy it next to itself under a dated name and open it
    // anyway, so that the caller can mend the values (--repair). The copy's path is put in
    // `backupPath`; `checkFailed` tells whether the check refused.
    bool backupIfRefused = false;
    std::string backupPath;
    bool checkFailed = false;
};

// Opens (creating if needed) the SQLite save at path and loads it. On failure returns
// false with a message that says what is wrong and how to move the file aside; the
// file is left untouched and the store falls back to memory.
bool Open(const std::string& path, std::string& error);
bool Open(const std::string& path, std::string& error, OpenOptions& options);
// For tests: called at each step of the dated copy --repair makes ("copying", "copied",
// "log in place", "in place"), so that a test can end the process there. nullptr: none.
void SetCopyStepHook(void (*hook)(const char* step));
// Opens a store over any backend with the given initial contents (tests, web).
void UseBackend(std::unique_ptr<Backend> backend, std::map<std::string, Value> contents);
// Writes the changes since the last commit. Called by the engine at the end of every frame.
void Commit();
// The same without the BeforeCommit hooks, for a caller that knows no code ran since the last
// commit (the hooks would find nothing changed): failed batches are still retried.
void CommitWithoutHooks();
// Runs `fn` at the start of every Commit, before the batch is made: state the game keeps in
// memory and stores when it changed (the carried items) joins the frame that changed it, and
// also the last commit before the program ends.
void BeforeCommit(std::function<void()> fn);
bool HasPendingChanges();
// A counter that moves whenever a key starting with `prefix` changes value or goes, and when the
// whole store is wiped or replaced: lets a cache of stored rows know someone else wrote them.
// The pointer stays valid for the life of the process.
const uint64_t* WatchPrefix(const std::string& prefix);
// Commits and closes the backend; the store continues in memory.
void Close();
// The last backend error (empty when the last commit succeeded).
const std::string& LastError();
// While writes to the save fail (they are kept and retried every frame): the notice every
// front-end shows, "Progress is not being saved: the disk is full — PATH". Empty otherwise.
std::string SaveProblem();
// What is waiting to be written, for the message when quitting with writes pending:
// "12 changes (AreaID, GrowPoints, …)".
std::string PendingSummary();

// Text safe to print in a message: printable ASCII and valid UTF-8 kept, other bytes as
// \xNN, quotes and backslashes escaped, cut with "..." past maxBytes.
std::string Quote(const std::string& raw, size_t maxBytes = 80);
// Number of characters of valid UTF-8 without control characters, or -1.
int Utf8Chars(const std::string& s);

// Default save location: $XDG_DATA_HOME/vaderez/save.db, else ~/.local/share/vaderez/save.db.
std::string DefaultSavePath();

}  // namespace Prefs
