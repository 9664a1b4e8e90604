#pragma once
// Provisional run components. Each class below is the least of its role that lets a run walk
// from room to room; the full buttons, messages, HUD, battle, room objects and sound replace
// them class by class. Names and signatures are the final ones, so callers do not change.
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

// Sound: effect numbers and the run's music tracks through the platform's Audio.
class SoundController : public Component {
public:
    void Start() override;
    void PlaySE(int number);
    void CallBGMChange(int bgmNum);
    void StopBGM();
    int bgmType = -1;
    float defaltVolum = 0.9f;
    float defaltSEVolum = 1.0f;
};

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
};

// The four action buttons.
class EventButtonControoler : public Component {
public:
    void ShowEventUI(int eventID);
    void HideAllButton();
    void Button0();
    void Button1();
    void Button2();
    void Button3();
    void CallUIButton();
    void CallNormalStats();

    SettingManerger* setting = nullptr;
    ui::Button* button[4] = {};
    ui::Label* buttonLabel[8] = {};  // 2k caption, 2k+1 sub-caption of button k

private:
    bool Accept();
    void SetButton(int k, const char* jp, const char* en, bool shown);
};

// The message log.
class EventTextControoler : public Component {
public:
    void AddText(const std::string& str);
    void ShowEventText(int eventID);
    void ShowNextRoomText();
    void ShowButtonSubText();
    void MoveText();
    void NoTreadText();
    void ItemDropText();
    void BloodRecoverText();
    void PlayerAsuultAttack();

    SettingManerger* setting = nullptr;
    ui::Label* messegeText = nullptr;
};

// The battle sequence: choosing the opponent and the blows.
class BattleFanction : public Component {
public:
    void GetEnemyID(bool BossFlg);
    void EnemyFastAttack();
    void DefeatEnemy();
    SettingManerger* setting = nullptr;
};
