#include "platform/Prefs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>
#include <vector>

#include "platform/Utf8.h"

namespace Prefs {
namespace {
std::map<std::string, Value> values;
// The same entries by hash: the game reads and writes keys by name every frame, and a look-up in
// the ordered map (which the checkpoints and dumps walk in order) compares a dozen keys. Open
// addressing over a power-of-two table (no division, no node per key); a slot keeps its key's
// hash and the map's entry, whose key stays put while the entry lives.
using Entry = std::map<std::string, Value>::iterator;
class KeyIndex {
public:
    Entry Find(const std::string& key, uint64_t h) const {
        if (count_ == 0) return values.end();
        for (size_t i = h & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (!s.used) return values.end();
            if (s.hash == h && s.entry->first == key) return s.entry;
        }
    }
    void Add(Entry e) {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        Place(Hash(e->first), e);
        ++count_;
    }
    void Remove(const std::string& key, uint64_t h) {
        if (count_ == 0) return;
        size_t i = h & mask_;
        for (;; i = (i + 1) & mask_) {
            if (!slots_[i].used) return;
            if (slots_[i].hash == h && slots_[i].entry->first == key) break;
        }
        // Shift back the slots after it that probed past it, so no search stops short.
        for (size_t j = (i + 1) & mask_; slots_[j].used; j = (j + 1) & mask_) {
            const size_t home = slots_[j].hash & mask_;
            const bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (between) continue;
            slots_[i] = slots_[j];
            i = j;
        }
        slots_[i].used = false;
        --count_;
    }
    void Clear() {
        for (Slot& s : slots_) s.used = false;
        count_ = 0;
    }
    void Rebuild() {
        Clear();
        for (auto it = values.begin(); it != values.end(); ++it) Add(it);
    }

private:
    struct Slot {
        uint64_t hash = 0;
        Entry entry{};
        bool used = false;
    };
    static uint64_t Hash(const std::string& key) { return HashOf(key); }
    void Place(uint64_t h, Entry e) {
        size_t i = h & mask_;
        while (slots_[i].used) i = (i + 1) & mask_;
        slots_[i] = Slot{h, e, true};
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 256 : old.size() * 2, Slot{});
        mask_ = slots_.size() - 1;
        for (const Slot& s : old)
            if (s.used) Place(s.hash, s.entry);
    }
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};
// Never destroyed, like the watchers: writes may come while statics are torn down.
// A plain pointer rather than a function's static: every read and write asks for it, and the
// guard of a static costs more than the test.
KeyIndex* byName = nullptr;
inline KeyIndex& ByName() {
    if (!byName) byName = new KeyIndex();
    return *byName;
}

Entry Find(const HashedKey& key) { return ByName().Find(key.name, key.hash); }
Entry Find(const std::string& key) { return ByName().Find(key, HashOf(key)); }
// Final state of every key touched since the last commit.
std::map<std::string, std::optional<Value>> pending;
bool pendingClear = false;
std::string pendingHistory;
std::unique_ptr<Backend> backend;
std::string lastError;
struct Watcher {
    std::string prefix;
    std::unique_ptr<uint64_t> revision;
};
// Made on first use and never destroyed: other files may ask for a watch while statics are
// still being set up, and write while they are being torn down.
std::vector<Watcher>& Watchers() {
    static auto* w = new std::vector<Watcher>();
    return *w;
}

// Never destroyed either, for the same reason.
std::vector<ChangeLog*>& ChangeLogs() {
    static auto* logs = new std::vector<ChangeLog*>();
    return *logs;
}
// Past this many noted writes a log says `all` instead: reading the whole store once is cheaper
// than a list that only grows.
constexpr size_t kChangeLogMax = 4096;

void Changed(const std::string& key) {
    for (auto& w : Watchers()) {
        const std::string& p = w.prefix;
        if (key.size() >= p.size() && (p.empty() || key[0] == p[0]) && key.compare(0, p.size(), p) == 0) ++*w.revision;
    }
    for (ChangeLog* log : ChangeLogs()) {
        if (log->all) continue;
        if (log->keys.size() >= kChangeLogMax) {
            log->keys.clear();
            log->all = true;
        } else {
            log->keys.push_back(key);
        }
    }
}
void ChangedAll() {
    for (auto& w : Watchers()) ++*w.revision;
    for (ChangeLog* log : ChangeLogs()) {
        log->keys.clear();
        log->all = true;
    }
}

std::string problem;  // the notice while commits fail

// Stores `v` under the key whose entry `it` is (values.end(): none yet). The caller has found
// the value differs from the stored one.
void Put(const HashedKey& hashed, Entry it, Value&& v) {
    const std::string& key = hashed.name;
    if (it != values.end()) {
        it->second = v;
    } else {
        it = values.emplace(key, v).first;
        ByName().Add(it);
    }
    Changed(key);
    pending[key] = std::move(v);
}
}  // namespace

