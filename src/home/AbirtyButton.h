#pragma once
#include "platform/Engine.h"
#include "state/Modes.h"

class PlayerStateBuildWindow;

// One step or sex button of the character build window; forwards its press to the window.
class AbirtyButton : public Component {
public:
    // By `type`: a step on ability `id`, or the sex.
    void Button();

    int id = 0;
    AbilityStep type = AbilityStep::Plus10;
    PlayerStateBuildWindow* playerStateBuildWindow = nullptr;
};
