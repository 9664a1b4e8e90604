/*
 * Starts the program the way its command line does, on a real save file, and checks which scene
 * comes up and what happens to a run the save still holds. Start parses the options, resets the
 * engine and sets up the app; afterwards Cmd, Tap or RunInteractive feed it input. Values are put
 * into the save by StoreInSave while no app is running, because both use the same Prefs store. The
 * longer tests go on through the opening until the character build answers or a character is
 * stored.
 */
#include <unistd.h>
#include <cstdio>
#include <sstream>

#include "StoryFixture.h"
#include "app/App.h"
#include "app/Options.h"
#include "frontends/text/TextFrontend.h"

// Program start: which scene comes first, and a run started by hand on a save that holds one.
class StartTest : public StoryFixture {
protected:
    void SetUp() override {
        StoryFixture::SetUp();
        // Each test runs in its own process, possibly at the same time as the others.
        path = testing::TempDir() + "vaderez_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name() + ".db";
        // Removes a file left by an earlier process that had the same id, so each test begins
        // without a save.
        std::remove(path.c_str());
    }
    // The app is shut down before its save file is deleted. This also runs after tests that have
    // already shut it down or never started it, so ShutDownApp must cope with both.
    void TearDown() override {
        ShutDownApp();
        std::remove(path.c_str());
        StoryFixture::TearDown();
    }
    // Opens, commits and closes the file in one go, so the value is on disk before Start opens it
    // again. A failed ASSERT here leaves only this helper, not the calling test.
    void StoreInSave(const char* key, int value) {
        std::string err;
        ASSERT_TRUE(Prefs::Open(path, err)) << err;
        Prefs::SetInt(key, value);
        Prefs::Commit();
        Prefs::Close();
    }
    // Adds the options common to all tests after those of the case. If parsing fails it returns
    // before the engine is touched, with the reason in error.
    bool Start(std::vector<std::string> args, std::string& error) {
        args.insert(args.end(), {"--script", "-", "--save", path, "--lang", "en"});
        Options o;
        if (!ParseOptions(args, o, error)) return false;
        Engine::Reset();
        return SetUpApp(o, error);
    }
    std::string path;
};

