#pragma once

#include "state/Modes.h"

// What the confirmation dialog's safe-house questions (StartArea to Rest) ask of the scene that
// hosts the dialog: the hub in "Home", the story scene in "Opning" (the build commits only). The run scene
// has none. One small interface keeps the dialog free of the home windows' headers and lets tests
// answer it with a double.
class HomeHub {
public:
    virtual ~HomeHub() = default;
    // The close sound, clear yesNoWindowShowFlg, hide the dialog.
    virtual void CloseYesNoWindow() = 0;
    // The alert window with message `type`.
    virtual void OpenArratWindow(AlertType type) = 0;
    // Type 4: the perk draw window, drawing into store slot `parkDataIndex`.
    virtual void OpenGatyaWindow(int parkDataIndex) = 0;
    // Types 5 to 11, after paying: the power window applies upgrade `row`.
    virtual void PowerUpDo(int row) = 0;
    // Types 12 and 13: the build window commits the distribution.
    virtual void BuildOKButtonDo() = 0;
    // Types 3 and 16: the screen fades to black over 2 s with the loading label shown.
    virtual void StartLoadingFade() = 0;
    // Type 17: the home black fade, forward (to black) or backward (back to the room).
    virtual void PlayBlackFade(bool forward) = 0;
};
