#pragma once
#include "home/PlayerStateBuildWindow.h"
#include "platform/Engine.h"
#include "state/HomeHub.h"
#include "state/Modes.h"

namespace ui {
class Node;
class Label;
class Button;
}  // namespace ui
class SettingManerger;

// The story scene: the opening (then the first character's build window) or the ending (then
// the closing message), told page by page on a black screen. It also answers the
// confirmation dialog's questions of the build window (CommitBuild and CommitFirstBuild).
class OpningControoler : public Component, public HomeHub, public BuildWindowStory {
public:
    static const char* const TyutorealTextJP[14][2];
    static const char* const TyutorealTextEN[14][2];
    static const char* const EndingTextJP[15][2];
    static const char* const EndingTextEN[15][2];

    void Start() override;

    void InstanceText();
    void ShowText();
    void DoClick();
    void ClickActiveFlgOn();
    void SkipButton();
    void EndOpning();
    void OpenPlayerBuildWindow();
    void OpenEndingWindow();
    void StartGame() override;
    void EndingButton();
    void ChangeSean();

    // The build window's confirmation: the tap sound, input held, the dialog shows the question.
    void OpenYesNoWindow(DialogType type, int param1, int param2) override;

    // HomeHub: what the dialog asks of this scene.
    void CloseYesNoWindow() override;
    void OpenArratWindow(AlertType type) override;
    void OpenGatyaWindow(int) override {}
    void PowerUpDo(int) override {}
    void BuildOKButtonDo() override;
    void StartLoadingFade() override {}
    void PlayBlackFade(bool) override {}

    // The number of pages of the story being told and the text of page `n` (current language).
    int PageCount() const;
    const char* PageText(int n) const;

    PlayerStateBuildWindow* playerStateBuildWindow = nullptr;
    ui::Node* bloackEff = nullptr;  // alpha tween 0 -> 1
    ui::Label* TextLabel = nullptr;  // alpha tween 0 -> 1
    ui::Button* pageButton = nullptr;  // the tap area of DoClick, enabled while a tap turns the page
    ui::Node* endingWindow = nullptr;
    ui::Label* endingLabel = nullptr;
    ui::Node* skipButton = nullptr;
    SettingManerger* setting = nullptr;
    ui::Node* yesNoWindow = nullptr;  // the shared dialog's window
    ui::Node* windowPanel = nullptr;  // the dimmed screen behind it

    int nowID = 0;
    bool clickActive = false;
    int nowTextNum = 0;

private:
    // Cell (row, column) of the story's table in Japanese or in the current language.
    const char* Cell(bool japanese, int row, int column) const;
    void SetClickActive(bool on);
    void Sound(Sfx n);
    bool ended_ = false;
};
