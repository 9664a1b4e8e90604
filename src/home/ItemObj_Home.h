#pragma once
#include "platform/Engine.h"

class SettingManerger;

// The item box standing in the safe house: a tap asks to put items away or take them out.
class ItemObj_Home : public Component {
public:
    void Tap();
    SettingManerger* setting = nullptr;
};
