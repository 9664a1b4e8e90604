/*
 * Turns the command line into an Options value and writes the help text. ParseOptions goes through
 * the arguments once, storing each value and checking it alone, and only afterwards tests which
 * options may stand together. The two path checks look at the file system while parsing, so a bad
 * path stops the program's start with a message about the option itself. Whether a scene exists or
 * a clock can be read is left to StartGame and SetUpApp. The first problem ends the parse with its
 * message in error, and the Options may by then be partly filled.
 */
#include "app/Options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Prefs.h"
#include "scenes/Scenes.h"

namespace {
// A path as a message shows it: escape characters and bytes that are not UTF-8 escaped.
std::string Shown(const std::string& path) { return "'" + Prefs::Quote(path, 4096) + "'"; }

// The file --save names must be one the store can create or open: not empty, not a folder,
// not a link to nothing. Checked here so that a bad path is a bad option and nothing is made.
bool CheckSavePath(const std::string& path, std::string& error) {
    // SetUpApp reads an empty savePath as "use the default save", so an explicit empty value has
    // to be refused here or it would quietly open the default file.
    if (path.empty()) {
        error = "--save wants the path of a save file, not an empty one (leave --save out for the default save)";
        return false;
    }
    struct stat st {};
    // With no slash in the path, find_last_of gives npos and adding 1 wraps to 0, so name is the
    // whole path. For "saves/" the name is empty, which is why the trailing slash is tested by
    // itself.
    const bool trailingSlash = path.back() == '/';
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // The first three tests need no file system, so "saves/" counts as a folder even when nothing
    // exists there. stat follows links, so a link to a folder is caught here too. A path that does
    // not exist yet fails stat and goes on, since the store may create it.
    if (trailingSlash || name == "." || name == ".." || (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
        // The suggestion adds a slash only where one is lacking: both "saves" and "saves/" lead to
        // "saves/save.db".
        error = "--save wants a file, and " + Shown(path) + " is a folder; name a file in it, such as " +
                Shown((trailingSlash ? path : path + "/") + "save.db");
        return false;
    }
    // lstat looks at the link itself and stat at what it leads to, so success of the first with
    // failure of the second marks a link that cannot be followed. The order matters: stat comes
    // last and leaves the errno read on the next line.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) {
        // Kept before readlink and the string building, which may overwrite errno.
        const bool loop = errno == ELOOP;
        char target[4096];
        // readlink writes no terminating NUL, so the text is built from the returned length. A
        // failed or empty read shows "?" instead.
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        const std::string to = n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string("?");
        error = "--save names " + Shown(path) + ", a symbolic link to " + Shown(to) +
                (loop ? ", which leads round in a loop" : ", which does not exist") +
                "; point the link at a save file, or name the file itself";
        return false;
    }
    return true;
}

// A font is read whole at start-up: a FIFO or a device would block it, so only a regular file will do.
bool CheckFontPath(const std::string& path, std::string& error) {
    struct stat st {};
    // An empty path skips stat, so errno would say nothing about it; the message then leaves out
    // the system's reason. stat follows links, so a link to a regular font file is accepted.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        error = "--font wants a font file, and " + Shown(path) + " cannot be found" +
                (path.empty() ? std::string() : std::string(" (") + std::strerror(errno) + ")");
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "--font wants a font file, and " + Shown(path) + " is " +
                (S_ISDIR(st.st_mode)    ? "a folder"
                 : S_ISFIFO(st.st_mode) ? "a named pipe"
                                        : "not a regular file");
        return false;
    }
    return true;
}

// Reads a whole decimal number: "12" passes, while "" and "12x" fail because text is missing or
// left over. Leading blanks and a sign are accepted, as strtoll allows them. A number too large
// for long long comes back as the nearest limit, which the upper bounds of --area and --bot then
// turn away.
bool ParseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return end && *end == '\0';
}
}  // namespace

