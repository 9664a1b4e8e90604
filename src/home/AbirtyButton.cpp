#include "home/AbirtyButton.h"

#include "home/PlayerStateBuildWindow.h"

void AbirtyButton::Button() {
    if (!playerStateBuildWindow) return;
    switch (type) {
    case 0: playerStateBuildWindow->Plus10AbirtyButton(id); break;
    case 1: playerStateBuildWindow->Plus1AbirtyButton(id); break;
    case 2: playerStateBuildWindow->Muinus10AbirtyButton(id); break;
    case 3: playerStateBuildWindow->Muinus1AbirtyButton(id); break;
    case 4: playerStateBuildWindow->SexButton0(); break;
    case 5: playerStateBuildWindow->SexButton1(); break;
    default: break;
    }
}
