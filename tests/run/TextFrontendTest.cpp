#include <sstream>

#include "RunFixture.h"

namespace {
struct CommandCase {
    const char* line;
    const char* expectedOutput;  // exact output, or nullptr to check only the result
    TextCommands::Result result;
};
}  // namespace

class TextCommandsTest : public RunFixture {
protected:
    std::string RunLine(const std::string& line, TextCommands::Result* r = nullptr) {
        std::ostringstream out;
        TextCommands cmd(out);
        auto res = cmd.Run(line);
        if (r) *r = res;
        return out.str();
    }
};

TEST_F(TextCommandsTest, EveryCommandAnswersOrSaysWhatIsWrong) {
    StoreCharacter();
    StartRun(0);
    const CommandCase cases[] = {
        {"# a comment", "", TextCommands::Result::Ok},
        {"", "", TextCommands::Result::Ok},
        {"wait 0.5", "", TextCommands::Result::Ok},
        {"wait soon", "error: wait wants seconds, e.g. wait 1.5\n", TextCommands::Result::Error},
        {"scene", "scene Main\n", TextCommands::Result::Ok},
        {"setpref Answer int 42", "", TextCommands::Result::Ok},
        {"pref Answer", "Answer = 42 (int)\n", TextCommands::Result::Ok},
        {"setpref Vol float 0.5", "", TextCommands::Result::Ok},
        {"pref Vol", "Vol = 0.5 (float)\n", TextCommands::Result::Ok},
        {"setpref Name string two words # kept", "", TextCommands::Result::Ok},
        {"pref Name", "Name = two words # kept (string)\n", TextCommands::Result::Ok},
        {"setpref Answer int forty", "error: not an int: 'forty'\n", TextCommands::Result::Error},
        {"setpref Answer bool 1", "error: setpref type must be int, float or string, not 'bool'\n",
         TextCommands::Result::Error},
        {"delpref Answer", "", TextCommands::Result::Ok},
        {"pref Answer", "Answer absent\n", TextCommands::Result::Ok},
        {"state nowRoomID", "nowRoomID = 0\n", TextCommands::Result::Ok},
        {"state nowStep", "nowStep = NORMALSTASTS\n", TextCommands::Result::Ok},
        {"state playerParameta", "playerParameta = 0 5 30 30 30 30 30 30 5\n", TextCommands::Result::Ok},
        {"state noSuchField", "error: no such field noSuchField\n", TextCommands::Result::Error},
        {"tap nothingHere", "error: no such target nothingHere\n", TextCommands::Result::Error},
        {"key 9", "error: unknown key '9' (keys: escape, enter, 1-4, i)\n", TextCommands::Result::Error},
        {"type Alice", "error: no text input has the focus\n", TextCommands::Result::Error},
        {"log extra", "error: log takes nothing or 'raw'\n", TextCommands::Result::Error},
        {"fly away", "error: unknown command 'fly'\n", TextCommands::Result::Error},
        {"quit", "", TextCommands::Result::Quit},
    };
    for (const auto& c : cases) {
        TextCommands::Result r;
        std::string out = RunLine(c.line, &r);
        EXPECT_EQ(r, c.result) << c.line;
        if (c.expectedOutput) {
            EXPECT_EQ(out, c.expectedOutput) << c.line;
        }
    }
}

TEST_F(TextCommandsTest, ScreenListsLabelsButtonsAndRoomObjects) {
    StoreCharacter();
    SkipTutorials();
    StartRun(0);
    ASSERT_TRUE(RunUntilPlayerCanAct());
    std::string screen = RunLine("screen");
    EXPECT_EQ(screen.rfind("scene Main\n", 0), 0u);
    EXPECT_NE(screen.find("[action0] Move on / "), std::string::npos) << screen;
    EXPECT_NE(screen.find("[action2] Turn back\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("<obj0> the item box"), std::string::npos) << screen;
    EXPECT_NE(screen.find("log: This area seems safe."), std::string::npos) << screen;
    EXPECT_EQ(screen.find("action3"), std::string::npos) << "hidden buttons are not listed";
    // Buttons are listed top to bottom, left to right.
    EXPECT_LT(screen.find("[action0]"), screen.find("[action2]"));
    EXPECT_EQ(RunLine("log").rfind("This area seems safe.\n", 0), 0u);
    EXPECT_NE(RunLine("log raw").find("This area seems safe."), std::string::npos);
}

TEST_F(TextCommandsTest, KeysTapTheActionButtons) {
    StoreCharacter();
    SkipTutorials();
    StartRun(0);
    ASSERT_TRUE(RunUntilPlayerCanAct());
    EXPECT_EQ(RunLine("key 1"), "");
    Frame();
    EXPECT_EQ(GlobalParam.nowStep, STEP::MOVE);
    EXPECT_EQ(RunLine("key 4"), "error: nothing answers the key 4\n");
}

TEST_F(TextCommandsTest, TheTutorialHintHoldsTheRoomUntilTapped) {
    StoreCharacter();
    StartRun(0);
    Run(4.0);
    EXPECT_EQ(Prefs::GetInt("Tyutoreal1"), 1);
    EXPECT_FALSE(GlobalParam.buttonActiveFlg);
    EXPECT_EQ(RunLine("tap action0"), "error: action0 is behind hint\n");
    Frame();
    EXPECT_EQ(GlobalParam.nowStep, STEP::PLAYERWAIT) << "a tap while the hint is up does nothing";
    EXPECT_EQ(RunLine("tap hint"), "");
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
    EXPECT_EQ(RunLine("tap action0"), "");
    Frame();
    EXPECT_EQ(GlobalParam.nowStep, STEP::MOVE);
}
