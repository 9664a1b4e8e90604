#pragma once
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "state/Modes.h"
#include "platform/ui/BuildOnce.h"

namespace ui {
class Node;
class Label;
class Button;
class TextInput;
enum class TextRefusal : int;
}  // namespace ui
class SettingManerger;
class HomeWindowHost;

// What the build window asks of the story that opens it for the first character (mode 1): the
// confirmation before the distribution is kept, and the start of the game after it. The opening
// (story/OpningControoler) implements it.
class BuildWindowStory {
public:
    virtual ~BuildWindowStory() = default;
    virtual void OpenYesNoWindow(DialogType type, int param1, int param2) = 0;
    virtual void StartGame() = 0;
};

// The character build window: names the character and spends unspent ability points in
// steps of +10, +1, -10 and -1. Mode 1 is the first character (end of the opening), mode 0
// later distributions in the safe house. Nothing is stored until the player confirms.
class PlayerStateBuildWindow : public Component {
public:
    static constexpr int kMaxNameChars = 16;  // SaveKeys::kMaxNameChars, which the store checks

    void Update(float dt) override;
    // A confirmed or abandoned name entry is finished by the next Update.
    bool Busy() const override;

    void ShowWindow(BuildMode type);
    void ShowAddButton();  // refreshes every label and button from the distribution
    void Plus10AbirtyButton(int id);
    void Plus1AbirtyButton(int id);
    void Muinus10AbirtyButton(int id);
    void Muinus1AbirtyButton(int id);
    void SexButton0();
    void SexButton1();
    void OKButton();
    void OKButtonDo();
    void InputName();
    void OpenHelpWindow();
    void CloseHelpWindow();

    // The value shown for ability j: the current value plus what was added since opening.
    int ShownValue(int j) const;

    // Scene settings.
    // Makes the widgets below; run once, when the window first opens (the scene leaves it
    // empty when it made them at once).
    ui::BuildOnce buildWidgets;
    ui::Node* window = nullptr;  // the window's root (hidden by the commit in mode 0)
    ui::Label* nameLabel = nullptr;
    std::vector<ui::Label*> patametaLabel;  // per ability index (nullptr where absent)
    std::vector<ui::Label*> addPrametaLabel;  // "+N" per ability index; [0] shows the sex
    std::vector<ui::Button*> add10AbirtyButton, add1AbirtyButton, muinus10AbirtyButton, muinus1AbirtyButton;
    ui::Label* addPointsLabel = nullptr;
    ui::Button* okButton = nullptr;
    ui::TextInput* nameChangeButton = nullptr;
    // Under the field: how to type a name while the field takes it, then what was taken or why not.
    ui::Label* nameNoteLabel = nullptr;
    ui::Node* closeButton = nullptr;
    ui::Node* helpWindow = nullptr;
    HomeWindowHost* homeControoler = nullptr;
    BuildWindowStory* opningControoler = nullptr;
    SettingManerger* setting = nullptr;
    std::vector<int> addNum = std::vector<int>(9, 0);

    // Runtime.
    int growPoints = 0;
    BuildMode type = BuildMode::Home;
    int sex = 0;
    std::string unitName;
    std::string inputUnitName;
    bool keyboard = false;  // the name entry is open

private:
    int LastButtonIndex() const { return static_cast<int>(add10AbirtyButton.size()) - 1; }
    int LastLabelIndex() const { return static_cast<int>(patametaLabel.size()) - 1; }
    void Step(int id, int delta);
    void ShowSex();
    void FinishNameEntry();
    void NoteRefusal(ui::TextRefusal why);
    void ShowNameNote(const std::string& text);
    void SetButton(ui::Button* b, bool enabled);
    void Sound(Sfx n);
    bool submitted_ = false;
    // What the field refused during this entry (the latest), told again with the outcome.
    int refused_ = 0;
};
