#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

// The text front-end's command language (one command a line, '#' starts a comment). Used by
// script mode, interactive mode and in-process scenario tests.
class TextCommands {
public:
    enum class Result { Ok, Error, Quit };
    // Who reads the answers: a script (English, the widgets' own names: scripts parse them) or a
    // player at the terminal (the game's language, windows named as they are seen).
    enum class Voice { Script, Player };
    explicit TextCommands(std::ostream& out) : out_(out) {}
    Result Run(const std::string& line);
    void SetVoice(Voice v) { voice_ = v; }
    // `en` for a script; for a player, the text in the game's language.
    std::string Say(const char* en, const char* ja) const;
    std::string Say(const std::string& en, const std::string& ja) const { return Say(en.c_str(), ja.c_str()); }

    static bool IsCommand(const std::string& word);
    static std::string Trim(const std::string& s);
    // The command list, in the game's language; the testers' commands only when asked for.
    static std::string HelpText(bool testerCommands = true);

    // Interactive helpers.
    // What a tap acts on now (enabled, not busy, in reach): name, how it reads.
    std::vector<std::pair<std::string, std::string>> ListTargets();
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
    // Called after every frame that Settle runs (the terminal reads what was shown meanwhile).
    static void SetFrameObserver(std::function<void()> observer);

private:
    Result Error(const std::string& message);
    Result Tap(const std::string& name);
    Result AdsCommand(const std::string& rest);
    std::ostream& out_;
    Voice voice_ = Voice::Script;
};

// Screen text of one node as the `screen` command prints it ("" if it prints nothing).
namespace ui {
class Node;
}
std::string DescribeNode(ui::Node& n);
// What `screen` lists, top to bottom: labels with text and tappable nodes in reach.
std::vector<ui::Node*> ScreenNodes(ui::Node& root);
// The scrolling grids in sight and in reach.
std::vector<ui::Node*> ShownGrids(ui::Node& root);
// The top-most visible node of that name, tappable or not, or null.
ui::Node* ShownNamed(ui::Node& root, const std::string& name);
// The modal panels shown, in draw order (the last one holds the input).
std::vector<ui::Node*> ShownModals(ui::Node& root);
// A tappable node that would not act on a tap now although it is not disabled (a room object
// while the room is busy): `screen` marks it "(busy)".
bool IsBusy(const ui::Node& n);
// At most `maxChars` characters of `s` for an error message: control bytes and invalid UTF-8
// as \xNN, "..." when cut.
std::string QuoteExcerpt(const std::string& s, size_t maxChars = 40);
// The message log's text (the label named "log" of the current scene).
std::string CurrentLogText(bool raw);
