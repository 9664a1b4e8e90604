/*
 * Builders for the widgets that scene and window code put together: labels, sprites, buttons, a
 * backdrop, modal layers and panels. Each one adds a child to the parent it is given, sets its
 * fields and, except for the backdrop, returns it for further changes. AddButton builds its
 * caption through AddLabel, and AddPanelWindow builds on AddSprite with art chosen by PanelSprite.
 */
#include "scenes/SceneKit.h"
#include "platform/ui/ModalStack.h"

#include <cmath>

namespace scenekit {

ui::Label* AddLabel(ui::Node& parent, const std::string& name, float x, float y, float w, float h, float size,
                    ui::Align align, bool centred) {
    auto* l = parent.AddChild<ui::Label>(name);
    l->pos = {x, y};
    l->size = {w, h};
    l->fontSize = size;
    l->color = kParchment;
    l->align = align;
    l->valignCenter = centred;
    return l;
}

ui::Sprite* AddSprite(ui::Node& parent, const std::string& name, const std::string& sprite, float x, float y, float w,
                      float h) {
    auto* s = parent.AddChild<ui::Sprite>(name);
    s->spriteName = sprite;
    s->pos = {x, y};
    s->size = {w, h};
    return s;
}

ui::Button* AddButton(ui::Node& parent, const std::string& name, float x, float y, float w, float h, float size,
                      const std::string& caption, const CaptionStyle& style) {
    auto* b = parent.AddChild<ui::Button>(name);
    b->pos = {x, y};
    b->size = {w, h};
    // The caption is a child of the button at offset 0, smaller by the insets: a 300 by 90 button
    // with the default style gets a 284 by 82 label.
    b->caption = AddLabel(*b, "caption", 0, 0, w - style.insetW, h - style.insetH, size, ui::Align::Center, true);
    if (style.lineSpacing > 0) b->caption->lineSpacing = style.lineSpacing;
    b->caption->wrap = style.wrap;
    if (!caption.empty()) b->caption->SetText(caption);
    return b;
}

void AddBackdrop(ui::Node& root) {
    auto* backdrop = root.AddChild<ui::ProgressBar>("backdrop");
    backdrop->pivot = {0, 0};
    backdrop->size = {ui::kDesignWidth, ui::kDesignHeight};
    backdrop->backColor = ui::Color::Rgb(0x120e0b);
    backdrop->fillColor = ui::Color::Rgb(0x120e0b);
    backdrop->frameSprite.clear();
    backdrop->depth = -100;
}

ui::Node* AddModalLayer(ui::Node& parent, const std::string& name, int depth) {
    auto* layer = parent.AddChild<ui::Node>(name);
    layer->pivot = {0, 0};
    layer->size = {ui::kDesignWidth, ui::kDesignHeight};
    layer->blocksInput = true;
    ui::ModalStack::Know(layer);
    layer->depth = depth;
    layer->active = false;
    return layer;
}

const char* PanelSprite(float w, float h) {
    struct Cut {
        const char* sprite;
        float aspect;  // height over width of the document
    };
    static const Cut cuts[] = {{"ui_panel", 400.0f / 600.0f}, {"ui_panel_square", 1.0f}, {"ui_panel_tall", 1000.0f / 600.0f}};
    // Logarithms make the distance symmetric, so twice as tall and twice as wide are equally far
    // from square. For 690 by 1180 the wanted value is about 0.54, nearest to the tall cut's 0.51.
    // A width or height of zero or less counts as square and avoids a bad division.
    const float want = w > 0 && h > 0 ? std::log(h / w) : 0.0f;
    const Cut* best = &cuts[0];
    for (const Cut& c : cuts)
        if (std::fabs(std::log(c.aspect) - want) < std::fabs(std::log(best->aspect) - want)) best = &c;
    return best->sprite;
}

ui::Sprite* AddPanelWindow(ui::Node& parent, const std::string& name, float y, float w, float h, int depth) {
    auto* win = AddSprite(parent, name, PanelSprite(w, h), 375, y, w, h);
    win->blocksInput = true;
    ui::ModalStack::Know(win);
    win->depth = depth;
    win->active = false;
    return win;
}

}  // namespace scenekit
