#pragma once
// The small set of node builders every scene and window builder shares.

#include <string>

#include "platform/ui/Widgets.h"

namespace scenekit {

// The palette the builders share.
inline const ui::Color kParchment = ui::Color::Rgb(0xe8dcc0);
inline const ui::Color kDim = ui::Color::Rgb(0x7a6e5c);
inline const ui::Color kGold = ui::Color::Rgb(0xffdd88);

// A label in parchment. `centred` also centres it vertically (captions, headings, counts).
ui::Label* AddLabel(ui::Node& parent, const std::string& name, float x, float y, float w, float h, float size,
                    ui::Align align = ui::Align::Left, bool centred = false);

ui::Sprite* AddSprite(ui::Node& parent, const std::string& name, const std::string& sprite, float x, float y, float w,
                      float h);

// How a button's caption sits in it: the margin taken off the button's size, its line spacing
// (0 keeps the label's own) and whether it wraps.
struct CaptionStyle {
    float insetW = 16;
    float insetH = 8;
    float lineSpacing = 0;
    bool wrap = true;
};

// A button with a centred caption named `caption`.
ui::Button* AddButton(ui::Node& parent, const std::string& name, float x, float y, float w, float h, float size,
                      const std::string& caption = "", const CaptionStyle& style = {});

// The dark full-screen ground under a scene (depth -100).
void AddBackdrop(ui::Node& root);

// A full-screen node, hidden, that takes every tap while it is shown.
ui::Node* AddModalLayer(ui::Node& parent, const std::string& name, int depth);

// The window art for a panel of this size: the plain panel, its square or its tall cut, whichever
// is nearest in proportions, so the frame keeps about one thickness whatever the window's shape.
const char* PanelSprite(float w, float h);

// A hidden panel (`ui_panel`) centred at x 375 that takes every tap while it is shown.
ui::Sprite* AddPanelWindow(ui::Node& parent, const std::string& name, float y, float w, float h, int depth);

}  // namespace scenekit
