#pragma once
#include "platform/Engine.h"

namespace ui {
class Sprite;
}

// The slow glow of a tappable object: a light over the object's picture pulses with the sine of
// a phase that climbs to the peak and back, one step per frame (not per second).
class ObjLiting : public Component {
public:
    void Start() override;
    void Update(float dt) override;
    // Not Busy: the glow is decoration, and an idle screen (waiting for the player) must let the
    // desktop sleep and the text front-end settle; it pulses whenever frames run. Frames jumped
    // over are stepped through here, so the glow stands where running them leaves it.
    void SkippedFrames(int64_t frames) override;
    // Puts the light out for good (a searched object).
    void LitingOff();

    ui::Sprite* mat = nullptr;  // the glow drawn over the object
    float addNum = 0.0f;
    float maxEmisstion = 0.65f;
    float emiisionSpeed = 0.01f;
    bool plasFlg = true;

private:
    void Step();
    void Show();
};
