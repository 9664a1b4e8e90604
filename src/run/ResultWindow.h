#pragma once
#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/ui/BuildOnce.h"
#include "platform/ui/Geometry.h"
#include "state/Modes.h"

namespace ui {
class Node;
class Label;
}  // namespace ui
class SettingManerger;

// The window that closes a run: progress and grow points, the survival record, the item
// return after a death, the advert count and the way back to the safe house. A scene has two:
// the result window proper and the game-over panel.
class ResultWindow : public Component {
public:
    // The panel's widgets, made when it is first shown (see ui::BuildOnce).
    ui::BuildOnce buildWidgets;
    void ShowResult(bool gameOverFlg);
    void Button();
    void HomeButton();
    void ItemRevivle();
    void CallItemBack();
    void ItemBack();
    void endEff();
    void ChangeSean();
    void InterStatiol();
    // Counts one result towards a full-screen advert; every `maxAdAccoiunt`-th shows one if ready.
    static void CountResult(int maxAdAccoiunt);
    // Whether the item-return video may be offered after a death: 21 minutes after the last one.
    static constexpr int kGameOverCoolDownMinutes = 21;
    static bool GameOverVideoReady();
    // The advertising controller's video request ended (watched, closed or failed).
    void VideoEnded() { SetContinueEnabled(true); }

    ui::Node* window = nullptr;  // this instance's panel
    ui::Label* roolLavel = nullptr;
    ui::Label* growPointLavel = nullptr;
    ui::Label* NewRecordObj = nullptr;
    ui::Node* subuivalModeObj = nullptr;
    ui::Node* itemRevivalButton = nullptr;
    ui::Node* continueButton = nullptr;
    ui::Node* deathHeading = nullptr;  // shown above the lines of a death
    ui::Color labelColor[2] = {ui::Color::Rgb(0xffdd33), ui::Color::Rgb(0xc8bca0)};
    SettingManerger* setting = nullptr;
    // The scene's advertising controller asking for the item-return video (its failure alert,
    // the reward alert and the one-pending-request rule); unset, the window asks itself.
    std::function<void()> askItemBackVideo;
    bool sabaibalModeFlg = false;
    int maxAdAccoiunt = 4;
    bool flashEffFlg = false;
    bool gameOverShown = false;

private:
    void Sound(Sfx n);
    // The continue button waits, visibly, for the video and its flash.
    void SetContinueEnabled(bool on);
    bool leaving_ = false;
};
