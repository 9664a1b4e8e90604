#pragma once
#include "platform/Engine.h"
#include "platform/ui/BuildOnce.h"

namespace ui {
class Node;
class Label;
}  // namespace ui
class SettingManerger;

// The review prompt, shown once per save after the first floor is cleared.
class ScialWindow : public Component {
public:
    // The window's widgets, made when it first opens (see ui::BuildOnce).
    ui::BuildOnce buildWidgets;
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
