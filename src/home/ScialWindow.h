#pragma once
#include "platform/Engine.h"

namespace ui {
class Node;
class Label;
}  // namespace ui
class SettingManerger;

// The review prompt, shown once per save after the first floor is cleared.
class ScialWindow : public Component {
public:
    static const char* const ReviewTextJp;
    static const char* const ReviewTextEn;

    void ShowReviewWindow();
    void ReviewWebJump();
    void CloseReviewButton();
    void Off();

    ui::Node* window = nullptr;
    ui::Label* label = nullptr;
    SettingManerger* setting = nullptr;
};
