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
