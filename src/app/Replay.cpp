/*
 * Plays recorded sessions back through the running game and checks that they stay in step, and
 * exports a save's history as such a recording. Load parses and vets the file and opens the store;
 * Verify and Watch then take the sessions in order, each through StartSession, a loop that
 * advances frames, a last BeforeFrame and EndSession. The sessions share one store, so a continued
 * session depends on what the ones before it left there. Engine, adverts, random numbers and
 * playback are static state, which is why StartSession resets them before it sets anything up.
 */
#include "app/Replay.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/App.h"
#include "platform/Ads.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Leaderboard.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "platform/Version.h"
#include "platform/ui/Widgets.h"
#include "run/EventTextControoler.h"
#include "services/DebugScript.h"
#include "services/ServiceSettings.h"
#include "state/GlobalParam.h"
#include "state/SaveKeys.h"

namespace {
// The default stands in only for a missing key; an option recorded with an empty value comes back
// empty.
std::string Opt(const Recording::Session& s, const char* key, const std::string& def = "") {
    auto it = s.options.find(key);
    return it == s.options.end() ? def : it->second;
}

// Zero-padded lower-case hex, so 255 gives 00000000000000ff. StartSession compares it as text with
// the recorded digest, so the padding matters.
std::string Hex16(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Both arguments are decoded before the store is touched, so a damaged entry changes nothing. A
// value decoded as not present stands for a deletion.
bool ApplyWrite(const Recording::Entry& e, std::string& error) {
    std::string key;
    bool present = false;
    Prefs::Value v;
    if (e.args.size() != 2 || !Recording::Unescape(e.args[0], key) || !Recording::DecodeValue(e.args[1], present, v)) {
        error = "damaged store entry at line " + std::to_string(e.line);
        return false;
    }
    if (!present)
        Prefs::DeleteKey(key);
    else if (v.type == Prefs::Type::Int)
        Prefs::SetInt(key, v.i);
    else if (v.type == Prefs::Type::Float)
        Prefs::SetFloat(key, v.f);
    else
        Prefs::SetString(key, v.s);
    return true;
}
}  // namespace

// Also covers a StartSession that fails after Begin: Verify and Watch then leave without
// EndSession, with playing_ still true.
Replay::~Replay() {
    if (playing_) Recording::Playback::Stop();
}

// The file, its sessions and their versions are checked before the store is opened, so a recording
// refused for one of these leaves an existing save untouched.
bool Replay::Load(const Options& opt, std::string& error) {
    base_ = opt;
    path_ = opt.replayPath;
    if (!Recording::ReadFile(path_, parsed_, error)) return false;
    if (!Recording::SplitSessions(std::move(parsed_.entries), sessions_, error)) {
        error = path_ + ": " + error;
        return false;
    }
    if (sessions_.empty()) {
        error = path_ + " holds no session";
        return false;
    }
    // One session of another version refuses the whole file, even if the earlier ones match.
    for (const Recording::Session& s : sessions_) {
        const std::string v = Opt(s, "version");
        if (v != Version::kText) {
            error = path_ + " was recorded by Vaderez " + (v.empty() ? std::string("(unknown)") : v) + "; this is Vaderez " +
                    Version::kText + ", whose game may answer the same inputs differently, so it does not play it back";
            return false;
        }
    }
    Recording::Reset();  // a replay records nothing and keeps no history
    // A page the recorded game opened is not opened again.
    WebAddresses::UseOpener([](const std::string&) { return true; });
    // The memory option wins over a save path when both are given.
    if (opt.memory || opt.savePath.empty()) {
        Prefs::UseMemory();
    } else {
        Prefs::OpenOptions open;
        open.check = SaveKeys::OpenCheck();
        if (!Prefs::Open(opt.savePath, error, open)) return false;
    }
    // Just the first session's start matters here, since later ones follow on what the replay
    // itself wrote. A dump may meet a filled store because StartSession clears it before writing
    // the dump.
    const std::string start = Opt(sessions_[0], "start");
    if (start != "dump" && !Prefs::All().empty()) {
        error = path_ + " starts from " + (start == "new" ? std::string("a new save") : std::string("an earlier session")) +
                ", but " + opt.savePath + " already holds " + std::to_string(Prefs::All().size()) +
                " keys: play it into a new file or memory";
        return false;
    }
    return true;
}

bool Replay::StartSession(size_t i, bool check, std::string& error, std::ostream* watch) {
    const Recording::Session& s = sessions_[i];
    // What the previous session left in static state goes first, so that it cannot leak into this
    // one.
    Engine::Reset();
    Ads::Reset();
    Leaderboard::Reset();
    Rand::ClearScripted();
    ui::SetFocus(nullptr);
    const std::string start = Opt(s, "start");
    size_t k = 0;
    if (start == "new") {
        // (Load made sure a file being replayed into starts empty; memory may hold a replay's.)
        if (!Prefs::All().empty()) Prefs::DeleteAll();
    } else if (start == "dump") {
        Prefs::DeleteAll();
        // The leading writes are the dump and go in before playback begins; k then marks where the
        // rest of the set-up starts. With w, w, repair, w the loop stops at k = 2, and the last
        // write is applied after Begin.
        for (; k < s.setup.size() && s.setup[k].kind == "w"; ++k)
            if (!ApplyWrite(s.setup[k], error)) return false;
    } else if (start == "continued") {
        // Both digests are compared as text. A mismatch means that the game would start from other
        // values than it had when recorded.
        const std::string want = Opt(s, "store");
        const std::string got = Hex16(Recording::StoreDigest(Prefs::All()));
        if (want != got) {
            error = "session " + std::to_string(i + 1) + " of " + path_ + " (line " + std::to_string(s.line) +
                    ") continues a store other than the one replayed so far (digest " + want + ", this one " + got + ")";
            return false;
        }
    } else {
        error = "session " + std::to_string(i + 1) + " of " + path_ + " has an unknown start '" + start + "'";
        return false;
    }
    Recording::Playback::Options po;
    po.check = check;
    if (watch)
        po.onInput = [watch](const Recording::Entry& e) {
            // Arguments are kept escaped in the entry, so each is unescaped for display. The
            // callback holds the stream's address, so the stream must outlive the session.
            std::string what(e.kind);
            for (std::string_view a : e.args) {
                std::string w;
                Recording::Unescape(a, w);
                what += " " + w;
            }
            *watch << "> " << what << "\n";
        };
    // Playback reads from s, so sessions_ must not change until EndSession or the destructor stops
    // it.
    Recording::Playback::Begin(s, po);
    playing_ = true;
    for (; k < s.setup.size(); ++k) {
        const Recording::Entry& e = s.setup[k];
        if (e.kind == "repair") continue;
        if (e.kind != "w" || !ApplyWrite(e, error)) {
            // ApplyWrite fills in error itself, so an empty one means the entry was of the wrong
            // kind. This relies on the caller passing an empty string in.
            if (error.empty())
                error = "unexpected entry '" + std::string(e.kind) + "' in the set-up at line " + std::to_string(e.line);
            return false;
        }
    }
    // The replay's own options are the base and the recorded ones override them. A missing area
    // becomes -1, and newrun and debug are on only for exactly 1.
    Options o = base_;
    o.lang = Opt(s, "lang", "en");
    o.scene = Opt(s, "scene");
    o.area = std::atoi(Opt(s, "area", "-1").c_str());
    o.newRun = Opt(s, "newrun") == "1";
    o.debug = Opt(s, "debug") == "1";
    Device::SetLanguageOverride(o.lang);
    DebugMode::Enable(o.debug);
    const std::string clock = Opt(s, "clock", "system");
    if (clock == "system") {
        Device::UseSystemClock();
    } else if (!Device::FixClock(clock)) {
        error = "damaged clock '" + clock + "' in " + path_;
        return false;
    }
    // The seed is set right before StartGame, so that the game's first draws already come from it.
    // Without a recorded seed it is 0.
    Rand::Seed(std::strtoull(Opt(s, "seed", "0").c_str(), nullptr, 10));
    if (!StartGame(o, error)) return false;
    return true;
}

// Playback stops before the scene is unloaded, so the unloading is not part of what is played. The
// commit comes last to take in whatever the unloading writes.
void Replay::EndSession() {
    frames += Time::frameCount;
    Recording::Playback::Stop();
    playing_ = false;
    SceneManager::Unload();
    Prefs::Commit();
}

int Replay::Verify(std::ostream& out, std::ostream& err) {
    for (size_t i = 0; i < sessions_.size(); ++i) {
        std::string error;
        if (!StartSession(i, true, error)) {
            err << "vaderez: " << error << "\n";
            return 1;
        }
        // Counted from the entries, not as they are compared; the total is printed only when every
        // session has passed.
        for (const Recording::Entry& e : sessions_[i].play)
            if (e.kind == "check") ++checkpoints;
        while (!Recording::Playback::Done()) {
            // The frames left up to the last recorded one: at frame 450 of 600, n is 150. Done can
            // still be false at 0 because of entries that follow the last frame, so the break
            // keeps the loop from spinning.
            const int64_t n = Recording::Playback::LastFrame() - Time::frameCount;
            if (n <= 0) break;
            Engine::Advance(Time::kFixedStep, n, !base_.everyFrame);
        }
        // Entries of the last frame come after it.
        Recording::Playback::BeforeFrame();
        // Copied before EndSession, which stops the playback it is read from.
        const std::string failure = Recording::Playback::Failure();
        EndSession();
        if (!failure.empty()) {
            err << failure << "\n";
            return 1;
        }
    }
    out << "verified " << path_ << ": " << sessions_.size() << (sessions_.size() == 1 ? " session, " : " sessions, ")
        << checkpoints << " checkpoints, " << frames << " frames";
    if (parsed_.tornTail) out << " (its last entry was cut short and is left out)";
    out << "\n";
    return 0;
}

int Replay::Watch(double speed, std::ostream& out, std::ostream& err) {
    // The listener is static and refers to out, so it has to be cleared before returning. That is
    // why errors below set rc and break instead of returning.
    EventTextControoler::logListener = [&out](const std::string& text) {
        std::string plain = ui::StripMarkup(text);
        while (!plain.empty() && plain.front() == '\n') plain.erase(0, 1);
        if (!plain.empty()) out << plain << "\n";
    };
    // Without a terminal on standard input, nothing is read from it.
    const bool keys = isatty(0);
    if (keys) out << "(Enter pauses and resumes)\n";
    bool paused = false;
    int rc = 0;
    for (size_t i = 0; i < sessions_.size() && rc == 0; ++i) {
        std::string error;
        if (!StartSession(i, true, error, &out)) {
            err << "vaderez: " << error << "\n";
            rc = 1;
            break;
        }
        auto wall = std::chrono::steady_clock::now();
        while (!Recording::Playback::Done() && Recording::Playback::Failure().empty()) {
            if (keys) {
                pollfd p{0, POLLIN, 0};
                // While paused, poll waits up to 200 ms so that the loop does not spin; while
                // playing it returns at once.
                if (poll(&p, 1, paused ? 200 : 0) > 0) {
                    std::string line;
                    if (!std::getline(std::cin, line)) break;
                    paused = !paused;
                    out << (paused ? "(paused)\n" : "(playing)\n") << std::flush;
                    // The schedule restarts from now, or the frames due during a pause would be
                    // rushed through afterwards.
                    wall = std::chrono::steady_clock::now();
                }
                if (paused) continue;
            }
            if (speed <= 0) {
                Engine::Advance(Time::kFixedStep, Recording::Playback::LastFrame() - Time::frameCount + 1, true);
                break;
            }
            Engine::Frame(Time::kFixedStep);
            // The deadline moves by the frame's game time over the speed: 0.02 s at speed 2 adds
            // 10 ms. Sleeping until a fixed moment, not for a duration, keeps the time spent on
            // the frame from adding up.
            wall += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(Time::deltaTime / speed));
            std::this_thread::sleep_until(wall);
            out << std::flush;
        }
        Recording::Playback::BeforeFrame();
        // Read after BeforeFrame, so that a mismatch in the entries behind the last frame still
        // sets the exit code.
        if (!Recording::Playback::Failure().empty()) {
            err << Recording::Playback::Failure() << "\n";
            rc = 1;
        }
        EndSession();
    }
    EventTextControoler::logListener = nullptr;
    if (rc == 0) out << "end of the recording\n";
    return rc;
}

