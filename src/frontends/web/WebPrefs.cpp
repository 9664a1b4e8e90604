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

namespace {

bool Japanese() { return Device::IsJapanese(); }

std::string SaveNotice(int code) {
    if (code == 1)
        return Japanese() ? "ブラウザの保存領域がいっぱいで、進行状況を保存できません。空きを作ると自動で保存を再開します。"
                          : "The browser's storage is full, so your progress is not being saved. Free some space and "
                            "saving resumes by itself.";
    if (code == 3)
        return Japanese() ? "このゲームが別のタブで開かれたため、このタブでは保存を止めました。続けるにはこのページを再読み込みしてください。"
                          : "Vaderez was opened in another tab, so this tab stopped saving. Reload this page to "
                            "continue here.";
    return Japanese() ? "ブラウザが保存を拒否したため、進行状況を保存できません。"
                      : "The browser refused to store your progress, so it is not being saved.";
}

constexpr double kRetryMs = 3000.0;  // RetryInterval says so

class BrowserBackend final : public Prefs::Backend {
public:
    BrowserBackend(std::string key, std::map<std::string, Prefs::Value> stored)
        : key_(std::move(key)), stored_(std::move(stored)) {}

    bool Apply(const Prefs::Batch& batch, std::string& error) override {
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
        std::string record = SaveRecord::Encode(next);
        int rc = vzStorageSet(key_.c_str(), record.c_str());
        if (rc != 0) {
            error = rc == 1 ? "the browser's storage is full" : rc == 3 ? "another tab took over the save"
                                                                        : "the browser refused to store the save";
            lastError_ = error;
            // Another tab's save stays another tab's: that notice cannot change.
            if (!failing_ || rc != lastCode_) vzNotice(rc == 3 ? "save-final" : "save", SaveNotice(rc).c_str());
            failing_ = true;
            lastCode_ = rc;
            return false;
        }
        stored_ = std::move(next);
        if (failing_) vzNotice("save", "");
        failing_ = false;
        return true;
    }
    std::string Describe() const override { return "browser storage \"" + key_ + "\""; }
    std::string RetryInterval() const override { return "every 3 s"; }

private:
    std::string key_;
    std::map<std::string, Prefs::Value> stored_;  // what the storage holds
    bool failing_ = false;
    int lastCode_ = 0;
    double lastTry_ = 0;
    std::string lastError_;
};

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
        vzNotice("save-final", Japanese() ? "このブラウザではデータを保存できません（プライベートモードなど）。タブを閉じると進行状況は失われます。"
                                    : "This browser does not let the page store data (private mode?). Your progress "
                                      "will be lost when the tab closes.");
        return true;
    }
    std::map<std::string, Value> contents;
    std::string record;
    if (char* raw = vzStorageGet(key.c_str())) {
        record = raw;
        std::free(raw);
        std::string why;
        if (!SaveRecord::Decode(record, contents, why, Japanese())) {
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
            error = "the save in this browser (storage key \"" + key + "\") holds values this game cannot use:\n" +
                    why + "\nIt was left untouched.";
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
    UseBackend(std::make_unique<BrowserBackend>(key, contents), contents);
    return true;
}

}  // namespace Prefs
