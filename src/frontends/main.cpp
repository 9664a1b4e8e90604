/*
 * Runs the program from command line to exit status. Options are parsed first, then the crash
 * handlers are installed, and the play mode is settled, falling back from window to terminal when
 * the desktop module, a display or a font is lacking. A replay takes its own path and returns
 * early; otherwise the app is set up, a script, the bot, the terminal or the window runs, and the
 * ranking client and the app are shut down in that order. Messages go to stderr, so stdout carries
 * only the output asked for. Status 2 mostly marks a request that cannot be served as given, 1 a
 * failure while working.
 */
#include <csignal>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include <unistd.h>

#include "app/App.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "frontends/text/LoopBot.h"
#include "frontends/text/RankingClient.h"
#include "frontends/text/TextFrontend.h"
#include "platform/Engine.h"
#include "platform/Version.h"
#ifdef VADEREZ_DESKTOP_MODULE
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include "frontends/DesktopModule.h"
#endif

namespace {
#ifdef VADEREZ_DESKTOP_MODULE
// The desktop module sits next to the executable; it is loaded only when a window or a
// screenshot is asked for. Returns nullptr with the reason when it cannot be loaded.
const DesktopModule* LoadDesktop(std::string& why) {
    // Only a success is remembered; after a failure the next call tries again and fills in `why`
    // afresh.
    static const DesktopModule* loaded = nullptr;
    if (loaded) return loaded;
    char self[PATH_MAX];
    // readlink does not terminate the text, so the string below is built from the returned length
    // n.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        why = "cannot find the program's own folder";
        return nullptr;
    }
    std::string path(self, static_cast<size_t>(n));
    // Keeps everything up to and including the last slash: "/opt/game/vaderez" becomes
    // "/opt/game/" plus the module's file name.
    path = path.substr(0, path.rfind('/') + 1) + VADEREZ_DESKTOP_MODULE;
    // RTLD_NOW resolves the module's functions at once, so a missing one is reported here as a
    // load error and not in the middle of play. The handle is not closed after success, because
    // the returned table and its functions live inside the module.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* e = dlerror();
        why = "the desktop module could not be loaded: " + std::string(e ? e : path);
        return nullptr;
    }
    using Entry = const DesktopModule* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, VADEREZ_DESKTOP_ENTRY));
    const DesktopModule* m = entry ? entry() : nullptr;
    // The version is checked before any function pointer is used. Raise kDesktopModuleVersion
    // whenever the layout of DesktopModule changes.
    if (!m || m->version != kDesktopModuleVersion) {
        why = "the desktop module " + path + " does not belong to this program";
        return nullptr;
    }
    loaded = m;
    return loaded;
}
#endif
}  // namespace

namespace {
// What the player reads when the game stops on an internal error: where the recording of the
// session is, to attach to a bug report. Made before anything can fail, so the signal handler
// only writes it.
char crashNote[2048] = "vaderez: the game stopped on an internal error. Please report it (README: \"Reporting a bug\").\n";

void SetCrashNote(const std::string& recording) {
    std::string note = "vaderez: the game stopped on an internal error.";
    if (!recording.empty())
        note += " The recording of this session is " + recording +
                "; please attach it to a bug report (README: \"Reporting a bug\"), so the fault can be played again.\n";
    else
        note += " Please report it (README: \"Reporting a bug\").\n";
    // strncpy fills the rest with zeros, which wipes the longer default text, and the last byte is
    // never written and stays zero, so an overlong path is cut but still terminated.
    std::strncpy(crashNote, note.c_str(), sizeof crashNote - 1);
}

void WriteCrashNote() {
    // A plain write to descriptor 2 is allowed inside a signal handler, where streams and
    // allocation are not.
    ssize_t ignored = ::write(2, crashNote, std::strlen(crashNote));
    (void)ignored;
}

void OnFatalSignal(int sig) {
    WriteCrashNote();
    // With the default action restored, raising the signal again ends the process by that same
    // signal, so the shell or a core dump still sees the real cause.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void OnTerminate() {
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            std::cerr << "vaderez: internal error: " << ex.what() << "\n";
        } catch (...) {
            std::cerr << "vaderez: internal error\n";
        }
    }
    WriteCrashNote();
    // Without this, abort would enter OnFatalSignal and print the note a second time.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void InstallCrashNote() {
    std::set_terminate(OnTerminate);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, OnFatalSignal);
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Looked for before parsing, so help is shown even when another argument is invalid.
    for (auto& a : args)
        if (a == "--help" || a == "-h") {
            std::cout << UsageText();
            return 0;
        }
    Options opt;
    std::string error;
    if (!ParseOptions(args, opt, error)) {
        std::cerr << "vaderez: " << error << "\n" << UsageText();
        return 2;
    }
    if (opt.version) {
        std::cout << "vaderez " << Version::kText << "\n";
        return 0;
    }
    InstallCrashNote();
    if (!opt.exportHistoryPath.empty()) return ExportHistoryCommand(opt, std::cerr);
    // Headless work needs no window.
    if (opt.verify || (opt.botRooms && opt.mode == Options::Mode::Window)) opt.mode = Options::Mode::Text;
