// The save store in the browser: the whole map is one record under one storage key (see
// SaveRecord.h), written once per committed frame. Replaces the SQLite backend in this build.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <emscripten.h>

#include "frontends/web/SaveRecord.h"
#include "frontends/web/WebBridge.h"
#include "frontends/web/WebPrefs.h"
#include "platform/Device.h"
#include "platform/Prefs.h"
#include "platform/Recording.h"

namespace {

bool Japanese() { return Device::IsJapanese(); }

std::string SaveNotice(int code) {
    if (code == 1)
        return Japanese() ? "ブラウザの保存領域がいっぱいで、進行状況を保存できません。空きを作ると自動で保存を再開します。"
                          : "The browser's storage is full, so your progress is not being saved. Free some space and "
                            "saving resumes by itself.";
    if (code == 3)
        return Japanese()
                   ? "このゲームが別のタブで開かれたため、このタブでは保存を止めました。続けるにはこのページを再読み込みしてください。"
                   : "Vaderez was opened in another tab, so this tab stopped saving. Reload this page to "
                     "continue here.";
    return Japanese() ? "ブラウザが保存を拒否したため、進行状況を保存できません。"
                      : "The browser refused to store your progress, so it is not being saved.";
}

constexpr double kRetryMs = 3000.0;  // RetryInterval says so

// The save's history (docs/web.md): chunks of at most 64 KB under KEY.history.GEN.N, the last
// one rewritten by each commit that adds to it, written before the record that links them.
constexpr size_t kChunkBytes = 64 * 1024;
// Past this the history starts again from a dump of the save at the next visit; past the cap a
// session stops adding to it (the save itself goes on), so it never fills the browser's storage.
constexpr int64_t kCompactBytes = 1024 * 1024;
constexpr int64_t kCapBytes = 2 * 1024 * 1024;

std::string ChunkKey(const std::string& key, int64_t gen, int64_t n) {
    return key + ".history." + std::to_string(gen) + "." + std::to_string(n);
}

std::string Get(const std::string& key, bool& present) {
    char* raw = vzStorageGet(key.c_str());
    present = raw != nullptr;
    std::string v = raw ? raw : "";
    std::free(raw);
    return v;
}

void Warn(const std::string& text) {
    EM_ASM({ console.warn(UTF8ToString($0)); }, text.c_str());
}

// Chunks of `key`'s histories that `link` does not name: a compaction's old generation, a chunk
// written by a commit whose record never landed.
void DropStrayChunks(const std::string& key, const SaveRecord::HistoryLink& link) {
    const std::string prefix = key + ".history.";
    char* raw = vzStorageKeys(prefix.c_str());
    std::string list = raw ? raw : "";
    std::free(raw);
    size_t pos = 0;
    while (pos < list.size()) {
        size_t nl = list.find('\n', pos);
        if (nl == std::string::npos) nl = list.size();
        const std::string k = list.substr(pos, nl - pos);
        pos = nl + 1;
        // Only KEY.history.GEN.N: another save may be named so that its key starts alike.
        const std::string tail = k.substr(prefix.size());
        const size_t dot = tail.find('.');
        auto digits = [](const std::string& t) {
            return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
        };
        if (dot == std::string::npos || !digits(tail.substr(0, dot)) || !digits(tail.substr(dot + 1))) continue;
        bool named = false;
        for (int64_t n = 0; n < link.chunks && !named; ++n) named = k == ChunkKey(key, link.generation, n);
        if (!named) vzStorageRemove(k.c_str());
    }
}

class BrowserBackend;
BrowserBackend* live = nullptr;

class BrowserBackend final : public Prefs::Backend {
public:
    BrowserBackend(std::string key, std::map<std::string, Prefs::Value> stored, SaveRecord::HistoryLink link,
                   std::string lastChunk, bool staleChunks)
        : key_(std::move(key)), stored_(std::move(stored)), link_(link), last_(std::move(lastChunk)), staleChunks_(staleChunks) {
        live = this;
    }
    ~BrowserBackend() override {
        if (live == this) live = nullptr;
    }

