// What a player does to their belongings is in the save file by the end of the frame in which
// they do it: each case plays one change through the game binary on a save file and quits at
// once (the commit on the way out is the only one after the change), then starts the game
// again on the same file and reads the stored keys before any frame runs.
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


// Goes in front of the setup of each case that begins in the first room. The potion case depends
// on PlayerHP 60 here: it expects 110 afterwards, so changing this number changes that result too.
const char* kRunStart =
    "setpref PlayerDataInstance int 1\n"
    "setpref Tyutoreal0 int 1\nsetpref Tyutoreal1 int 1\nsetpref Tyutoreal2 int 1\n"
    "setpref Tyutoreal3 int 1\nsetpref Tyutoreal4 int 1\n"
    "setpref MainWeaponID int -1\nsetpref MainArmerID int -1\n"
    "setpref PlayerHP int 60\nsetpref PlayerHangryNum int 100\n";
// kHomeStart marks only Tyutoreal0, so the case that starts at home with a run to resume appends
// these four itself. kRunStart already has all five.
const char* kRunTutorialsSeen =
    "setpref Tyutoreal1 int 1\nsetpref Tyutoreal2 int 1\nsetpref Tyutoreal3 int 1\nsetpref Tyutoreal4 int 1\n";
// Goes in front of the setup of each case with home set, which is started without a --scene
// option.
const char* kHomeStart =
    "setpref PlayerDataInstance int 1\nsetpref Tyutoreal0 int 1\n"
    "setpref MainWeaponID int -1\nsetpref MainArmerID int -1\n"
    "setpref PlayerHP int 100\nsetpref PlayerHangryNum int 100\n"
    "setpref GetLoginBunasTime string 639335304000000000\n";

// One row is one change, played on a fresh save file and checked by a second start on that file.
struct Case {
    const char* what;
    bool home;  // the safe house, else the first room of the first area
    // Passed to the playing start only. The taps in play name fixed objects and cells, so a new
    // seed may need a new script.
    unsigned seed;
    std::string setup;  // setpref lines before the first frame
    std::string play;  // ends with the change itself; `quit` follows at once
    // Each entry is searched for as plain text, so a shortened one such as "ParkData0 = " accepts
    // whatever value follows. The text before the first space must be the key itself, and the
    // order of entries is the order in which they are read and matched.
    std::vector<std::string> stored;  // `pref` lines of the next start
};

}  // namespace

