#pragma once

namespace ui {
class Button;
class Label;
class Sprite;
}  // namespace ui
class PlayerPowerWindow;

// One row of the power window: name, text, price, level, and the buy button.
class PlayerPowerPlate {
public:
    void ShowPlate();
    int GetNeedPoint() const;  // the price of the next level
    void Button();

    int powerID = 0;
    ui::Label* label[4] = {};  // 0 name, 1 text, 2 price, 3 level
    ui::Sprite* icon = nullptr;
    ui::Button* button = nullptr;
    PlayerPowerWindow* playerPowerWindow = nullptr;
    int maxNum = 0;  // effective maximum level (-1: no limit)
};