    bool Apply(const Prefs::Batch& batch, std::string& error) override {
        flush_ = false;
        // A failing store is retried at every commit; after a failure only every few seconds,
        // so a full storage does not cost a whole-record write each frame.
        double now = emscripten_get_now();
        if (failing_ && now - lastTry_ < kRetryMs) {
            error = lastError_;
            return false;
        }
        lastTry_ = now;
        std::map<std::string, Prefs::Value> next = stored_;
        SaveRecord::Apply(next, batch);
        std::string history = closed_ ? std::string() : batch.history;
        if (!history.empty() && link_.totalBytes + static_cast<int64_t>(history.size()) > kCapBytes) {
            closed_ = true;
            history.clear();
            Warn("vaderez: the save's history reached " + std::to_string(link_.totalBytes) +
                 " bytes; this session adds no more to it, and the next visit starts it again from a dump of the save");
        }
        SaveRecord::HistoryLink link = link_;
        std::string last = last_;
        if (!history.empty()) {
            // The chunk first: a record that never lands leaves a longer chunk (or a new one) that
            // the record does not name, which the next opening cuts off.
            std::string chunk;
            if (link.chunks > 0 && last.size() + history.size() <= kChunkBytes) {
                last += history;
                chunk = ChunkKey(key_, link.generation, link.chunks - 1);
            } else {
                last = history;
                chunk = ChunkKey(key_, link.generation, link.chunks++);
            }
            link.lastBytes = static_cast<int64_t>(last.size());
            link.lastCrc = Recording::Crc32(last);
            link.totalBytes += static_cast<int64_t>(history.size());
            if (int rc = vzStorageSet(chunk.c_str(), last.c_str()); rc != 0) return Failed(rc, error);
        }
        std::string record = SaveRecord::Encode(next, link.totalBytes > 0 ? &link : nullptr);
        if (int rc = vzStorageSet(key_.c_str(), record.c_str()); rc != 0) return Failed(rc, error);
        stored_ = std::move(next);
        link_ = link;
        last_ = std::move(last);
        // The old generation goes once the record names the new one.
        if (staleChunks_ && link_.chunks > 0) {
            DropStrayChunks(key_, link_);
            staleChunks_ = false;
        }
        if (failing_) vzNotice("save", "");
        failing_ = false;
        return true;
    }
    std::string Describe() const override { return "browser storage \"" + key_ + "\""; }
    std::string RetryInterval() const override { return "every 3 s"; }
    bool HasWork() const override { return flush_; }
    bool KeepsHistory() const override { return true; }
    bool HasHistory() override { return link_.totalBytes > 0; }
    bool ReadHistory(std::string& out, std::string& error) override {
        out.clear();
        error.clear();
        for (int64_t n = 0; n + 1 < link_.chunks; ++n) {
            bool present = false;
            out += Get(ChunkKey(key_, link_.generation, n), present);
            if (!present) {
                error = "part " + std::to_string(n + 1) + " of the history is missing from the browser's storage";
                return false;
            }
        }
        out += last_;
        return true;
    }

    // The history's entries that wait for a store write go with the next commit.
    void Flush() { flush_ = true; }
    const std::string& Key() const { return key_; }
    const std::map<std::string, Prefs::Value>& Stored() const { return stored_; }
    const SaveRecord::HistoryLink& Link() const { return link_; }

private:
    bool Failed(int rc, std::string& error) {
        error = rc == 1   ? "the browser's storage is full"
                : rc == 3 ? "another tab took over the save"
                          : "the browser refused to store the save";
        lastError_ = error;
        // Another tab's save stays another tab's: that notice cannot change.
        if (!failing_ || rc != lastCode_) vzNotice(rc == 3 ? "save-final" : "save", SaveNotice(rc).c_str());
        failing_ = true;
        lastCode_ = rc;
        return false;
    }

