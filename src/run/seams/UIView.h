#pragma once
#include <string>

#include "platform/Engine.h"

namespace ui {
class Node;
class Label;
class Button;
class ProgressBar;
}  // namespace ui
class SettingManerger;
class ItemObj;

// Provisional: the full head-up display and window switchboard replaces it.
// The head-up display: life and stamina counters, enemy life, room display, tutorial tap,
// clear effect and result panel.
class UIView : public Component {
public:
    void Update(float dt) override;
    bool Busy() const override;
    void PlayerHPCounter();
    void PlayerHangryCounter();
    void EnemyHPCounter();
    void ShowRoomID();
    void ShowEnemyLifeBar(bool show);
    void HideBars();
    void ShowGameClerEff();
    void ShowResult(bool deadFlg);
    void tyutorealButton();
    void OpenYesNoWindow(int type);
    void ShowLeveLUpEff(int point);
    // The found-item page: here the item is taken at once when there is room for it.
    void OpenItemDetealWindow(int itemID, int useNum, ItemObj* obj);
    void DropItemInstance(int itemID, int useNum);
    void ShowItemBoxHint();
    void HideSecondHintMarker();
    void OpenPickingWindow(ItemObj* chest);
    // The alert window by message number; closing it lays the action buttons out again.
    void ShowAlert(int messageNo);
    // Leaves the run for the safe house (the result window's button).
    void LeaveRun();

    SettingManerger* setting = nullptr;
    float tmpEnemyHP = 0, tmpPlayerHP = 0, tmpHangryNum = 0;
    bool EnemyShakeFlg = false;
    ui::Label* lifeLabel = nullptr;
    ui::Label* hangryLabel = nullptr;
    ui::Label* enemyLifeLabel = nullptr;
    ui::ProgressBar* lifeBar = nullptr;
    ui::ProgressBar* hangryBar = nullptr;
    ui::ProgressBar* enemyBar = nullptr;
    ui::Node* barsRoot = nullptr;
    ui::Label* roomLabel = nullptr;
    ui::Node* clearLabel = nullptr;
    ui::Node* resultPanel = nullptr;
    ui::Label* resultText = nullptr;
    ui::Label* resultCloseCaption = nullptr;

    // Blow effects. A shake runs for 0.25 s, stepped every frame by a routine, and puts its
    // nodes back where they rested; the flash, the attack effects and the experience label
    // are made on first use.
    void StartEnemyShake();
    void EnemyShake();
    void StartCameraShake();
    void CameraShake();
    void ShowEnemyAttackEff();
    void HideFlashEff();
    void ShowPlayerAttackEff(int effNum);
    void ShowEXPLavel(int getEXP);
    void HideEXPLavel();
    bool CameraShakeFlg = false;
    float enemyShakeTime = 0, enemyAngel = 0;
    float cameraShakeTime = 0, cameraAngel = 0;
    ui::Node* shakeObj[3] = {nullptr, nullptr, nullptr};  // [0], [1] the view shake; [2] the enemy picture
    float shakeObjDefaltPos[3][2] = {};
    ui::Label* EXPLavel = nullptr;
};
