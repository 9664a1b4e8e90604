// Runs every tests/scenarios/*.vzs script through the game binary, with the options on the
// script's first line ("# vaderez ..."), and compares what it prints to NAME.expected.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {
// A file that cannot be opened reads as an empty string, so a script with no .expected file
// matches only if it prints nothing.
std::string Slurp(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Runs the binary with a fixed argument string (from our own scripts only) and the script path.
std::string RunScript(const fs::path& script, const std::string& args, int& status) {
    // The shell splits args into words, so a value with spaces needs its own quotes, while the
    // script path is quoted here. Error output is merged in, so messages on stderr are compared
    // too.
    std::string cmd = std::string(VADEREZ_BINARY) + " " + args + " --script '" + script.string() + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // This yields a wait status, not an exit code, so callers decode it with WIFEXITED and
    // WEXITSTATUS.
    status = pclose(p);
    return out;
}
}  // namespace

TEST(Scenarios, ScriptsPrintWhatTheyExpect) {
    int checked = 0;
    for (auto& e : fs::directory_iterator(VADEREZ_TEST_DIR "/scenarios")) {
        if (e.path().extension() != ".vzs") continue;
        std::string first;
        std::getline(std::ifstream(e.path()), first);
        const std::string prefix = "# vaderez ";
        // Searching backwards from position 0 can match only at the start. A mismatch ends the
        // whole test, so substr below always has the full prefix to skip.
        ASSERT_EQ(first.rfind(prefix, 0), 0u) << e.path() << " must start with '# vaderez OPTIONS'";
        std::string opts;
        std::istringstream ws(first.substr(prefix.size()));
        for (std::string w; ws >> w;) {
            // RunScript adds the real path itself, so "--seed 1 --script x.vzs --lang en" becomes
            // "--seed 1 --lang en ".
            if (w == "--script") {
                ws >> w;
                continue;
            }
            opts += w + " ";
        }
        int status = 0;
        std::string out = RunScript(e.path(), opts, status);
        fs::path expected = e.path();
        expected.replace_extension(".expected");
        EXPECT_EQ(out, Slurp(expected)) << e.path();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << e.path();
        ++checked;
    }
    // Without this, a directory holding no scripts would pass.
    EXPECT_GT(checked, 0);
}

TEST(Scenarios, ABadScriptLineSaysWhatIsWrongAndFailsTheRun) {
    fs::path script = fs::temp_directory_path() / "vaderez-bad-script.vzs";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // binary starts.
    std::ofstream(script) << "wait 0.1\ntap nowhere\nstate nowRoomID\n";
    int status = 0;
    std::string out = RunScript(script, "--memory --seed 1 --lang en --scene Main --area 0", status);
    // The state line after the bad tap still prints: an error does not stop the script, but the
    // exit code becomes 1.
    EXPECT_EQ(out, "error: no such target nowhere\nnowRoomID = 0\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    fs::remove(script);
}

TEST(Scenarios, ADamagedSaveIsReportedAndLeftAlone) {
    fs::path dir = fs::temp_directory_path() / "vaderez-damaged-save";
    fs::create_directories(dir);
    fs::path save = dir / "save.db";
    std::ofstream(save) << "not a database at all";
    fs::path script = dir / "s.vzs";
    std::ofstream(script) << "quit\n";
    int status = 0;
    std::string out = RunScript(script, "--save '" + save.string() + "' --lang en", status);
    EXPECT_NE(out.find("cannot open the save file"), std::string::npos) << out;
    EXPECT_NE(out.find("mv "), std::string::npos) << out;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    // The bytes must survive the failed open unchanged.
    EXPECT_EQ(Slurp(save), "not a database at all");
    fs::remove_all(dir);
}
