#pragma once
#include <string>

#include "platform/Engine.h"

namespace ui {
class Label;
}

// A fixed label of a scene carries its Japanese text; on any other device this component
// replaces it with English when the scene starts.
class locaraizeText : public Component {
public:
    static const char* const EndingTextEn;
    static const char* const AbirtyHelpTextEn;
    static constexpr float kEnglishTypeSpeed = 50.0f;

    void Start() override;

    ui::Label* label = nullptr;
    std::string enText;  // empty: keep the scene text
    bool endingFlg = false;  // the ending's closing text
    bool helpFlg = false;  // the abilities help text
    // The label's typewriter speed (characters a second; 0 = no typewriter). English runs at 50.
    float typewriterSpeed = 0.0f;
};

// Adds a locaraizeText for `label` to the scene: the scene set-up's one-liner.
locaraizeText* Localize(Scene& scene, ui::Label* label, std::string enText);

// Fits the room camera to screens of other proportions than the portrait design.
struct CameraFit {
    float fovFactor = 1.0f;  // the field of view is multiplied by this
    // Viewport in screen fractions, y measured from the bottom edge.
    float x = 0, y = 0.2f, w = 1, h = 1;
};

class CameraRect : public Component {
public:
    static CameraFit Fit(float screenWidth, float screenHeight, float width = 750.0f, float hight = 1334.0f);
    void Start() override;

    float width = 750.0f;
    float hight = 1334.0f;
    // The screen the camera draws on (a front-end sets it; the design size by default).
    float screenWidth = 750.0f;
    float screenHeight = 1334.0f;
    float fieldOfView = 60.0f;  // the camera's, multiplied at start
    CameraFit camera;  // applied result
};
