// Time jumps at home must leave the hub where running the frames leaves it: a recording made
// frame by frame plays back with jumps.
#include "HubFixture.h"

#include "platform/Engine.h"

// Closing the repair list hands the backdrop back in the hub's next frame; a jump over that
// frame must not keep the room refused.
TEST_F(HubFixture, AJumpAfterTheRepairListClosesLeavesTheRoomOpen) {
    StoreCharacter();
    EnterQuietHome();
    Tap("repair");
    Run(1);
    Tap("list.close");
    // One frame passes, jumped over if the hub has no work for it (as a replay jumps to the
    // next input).
    Engine::Advance(Time::kFixedStep, 1, true);
    EXPECT_EQ(Cmd("tap door"), "");
}

namespace {
// Taps each target in turn, letting one frame pass after each (jumped over when the hub is idle,
// or run), and returns what `screen` shows after every tap.
std::vector<std::string> PlayTaps(const std::vector<std::string>& taps, bool jumps) {
    std::vector<std::string> screens;
    for (const std::string& t : taps) {
        std::ostringstream out;
        TextCommands cmd(out);
        cmd.Run("tap " + t);
        Engine::Advance(Time::kFixedStep, t == "itemBox" ? 6 : 1, jumps);
        cmd.Run("screen");
        screens.push_back(out.str());
    }
    return screens;
}
}  // namespace

// The item box question right after another question (asked over the windows): the lists it
// opens come over the dialog and close back to it, the same whether idle frames are jumped over
// or run.
TEST_F(HubFixture, TheItemBoxQuestionPlaysTheSameWithJumps) {
    std::vector<std::vector<std::string>> both;
    for (bool jumps : {false, true}) {
        Engine::Reset();
        Prefs::UseMemory();
        GlobalParam = GlobalParamState{};
        GlobalParam.langage = 1;
        StoreCharacter();
        Box(0, 1, 5);
        EnterQuietHome();
        both.push_back(PlayTaps({"bed", "no", "itemBox", "yes", "list.close", "dialog.close", "door"}, jumps));
    }
    ASSERT_EQ(both[0].size(), both[1].size());
    for (size_t i = 0; i < both[0].size(); ++i) EXPECT_EQ(both[1][i], both[0][i]) << "after tap " << i;
}
