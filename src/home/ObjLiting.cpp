#include "home/ObjLiting.h"

#include <cmath>

#include "platform/ui/Widgets.h"

void ObjLiting::Start() {
    if (SceneManager::CurrentName() == "Home") maxEmisstion = 0.35f;
}

void ObjLiting::Step() {
    const float step = maxEmisstion * emiisionSpeed;
    if (plasFlg) {
        addNum += step;
        if (addNum > maxEmisstion) plasFlg = false;
    } else {
        addNum -= step;
        if (addNum < 0.0f) plasFlg = true;
    }
}

void ObjLiting::Show() {
    const float s = std::sin(addNum);
    mat->active = true;
    mat->tint = ui::Color{1.0f, 0.95f, 0.8f, 1.0f};
    mat->alpha = s < 0.0f ? 0.0f : s;
}

void ObjLiting::Update(float) {
    if (!mat) return;
    Step();
    Show();
}

void ObjLiting::SkippedFrames(int64_t frames) {
    if (!mat) return;
    // Step by step: the same float sums as the frames, so the phase is bit for bit theirs.
    for (int64_t i = 0; i < frames; ++i) Step();
    Show();
}

void ObjLiting::LitingOff() {
    if (mat) {
        mat->alpha = 0.0f;
        mat->active = false;
    }
    enabled = false;
}