// Registers the scenes itself before asking for their names, so the list does not depend on
// StartGame having run.
std::string UsageText() {
    Scenes::RegisterAll();
    return std::string(
               "usage: vaderez [options]\n"
               "  --text                 play in the terminal\n"
               "  --script FILE|-        run a command script (text front-end)\n"
               "  --seed N               repeatable random draws\n"
               "  --lang ja|en           display language (default: from the environment)\n"
               "  --clock YYYY-MM-DDTHH:MM:SS  fix the clock (it then advances with game time)\n"
               "  --save PATH            save file (default: $XDG_DATA_HOME/vaderez/save.db)\n"
               "  --memory               play without saving\n"
               "  --reduce-motion        no shakes or flashes\n"
               "  --repair               reset the saved values this version cannot use (a dated\n"
               "                         copy of the file is kept beside it), then play\n"
               "  --scene NAME           start a scene directly (") +
           Scenes::Names() + ")\n" +
           "  --area N               with --scene Main: the area of the run (0-5)\n"
           "  --debug                the testers' panel (key F12 in the window)\n"
           "  --new-run              with --scene Main: replace the save's interrupted run\n"
           "  --window WxH           desktop window size\n"
           "  --fullscreen           desktop full screen\n"
           "  --renderer software|accelerated\n"
           "  --font PATH            font file for the desktop window\n"
           "  --assets DIR           the folder holding sprites/ (default: the installed art)\n"
           "  --screenshot FILE.png  with --script: render the final screen to a PNG\n"
           "  --record FILE          record this session (inputs and checkpoints) to FILE\n"
           "  --replay FILE          play a recording back (window, or --text in the terminal)\n"
           "  --speed N              with --replay: N times as fast (0: as fast as it goes)\n"
           "  --verify               with --replay: headless and fast; exit 1 at the first\n"
           "                         checkpoint out of sync\n"
           "  --every-frame          with --verify: run every frame instead of jumping over\n"
           "                         idle time (a mismatch only with jumps is a bug of jumps)\n"
           "  --no-history           keep no history of this session in the save\n"
           "  --export-history FILE  write the save's history as a recording, then stop\n"
           "  --ranking URL          show and join the shared ranking of that server\n"
           "  --bot N                the seeded bot plays N rooms of the whole loop (after\n"
           "                         --script if given), then stops\n"
           "  --version              the version of this program\n"
           "  --help                 this text\n";
}

