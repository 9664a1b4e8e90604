#include <iostream>
#include <sstream>

#include "RunFixture.h"
#include "platform/Ads.h"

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
        {"key 9", "error: unknown key '9' (keys: escape, enter, space, tab, shift+tab, 1-4, i)\n", TextCommands::Result::Error},
        {"type Alice", "error: no text input has the focus\n", TextCommands::Result::Error},
        {"log extra", "error: log takes nothing or 'raw'\n", TextCommands::Result::Error},
        {"fly away", "error: unknown command 'fly'\n", TextCommands::Result::Error},
        {"settle 2", "", TextCommands::Result::Ok},
        {"settle later", "error: settle wants at most seconds, e.g. settle 10\n", TextCommands::Result::Error},
        {"settle -1", "error: settle wants at most seconds, e.g. settle 10\n", TextCommands::Result::Error},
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

// `settle` stops in the first frame in which the player can act (never later, never sooner),
// and no later than its limit when the game never waits.
TEST_F(TextCommandsTest, SettleStopsWhereThePlayerCanFirstAct) {
    StoreCharacter();
    SkipTutorials();
    StartRun(0);
    RunLine("settle");
    ASSERT_TRUE(TextCommands::WaitsForPlayer());
    const int64_t settledAt = Time::frameCount;
    EXPECT_EQ(GlobalParam.nowStep, STEP::PLAYERWAIT);
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);

    // The same start frame by frame: the first frame that waits is the one settle stopped in.
    Engine::Reset();
    Prefs::UseMemory();
    Rand::Seed(7);
    GlobalParam = GlobalParamState{};
    GlobalParam.langage = 1;
    StoreCharacter();
    SkipTutorials();
    StartRun(0);
    while (!TextCommands::WaitsForPlayer()) Frame();
    EXPECT_EQ(Time::frameCount, settledAt);

    // Walking on: settle 0.5 gives up after half a second while the move still plays.
    ASSERT_EQ(RunLine("tap action0"), "");
    const int64_t before = Time::frameCount;
    RunLine("settle 0.5");
    EXPECT_EQ(Time::frameCount - before, 30);
    EXPECT_FALSE(TextCommands::WaitsForPlayer());
    RunLine("settle");
    EXPECT_TRUE(TextCommands::WaitsForPlayer());
    EXPECT_EQ(GlobalParam.nowRoomID, 1);
}

// `screen` offers a bot only what a tap acts on now: a room object during a move is marked
// busy (and left out of the targets), a panel that only holds the input (a fade, a video
// break) is no target at all.
TEST_F(TextCommandsTest, WhatCannotActNowIsMarkedOrLeftOut) {
    EnterFirstArea();
    TextCommands cmd(std::cout);
    auto targets = [&cmd] {
        std::string names;
        for (auto& t : cmd.ListTargets()) names += t.first + " ";
        return names;
    };
    ASSERT_EQ(RunLine("tap action0"), "");
    Run(0.3);
    std::string screen = RunLine("screen");
    EXPECT_TRUE(Has(screen, "<obj0> the item box (busy)\n")) << screen;
    EXPECT_FALSE(Has(targets(), "obj0 ")) << targets();
    EXPECT_EQ(RunLine("tap obj0"), "error: obj0 does not respond now\n");
    RunLine("settle");
    EXPECT_FALSE(Has(RunLine("screen"), "(busy)")) << RunLine("screen");

    Ads::Reset();
    Ads::ShowRewarded([](Ads::VideoResult, const std::string&) {});
    screen = RunLine("screen");
    EXPECT_TRUE(Has(screen, "[video.close]")) << screen;
    EXPECT_FALSE(Has(screen, "videoBreak")) << screen;
    EXPECT_FALSE(Has(targets(), "videoBreak")) << targets();
    RunLine("tap video.close");

    ui::Node* fade = Node("sceneFade");
    ASSERT_NE(fade, nullptr);
    fade->active = true;
    fade->alpha = 1;
    screen = RunLine("screen");
    EXPECT_FALSE(Has(screen, "sceneFade")) << screen;
    EXPECT_EQ(targets(), "");
}
