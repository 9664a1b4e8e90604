#include "platform/Prefs.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>
#include <unordered_map>

#include "platform/Utf8.h"

namespace Prefs {
namespace {
std::map<std::string, Value> values;
// The same entries by hash: the game reads and writes keys by name every frame, and a look-up in
// the ordered map (which the checkpoints and dumps walk in order) compares a dozen keys. The
// views point at the map's own keys, which stay put while their entry lives.
// Never destroyed, like the watchers: writes may come while statics are torn down.
using Entry = std::map<std::string, Value>::iterator;
std::unordered_map<std::string_view, Entry>& ByName() {
    static auto* m = new std::unordered_map<std::string_view, Entry>();
    return *m;
}

Entry Find(const std::string& key) {
    auto it = ByName().find(key);
    return it == ByName().end() ? values.end() : it->second;
}

void Reindex() {
    ByName().clear();
    ByName().reserve(values.size());
    for (auto it = values.begin(); it != values.end(); ++it) ByName().emplace(it->first, it);
}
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

void Changed(const std::string& key) {
    for (auto& w : Watchers())
        if (key.compare(0, w.prefix.size(), w.prefix) == 0) ++*w.revision;
}
void ChangedAll() {
    for (auto& w : Watchers()) ++*w.revision;
}

// Same type and same stored bits (a float is compared by its bits: 0.0 and -0.0 differ).
bool SameValue(const Value& a, const Value& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case Type::Int: return a.i == b.i;
        case Type::Float: return std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
        case Type::String: return a.s == b.s;
    }
    return false;
}

std::string problem;  // the notice while commits fail

void Put(const std::string& key, Value v) {
    // Writing what is already stored changes nothing: no pending change, no commit work.
    auto it = Find(key);
    if (it != values.end()) {
        if (SameValue(it->second, v)) return;
        it->second = v;
    } else {
        it = values.emplace(key, v).first;
        ByName().emplace(it->first, it);
    }
    Changed(key);
    pending[key] = std::move(v);
}
}  // namespace

int GetInt(const std::string& key, int def) {
    auto it = Find(key);
    if (it == values.end() || it->second.type != Type::Int) return def;
    return it->second.i;
}

float GetFloat(const std::string& key, float def) {
    auto it = Find(key);
    if (it == values.end() || it->second.type != Type::Float) return def;
    return it->second.f;
}

std::string GetString(const std::string& key, const std::string& def) {
    auto it = Find(key);
    if (it == values.end() || it->second.type != Type::String) return def;
    return it->second.s;
}

void SetInt(const std::string& key, int value) {
    Value v;
    v.type = Type::Int;
    v.i = value;
    Put(key, v);
}

void SetFloat(const std::string& key, float value) {
    Value v;
    v.type = Type::Float;
    v.f = value;
    Put(key, v);
}

void SetString(const std::string& key, const std::string& value) {
    Value v;
    v.type = Type::String;
    v.s = value;
    Put(key, v);
}

bool HasKey(const std::string& key) { return ByName().count(key) != 0; }

void DeleteKey(const std::string& key) {
    // Deleting an absent key changes nothing either.
    auto it = Find(key);
    if (it == values.end()) return;
    ByName().erase(key);
    values.erase(it);
    Changed(key);
    pending[key] = std::nullopt;
}

void DeleteAll() {
    ChangedAll();
    values.clear();
    ByName().clear();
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
    ByName().clear();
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
    Reindex();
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
    if (!backend) {
        pending.clear();
        pendingClear = false;
        pendingHistory.clear();
        return;
    }
    if (pending.empty() && !pendingClear && !backend->HasWork() && pendingHistory.size() < kHistoryAlone && !flushHistory) return;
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
            std::cerr << "vaderez: could not write the save (" << backend->Describe() << "): " << err
                      << "; retrying " << backend->RetryInterval() << "\n";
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
