#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/ui/BuildOnce.h"
#include "platform/ui/Geometry.h"
#include "home/HomeWindowHost.h"
#include "state/HomeHub.h"
#include "state/Modes.h"

namespace ui {
class Node;
class Label;
class Sprite;
class Button;
}  // namespace ui
class SettingManerger;
class FloorWindow;
class PlayerPowerWindow;
class PlayerStateBuildWindow;
class DeveropConrooler;
class ParkGatyaWindow;
class ParkWindow;
class UnitDetealWindow;

// The safe house's switchboard: the start-up decisions (opening, resumed run, title, tutorial,
// login bonus), the guards every home window shares, and the home side of the confirmation
// dialog. A home window counts as open while `windowPlate` is active.
class HomeControoler : public Component, public HomeHub, public HomeWindowHost {
public:
    HomeControoler();
    void Start() override;
    // The status bar follows the vitals, and the backdrop lent to the shared item windows goes
    // once they have closed: Busy while either has something to do, so that frame runs.
    void Update(float dt) override;
    bool Busy() const override;

    // Window handlers of the hub; each ignores the call when its guard forbids it.
    void OpenFloorWindow(FloorWindowMode type = FloorWindowMode::ChooseFloor, int param1 = 0, int param2 = 0);
    void CloseFloorWindow() override;
    void OpenSleepWindow();
    void OpenReflashWindow();
    void OpenUnitDetealWindow();
    void CloseUnitDetealWindow();
    void OpenParkDetealWindow(int parkDataIndex);
    void CloseParkDetealWindow();
    void StartParkGatyaButtn();
    void OpenGatyaWindow(int parkDataIndex) override;
    void CloseParkGatyaWindow();
    void OpenPlayerPowerWindow() override;
    void ClosePlayerPowerWindow() override;
    void OpenAdMoviewWindow();
    void CloseAdMovieWindow();
    void OpenAbirtyWindow();
    void CloseAbirtyWindow() override;
    void OpenDevelopWindow();
    void CloseDevelopWindow();
    void OpenItemRecycleWindow();
    void CloseItemBoxYesNoWindow();
    void OpenHelpWindow();
    void CloseHelpWindow();
    void OpenYesNoWindow(DialogType type, int param1, int param2, int windowOpenFlg) override;
    void CloseYesNoWindow() override;
    void OpenArratWindow(AlertType type) override;
    void CloseLogionButton();
    void ShowAdButton_Login();
    void TyutorealButton();
    void TyutorealTap1();

    // HomeHub: what the dialog's safe-house answers need of the hub.
    void PowerUpDo(int row) override;
    void BuildOKButtonDo() override;
    void StartLoadingFade() override;
    void PlayBlackFade(bool forward) override;

    // Start-up steps (named delayed calls).
    void ShowTitle();
    void CheckLoginBunas();
    void ShowBage();
    void ShowBage(int index, int number) override;
    ui::Node* FlashEff() override { return flashEff; }
    ui::Node* WindowPlate() override { return windowPlate; }
    // True while a home window is open or the dialog holds the input.
    bool WindowGuard() const;
    bool WindowShown() const;

    // Wiring (set by the scene).
    SettingManerger* setting = nullptr;
    ui::Node* windowPlate = nullptr;
    ui::Node* stateBar = nullptr;
    ui::Node* floorWindow = nullptr;
    ui::Node* unitDetealWindow = nullptr;
    ui::Node* parkDetealWindow = nullptr;
    ui::Node* parkGatyaWindow = nullptr;
    ui::Node* playerPowerWindow = nullptr;
    ui::Node* AbirtiyWindow = nullptr;
    ui::Node* playerStateBuildWindow = nullptr;
    ui::Node* developWindow = nullptr;
    ui::Node* itemBoxYesNoWindow = nullptr;
    ui::Node* HelpWindow = nullptr;
    ui::Node* adMoviewWindow = nullptr;
    ui::Node* loginBunasWindow = nullptr;
    ui::Node* showAdMuviewButton = nullptr;
    // The login bonus's and the tutorial's panels, made when first shown (see ui::BuildOnce).
    ui::BuildOnce buildLoginBonus;
    ui::BuildOnce buildTutorial;
    ui::Node* blackEff = nullptr;
    ui::Node* flashEff = nullptr;
    ui::Node* loadingLabel = nullptr;
    ui::Node* homeRoomObj = nullptr;
    ui::Node* yesNoWindow = nullptr;  // the dialog's panel
    std::array<ui::Node*, 2> titleObj{};  // 0 fades, 1 scales
    std::array<ui::Node*, 2> tyutorealObj{};  // 0 text panel with a button, 1 any-tap hint
    ui::Label* tyutorealLabel = nullptr;
    std::array<ui::Node*, 2> bage{};  // 0 ability points, 1 perk draw tickets
    std::array<ui::Label*, 2> bageText{};
    ui::Label* lifeLabel = nullptr;  // status bar counters
    ui::Label* hangryLabel = nullptr;
    std::vector<ui::Color> rarertyColor;  // per perk rarity 0-3
    std::vector<ui::Color> buttonColor;  // 0 enabled, 1 disabled
    std::array<std::string, 4> reartyText;

    // The components of the home windows.
    FloorWindow* floorWindowCtl = nullptr;
    PlayerPowerWindow* playerPowerWindowCtl = nullptr;
    PlayerStateBuildWindow* playerStateBuildWindowCtl = nullptr;
    DeveropConrooler* deveropConrooler = nullptr;
    ParkGatyaWindow* parkGatyaWindowCtl = nullptr;
    ParkWindow* parkWindowCtl = nullptr;
    UnitDetealWindow* unitDetealWindowCtl = nullptr;

    // Refreshes the LIFE and stamina counters of the status bar from GlobalParam.
    void RefreshStateBar();

private:
    bool recycleOpen_ = false;  // the recycle list holds windowPlate until it and its page close
    bool BackdropLeftBehind() const;
    std::array<int, 4> Vitals() const;
    std::array<int, 4> shownVitals_{};  // what the status bar shows: LIFE, its maximum, stamina, its maximum
    bool vitalsShown_ = false;
    void Show(ui::Node* n, bool on);
    bool Active(const ui::Node* n) const;
    void Se(Sfx n);
};
