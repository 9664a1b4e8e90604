/*
 * Routes one press of a button to the matching call on the build window, chosen by the button's
 * type, and does nothing when no window is linked.
 */
#include "home/AbirtyButton.h"

#include "home/PlayerStateBuildWindow.h"

void AbirtyButton::Button() {
    if (!playerStateBuildWindow) return;
    // The four step cases pass id on to name the ability; the two sex cases ignore it.
    switch (type) {
        case AbilityStep::Plus10: playerStateBuildWindow->Plus10AbirtyButton(id); break;
        case AbilityStep::Plus1: playerStateBuildWindow->Plus1AbirtyButton(id); break;
        case AbilityStep::Minus10: playerStateBuildWindow->Muinus10AbirtyButton(id); break;
        case AbilityStep::Minus1: playerStateBuildWindow->Muinus1AbirtyButton(id); break;
        case AbilityStep::Male: playerStateBuildWindow->SexButton0(); break;
        case AbilityStep::Female: playerStateBuildWindow->SexButton1(); break;
    }
}
