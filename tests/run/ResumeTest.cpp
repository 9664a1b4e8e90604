// A run left by quitting resumes in the room it was left in, offering the buttons it offered:
// each case plays into a situation through the game binary on a save file, looks at the
// screen and quits; the next start (no --scene: the safe house sends it straight back into
// the run) looks again. Numbers are masked: the resume pays for the walk into the room, so
// rates that follow stamina may move.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../support/RunGame.h"

namespace fs = std::filesystem;

namespace {


// The room line, the room objects and the action buttons of the last `screen`, the buttons'
// numbers masked.
std::string Situation(const std::string& out) {
    const size_t last = out.rfind("scene ");
    std::string kept;
    size_t at = last == std::string::npos ? out.size() : last;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(at, end - at);
        at = end + 1;
        if (line.rfind("room:", 0) != 0 && line.rfind("<obj", 0) != 0 && line.rfind("[action", 0) != 0) continue;
        if (line.rfind("[action", 0) == 0)
            for (size_t i = 8; i < line.size(); ++i)
                if (line[i] >= '0' && line[i] <= '9') line[i] = '#';
        kept += line + "\n";
    }
    return kept;
}

const char* kCharacter =
    "setpref PlayerDataInstance int 1\n"
    "setpref Tyutoreal0 int 1\nsetpref Tyutoreal1 int 1\nsetpref Tyutoreal2 int 1\n"
    "setpref Tyutoreal3 int 1\nsetpref Tyutoreal4 int 1\n"
    "setpref MainWeaponID int -1\nsetpref MainArmerID int -1\n"
    "setpref PlayerHP int 100\nsetpref PlayerHangryNum int 100\n"
    "setpref GetLoginBunasTime string 639335304000000000\n";
// A run saved in room 4 of the first area, with nothing there.
const char* kInRoom4 =
    "setpref Restart int 1\nsetpref AreaID int 0\nsetpref NowRoomID int 4\nsetpref NextEventID int 0\n"
    "setpref RoomID int 3\n";

struct Case {
    const char* what;
    bool newRun;  // from the start of the first area, else resumed in room 4
    unsigned seed;
    std::string play;  // ends in the situation; settles first
    const char* room;  // the room line expected before and after
    std::vector<const char*> buttons;  // a few of the expected button lines (masked), a check on the case itself
};

}  // namespace

TEST(ResumeTest, AQuitRunResumesInItsRoomWithItsButtons) {
    const Case cases[] = {
        {"an empty room whose next room was sensed",
         true,
         3,
         "tap action0\nsettle\n",
         "room: The Vaderez Evodiz 1F / Progress level 1/30",
         {"[action0] Move on / I sense a rat.", "[action2] Turn back"}},
        {"a room searched to the end",
         false,
         3,
         "tap action1\nsettle\n",
         "room: The Vaderez Evodiz 1F / Progress level 4/30",
         {"[action0] Move on /"}},
        {"the safe room beyond the entrance",
         false,
         3,
         "tap action0\nsettle\n",
         "room: The Vaderez Evodiz 1F / Progress level 5/30",
         {"[action3] Return to your hiding spot"}},
        {"the entrance, turned back to",
         true,
         3,
         "tap action0\nsettle\ntap action2\nsettle\n",
         "room: The Vaderez Evodiz 1F / Progress level 0/30",
         {"[action0] Move on / I don't sense anything."}},
    };
    const fs::path save = fs::temp_directory_path() / ("vaderez-resume-" + std::to_string(::getpid()) + ".db");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(save.string() + suffix);
        const std::string common = "--save '" + save.string() + "' --lang en --clock 2026-12-22T10:00:00 --seed " +
                                   std::to_string(c.seed);
        const std::string before = RunGame(common + (c.newRun ? " --scene Main --area 0" : ""),
                                           std::string(kCharacter) + (c.newRun ? "" : kInRoom4) + "wait 4\nsettle\n" +
                                               c.play + "screen\nquit\n");
        const std::string after = RunGame(common, "wait 4\nsettle\nscreen\nquit\n");
        EXPECT_EQ(before.find("error"), std::string::npos) << before;
        const std::string was = Situation(before), is = Situation(after);
        EXPECT_NE(was.find(c.room), std::string::npos) << was;
        for (const char* b : c.buttons) EXPECT_NE(was.find(b), std::string::npos) << b << " in\n" << was;
        EXPECT_EQ(is, was) << "before the quit:\n" << before << "\nafter the restart:\n" << after;
    }
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(save.string() + suffix);
}
