#pragma once
#include <string>

#include "platform/Engine.h"
#include "state/Modes.h"
#include "platform/ui/ModalStack.h"

namespace ui {
class Node;
class Label;
class Button;
class ProgressBar;
}  // namespace ui
class SettingManerger;
class ItemObj;
class ItemWindow;

// The head-up display and the window switchboard of a scene ("Main", and "Home" where the hub
// builds one): the counters, the room display and name, blow, level-up and clear effects, the
// tutorial tap, and every opener and closer of the shared windows, which change the input
// flags only through the scene's modal stack. Every widget reference may be null: a scene
// wires only what it has.
class UIView : public Component {
public:
    void Start() override;
    void Update(float dt) override;
    bool Busy() const override;
    // Busy with nothing but the counters: a frame only steps them towards their values (and,
    // once there, leaves them), which a time jump makes by CountQuietly, frame by frame.
    bool CountsQuietly(float dt) const override;
    void CountQuietly(float dt) override;
    void CountQuietlyFor(float dt, int64_t frames) override;
    int64_t QuietFrames(float dt, int64_t max) const override;
    // The shakes only move their nodes (back to rest at the end) and clear their own flags.
    bool TicksQuietly(const std::string& routine) const override;

    // Counters and displays.
    void PlayerHPCounter();
    void PlayerHangryCounter();
    void EnemyHPCounter();
    // What a counter's step shows: its text and bar.
    void ShowPlayerHP();
    void ShowPlayerHangry();
    void ShowEnemyHP();
    // One counting step from `shown` towards `target` (1/5/50/500/5000 by the size of the
    // difference, never past the target).
    static float CounterStep(float shown, int target);
    void ShowRoomID();
    void ShowName();
    void ShowEnemyLifeBar(bool show);
    void HideBars();

    // Effects.
    void StartEnemyShake();
    void EnemyShake();
    void StartCameraShake();
    void CameraShake();
    void ShowEnemyAttackEff();
    void HideFlashEff();
    void ShowPlayerAttackEff(AttackEffect effNum);
    void ShowLeveLUpEff(int point);
    void OpenLevelUpWindow();
    void ShowLevelUpLabel();
    void HideLevelUpEff();
    void CloseLevelUpWindow();
    void ShowGameClerEff();
    void HideGameClearLabel();
    void ShowEXPLavel(int getEXP);
    void HideEXPLavel();

    // Tutorial.
    void tyutorealButton();
    void TyutorealTap0();
    void ShowItemBoxHint();
    void HideSecondHintMarker();

    // Windows.
    // Whether the HUD's own openers (the bag, help) would open now: no window open, the buttons
    // not held, no question up. Their buttons report it, so a refused tap says why.
    bool HudOpenerResponds() const;
    void OpenItemWindowButton(bool dontSoundPlayFlg);
    void OpenItemWindow(int itemID, ItemListMode type);
    void CloseItemWindow(bool dountSoundPlayFlg);
    void OpenItemBoxWindow(BoxListMode type);
    void CloseItemBoxWindow(bool dountSoundPLayFlg);
    void OpenItemDetealWindow(int itemID, ItemPage buttonType, ItemObj* itemObj, int useNum);
    void CloseItemDetealWindow(bool soundPlayFlg);
    void OpenDropItemGetWindow(int itemID, int useNum);
    void OpenYesNoWindow(DialogType type);
    void CloseYesNoWindow();
    void OpenHelpWindow(int type);
    void CloseHelpWindow();
    void ShowResult(bool gameOvarFlg);
    // The alert window with message `messageNo`.
    void ShowAlert(AlertType messageNo);
    // Dismantling at the safe house (DialogType::Dismantle), through the item page.
    void DoRecycle();
    // A loose item (ObjKind::Loose) in the room in view: a kill's drop.
    void DropItemInstance(int itemID, int useNum);
    // Leaves the run for the safe house through the result window (return button).
    void LeaveRun();
    // The dimming panel follows the windows: shown while any of them is.
    void RefreshWindowPanel();
    // The scene's modal stack: every opener and closer here goes through it, and it alone
    // writes the input flags for a window and shows the dimming panel.
    ui::ModalStack& Modal();

    SettingManerger* setting = nullptr;
    float tmpEnemyHP = 0, tmpPlayerHP = 0, tmpHangryNum = 0;
    ui::Label* barLabel[3] = {nullptr, nullptr, nullptr};  // life, stamina, enemy life
    ui::ProgressBar* bar[3] = {nullptr, nullptr, nullptr};
    ui::Node* barsRoot = nullptr;
    ui::Label* roomLAbel = nullptr;
    ui::Label* nameLabel = nullptr;
    ui::Node* levelUpLavel[2] = {nullptr, nullptr};  // banner, grow-point line
    ui::Node* gameClearLabel = nullptr;
    ui::Node* levelUpWindow[3] = {nullptr, nullptr, nullptr};
    ui::Label* EXPLavel = nullptr;
    ui::Node* sabaibalLabel = nullptr;
    ui::Node* windowPanel = nullptr;
    ui::Node* itemDetealWindow = nullptr;
    ui::Node* itemWindow = nullptr;
    ui::Node* yesNoWindow = nullptr;
    ui::Node* itemBoxWindow = nullptr;
    ui::Node* helpWindow = nullptr;
    // The message log and the mark that tells older lines lie above what it shows.
    ui::Label* logLabel = nullptr;
    ui::Node* logMoreMark = nullptr;

    bool EnemyShakeFlg = false;
    bool CameraShakeFlg = false;
    float enemyShakeTime = 0, enemyAngel = 0;
    float cameraShakeTime = 0, cameraAngel = 0;
    ui::Node* shakeObj[3] = {nullptr, nullptr, nullptr};  // [0], [1] the view shake; [2] the enemy picture
    float shakeObjDefaltPos[3][2] = {};

private:
    void RefreshLogMark();
    size_t logShownSize_ = static_cast<size_t>(-1);
    // Where the last count of the log's lines stopped, for a log that has only grown since: the
    // count goes on from there instead of reading the whole text again. Kept only for a count
    // that reached the end, with no '[' still waiting for its ']', under the same label sizes.
    struct LogCount {
        bool valid = false;
        std::string text;
        size_t i = 0;
        float lines = 1, x = 0;
        float size = 0, width = 0, maxLines = 0;
    } logCount_;
    bool OpenerRefuses() const;
    // The dialog's panel (the HUD's own, else the dialog's).
    ui::Node* Question() const;
    ui::ModalStack ownModal_;
    // The carried list over the item box list, the HUD's input given to it.
    void ShowCarriedList(ItemWindow& list);
    void Sound(Sfx n);
    void ShowNode(ui::Node* n, bool on);
};
