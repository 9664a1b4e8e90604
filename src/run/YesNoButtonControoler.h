#pragma once
#include <functional>
#include <string>

#include "platform/Engine.h"

namespace ui {
class Node;
class Label;
}  // namespace ui
class SettingManerger;
class ItemObj;

// The confirmation dialog: one question with two buttons, chosen by a type number (0..18).
// Its hosts open and close it: the run HUD in "Main", the safe-house hub (HomeHub) elsewhere.
class YesNoButtonControoler : public Component {
public:
    struct Question {
        std::string text;
        std::string caption1;
        std::string caption2;
    };
    // The question and captions of a type in the current language (reads the store for the
    // balances and the saved run).
    static Question QuestionText(int type, int param1, int param2, int playerTreadItemIndex, int TreadItemID);

    void ShowYesNoWindow(int type, int param1, int param2);
    void Button1();
    void Button2();
    // The item box menu's extra close button.
    void CloseButton();
    void CheckPikkingKey();

    void AddTextFoeHide();
    void PikkingSoundPlay();
    void PicckingSuccese();
    void PicckingDefeat();
    void OpenItemBox();
    void GoToFloor();
    void EndReflesh();
    void EndReflesh2();

    // Shown state: the dialog root the hosts show and hide.
    bool Shown() const;

    ui::Node* window = nullptr;
    ui::Label* text = nullptr;
    ui::Label* buttonLabel[2] = {nullptr, nullptr};
    ui::Node* closeButton = nullptr;
    // Where the window draws for a question of a type, set when it is shown (the safe house
    // keeps the item box question under the lists it opens); unset, it stays where it was put.
    std::function<int(int type)> depthFor;
    SettingManerger* setting = nullptr;
    ItemObj* tmpItemObj = nullptr;
    int playerTreadItemIndex = -1;
    int TreadItemID = -1;
    int type = 0;
    int param1 = 0;
    int param2 = 0;
    int pikingkeyItemIndex = -1;
    bool pikkingKeyFlg = false;

private:
    void Sound(int n);
    void CloseDialog();            // through the host
    void Alert(int num);           // the host's alert window
    void PayPower();               // types 5 to 11
    void Recycle();                // type 14: the item page dismantles
    bool staged_ = false;          // an answer is being carried out (lock pick, area change)
};