bool ExportHistory(const std::string& path, std::string& error) {
    std::string history;
    if (!Prefs::ReadHistory(history, error)) {
        error = "cannot read the save's history: " + error;
        return false;
    }
    if (history.empty()) {
        error = "the save has no history (it was played with --no-history, or before histories were kept)";
        return false;
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    // Only the header line is made here; the history follows unchanged, so it must already be in
    // the recording's line format.
    f << Recording::FrameLine(std::string(Recording::kMagic) + " " + std::to_string(Recording::kFormat)) << history;
    // Closing flushes the buffer, so the one test below catches a failed open, write or flush.
    f.close();
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// An empty save path means the default save here, whereas Load takes it as memory.
int ExportHistoryCommand(const Options& opt, std::ostream& err) {
    const std::string path = opt.savePath.empty() ? Prefs::DefaultSavePath() : opt.savePath;
    std::string error;
    Prefs::OpenOptions open;
    open.check = SaveKeys::OpenCheck();
    // A save whose values this version refuses still has a history worth reading.
    open.backupIfRefused = false;
    if (!Prefs::Open(path, error, open)) {
        err << "vaderez: " << error << "\n";
        return 1;
    }
    // The result is kept so that the save is closed whether or not the export worked.
    const bool ok = ExportHistory(opt.exportHistoryPath, error);
    Prefs::Close();
    if (!ok) {
        err << "vaderez: " << path << ": " << error << "\n";
        return 1;
    }
    return 0;
}
