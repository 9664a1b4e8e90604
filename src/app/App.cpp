#include "app/App.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "platform/Recording.h"
#include "platform/ui/Widgets.h"
#include "rules/PlayerStats.h"
#include "scenes/Scenes.h"
#include "services/DebugScript.h"
#include "services/ServiceSettings.h"
#include "state/GlobalParam.h"
#include "state/GlobalParamFields.h"
#include "state/SaveKeys.h"
#include "state/SaveData.h"

namespace {
// A run started by hand skips the safe house, which would have made the character and, for
// survival mode, set the belongings aside: do both as they would.
void PrepareDirectRun() {
    if (!Keys::PlayerDataInstance.Has()) {
        GetState::GameDataInstance();
        GetState::GetPlayerStasts();
        Keys::PlayerHP.Set(GlobalParam.PlayerMaxHP);
        Keys::PlayerHangryNum.Set(GlobalParam.PlayerMaxHangryNum);
        Keys::PlayerDataInstance.Set(1);
    }
    if (GlobalParam.areaID == 5 && Keys::SuvevleMode.Get() != 1) {
        GetState::GetPlayerStasts();
        GetState::TmpItemDataIn();
        Keys::SuvevleMode.Set(1);
    }
}
}  // namespace

void ProbeGameState(std::vector<std::pair<std::string, std::string>>& out) {
    // `out` holds the last probe's pairs: the names come again in the same order, so only the
    // values are written over (a checkpoint makes no strings of its own).
    // The names are the fields' own literals: the same pointer in the same place is the same name.
    static std::vector<const char*> names;
    size_t n = 0;
    auto put = [&out, &n](const char* prefix, const char* name, const char* value, size_t size) {
        if (names.size() <= n) names.resize(n + 1, nullptr);
        if (n < out.size()) {
            std::string& have = out[n].first;
            if (names[n] != name) {
                have.assign(prefix).append(name);
                names[n] = name;
            }
            out[n].second.assign(value, size);
        } else {
            out.emplace_back(std::string(prefix) + name, std::string(value, size));
            names[n] = name;
        }
        ++n;
    };
    ForEachGlobalParamField(
        [&put](const char* name, const std::string& value) { put("GlobalParam.", name, value.data(), value.size()); });
    const std::string& scene = SceneManager::CurrentName();
    put("", "scene", scene.data(), scene.size());
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(Rand::StateDigest()));
    put("", "random draws", buf, std::strlen(buf));
    out.resize(n);
}

namespace {
// The same state field by field (format 2): the fields' bytes where they live, each formatted as
// ProbeGameState formats it.
std::vector<Recording::StateField> GameStateFields() {
    std::vector<Recording::StateField> fields;
    for (size_t i = 0; i < GlobalParamFieldCount(); ++i) {
        const GlobalParamFieldBytes f = GlobalParamFieldAt(i);
        fields.push_back({std::string("GlobalParam.") + f.name,
                          [f] { return std::string_view(static_cast<const char*>(f.bytes), f.size); },
                          [f](std::string_view, std::string& text) { text = f.read(); }});
    }
    fields.push_back({"scene",
                      [] {
                          static std::string name;
                          name = SceneManager::CurrentName();
                          return std::string_view(name);
                      },
                      [](std::string_view bytes, std::string& text) { text.assign(bytes.data(), bytes.size()); }});
    fields.push_back({"random draws",
                      [] {
                          static uint64_t digest;
                          digest = Rand::StateDigest();
                          return std::string_view(reinterpret_cast<const char*>(&digest), sizeof digest);
                      },
                      [](std::string_view bytes, std::string& text) {
                          uint64_t digest;
                          std::memcpy(&digest, bytes.data(), sizeof digest);
                          char buf[24];
                          std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(digest));
                          text = buf;
                      }});
    return fields;
}
}  // namespace

std::vector<std::pair<std::string, std::string>> SessionOptions(const Options& opt, uint64_t seed) {
    return {{"seed", std::to_string(seed)},
            {"clock", opt.clock.empty() ? std::string("system") : opt.clock},
            {"lang", Device::IsJapanese() ? "ja" : "en"},
            {"scene", opt.scene},
            {"area", std::to_string(opt.area)},
            {"newrun", opt.newRun ? "1" : "0"},
            {"debug", opt.debug ? "1" : "0"}};
}

namespace {
std::string sessionRecording;

// The folder of the save (or the default one when playing without a file).
std::string DataFolder(const Options& opt) {
    std::string path = opt.memory || opt.savePath.empty() ? Prefs::DefaultSavePath() : opt.savePath;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}
}  // namespace

const std::string& SessionRecordingPath() { return sessionRecording; }

bool BeginRecording(const Options& opt, uint64_t seed, std::string& error) {
    Recording::Reset();
    if (!opt.recordPath.empty() && !Recording::AddFileSink(opt.recordPath, error)) return false;
    // A player's session is kept in the data folder for a bug report; the one before it too.
    if (opt.mode != Options::Mode::Script && opt.replayPath.empty()) {
        const std::string folder = DataFolder(opt);
        const std::string last = folder + "/last-session.vzr";
        std::rename(last.c_str(), (folder + "/previous-session.vzr").c_str());
        std::string why;
        if (Recording::AddFileSink(last, why)) sessionRecording = last;
    }
    Recording::EnableHistory(!opt.noHistory && !opt.memory);
    Recording::BeginSession(SessionOptions(opt, seed));
    return true;
}

