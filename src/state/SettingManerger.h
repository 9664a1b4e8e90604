#pragma once
#include <vector>

#include "platform/Engine.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ModalStack.h"

namespace ui {
class Node;
class Label;
class Sprite;
}  // namespace ui
class GameControoler;
class UIView;
class EventButtonControoler;
class EventTextControoler;
class EventControoler;
class BattleFanction;
class SoundController;
class ArratWindow;
class ItemWindow;
class ItemDetealWindow;
class YesNoButtonControoler;
class ItemObj;
class HomeControoler;
class HomeHub;
class AdMoviewWindow;
class ADController;
class ResultWindow;
class RewardAdButton;
class HelpControoler;
class LeaderBoardController;
class ScialWindow;
class SettingWindow;

// A scene's wiring record: references to its components and effect objects, set by the scene
// set-up and never reassigned. Components reach each other only through it.
void ApplyStoredTextSize();  // services/SettingWindow.h

class SettingManerger : public Component {
public:
    // The player's text size holds in every scene, also one entered straight from a save.
    void Start() override {
        ApplyStoredTextSize();
        Modal();  // known by its root from the first frame
    }
    GameControoler* gameControoler = nullptr;
    UIView* uIView = nullptr;
    EventButtonControoler* eventButtonControoler = nullptr;
    EventTextControoler* eventTextControoler = nullptr;
    EventControoler* eventControoler = nullptr;
    BattleFanction* battleFanction = nullptr;
    SoundController* soundController = nullptr;
    ui::Node* blackOutEff = nullptr;  // full-screen fade (alpha tween 0 -> 1)
    ui::Sprite* characterTexture = nullptr;  // the current enemy or survivor picture
    ui::Node* FlasfEff = nullptr;
    ui::Node* deadEff = nullptr;
    ui::Node* bloodLabel = nullptr;
    ui::Node* ResultWindow = nullptr;
    ui::Node* gameOverWindow = nullptr;
    ui::Node* topFlashEff = nullptr;
    ui::Node* seanChangeEff = nullptr;
    std::vector<ui::Color> color;  // [0] normal, [1] disabled
    ui::Color arrartColor = ui::Color::Rgb(0xff4040);  // instruction lines that warn

    // Shared windows: one instance each per scene that hosts them.
    ArratWindow* arratWindow = nullptr;
    ItemWindow* itemWindow = nullptr;
    ItemDetealWindow* itemDetealWindow = nullptr;
    YesNoButtonControoler* yesNoButtonControoler = nullptr;
    std::vector<ItemObj*> itemObj;  // room-object templates; [0] makes loose items

    // The safe house (empty in "Main"). homeHub is what the dialog's safe-house questions call:
    // the hub in "Home", the story scene in "Opning".
    HomeControoler* homeControoler = nullptr;
    HomeHub* homeHub = nullptr;

    // Rewarded videos and the shop.
    ui::Node* adMovieButton = nullptr;
    ui::Node* adMovieButtonEff = nullptr;
    std::vector<ui::Node*> adLoadObj;
    AdMoviewWindow* adMoviewWindow = nullptr;
    ADController* aDController = nullptr;

    // The run's windows: the result window proper and the game-over panel (both ResultWindow),
    // and the node that holds the bag button.
    ::ResultWindow* resultWindow = nullptr;
    ::ResultWindow* gameOverResult = nullptr;
    ui::Node* itemWindowButton = nullptr;

    // Services: help, ranking, review prompt, settings, the shop's video button.
    RewardAdButton* rewardAdButton = nullptr;
    HelpControoler* helpControoler = nullptr;
    LeaderBoardController* leaderBoardController = nullptr;
    ScialWindow* scialWindow = nullptr;
    SettingWindow* settingWindow = nullptr;

    // The scene's modal stack over the game's input flags: the one writer of WindowOpenFlg,
    // buttonActiveFlg and yesNoWindowShowFlg. The head-up display, where the scene has one, lends
    // it its dimming panel (UIView::Modal()).
    ui::ModalStack& Modal();

private:
    ui::ModalStack modal_;
};

// The game's three input flags as the modal stack writes them.
ui::InputFlags GameInputFlags();
// The modal stack of the scene `s` wires; without one (a part built on its own), a stack over the
// same flags that holds no window between calls, so the flags still have a single writer.
ui::ModalStack& ModalOf(SettingManerger* s);