uint64_t HashOf(const std::string& key) { return std::hash<std::string_view>()(key); }

int GetInt(const std::string& key, int def) { return GetInt(HashedKey{key, HashOf(key)}, def); }
float GetFloat(const std::string& key, float def) { return GetFloat(HashedKey{key, HashOf(key)}, def); }
std::string GetString(const std::string& key, const std::string& def) { return GetString(HashedKey{key, HashOf(key)}, def); }
void SetInt(const std::string& key, int value) { SetInt(HashedKey{key, HashOf(key)}, value); }
void SetFloat(const std::string& key, float value) { SetFloat(HashedKey{key, HashOf(key)}, value); }
void SetString(const std::string& key, const std::string& value) { SetString(HashedKey{key, HashOf(key)}, value); }
bool HasKey(const std::string& key) { return HasKey(HashedKey{key, HashOf(key)}); }
void DeleteKey(const std::string& key) { DeleteKey(HashedKey{key, HashOf(key)}); }

int GetInt(const HashedKey& key, int def) {
    auto it = Find(key);
    if (it == values.end() || it->second.type != Type::Int) return def;
    return it->second.i;
}

float GetFloat(const HashedKey& key, float def) {
    auto it = Find(key);
    if (it == values.end() || it->second.type != Type::Float) return def;
    return it->second.f;
}

std::string GetString(const HashedKey& key, const std::string& def) {
    auto it = Find(key);
    if (it == values.end() || it->second.type != Type::String) return def;
    return it->second.s;
}

// Writing what is already stored changes nothing: no pending change, no commit work. Most
// writes are such (the saves rewrite every row), so that is found before a value is made.
void SetInt(const HashedKey& key, int value) {
    auto it = Find(key);
    if (it != values.end() && it->second.type == Type::Int && it->second.i == value) return;
    Value v;
    v.type = Type::Int;
    v.i = value;
    Put(key, it, std::move(v));
}

void SetFloat(const HashedKey& key, float value) {
    auto it = Find(key);
    // Compared by bits: 0.0 and -0.0 differ.
    if (it != values.end() && it->second.type == Type::Float && std::memcmp(&it->second.f, &value, sizeof value) == 0)
        return;
    Value v;
    v.type = Type::Float;
    v.f = value;
    Put(key, it, std::move(v));
}

void SetString(const HashedKey& key, const std::string& value) {
    auto it = Find(key);
    if (it != values.end() && it->second.type == Type::String && it->second.s == value) return;
    Value v;
    v.type = Type::String;
    v.s = value;
    Put(key, it, std::move(v));
}

bool HasKey(const HashedKey& key) { return Find(key) != values.end(); }

void DeleteKey(const HashedKey& hashed) {
    const std::string& key = hashed.name;
    // Deleting an absent key changes nothing either.
    auto it = Find(hashed);
    if (it == values.end()) return;
    ByName().Remove(key, hashed.hash);
    values.erase(it);
    Changed(key);
    pending[key] = std::nullopt;
}

void DeleteAll() {
    ChangedAll();
    values.clear();
    ByName().Clear();
    pending.clear();
    pendingClear = true;
}

