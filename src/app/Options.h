#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Command-line options shared by every front-end.
struct Options {
    enum class Mode { Window, Text, Script };
    Mode mode = Mode::Window;
    std::string scriptPath;  // "-" = standard input
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string lang;  // "ja", "en" or "" (device)
    std::string clock;  // ISO date-time or "" (system clock)
    std::string savePath;
    bool memory = false;
    bool repair = false;  // reset the stored values the game cannot use (after a dated copy)
    std::string scene;  // "" = the game's first scene
    int area = -1;  // with --scene Main
    bool debug = false;  // the testers' panel (and its hidden key in the desktop window)
    bool newRun = false;  // with --scene Main: replace an interrupted run
    bool reduceMotion = false;  // no shakes or flashes
    // desktop window
    int windowW = 0, windowH = 0;
    bool fullscreen = false;
    std::string renderer;  // "software", "accelerated" or "" (chosen by the display)
    std::string fontPath;
    std::string assetDir;  // "" = the build's asset folder (or VADEREZ_ASSETS)
    std::string screenshotPath;
    // recordings (docs/recording.md)
    std::string recordPath;  // --record FILE: this session's recording
    std::string replayPath;  // --replay FILE
    bool verify = false;  // with --replay: headless, every checkpoint checked
    bool everyFrame = false;  // with --verify: no time jumps (tells a jump that plays differently)
    double speed = 1.0;  // with --replay: game time per real second (0: at once)
    bool noHistory = false;  // the save keeps no history of this session
    std::string rankingUrl;  // --ranking URL: the shared ranking server
    std::string exportHistoryPath;  // --export-history FILE: write the save's history and stop
    bool version = false;  // --version
    int64_t botRooms = 0;  // --bot N: the seeded loop bot plays N rooms (after --script)
};

// Parses argv; on a bad option returns false with a message naming it.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
// The option list; the scenes named are the ones this build registers.
std::string UsageText();
