#pragma once

#include "state/Modes.h"

namespace ui {
class Node;
}

// What the floor, power and character build windows ask of the safe-house hub
// (HomeControoler, which implements it). The windows know only this, so they build and test
// without the hub's other windows; the names are the hub's own handlers and fields.
class HomeWindowHost {
public:
    virtual ~HomeWindowHost() = default;
    // The shared confirmation dialog (the tap sound, yesNoWindowShowFlg set); `windowOpenFlg`
    // non-zero opens it past the window guard.
    virtual void OpenYesNoWindow(DialogType type, int param1, int param2, int windowOpenFlg) = 0;
    virtual void CloseYesNoWindow() = 0;
    virtual void OpenPlayerPowerWindow() = 0;
    virtual void ClosePlayerPowerWindow() = 0;
    virtual void CloseFloorWindow() = 0;
    virtual void CloseAbirtyWindow() = 0;
    // Badge `index` (0 unspent ability points, 1 perk tickets) shows `number` when it is above
    // 0 and is hidden otherwise.
    virtual void ShowBage(int index, int number) = 0;
    // The full-screen flash of a purchase and the backdrop behind any open home window.
    virtual ui::Node* FlashEff() = 0;
    virtual ui::Node* WindowPlate() = 0;
};
