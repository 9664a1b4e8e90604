#pragma once
#include <array>

#include "platform/Engine.h"
#include "platform/ui/BuildOnce.h"

namespace ui {
class Label;
class Sprite;
class Button;
}  // namespace ui
class HomeControoler;

// The character detail: level and name, abilities, and the equipped perks by slot.
class UnitDetealWindow : public Component {
public:
    // The window's widgets, made when it first opens (see ui::BuildOnce).
    ui::BuildOnce buildWidgets;
    void ShowUnitDetealWindow();
    void ParkButton0();
    void ParkButton1();
    void ParkButton2();
    void ParkButton3();
    void ParkButton(int slot);

    ui::Label* nameLabel = nullptr;
    std::array<ui::Label*, 9> patametaLabel{};  // by ability index (2-7 shown)
    std::array<ui::Sprite*, 4> parkIcon{};
    std::array<ui::Button*, 4> parkFream{};  // the slot buttons, tinted by rarity
    std::array<ui::Label*, 4> parkName{};  // the perk's name under its icon
    HomeControoler* homeControoler = nullptr;
};
