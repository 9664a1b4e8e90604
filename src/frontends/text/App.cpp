/*
 * Brings the process up, runs the text front-end and takes it down again. SetUpApp must succeed
 * first: it opens the store before it reads any Prefs, and registers the scenes before it checks
 * or loads one. RunScript and RunInteractive then pass input lines to TextCommands, the first
 * without prompting, the second with a numbered list of targets before each line. Both commit the
 * store when their loop ends, and ShutDownApp commits once more before closing it.
 */
#include "frontends/text/App.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "frontends/text/TextCommands.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "rules/PlayerStats.h"
#include "scenes/Scenes.h"
#include "state/GlobalParam.h"
#include "state/SaveData.h"

namespace {
// A run started by hand skips the safe house, which would have made the character and, for
// survival mode, set the belongings aside: do both as they would.
void PrepareDirectRun() {
    // The flag marks a save that already has its character. Without this test every direct start
    // would put PlayerHP and PlayerHangryNum back to their maxima.
    if (!Prefs::HasKey("PlayerDataInstance")) {
        GetState::GameDataInstance();
        GetState::GetPlayerStasts();
        Prefs::SetInt("PlayerHP", GlobalParam.PlayerMaxHP);
        Prefs::SetInt("PlayerHangryNum", GlobalParam.PlayerMaxHangryNum);
        Prefs::SetInt("PlayerDataInstance", 1);
    }
    // Reads GlobalParam.areaID, so the caller must set the area first. The SuvevleMode flag keeps
    // a second direct start from setting the belongings aside again.
    if (GlobalParam.areaID == 5 && Prefs::GetInt("SuvevleMode") != 1) {
        GetState::GetPlayerStasts();
        GetState::TmpItemDataIn();
        Prefs::SetInt("SuvevleMode", 1);
    }
}
}  // namespace

bool SetUpApp(const Options& opt, std::string& error) {
    if (!opt.assetDir.empty()) setenv("VADEREZ_ASSETS", opt.assetDir.c_str(), 1);
    Device::SetLanguageOverride(opt.lang);
    if (!opt.clock.empty() && !Device::FixClock(opt.clock)) {
        error = "--clock wants a date-time like 2026-12-22T10:00:00, not '" + opt.clock + "'";
        return false;
    }
    // Tests seedGiven rather than the value, so a seed of 0 that was asked for is still used.
    Rand::Seed(opt.seedGiven ? opt.seed : static_cast<uint64_t>(Device::Ticks()));
    if (opt.memory) {
        Prefs::UseMemory();
    } else {
        std::string path = opt.savePath.empty() ? Prefs::DefaultSavePath() : opt.savePath;
        if (!Prefs::Open(path, error)) return false;
    }
    // The reset comes before the language is stored, as it would otherwise wipe it.
    GlobalParam = GlobalParamState{};
    GlobalParam.langage = Device::IsJapanese() ? 0 : 1;
    Scenes::RegisterAll();
    std::string first = opt.scene;
    if (!first.empty() && !SceneManager::IsRegistered(first)) {
        error = "unknown scene '" + first + "' (scenes: " + Scenes::Names() + ")";
        return false;
    }
    // Needs the store open. Returning here leaves the interrupted run as it is, because nothing of
    // the new run has been written yet.
    if (first == "Main" && !opt.newRun && (Prefs::GetInt("Restart") == 1 || Prefs::GetInt("ReturnCanpe") == 1)) {
        // Starting a run here would silently replace the one the save holds.
        error = "the save holds an interrupted run (area " + std::to_string(Prefs::GetInt("AreaID")) + ", room " +
                std::to_string(Prefs::GetInt("NowRoomID")) +
                "); start without --scene to resume it, or add --new-run to replace it";
        return false;
    }
    if (first == "Main") {
        // A negative area means none was chosen and becomes 0, so -1 starts area 0 while 5 stays
        // 5. This must precede PrepareDirectRun, which looks at the area.
        GlobalParam.areaID = opt.area < 0 ? 0 : opt.area;
        GlobalParam.LoadGameFlg = false;
        if (SceneManager::IsRegistered("Home")) PrepareDirectRun();
    }
    if (first.empty()) first = Scenes::FirstScene();
    SceneManager::LoadScene(first);
    return true;
}

// The store closes last, so it is still open while the scene unloads.
void ShutDownApp() {
    Prefs::Commit();
    SceneManager::Unload();
    Prefs::Close();
}

int RunScript(std::istream& in, std::ostream& out) {
    TextCommands cmd(out);
    std::string line;
    bool failed = false;
    while (std::getline(in, line)) {
        auto r = cmd.Run(line);
        // An error doesn't stop the script: later lines still run, and the failure is kept for the
        // exit code.
        if (r == TextCommands::Result::Error) failed = true;
        if (r == TextCommands::Result::Quit) break;
    }
    Prefs::Commit();
    return failed ? 1 : 0;
}

int RunInteractive(std::istream& in, std::ostream& out) {
    TextCommands cmd(out);
    out << "Vaderez (text). Type a number or a name to tap it, 'help' for commands, 'quit' to leave.\n";
    // Let the scene start and settle before the first listing.
    cmd.SettleAfterInput();
    std::string shownLog;
    std::string line;
    for (;;) {
        cmd.PrintChangedLog(shownLog);
        auto targets = cmd.ListTargets();
        for (size_t i = 0; i < targets.size(); ++i) out << "  " << (i + 1) << ") " << targets[i].second << "\n";
        out << "> " << std::flush;
        if (!std::getline(in, line)) break;
        // A bare number taps the listed target; anything else is a command or a name.
        char* end = nullptr;
        // The whole line must be a number within the list. With five targets, "2" taps the second,
        // while "9" and "2x" fail the test below and are tried as names.
        long n = std::strtol(line.c_str(), &end, 10);
        TextCommands::Result r;
        if (!line.empty() && end && *end == '\0' && n >= 1 && static_cast<size_t>(n) <= targets.size()) {
            r = cmd.Run("tap " + targets[static_cast<size_t>(n) - 1].first);
        } else if (line == "help") {
            out << TextCommands::HelpText();
            // Skips the settling below, so asking for help lets no game time pass.
            continue;
        } else if (!line.empty() && line.find(' ') == std::string::npos && !TextCommands::IsCommand(line)) {
            r = cmd.Run("tap " + line);
        } else {
            // Gets commands, empty lines and lines with a space, unchanged. A name containing a
            // space therefore needs its "tap" typed out.
            r = cmd.Run(line);
        }
        if (r == TextCommands::Result::Quit) break;
        // Let the game answer the tap: run until it waits for the player again.
        cmd.SettleAfterInput();
    }
    Prefs::Commit();
    return 0;
}
