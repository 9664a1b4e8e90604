#pragma once
#include <string>

#include "platform/Engine.h"
#include "state/Modes.h"

namespace ui {
class Node;
class Label;
class Button;
class ProgressBar;
}  // namespace ui
class SettingManerger;
class GameControoler;
class ItemObj;

// The four action buttons under the message log: which are offered for the room's event, with
// which captions and chances, and what each does. Outcomes are staged in time through delayed
// calls named after the operation they run.
class EventButtonControoler : public Component {
public:
    void ShowEventUI(int eventID);
    void Button0();
    void Button1();
    void Button2();
    void Button3();
    void HideAllButton();

    // Delayed steps (also the names they are scheduled under).
    void CallUIButton();
    void CallNormalStats();
    void CheckNextRoom();
    void CallHideEvent();
    void TrowDo();
    void DoEscape();
    void CallEnemyOut();
    void CallTreadDo();
    void StartTread();
    void CallStartTread();
    void SavaiverPresent();
    void SavaiverAssultAttack();
    void ItemOrverText();
    void AddTextFoeHide();
    void HartBeatSound();
    void MoveSoundPlay();

    // A chance as shown on a sub-caption: at most 7 significant digits, no fraction when whole.
    static std::string RateText(float rate);

    ui::Button* button[4] = {};
    ui::Label* buttonLabel[8] = {};  // 2k caption, 2k+1 sub-caption of button k
    SettingManerger* setting = nullptr;
    // Read for the previous room's scenery and the tutorial marker; falls back to the wiring record.
    GameControoler* gameControoler = nullptr;
    bool hideFlg = false;  // button 1 of the last empty-room layout is the hide button
    bool hideSuccesseFlg = false;  // the hide roll, kept until CallHideEvent
    bool farstStepFlg = false;  // alternates the two footstep sounds

private:
    bool Accept(int k);
    GameControoler* Game() const;
    void AddText(const std::string& text);
    void Sound(Sfx n);
    void Caption(int k, const char* jp, const char* en);
    void SubCaption(int k, const std::string& text, bool shown);
    void Show(int k, bool shown);
    void LayoutEmptyRoom();
    void LayoutFight(bool survivor);
    void LayoutSurvivor();
    void LayoutHidden();
    void FightButton(int k);
    void ShowBlackOut();
    void Hiding();
    void Search();
    void TurnBack();
    void ReturnHome();
    void Talk();
    void AttackSurvivor();
    void LeaveSurvivor();
    void LetItPass();
    void SurpriseAttack();
    void Escape();
};