// A run counts as held when either Restart or ReturnCanpe is stored. Starting a scene by hand is
// then refused unless --new-run is given, while a start without --scene resumes the run.
TEST_F(StartTest, AHandStartedRunDoesNotReplaceAnInterruptedOne) {
    struct Case {
        const char* name;
        const char* key;  // stored as 1 ("" for none)
        std::vector<std::string> args;
        bool starts;
    };
    const Case cases[] = {
        {"no run held", "", {"--scene", "Main", "--area", "1"}, true},
        {"closed during a run", "Restart", {"--scene", "Main", "--area", "1"}, false},
        {"came home mid-run", "ReturnCanpe", {"--scene", "Main"}, false},
        {"replaced on purpose", "Restart", {"--scene", "Main", "--area", "1", "--new-run"}, true},
        {"resumed the normal way", "Restart", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path, so the save of the previous case has to go first.
        std::remove(path.c_str());
        if (*c.key) {
            StoreInSave("AreaID", 2);
            StoreInSave("NowRoomID", 7);
            StoreInSave(c.key, 1);
        }
        std::string error;
        EXPECT_EQ(Start(c.args, error), c.starts) << error;
        if (!c.starts) {
            EXPECT_EQ(error,
                      "the save holds an interrupted run (area 2, room 7); start without --scene to resume it, "
                      "or add --new-run to replace it");
        }
        // True only for the case with --new-run: the one without a held run has nothing to
        // replace, and the one without arguments resumes.
        const bool replaced = c.starts && *c.key && !c.args.empty();
        if (replaced) {
            EXPECT_EQ(Prefs::GetInt("Restart"), 0) << "the given-up run is not resumed later";
            EXPECT_EQ(Prefs::GetInt("ReturnCanpe"), 0);
        }
        // The app must let go of the save before it is opened again below to read what really
        // reached the file.
        ShutDownApp();
        if (*c.key && !c.starts) {
            std::string err;
            ASSERT_TRUE(Prefs::Open(path, err)) << err;
            EXPECT_EQ(Prefs::GetInt(c.key), 1) << "the held run is untouched";
            Prefs::Close();
        }
    }
}

TEST_F(StartTest, NewRunOnlyWithARunScene) {
    Options o;
    std::string error;
    EXPECT_FALSE(ParseOptions({"--new-run"}, o, error));
    EXPECT_EQ(error, "--new-run only applies with --scene Main");
    // A second Options object, so that nothing set by the refused parse can make this one pass.
    Options ok;
    EXPECT_TRUE(ParseOptions({"--scene", "Main", "--new-run"}, ok, error)) << error;
    EXPECT_TRUE(ok.newRun);
}

TEST_F(StartTest, HelpNamesExactlyTheRegisteredScenes) {
    const std::string usage = UsageText();
    EXPECT_NE(usage.find("--scene NAME           start a scene directly (" + Scenes::Names() + ")\n"), std::string::npos)
        << usage;
    // Checked in both directions: a registered scene must be named, and a scene that is not
    // registered must not be.
    for (const char* s : {"Home", "Main", "Opning"})
        EXPECT_EQ(Scenes::Names().find(s) != std::string::npos, SceneManager::IsRegistered(s)) << s;
}

// The fixed seed and clock make the run repeatable. Without a stored character the safe house
// passes the player on to the opening, and the build there stores one.
TEST_F(StartTest, AFreshSaveStartsHomeGoesThroughTheOpeningAndComesBackWithACharacter) {
    std::string error;
    ASSERT_TRUE(Start({"--seed", "3", "--clock", "2026-12-22T10:00:00"}, error)) << error;
    EXPECT_EQ(SceneManager::CurrentName(), SceneManager::IsRegistered("Home") ? "Home" : "Opning");
    Run(0.5);
    ASSERT_EQ(SceneManager::CurrentName(), "Opning");
    Run(0.7);
    EXPECT_TRUE(Shows("story: Long, long ago,"));
    Tap("skip");
    Run(2.1);
    Tap("ability4.plus10");
    Tap("name");
    ASSERT_EQ(Cmd("type Mira"), "");
    ASSERT_EQ(Cmd("key enter"), "");
    Tap("ok");
    Tap("yes");
    Run(3.1);
    EXPECT_EQ(Prefs::GetInt("PlayerDataInstance"), 1);
    EXPECT_EQ(Prefs::GetString("PlayerName"), "Mira");
    // 80 points at the start less the 10 put into ability 4.
    EXPECT_EQ(Prefs::GetInt("AbirtyPoints"), 70);
    if (SceneManager::IsRegistered("Home")) {
        EXPECT_EQ(SceneManager::CurrentName(), "Home");
        // Waits longer than the 0.5 s within which the first visit had already moved on to the
        // opening.
        Run(1.0);
        EXPECT_EQ(SceneManager::CurrentName(), "Home") << "a character now exists: the safe house keeps the player";
    }
}

// The third line is no command; it is taken as text because the line before it gave the name field
// the focus. It keeps its space, and the end of the line also ends the editing.
TEST_F(StartTest, InTheTerminalALineTypedIntoTheNameFieldBecomesTheName) {
    NewGame();
    Load("Opning");
    std::istringstream in("skip\nname\nMira Kade\nquit\n");
    std::ostringstream out;
    RunInteractive(in, out);
    EXPECT_EQ(Prefs::GetString("PlayerName"), "Mira Kade") << out.str();
    EXPECT_EQ(ui::FocusedInput(), nullptr);
}

// Input that reaches a new game before its scenes have set themselves up, or a data reset from
// the debug panel while the safe house holds the input, must leave no hold behind: the
// character build then answers every tap. A tap or key before a scene's first frame is refused
// with the reason.
TEST_F(StartTest, EarlyInputAndADataResetLeaveTheCharacterBuildAnswering) {
    struct Case {
        const char* name;
        bool character;  // a character is stored (the debug reset starts over)
        std::vector<std::string> lines;  // before the story; first-frame lines print "error: ..."
        bool refused;
    };
    // The refused cases send input straight after Start, before a single frame has run. The others
    // wait first and then reset the data, once with the rest question still open.
    const Case cases[] = {
        {"bed in the first frame", false, {"tap bed"}, true},
        {"treatment in the first frame", false, {"tap treat"}, true},
        {"door in the first frame", false, {"tap door"}, true},
        {"escape in the first frame", false, {"key escape"}, true},
        {"enter in the first frame", false, {"key enter"}, true},
        {"bag key in the first frame", false, {"key i"}, true},
        {"typing in the first frame", false, {"type Mira", "backspace"}, true},
        {"data reset under the title", true, {"wait 0.5", "tap debug.open", "tap debug.DetaReset"}, false},
        {"data reset over the rest question",
         true,
         {"wait 4", "tap bonus.close", "tap bed", "tap debug.open", "tap debug.DetaReset"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShutDownApp();
        std::remove(path.c_str());
        if (c.character) {
            StoreInSave("PlayerDataInstance", 1);
            StoreInSave("Tyutoreal0", 1);
        }
        std::string error;
        ASSERT_TRUE(Start({"--seed", "3", "--clock", "2026-12-22T10:00:00", "--debug"}, error)) << error;
        for (const std::string& line : c.lines) {
            const std::string out = Cmd(line);
            if (c.refused) {
                EXPECT_EQ(out, "error: Home is starting: input waits for its first frame (wait or settle first)\n") << line;
            } else {
                EXPECT_EQ(out, "") << line;
            }
        }
        // For the reset over the rest question this means that the reset took down a flag that was
        // really up.
        EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg) << "a refused tap opens nothing";
        // Limited to 600 frames, so a game that never reaches the story fails the next check
        // instead of hanging.
        for (int i = 0; i < 600 && SceneManager::CurrentName() != "Opning"; ++i) Frame();
        ASSERT_EQ(SceneManager::CurrentName(), "Opning");
        // Skips before the first page is due at 1 s; the build window follows 2 s after the skip.
        Run(0.7);
        Tap("skip");
        Run(2.1);
        ASSERT_TRUE(Shows("build.points: 80")) << Screen();
        // From here each step needs the one before to have been accepted, and an empty reply means
        // just that. An input hold left behind would show up at the first tap that is refused or
        // changes nothing.
        EXPECT_EQ(Cmd("tap ability4.plus10"), "");
        EXPECT_TRUE(Shows("build.points: 70")) << "the points move";
        EXPECT_EQ(Cmd("tap name"), "");
        EXPECT_NE(ui::FocusedInput(), nullptr) << "the name field takes the focus";
        EXPECT_EQ(Cmd("type Mira"), "");
        EXPECT_EQ(Cmd("key enter"), "");
        EXPECT_TRUE(Pressable("ok")) << "OK is enabled";
        EXPECT_EQ(Cmd("tap ok"), "");
        EXPECT_TRUE(Shows("[yes] YES"));
    }
}
