#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ui {
class Node;
}

// What interactive play shows between two inputs: every text that appeared or changed (also
// those shown only while the game answered), and the numbered choices. Within one screen (the
// scene and the window in front) a target keeps its number for as long as it exists; a window
// numbers on from the screen under it, so a number read there never taps the window.
class Terminal {
public:
    explicit Terminal(std::ostream& out);
    ~Terminal();

    // Prints what changed since the last call: the target just tapped, the texts.
    void PrintChanges();
    // Prints the numbered choices.
    void PrintChoices();
    // The target a typed number names, or "" after printing why there is none.
    std::string TargetOfNumber(long n);
    // Before a tap of `name`: remember how it reads, so that a change of it is told afterwards.
    void WillTap(const std::string& name);
    // Whether a target in sight has this name (the game's own names win over commands).
    static bool IsTargetName(const std::string& word);
    // The player's vitals line, in the game's language.
    static std::string Vitals();
    static std::string Greeting();

private:
    struct Numbering {
        std::string key;  // the modal panel in front ("" for the scene itself)
        std::map<std::string, int> numbers;
        int next = 5;
    };
    void ObserveFrame();
    std::vector<std::pair<std::string, std::string>> ShownTexts();  // label (or grid) name, text
    void PrintText(const std::string& name, const std::string& text);
    Numbering& CurrentNumbering(ui::Node& root);

    std::ostream& out_;
    uint64_t sceneSerial_ = 0;
    std::vector<Numbering> open_;  // bottom first; the last is in front
    std::map<std::string, std::string> printed_;  // text of each label as last printed
    std::vector<std::pair<std::string, std::string>> lastFrame_;  // shown after the last observed frame
    std::string tapped_, tappedReads_;
};
