#pragma once
#include <string>

#include "platform/Engine.h"
#include "platform/ui/BuildOnce.h"
#include "state/Modes.h"

namespace ui {
class Node;
class Label;
}  // namespace ui
class SoundController;

// The ranking button: signs in first, then submits the best progress and shows the boards
// (the local service shows them in this controller's board window).
class LeaderBoardController : public Component {
public:
    // The board window's widgets, made when it first opens (see ui::BuildOnce).
    ui::BuildOnce buildWidgets;
    ~LeaderBoardController() override;
    void Start() override;
    void ShowRanking();
    void ScorePost(ScoreBoard type);
    void GoogleSignIn();
    // The board window of the local service.
    void ShowBoardWindow();
    void CloseBoardWindow();

    SoundController* soundController = nullptr;
    std::string leaderboardID;
    std::string leaderboardID2;
    ui::Label* decideLabel = nullptr;
    ui::Label* cancelLabel = nullptr;
    ui::Label* closeLabel = nullptr;
    float tmpTime = 0.0f;
    ui::Node* boardWindow = nullptr;
    ui::Label* boardTitle = nullptr;
    ui::Label* boardText = nullptr;
    // A short note that the first press signed in (the local service has no sign-in screen).
    ui::Label* signInNote = nullptr;
    // The shared board's window refreshes itself while open (its answers come in the background).
    bool refreshing = false;
};