    std::string key_;
    std::map<std::string, Prefs::Value> stored_;  // what the storage holds
    SaveRecord::HistoryLink link_;  // the history the stored record names
    std::string last_;  // its last chunk
    bool staleChunks_;  // an older generation waits to be dropped
    bool closed_ = false;  // the history reached its cap this session
    bool flush_ = false;
    bool failing_ = false;
    int lastCode_ = 0;
    double lastTry_ = 0;
    std::string lastError_;
};

// The history a record links, checked against what the storage holds. A chunk that is missing
// or holds other bytes than the record names (a browser that kept the record of a commit but not
// its chunk) breaks the chain: the history starts again from a dump of the save, and says so.
// Returns true when the history starts again (the old chunks go after its first commit).
bool OpenHistory(const std::string& key, SaveRecord::HistoryLink& link, std::string& last) {
    last.clear();
    std::string problem;
    if (link.chunks > 0) {
        bool present = false;
        std::string chunk = Get(ChunkKey(key, link.generation, link.chunks - 1), present);
        if (!present || static_cast<int64_t>(chunk.size()) < link.lastBytes)
            problem = "its last part is missing or cut short";
        else if (chunk.resize(static_cast<size_t>(link.lastBytes)); Recording::Crc32(chunk) != link.lastCrc)
            problem = "its last part holds other entries than the save names";
        else
            last = std::move(chunk);
        for (int64_t n = 0; n + 1 < link.chunks && problem.empty(); ++n)
            if (bool present = false; Get(ChunkKey(key, link.generation, n), present), !present)
                problem = "a part of it is missing";
    }
    if (problem.empty() && link.totalBytes > kCompactBytes)
        problem = "it holds " + std::to_string(link.totalBytes) + " bytes, past the " + std::to_string(kCompactBytes) +
                  " kept in the browser; export it to keep the sessions before now";
    if (problem.empty()) {
        DropStrayChunks(key, link);
        return false;
    }
    Warn("vaderez: the save's history starts again from a dump of the save here (" + problem + ")");
    // A new generation: the old chunks stay named by the stored record until the first commit
    // of the new history replaces it.
    link = SaveRecord::HistoryLink{link.generation + 1, 0, 0, 0, 0};
    last.clear();
    return true;
}

}  // namespace

std::string WebSaveKey(const std::string& path) {
    // The native default is a file path; in the browser a save is named by its storage key.
    if (path.empty() || path.find('/') != std::string::npos) return "vaderez.save";
    return path;
}

namespace Prefs {

// The browser's store for `path` (a storage key). A record that cannot be read, or whose values
// the check refuses, is left as it is and refused, with a message; storage the browser withholds
// altogether (some private modes) means playing in memory, which the page says plainly.
bool Open(const std::string& path, std::string& error) {
    OpenOptions none;
    return Open(path, error, none);
}

bool Open(const std::string& path, std::string& error, OpenOptions& options) {
    std::string key = WebSaveKey(path);
    if (int why = vzStorageAvailable(); why != 0) {
        UseMemory();
        vzNotice("save-final",
                 Japanese()
                     ? "このブラウザではデータを保存できません（プライベートモードなど）。タブを閉じると進行状況は失われます。"
                     : "This browser does not let the page store data (private mode?). Your progress "
                       "will be lost when the tab closes.");
        return true;
    }
    std::map<std::string, Value> contents;
    std::string record;
    SaveRecord::HistoryLink link;
    if (char* raw = vzStorageGet(key.c_str())) {
        record = raw;
        std::free(raw);
        std::string why;
        if (!SaveRecord::Decode(record, contents, why, Japanese(), &link)) {
            error = Japanese() ? "このブラウザのセーブ（保存キー「" + key + "」）を読み込めません: " + why +
                                     "。セーブには手を付けていません。"
                               : "the save in this browser (storage key \"" + key + "\") cannot be read: " + why +
                                     ". It was left untouched.";
            // The page offers what to do with a damaged record (download, set aside, play on).
            EM_ASM({ Module.vzSaveDamaged = true; });
            UseMemory();
            return false;
        }
    }
    options.checkFailed = false;
    std::string why;
    if (options.check && !options.check(contents, why)) {
        options.checkFailed = true;
        if (!options.backupIfRefused) {
            error = "the save in this browser (storage key \"" + key + "\") holds values this game cannot use:\n" + why +
                    "\nIt was left untouched.";
            UseMemory();
            return false;
        }
        // Mending keeps the record as it was under a dated key first.
        std::string stamp = Device::NowText();
        for (char& c : stamp)
            if (c == '/' || c == ':' || c == ' ') c = c == ' ' ? '-' : '\0';
        stamp.erase(std::remove(stamp.begin(), stamp.end(), '\0'), stamp.end());
        options.backupPath = key + ".before-repair-" + stamp;
        if (vzStorageSet(options.backupPath.c_str(), record.c_str()) != 0) {
            error = "the save in this browser could not be copied before mending it; it was left untouched.";
            UseMemory();
            return false;
        }
    }
    std::string last;
    const bool stale = OpenHistory(key, link, last);
    UseBackend(std::make_unique<BrowserBackend>(key, contents, link, std::move(last), stale), contents);
    return true;
}

}  // namespace Prefs

