#pragma once
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

// The text front-end's command language (one command a line, '#' starts a comment). Used by
// script mode, interactive mode and in-process scenario tests.
class TextCommands {
public:
    enum class Result { Ok, Error, Quit };
    explicit TextCommands(std::ostream& out) : out_(out) {}
    Result Run(const std::string& line);

    static bool IsCommand(const std::string& word);
    static std::string Trim(const std::string& s);
    static const char* HelpText();

    // Interactive helpers.
    std::vector<std::pair<std::string, std::string>> ListTargets();  // name, how it reads
    // The labels a player sees now (not hidden by a window), as `screen` prints them: name, text.
    std::vector<std::pair<std::string, std::string>> ShownLabels();
    void PrintChangedLog(std::string& shown);
    void SettleAfterInput();

    // Advances game time in 1/60 s frames; idle stretches are jumped over unless jumps are
    // off (the result is the same either way; tests compare the two).
    static void AdvanceSeconds(double seconds);
    static void SetTimeJumps(bool on);
    static bool TimeJumps();
    // The game waits for the player: nothing animating, counting or scheduled before input
    // matters, and an enabled target a tap can reach.
    static bool WaitsForPlayer();
    // Advances until the game waits for the player, at most `maxSeconds`. True if it waits.
    static bool Settle(double maxSeconds);

private:
    Result Error(const std::string& message);
    Result Tap(const std::string& name);
    Result AdsCommand(const std::string& rest);
    std::ostream& out_;
};

// Screen text of one node as the `screen` command prints it ("" if it prints nothing).
namespace ui {
class Node;
}
std::string DescribeNode(ui::Node& n);
// At most `maxChars` characters of `s` for an error message: control bytes and invalid UTF-8
// as \xNN, "..." when cut.
std::string QuoteExcerpt(const std::string& s, size_t maxChars = 40);
// The message log's text (the label named "log" of the current scene).
std::string CurrentLogText(bool raw);