std::optional<Value> Get(const std::string& key) {
    auto it = Find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

void UseMemory() {
    ChangedAll();
    backend.reset();
    values.clear();
    ByName().Clear();
    pending.clear();
    pendingClear = false;
    pendingHistory.clear();
    lastError.clear();
    problem.clear();
}

void UseBackend(std::unique_ptr<Backend> b, std::map<std::string, Value> contents) {
    ChangedAll();
    backend = std::move(b);
    values = std::move(contents);
    ByName().Rebuild();
    pending.clear();
    pendingClear = false;
    pendingHistory.clear();
    lastError.clear();
    problem.clear();
}

namespace {
std::vector<std::function<void()>>& CommitHooks() {
    static auto* hooks = new std::vector<std::function<void()>>();
    return *hooks;
}
}  // namespace

void BeforeCommit(std::function<void()> fn) { CommitHooks().push_back(std::move(fn)); }

const std::map<std::string, Value>& All() { return values; }

void AddChangeLog(ChangeLog* log) {
    auto& logs = ChangeLogs();
    if (std::find(logs.begin(), logs.end(), log) == logs.end()) logs.push_back(log);
}
void RemoveChangeLog(ChangeLog* log) {
    auto& logs = ChangeLogs();
    logs.erase(std::remove(logs.begin(), logs.end(), log), logs.end());
}

bool KeepsHistory() { return backend && backend->KeepsHistory(); }
bool HasHistory() { return backend && backend->HasHistory(); }

void AppendHistory(const std::string& entries) {
    if (KeepsHistory()) pendingHistory += entries;
}

bool ReadHistory(std::string& out, std::string& error) {
    if (!backend) {
        out.clear();
        error.clear();
        return true;
    }
    return backend->ReadHistory(out, error);
}

namespace {
constexpr size_t kHistoryAlone = 64 * 1024;
bool flushHistory = false;
}  // namespace

void Commit() {
    for (auto& hook : CommitHooks()) hook();
    CommitWithoutHooks();
}

void CommitWithoutHooks() {
    if (!backend) {
        // Every frame commits, and most wrote nothing: an empty map is not cleared again.
        if (!pending.empty()) pending.clear();
        pendingClear = false;
        pendingHistory.clear();
        return;
    }
    if (pending.empty() && !pendingClear && !backend->HasWork() && pendingHistory.size() < kHistoryAlone && !flushHistory)
        return;
    Batch batch;
    batch.history = pendingHistory;
    batch.clearAll = pendingClear;
    batch.changes.reserve(pending.size());
    for (auto& [k, v] : pending) batch.changes.push_back(Change{k, v});
    std::string err;
    if (backend->Apply(batch, err)) {
        pending.clear();
        pendingClear = false;
        pendingHistory.clear();
        if (!problem.empty()) std::cerr << "vaderez: saving works again; nothing was lost\n";
        lastError.clear();
        problem.clear();
    } else {
        // The batch stays pending and later writes merge into it, so the next commit (next
        // frame) writes everything at once when the backend recovers.
        problem = "Progress is not being saved: " + backend->Reason() + " \xe2\x80\x94 " + backend->Describe();
        if (err != lastError)
            std::cerr << "vaderez: could not write the save (" << backend->Describe() << "): " << err << "; retrying "
                      << backend->RetryInterval() << "\n";
        lastError = err;
    }
}

std::string SaveProblem() { return problem; }

std::string PendingSummary() {
    std::string keys;
    int shown = 0;
    for (const auto& [k, v] : pending) {
        if (shown == 8) {
            keys += ", ...";
            break;
        }
        keys += (shown++ ? ", " : "") + Quote(k, 40);
    }
    std::string out = std::to_string(pending.size()) + (pending.size() == 1 ? " change" : " changes");
    if (pendingClear) out += " after erasing everything";
    if (!keys.empty()) out += " (" + keys + ")";
    return out;
}

int Utf8Chars(const std::string& s) { return utf8::CountPrintable(s); }

std::string Quote(const std::string& raw, size_t maxBytes) { return utf8::Printable(raw, maxBytes, utf8::kNoLimit, true); }

bool HasPendingChanges() { return !pending.empty() || pendingClear || (backend && backend->HasWork()); }

const uint64_t* WatchPrefix(const std::string& prefix) {
    for (auto& w : Watchers())
        if (w.prefix == prefix) return w.revision.get();
    Watchers().push_back(Watcher{prefix, std::make_unique<uint64_t>(1)});
    return Watchers().back().revision.get();
}

void Close() {
    flushHistory = true;
    Commit();
    flushHistory = false;
    backend.reset();
}

const std::string& LastError() { return lastError; }

std::string DefaultSavePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.local/share";
    }
    return base + "/vaderez/save.db";
}

}  // namespace Prefs