bool SetUpApp(const Options& opt, std::string& error) {
    if (!opt.assetDir.empty()) setenv("VADEREZ_ASSETS", opt.assetDir.c_str(), 1);
    Device::SetLanguageOverride(opt.lang);
    DebugMode::Enable(opt.debug);
    ui::SetReduceMotion(opt.reduceMotion);
    if (!opt.clock.empty() && !Device::FixClock(opt.clock)) {
        error = "--clock wants a date-time like 2026-12-22T10:00:00, not '" + opt.clock + "'";
        return false;
    }
    const uint64_t seed = opt.seedGiven ? opt.seed : static_cast<uint64_t>(Device::Ticks());
    Rand::Seed(seed);
    if (opt.memory) {
        Prefs::UseMemory();
        if (!BeginRecording(opt, seed, error)) return false;
    } else {
        std::string path = opt.savePath.empty() ? Prefs::DefaultSavePath() : opt.savePath;
        const std::string shown = Prefs::Quote(path, 4096);  // as messages print it
        // Everything read back is input: a value the game cannot use refuses the file (left
        // untouched) unless --repair was asked for.
        std::vector<SaveKeys::Problem> problems;
        Prefs::OpenOptions open;
        open.check = SaveKeys::OpenCheck(&open, &problems);
        open.backupIfRefused = opt.repair;
        if (!Prefs::Open(path, error, open)) return false;
        if (!BeginRecording(opt, seed, error)) return false;
        if (opt.repair) {
            if (!open.checkFailed) {
                std::cerr << "vaderez: --repair: every value in " << shown << " is usable; nothing was changed\n";
            } else {
                const std::map<std::string, Prefs::Value> before = Prefs::All();
                std::vector<std::string> changed = SaveKeys::Repair(problems, GetState::StoredVitalMaxima);
                // The history keeps the repair too, committed with it.
                Recording::Repaired(before);
                Prefs::Commit();
                if (Prefs::HasPendingChanges()) {
                    error = "could not write the repaired values to " + shown + " (" + Prefs::LastError() +
                            "); the file is as it was, and a copy is at " + Prefs::Quote(open.backupPath, 4096);
                    Prefs::UseMemory();
                    return false;
                }
                std::cerr << "vaderez: repaired " << shown << " (the file as it was is kept as "
                          << Prefs::Quote(open.backupPath, 4096) << "); changed " << changed.size()
                          << (changed.size() == 1 ? " key" : " keys") << ":\n";
                for (const std::string& c : changed) std::cerr << "  " << c << "\n";
            }
        }
    }
    return StartGame(opt, error);
}

bool StartGame(const Options& opt, std::string& error) {
    Recording::SetStateProbe(ProbeGameState);
    Recording::SetStateFields(GameStateFields());
    Recording::Started();
    GlobalParam = GlobalParamState{};
    GlobalParam.langage = Device::IsJapanese() ? 0 : 1;
    Scenes::RegisterAll();
    std::string first = opt.scene;
    if (!first.empty() && !SceneManager::IsRegistered(first)) {
        error = "unknown scene '" + first + "' (scenes: " + Scenes::Names() + ")";
        return false;
    }
    if (first == "Main" && !opt.newRun && (Keys::Restart.Get() == 1 || Keys::ReturnCanpe.Get() == 1)) {
        // Starting a run here would silently replace the one the save holds.
        error = "the save holds an interrupted run (area " + std::to_string(Keys::AreaID.Get()) + ", room " +
                std::to_string(Keys::NowRoomID.Get()) +
                "); start without --scene to resume it, or add --new-run to replace it";
        return false;
    }
    if (first == "Main") {
        GlobalParam.areaID = opt.area < 0 ? 0 : opt.area;
        GlobalParam.LoadGameFlg = false;
        // The run given up for the new one is no longer offered for resuming at home.
        if (opt.newRun) {
            Keys::Restart.Set(0);
            Keys::ReturnCanpe.Set(0);
        }
        if (SceneManager::IsRegistered("Home")) PrepareDirectRun();
    }
    if (first.empty()) first = Scenes::FirstScene();
    SceneManager::LoadScene(first);
    return true;
}

bool ShutDownApp(std::string& error) {
    Recording::EndSession();
    Prefs::Commit();
    SceneManager::Unload();
    // One more try for writes that kept failing, then say what is lost.
    Prefs::Commit();
    bool saved = true;
    if (Prefs::HasPendingChanges()) {
        error = Prefs::SaveProblem() + " (" + Prefs::LastError() + "). Quitting now loses " + Prefs::PendingSummary() + ".";
        saved = false;
    }
    Prefs::Close();
    return saved;
}

void ShutDownApp() {
    std::string error;
    if (!ShutDownApp(error)) std::cerr << "vaderez: " << error << "\n";
}
