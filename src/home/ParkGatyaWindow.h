#pragma once
#include <array>

#include "platform/Engine.h"
#include "platform/ui/BuildOnce.h"

namespace ui {
class Node;
class Label;
class Sprite;
}  // namespace ui
class HomeControoler;

// The perk draw: pays with a ticket or grow points, stores a generated perk and shows it.
class ParkGatyaWindow : public Component {
public:
    // The window's widgets, made when it first opens (see ui::BuildOnce).
    ui::BuildOnce buildWidgets;
    void GetParkGatya(int parkDataIndex);

    std::array<ui::Label*, 4> text{};  // 0 name, 1 effects, 3 rarity
    std::array<ui::Sprite*, 2> iconSprite{};  // 0 perk icon, 1 icon frame
    std::array<ui::Node*, 2> bar{};  // two coloured bars
    ui::Node* window = nullptr;
    HomeControoler* homeControoler = nullptr;
};
