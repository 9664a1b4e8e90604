#pragma once

namespace ui {
class Button;
class Label;
}  // namespace ui
class FloorWindow;

// One area of the floor window: its name, and the tap that asks to start exploring it.
class FloorPlate {
public:
    void Start();  // shows the area name
    void Button();  // asks for confirmation unless a dialog is already shown

    int areaNum = 0;
    FloorWindow* floorWindow = nullptr;
    ui::Label* text = nullptr;
    ui::Button* button = nullptr;
};
