#pragma once
#include "platform/Engine.h"

class PlayerStateBuildWindow;

// One step or sex button of the character build window; forwards its press to the window.
class AbirtyButton : public Component {
public:
    // By `type`: 0 +10, 1 +1, 2 -10, 3 -1 on ability `id`; 4 male, 5 female.
    void Button();

    int id = 0;
    int type = 0;
    PlayerStateBuildWindow* playerStateBuildWindow = nullptr;
};
