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

// The help window: a list of eleven topics and a page view that pages through one topic's
// texts. Paging never leaves the open topic.
class HelpControoler : public Component {
public:
    static constexpr int kTopicNum = kHelpTopicCount;
    static constexpr int kPageNum = 39;
    static const char* const HelpTitleJP[kTopicNum];
    static const char* const HelpTitleEn[kTopicNum];
    // Column 0 the page text, column 1 its topic number as decimal text.
    static const char* const HelpTextJP[kPageNum][2];
    static const char* const HelpTextEn[kPageNum][2];

    void ShowHelpList();
    void ShowTextList(HelpTopic id) { InstanceText(id); }
    void InstanceText(HelpTopic ID);
    void ShowText(int num);
    void NextButton();
    void BackButton();
    void CloseHelpWindow();
    void PrivacyPolicyJump();

    // The topic number of a page as the Japanese grid states it (-1 when it is not a number).
    static int PageTopic(int num);

    // The topics' and the page's widgets, made when the window first opens (see ui::BuildOnce).
    ui::BuildOnce buildWidgets;
    ui::Label* TitleLabel = nullptr;
    ui::Label* TextLabel = nullptr;
    ui::Node* textWindow = nullptr;
    ui::Node* helpListWindow = nullptr;
    ui::Node* nextButton = nullptr;
    ui::Node* backButton = nullptr;
    ui::Label* titleLabel[kTopicNum] = {};
    int startNum = 0;
    HelpTopic nowID = HelpTopic::HowToPlay;
    int nowTextNum = 0;
    SoundController* soundController = nullptr;
};

// One entry of the topic list.
class HelpButton : public Component {
public:
    void Button();
    HelpTopic helpID = HelpTopic::HowToPlay;
    HelpControoler* helpControoler = nullptr;
};
