/*
 * Checks the random source, the fixed clock, the choice of language, the option parser and the
 * program's answer to paths it cannot use. The random source, clock, environment and preferences
 * are shared by the whole process, so a test first sets the state it relies on. Most tests call
 * the functions directly. The path test also runs the built program through a shell, once per
 * case, and compares its exit status, its messages and the folder's contents before and after.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/Options.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"

TEST(Rand, SeedsRepeatAndRangesHold) {
    // Scripted draws are served ahead of the generator, so leftovers from another test would break
    // the repeat.
    Rand::ClearScripted();
    Rand::Seed(42);
    int first[8];
    for (int& v : first) v = Rand::Range(0, 1000);
    Rand::Seed(42);
    for (int v : first) EXPECT_EQ(Rand::Range(0, 1000), v);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // Whole numbers leave out the upper bound, so -3 to 4 gives the seven values -3 to 3, and
        // 2000 draws are ample to meet each one. The float range below may include its upper
        // bound.
        int v = Rand::Range(-3, 4);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 4);
        seen.insert(v);
        float f = Rand::Range(0.5f, 1.5f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
    }
    EXPECT_EQ(seen.size(), 7u);
    // An empty or reversed range gives its lower bound.
    EXPECT_EQ(Rand::Range(5, 5), 5);
    EXPECT_EQ(Rand::Range(5, 2), 5);
}

TEST(Rand, ScriptedDrawsComeFirstByKind) {
    Rand::ClearScripted();
    Rand::PushInt(95);
    Rand::PushFloat(0.25f);
    Rand::PushInt(3);
    // Whole numbers and floats wait in separate queues: the float is drawn first although 95 was
    // pushed before it, and the two whole numbers keep their own order.
    EXPECT_EQ(Rand::PendingInts(), 2);
    EXPECT_FLOAT_EQ(Rand::Range(0.0f, 1.0f), 0.25f);
    EXPECT_EQ(Rand::Range(0, 100), 95);
    EXPECT_EQ(Rand::Range(0, 100), 3);
    EXPECT_EQ(Rand::PendingInts(), 0);
}

TEST(Device, FixedClockGivesTicksAndAdvancesWithGameTime) {
    ASSERT_TRUE(Device::FixClock("2026-12-22T10:00:00"));
    Device::DateTime d = Device::Now();
    EXPECT_EQ(d.year, 2026);
    EXPECT_EQ(d.month, 12);
    EXPECT_EQ(d.day, 22);
    EXPECT_EQ(d.hour, 10);
    // 0001-01-01 to 2026-12-22 10:00 in 100 ns ticks.
    EXPECT_EQ(Device::Ticks(), 639335304000000000LL);
    Engine::Reset();
    // 5400 frames at 60 a second make 90 seconds, which moves the clock from 10:00:00 to 10:01:30.
    for (int i = 0; i < 60 * 90; ++i) Engine::Frame(Time::kFixedStep);
    EXPECT_EQ(Device::NowText(), "2026/12/22 10:01:30");
    // A month of 13, a 30 February and an hour of 25 have the right shape but name no real time,
    // so the parser has to check ranges and month lengths too.
    const char* bad[] = {"2026-13-01T00:00:00", "2026-02-30T00:00:00", "yesterday", "2026-12-22T25:00:00"};
    for (const char* b : bad) EXPECT_FALSE(Device::FixClock(b)) << b;
    Device::DateTime leap;
    // Slashes and a space are accepted as well, and 29 February is valid in a leap year.
    EXPECT_TRUE(Device::ParseDateTime("2024/02/29 23:59:59", leap));
    // Later tests would otherwise go on reading the fixed time.
    Device::UseSystemClock();
}

TEST(Device, LanguageFromOverrideThenEnvironment) {
    Device::SetLanguageOverride("en");
    EXPECT_FALSE(Device::IsJapanese());
    // An empty override hands the choice back to the environment.
    Device::SetLanguageOverride("");
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_TRUE(Device::IsJapanese());
    // An empty LC_ALL counts as not set, so LC_MESSAGES decides next, and its "C" wins over the
    // Japanese LANG.
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "C", 1);
    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_FALSE(Device::IsJapanese()) << "the first variable that is set decides";
    unsetenv("LC_MESSAGES");
    EXPECT_TRUE(Device::IsJapanese());
    unsetenv("LANG");
    unsetenv("LC_ALL");
}

// Only refusals are tried, so no browser opens: two other schemes, and a web address with a space
// in it.
TEST(Device, OnlyWebAddressesAreOpened) {
    EXPECT_FALSE(Device::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Device::OpenURL("javascript:alert(1)"));
    EXPECT_FALSE(Device::OpenURL("https://example.org/a b"));
}

TEST(Options, ParsesKnownOptionsAndNamesBadOnes) {
    Options o;
    std::string err;
    ASSERT_TRUE(
        ParseOptions({"--script", "-", "--memory", "--seed", "1", "--lang", "en", "--scene", "Main", "--area", "0"}, o, err))
        << err;
    EXPECT_EQ(o.mode, Options::Mode::Script);
    EXPECT_EQ(o.seed, 1u);
    EXPECT_EQ(o.area, 0);
    struct Bad {
        std::vector<std::string> args;
        const char* message;
    } bad[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"--seed"}, "option --seed needs a value"},
        {{"--seed", "-4"}, "--seed wants a non-negative integer, not '-4'"},
        {{"--lang", "fr"}, "--lang wants ja or en, not 'fr'"},
        {{"--scene", "Main", "--area", "9"}, "--area wants 0-5, not '9'"},
        {{"--area", "1"}, "--area only applies with --scene Main"},
        {{"--window", "big"}, "--window wants WIDTHxHEIGHT (e.g. 450x800), not 'big'"},
        {{"--renderer", "gpu"}, "--renderer wants software or accelerated, not 'gpu'"},
        {{"--screenshot", "a.png"}, "--screenshot needs --script"},
    };
    // The whole message is compared, so a change of wording in the parser has to be made here too.
    // "-4" is taken as the value of --seed, not as another option.
    for (auto& b : bad) {
        Options x;
        std::string e;
        EXPECT_FALSE(ParseOptions(b.args, x, e));
        EXPECT_EQ(e, b.message);
    }
}

namespace {

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Everything under a folder, with the kind of each entry: what a run left behind.
std::map<std::string, std::string> Tree(const std::filesystem::path& dir) {
    std::map<std::string, std::string> out;
    // The link test comes first because the other two follow links. Regular files are stored with
    // their contents, so an overwritten save shows up as well as a new one. A named pipe becomes
    // "other" and is not opened, as reading it could block.
    for (auto& e : std::filesystem::recursive_directory_iterator(dir))
        out[e.path().string()] = e.is_symlink()        ? "link"
                                 : e.is_directory()    ? "folder"
                                 : e.is_regular_file() ? ReadAll(e.path().string())
                                                       : "other";
    return out;
}

std::string SingleQuoted(const std::string& s) {
    std::string out = "'";
    // Nothing is special to the shell inside single quotes except the quote itself, which is
    // written by closing the string, adding an escaped quote and opening it again: it's becomes
    // 'it'\''s'.
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

// Paths the program cannot use: each gets a clear message, exit status 2 when the option itself
// is bad, never an escape character sent raw to the terminal, and nothing created.
TEST(Options, UnusableSaveAndFontPathsAreRefusedAndNothingIsMade) {
    namespace fs = std::filesystem;
    char tmpl[] = "/tmp/vaderez-paths-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    fs::create_directory(dir + "/folder");
    fs::create_symlink(dir + "/nowhere.db", dir + "/link.db");
    ASSERT_EQ(mkfifo((dir + "/fifo.ttf").c_str(), 0600), 0);
    // A colour sequence and a bell, which a terminal would act on if the name were printed raw.
    const std::string esc = dir + "/\x1b[31mred\x07";
    fs::create_directory(esc);
    std::string garbage(4096, 'g');
    std::ofstream(dir + "/-x.db", std::ios::binary) << garbage;
    std::ofstream(esc + "/save.db", std::ios::binary) << garbage;
    struct Case {
        const char* what;
        std::vector<std::string> args;
        // 2 when the path itself is refused, 1 when the path is usable but the save in it is
        // damaged.
        int status;
        std::string said;
    };
    const Case cases[] = {
        {"empty save path", {"--save", ""}, 2, "--save wants the path of a save file, not an empty one"},
        {"save path ending in a slash", {"--save", dir + "/new/"}, 2, "is a folder; name a file in it"},
        {"save path naming a folder", {"--save", dir + "/folder"}, 2, "is a folder; name a file in it"},
        {"dangling link", {"--save", dir + "/link.db"}, 2, "a symbolic link to '" + dir + "/nowhere.db', which does not exist"},
        {"font that is a named pipe", {"--font", dir + "/fifo.ttf"}, 2, "is a named pipe"},
        {"font that is missing", {"--font", dir + "/none.ttf"}, 2, "cannot be found"},
        {"escape characters in a folder's name", {"--save", esc}, 2, "\\x1b[31mred\\x07"},
        {"damaged save named like an option", {"--save", "-x.db"}, 1, "mv -- -x.db -x.db.broken"},
        {"damaged save under a name with escapes",
         {"--save", esc + "/save.db"},
         1,
         "mv -- $'" + dir + "/\\x1b[31mred\\x07/save.db'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = Tree(dir);
        // The cd lets the relative "-x.db" be found, and XDG_DATA_HOME keeps a default save inside
        // the folder being compared. If the program hangs, on the pipe for instance, timeout ends
        // it with a status no case expects.
        std::string cmd = "cd " + SingleQuoted(dir) + " && XDG_DATA_HOME=" + SingleQuoted(dir + "/xdg") + " timeout 20 " +
                          VADEREZ_BINARY + " --script -";
        for (const std::string& a : c.args) cmd += " " + SingleQuoted(a);
        // Beside the folder, not in it, so that the message file does not appear in Tree(dir).
        const std::string err = dir + ".err";
        cmd += " < /dev/null > /dev/null 2> " + err;
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        const std::string said = ReadAll(err);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // Control characters must appear only in their written form, such as \x1b.
        EXPECT_EQ(said.find_first_of("\x1b\x07"), std::string::npos) << said;
        EXPECT_EQ(said.find("File exists"), std::string::npos) << said;
        EXPECT_EQ(Tree(dir), before);
        fs::remove(err);
    }
    // The store says the same of a dangling link when it is the default save, and makes nothing.
    std::string error;
    EXPECT_FALSE(Prefs::Open(dir + "/link.db", error));
    EXPECT_NE(error.find("symbolic link to " + dir + "/nowhere.db, which does not exist"), std::string::npos) << error;
    EXPECT_EQ(error.find("chmod"), std::string::npos) << error;
    // Opening a dangling link for writing can create its target, so the target is checked as well
    // as the error.
    EXPECT_FALSE(fs::exists(dir + "/nowhere.db"));
    EXPECT_FALSE(Prefs::Open(dir + "/new/", error));
    EXPECT_NE(error.find("names a folder"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir + "/new"));
    // Moves the preferences off the disk before the folder is deleted.
    Prefs::UseMemory();
    fs::remove_all(dir);
}