#ifdef VADEREZ_DESKTOP_MODULE
    const DesktopModule* desktop = nullptr;
    // A screenshot needs the module in script mode too, so the mode alone does not decide. After
    // this block `desktop` is non-null whenever the mode is still Window or a screenshot was
    // requested; the later calls through it rely on that.
    if (opt.mode == Options::Mode::Window || !opt.screenshotPath.empty()) {
        std::string why;
        desktop = LoadDesktop(why);
        if (!desktop && !opt.screenshotPath.empty()) {
            std::cerr << "vaderez: --screenshot needs the desktop window: " << why << "\n";
            return 2;
        }
        if (!desktop && opt.mode == Options::Mode::Window) {
            std::cerr << "vaderez: " << why << "; playing in the terminal instead\n";
            opt.mode = Options::Mode::Text;
        }
    }
#else
    if (!opt.screenshotPath.empty()) {
        std::cerr << "vaderez: --screenshot needs the desktop build (SDL2)\n";
        return 2;
    }
#endif
    if (opt.mode == Options::Mode::Window) {
#ifdef VADEREZ_DESKTOP_MODULE
        std::string why, fontPath;
        if (!desktop->available(why)) {
            std::cerr << "vaderez: no display (" << why << "); playing in the terminal instead\n";
            opt.mode = Options::Mode::Text;
        } else if (!desktop->fontAvailable(opt, fontPath, why)) {
            std::cerr << "vaderez: " << why << "; playing in the terminal instead\n";
            opt.mode = Options::Mode::Text;
        }
#else
        std::cerr << "vaderez: built without the desktop window; playing in the terminal\n";
        opt.mode = Options::Mode::Text;
#endif
    }
    if (!opt.replayPath.empty()) {
        Replay replay;
        if (!replay.Load(opt, error)) {
            std::cerr << "vaderez: " << error << "\n";
            return 1;
        }
        int rc = 0;
        if (opt.verify) {
            rc = replay.Verify(std::cout, std::cerr);
        } else if (opt.mode != Options::Mode::Window) {
            rc = replay.Watch(opt.speed, std::cout, std::cerr);
        } else {
#ifdef VADEREZ_DESKTOP_MODULE
            // The window plays the first session: the engine delivers its inputs as frames run.
            if (!replay.StartSession(0, true, error)) {
                std::cerr << "vaderez: " << error << "\n";
                return 1;
            }
            rc = desktop->runWindow(opt);
            replay.EndSession();
#endif
        }
        std::string shut;
        // A failed shutdown after a replay is reported but leaves the status alone, so rc still
        // tells how the replay went.
        if (!ShutDownApp(shut)) std::cerr << "vaderez: " << shut << "\n";
        return rc;
    }
    if (!SetUpApp(opt, error)) {
        std::cerr << "vaderez: " << error << "\n";
        return 1;
    }
    if (!opt.rankingUrl.empty() && !StartRankingClient(opt.rankingUrl, error)) {
        std::cerr << "vaderez: " << error << "\n";
        return 2;
    }
    // Comes after set-up and asks for the session's own recording path first, with the path from
    // the options as the fallback. If both are empty, the note mentions no recording.
    SetCrashNote(SessionRecordingPath().empty() ? opt.recordPath : SessionRecordingPath());
    int rc = 0;
    if (opt.mode == Options::Mode::Script) {
        if (opt.scriptPath == "-") {
            rc = RunScript(std::cin, std::cout);
        } else {
            std::ifstream f(opt.scriptPath);
            if (!f) {
                std::cerr << "vaderez: cannot read script " << opt.scriptPath << "\n";
                ShutDownApp();
                return 1;
            }
            rc = RunScript(f, std::cout);
        }
#ifdef VADEREZ_DESKTOP_MODULE
        if (!opt.screenshotPath.empty()) {
            if (!desktop->screenshot(opt, opt.screenshotPath, error)) {
                std::cerr << "vaderez: screenshot failed: " << error << "\n";
                // A status the script already set wins over the screenshot's 1.
                rc = rc ? rc : 1;
            }
        }
#endif
    }
    // Stands apart from the script branch, so a script given together with bot rooms runs first
    // and the bot plays on from there. The last argument grows with the rooms: 10 rooms give
    // 1200.0.
    if (opt.botRooms) {
        const LoopBot::Stats st = LoopBot::Play(opt.botRooms, opt.seed, static_cast<double>(opt.botRooms) * 120.0);
        std::cerr << "vaderez: the bot played " << st.rooms << " rooms in " << st.runs << " runs (" << st.taps << " taps, "
                  << Time::frameCount << " frames)\n";
    } else if (opt.mode == Options::Mode::Text) {
        rc = RunInteractive(std::cin, std::cout);
    } else if (opt.mode == Options::Mode::Window) {
#ifdef VADEREZ_DESKTOP_MODULE
        rc = desktop->runWindow(opt);
#endif
    }
    StopRankingClient();
    // Quitting while the save cannot be written says what is lost, and the status tells.
    if (!ShutDownApp(error)) {
        std::cerr << "vaderez: " << error << "\n";
        // An earlier failure keeps its own status; only a run that had gone well turns into 1.
        if (rc == 0) rc = 1;
    }
    return rc;
}