TEST(KeptOnQuitTest, EveryChangeToTheBelongingsSurvivesAQuitRightAfterIt) {
    // An emptied bag row is expected as an absent key, but an emptied box row as a stored id of 0.
    // In the room's box case, row 0 already holds 70 with 2 uses, so the 50:7 from the bag must
    // land in row 1 as id 50 and uses 7.
    const Case cases[] = {
        {"take a found item", false, 3, "", "wait 4\ntap obj1\nwait 0.5\ntap page.main\n", {"HaveItem0 = 25:1: (string)"}},
        {"throw an item away",
         false,
         2,
         "setpref HaveItem0 string 50:7:\nsetpref HaveItem1 string 70:2:\n",
         "wait 4\nkey i\ntap cell0\ntap page.throw\n",
         {"HaveItem0 absent", "HaveItem1 = 70:2: (string)"}},
        {"use a potion",
         false,
         2,
         "setpref HaveItem0 string 3:1:\n",
         "wait 4\nkey i\ntap cell0\ntap page.main\n",
         {"HaveItem0 absent", "PlayerHP = 110 (int)"}},
        {"equip a sword",
         false,
         2,
         "setpref HaveItem0 string 50:7:\n",
         "wait 4\nkey i\ntap cell0\ntap page.main\n",
         {"HaveItem0 = 50:7: (string)", "MainWeaponID = 0 (int)"}},
        {"put an item into the room's box",
         false,
         2,
         "setpref HaveItem0 string 50:7:\nsetpref ItemBox_ItemID0 int 70\nsetpref ItemBox_ItemUseNum0 int 2\n",
         "wait 4\ntap obj0\nwait 0.2\ntap yes\ntap cell0\ntap page.main\n",
         {"HaveItem0 absent", "ItemBox_ItemID1 = 50 (int)", "ItemBox_ItemUseNum1 = 7 (int)"}},
        {"take an item out of the room's box",
         false,
         2,
         "setpref HaveItem0 string 50:7:\nsetpref ItemBox_ItemID0 int 70\nsetpref ItemBox_ItemUseNum0 int 2\n",
         "wait 4\ntap obj0\nwait 0.2\ntap no\ntap cell0\ntap page.main\n",
         {"HaveItem1 = 70:2: (string)", "ItemBox_ItemID0 = 0 (int)"}},
        {"put an item into the safe house's box",
         true,
         5,
         "setpref HaveItem0 string 50:7:\n",
         "wait 6\ntap itemBox\nwait 0.5\ntap yes\ntap cell0\ntap page.main\n",
         {"HaveItem0 absent", "ItemBox_ItemID0 = 50 (int)"}},
        {"take an item out of the safe house's box",
         true,
         5,
         "setpref ItemBox_ItemID0 int 70\nsetpref ItemBox_ItemUseNum0 int 2\n",
         "wait 6\ntap itemBox\nwait 0.5\ntap no\ntap cell0\ntap page.main\n",
         {"HaveItem0 = 70:2: (string)", "ItemBox_ItemID0 = 0 (int)"}},
        {"buy a ring",
         true,
         5,
         "setpref SpecialPoints int 5000\n",
         "wait 6\ntap shop\nwait 0.5\ntap shop.plate1\n",
         {"HaveItem0 = 41:1: (string)", "SpecialPoints = 4900 (int)"}},
        {"craft an iron sword",
         true,
         5,
         "setpref PlayerBaseAbirtyPoints5 int 50\nsetpref HaveItem4 string 25:1:\n"
         "setpref ItemBox_ItemID2 int 26\nsetpref ItemBox_ItemUseNum2 int 1\n",
         "wait 6\ntap alchemy\ntap recipe1\ntap recipe.make\nwait 1.2\n",
         {"HaveItem0 = 50:15: (string)", "HaveItem4 absent", "ItemBox_ItemID2 = 0 (int)"}},
        {"draw a perk",
         true,
         8,
         "setpref GrowPoints int 200\n",
         "wait 6\ntap perkMachine\ntap yes\n",
         {"ParkData0 = ", "GrowPoints = 150 (int)"}},
        {"stop the bleeding of a resumed run",
         true,
         5,
         "setpref Restart int 1\nsetpref NowRoomID int 1\nsetpref NextEventID int 0\nsetpref BloodStateFlg int 1\n"
         "setpref BloodRecoverPar int 10\nsetpref HaveItem0 string 20:1:\n" +
             std::string(kRunTutorialsSeen),
         "wait 6\nkey i\ntap cell0\ntap page.main\n",
         {"HaveItem0 absent", "BloodStateFlg = 0 (int)"}},
        {"stop the bleeding at home while the run waits",
         true,
         5,
         "setpref ReturnCanpe int 1\nsetpref AreaID int 0\nsetpref NowRoomID int 5\nsetpref BloodStateFlg int 1\n"
         "setpref BloodRecoverPar int 10\nsetpref HaveItem0 string 20:1:\n",
         "wait 6\ntap bag\ntap cell0\ntap page.main\n",
         {"HaveItem0 absent", "BloodStateFlg = 0 (int)"}},
        {"dismantle a sword",
         true,
         5,
         "setpref HaveItem0 string 50:7:\n",
         "wait 6\ntap repair\ntap cell0\ntap page.second\ntap yes\nwait 3\n",
         {"HaveItem0 = 34:1: (string)"}},
    };
    // The process id keeps test processes running side by side off each other's save. The cases
    // within one process share this path, one after another.
    const fs::path save = fs::temp_directory_path() / ("vaderez-kept-" + std::to_string(::getpid()) + ".db");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SQLite keeps recent commits in the -wal file beside the database, so all three go before
        // each case, or rows of the previous case could show up in this one. Removing a file that
        // does not exist is not an error.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(save.string() + suffix);
        // The path is quoted because the options travel as one string. Seed and clock are fixed so
        // that the play repeats.
        const std::string opts = "--save '" + save.string() + "' --lang en --clock 2026-12-22T10:00:00 --seed " +
                                 std::to_string(c.seed) + (c.home ? "" : " --scene Main --area 0");
        // The start values and the case's setup must come before play, whose first command is a
        // wait that lets frames run.
        const std::string played = RunGame(opts, std::string(c.home ? kHomeStart : kRunStart) + c.setup + c.play + "quit\n");
        // An EXPECT rather than an ASSERT, so the stored keys are still read and reported after a
        // failed play.
        EXPECT_EQ(played.find("error"), std::string::npos) << played;
        std::string reads;
        // Cuts the key out of the expected line: both "HaveItem0 = 25:1: (string)" and "HaveItem0
        // absent" become "pref HaveItem0".
        for (const std::string& line : c.stored) reads += "pref " + line.substr(0, line.find(' ')) + "\n";
        // No setpref lines are sent this time, so the values read come from the file and not from
        // this script.
        const std::string next = RunGame("--save '" + save.string() + "' --lang en", reads + "quit\n");
        // Each search begins after the previous match, so the output must show the entries in
        // their listed order.
        size_t at = 0;
        for (const std::string& line : c.stored) {
            const size_t found = next.find(line, at);
            EXPECT_NE(found, std::string::npos) << "expected " << line << " in\n" << next;
            // After a miss the position stays put, so the remaining entries are still checked from
            // the last good match. Adding to npos would wrap around to a small, meaningless
            // offset.
            if (found != std::string::npos) at = found + line.size();
        }
    }
    // Clears up after the last case. Failed EXPECTs do not leave the loop, so this is reached
    // after them as well.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(save.string() + suffix);
}