namespace WebSave {

void FlushHistory() {
    if (live) live->Flush();
}

bool History(std::string& recording, std::string& error) {
    recording.clear();
    if (!live) {
        error = "nothing is saved in this browser";
        return false;
    }
    FlushHistory();
    Prefs::Commit();
    std::string history;
    if (!live->ReadHistory(history, error)) return false;
    if (history.empty()) {
        error = "the save has no history yet";
        return false;
    }
    // What --export-history writes for a save with this history.
    recording = Recording::FrameLine(std::string(Recording::kMagic) + " " + std::to_string(Recording::kFormat)) + history;
    return true;
}

std::string ExportFile() {
    if (!live) return "";
    FlushHistory();
    Prefs::Commit();
    std::string recording, error;
    if (!History(recording, error)) recording.clear();
    return SaveRecord::ExportFile(live->Stored(), recording);
}

bool Import(const std::string& file, bool japanese, std::string& note, std::string& error) {
    note.clear();
    if (!live) {
        error = japanese ? "このブラウザには保存していません" : "nothing is saved in this browser";
        return false;
    }
    SaveRecord::Import in;
    if (!SaveRecord::ReadImport(file, japanese, in, error)) return false;
    note = in.note;
    const std::string key = live->Key();
    // The save it replaces goes aside first, whole (its history too), as its export would be.
    const std::string old = ExportFile();
    std::string stamp = Device::NowText();
    for (char& c : stamp)
        if (c == '/' || c == ':' || c == ' ') c = c == ' ' ? '-' : '\0';
    stamp.erase(std::remove(stamp.begin(), stamp.end(), '\0'), stamp.end());
    const std::string aside = key + ".before-import-" + stamp;
    const std::string full = japanese ? "保存できませんでした（保存領域がいっぱいかもしれません）"
                                      : "it could not be stored (the storage may be full)";
    if (vzStoragePut(aside.c_str(), old.c_str()) != 0) {
        error = full;
        return false;
    }
    // Then the new history under a generation of its own, then the record that names it.
    SaveRecord::HistoryLink link;
    link.generation = live->Link().generation + 1;
    if (!in.recording.empty()) {
        // The history without the recording's first line (the file's magic).
        const size_t nl = in.recording.find('\n');
        const std::string history = in.recording.substr(nl + 1);
        link.chunks = 1;
        link.lastBytes = link.totalBytes = static_cast<int64_t>(history.size());
        link.lastCrc = Recording::Crc32(history);
        if (vzStoragePut(ChunkKey(key, link.generation, 0).c_str(), history.c_str()) != 0) {
            error = full;
            return false;
        }
    }
    const std::string record = SaveRecord::Encode(in.values, link.totalBytes > 0 ? &link : nullptr);
    if (vzStoragePut(key.c_str(), record.c_str()) != 0) {
        error = full;
        return false;
    }
    DropStrayChunks(key, link);
    return true;
}

}  // namespace WebSave