// When an option is repeated the last one wins, and the same goes for --text and --script, which
// set the same mode.
bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves the loop index past it, so it is
        // not read as an option in turn. It is taken whatever it looks like: "--record --text"
        // records to a file called "--text". The reference a was bound before the index moves, so
        // messages still name the option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--text") {
            o.mode = Options::Mode::Text;
        } else if (a == "--script") {
            if (!value(o.scriptPath)) return false;
            o.mode = Options::Mode::Script;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!ParseInt(v, n) || n < 0) {
                error = "--seed wants a non-negative integer, not '" + v + "'";
                return false;
            }
            // The sign was checked first, so the conversion to unsigned keeps the number.
            // seedGiven is needed because 0 is a valid seed; without it SetUpApp seeds from the
            // device's ticks.
            o.seed = static_cast<uint64_t>(n);
            o.seedGiven = true;
        } else if (a == "--lang") {
            if (!value(o.lang)) return false;
            if (o.lang != "ja" && o.lang != "en") {
                error = "--lang wants ja or en, not '" + o.lang + "'";
                return false;
            }
        } else if (a == "--clock") {
            if (!value(o.clock)) return false;
        } else if (a == "--save") {
            if (!value(o.savePath) || !CheckSavePath(o.savePath, error)) return false;
        } else if (a == "--memory") {
            o.memory = true;
        } else if (a == "--reduce-motion") {
            o.reduceMotion = true;
        } else if (a == "--repair") {
            o.repair = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--new-run") {
            o.newRun = true;
        } else if (a == "--area") {
            if (!value(v)) return false;
            // The range is tested on the long long, before the cast to int could change the
            // number. The default of -1 lies outside it and so means that no area was given;
            // StartGame then uses 0.
            if (!ParseInt(v, n) || n < 0 || n > 5) {
                error = "--area wants 0-5, not '" + v + "'";
                return false;
            }
            o.area = static_cast<int>(n);
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--window") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            char x = 0, extra = 0;
            // The fourth conversion is there to catch leftovers: "450x800" fills three items and
            // passes, "450x800p" fills four and "450x" two, and both are refused.
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 100 ||
                h < 100 || w > 16384 || h > 16384) {
                error = "--window wants WIDTHxHEIGHT (e.g. 450x800), not '" + v + "'";
                return false;
            }
            o.windowW = w;
            o.windowH = h;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--renderer") {
            if (!value(o.renderer)) return false;
            if (o.renderer != "software" && o.renderer != "accelerated") {
                error = "--renderer wants software or accelerated, not '" + o.renderer + "'";
                return false;
            }
        } else if (a == "--font") {
            if (!value(o.fontPath) || !CheckFontPath(o.fontPath, error)) return false;
        } else if (a == "--assets") {
            if (!value(o.assetDir)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath)) return false;
        } else if (a == "--record") {
            if (!value(o.recordPath)) return false;
        } else if (a == "--replay") {
            if (!value(o.replayPath)) return false;
        } else if (a == "--verify") {
            o.verify = true;
        } else if (a == "--every-frame") {
            o.everyFrame = true;
        } else if (a == "--speed") {
            if (!value(v)) return false;
            char* end = nullptr;
            const double sp = std::strtod(v.c_str(), &end);
            // Written as !(sp >= 0) so that "nan", which strtod accepts, is refused along with
            // negatives; "inf" falls to the upper limit. Zero is allowed and means playing at
            // once.
            if (v.empty() || !end || *end || !(sp >= 0) || sp > 1000) {
                error = "--speed wants a factor from 0 to 1000, not '" + v + "'";
                return false;
            }
            o.speed = sp;
        } else if (a == "--no-history") {
            o.noHistory = true;
        } else if (a == "--ranking") {
            if (!value(o.rankingUrl)) return false;
        } else if (a == "--export-history") {
            if (!value(o.exportHistoryPath)) return false;
        } else if (a == "--bot") {
            if (!value(v)) return false;
            // The least value is 1 because botRooms of 0 stands for no bot.
            if (!ParseInt(v, n) || n < 1 || n > 100000000) {
                error = "--bot wants a number of rooms, not '" + v + "'";
                return false;
            }
            o.botRooms = n;
        } else if (a == "--version") {
            o.version = true;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Combinations are checked after the loop so that the order of arguments does not matter:
    // "--area 3 --scene Main" is as good as the reverse.
    if (o.area >= 0 && o.scene != "Main") {
        error = "--area only applies with --scene Main";
        return false;
    }
    // SetUpApp looks at repair only when it opens a file, so with --memory the request would go
    // unanswered.
    if (o.repair && o.memory) {
        error = "--repair mends a save file; it cannot go with --memory";
        return false;
    }
    if (o.newRun && o.scene != "Main") {
        error = "--new-run only applies with --scene Main";
        return false;
    }
    if (!o.screenshotPath.empty() && o.mode != Options::Mode::Script) {
        error = "--screenshot needs --script";
        return false;
    }
    // Together with the next check this makes --every-frame depend on --replay as well, through
    // --verify.
    if (o.everyFrame && !o.verify) {
        error = "--every-frame only applies with --verify";
        return false;
    }
    // A speed counts as given when it differs from the default 1.0. If both options are present,
    // the message names --verify.
    if ((o.verify || o.speed != 1.0) && o.replayPath.empty()) {
        error = std::string(o.verify ? "--verify" : "--speed") + " only applies with --replay";
        return false;
    }
    // --area, --new-run and --screenshot need no mention: the checks above tie them to --scene
    // Main or --script, which are refused here.
    if (!o.replayPath.empty() && (!o.recordPath.empty() || o.mode == Options::Mode::Script || o.botRooms ||
                                  !o.scene.empty() || o.seedGiven || !o.clock.empty() || !o.lang.empty())) {
        error = "--replay takes its seed, clock, language, scene and inputs from the recording";
        return false;
    }
    if (!o.exportHistoryPath.empty() && (o.memory || !o.replayPath.empty())) {
        error = "--export-history reads a save file; it cannot go with --memory or --replay";
        return false;
    }
    return true;
}
