#pragma once
#include <functional>
#include <string>

#include "platform/Engine.h"
#include "state/Modes.h"

namespace ui {
class Node;
class Label;
}  // namespace ui
class SettingManerger;
class ItemObj;

// What a question's text is built from: the dialog's parameters, the trade's slot and item, and
// whether the current language is English.
struct YesNoArgs {
    int p1, p2, treadIndex, treadItem;
    bool en;
};

// The confirmation dialog: one question with two buttons, chosen by its type. Each type is one
// row of a table: the question, the captions and what each answer does.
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
    static Question QuestionText(DialogType type, int param1, int param2, int playerTreadItemIndex, int TreadItemID);

    void ShowYesNoWindow(DialogType type, int param1, int param2);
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
    std::function<int(DialogType type)> depthFor;
    SettingManerger* setting = nullptr;
    ItemObj* tmpItemObj = nullptr;
    int playerTreadItemIndex = -1;
    int TreadItemID = -1;
    DialogType type = DialogType::ItemBox;
    int param1 = 0;
    int param2 = 0;
    int pikingkeyItemIndex = -1;
    bool pikkingKeyFlg = false;

private:
    struct Caption {
        const char* jp;
        const char* en;
    };
    struct Row {
        DialogType type;
        std::string (*question)(const YesNoArgs&);
        Caption yes, no;
        std::string (*yesCaption)(const YesNoArgs&);  // instead of `yes` when the caption has figures
        bool closeButton;  // the extra close button shows
        void (YesNoButtonControoler::*onShow)();
        void (YesNoButtonControoler::*onYes)();
        void (YesNoButtonControoler::*onNo)();
    };
    // The row of a type; nullptr for a number no question has.
    static const Row* RowOf(DialogType type);

    // First answers.
    void YesItemBox();
    void YesLockedChest();
    void YesTrade();
    void YesStartArea();
    void YesPerkDraw();
    void YesPowerUp();
    void YesCommitBuild();
    void YesDismantle();
    void YesTreat();
    void YesResume();
    void YesRest();
    void YesTransferRing();
    // Second answers, each with its sound.
    void NoClose();
    void NoItemBox();
    void NoTrade();
    void NoTransferRing();

    void Sound(Sfx n);
    void CloseDialog();  // through the host
    void Alert(AlertType num);  // the host's alert window
    void PayPower();  // the power upgrades
    void Recycle();  // the item page dismantles
    bool staged_ = false;  // an answer is being carried out (lock pick, area change)
};
