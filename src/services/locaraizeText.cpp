/*
 * Puts English text on a scene's labels when the device is not Japanese, and fits the room camera
 * to the screen. Localize fills in the component after adding it and Start reads those fields
 * later, so a caller can still set flags on the returned pointer in between.
 */
#include "services/locaraizeText.h"

#include "platform/Device.h"
#include "platform/ui/Widgets.h"

const char* const locaraizeText::EndingTextEn =
    "Congratulations! \nYou completed the game!\n\nThank you for playing all the way to the end!\n\nPlease try out "
    "some of our other games.";

const char* const locaraizeText::AbirtyHelpTextEn =
    "[ffdd88][Composure][-]\nIncreases success rate of enemy detection. \nIncreases success rate of hiding. "
    "\nIncreases success rate of passing by undetected. \nIncreases success rate of running. \n\n[ffdd88][Life "
    "force][-]\nIncreases maximum life points. \nIncreases maximum stamina points. \n\n[ffdd88][Strength][-]\nIncreases "
    "physical attack damage. \n\n[ffdd88][Alchemy ability][-]\nIncreases the durability of transmuted weapons and "
    "armor. \n\n[ffdd88][Dexterity][-]\nIncreases success rate of lock picking. \nIncreases accuracy for all attacks. "
    "\nIncreases rate of critical hits. \n\n[ffdd88][Luck][-]\nIncreases rate for finding items. \nIncreases chance "
    "to evade an attack. \nReduces enemies' rate of critical hits. \nIncreases success rate of passing by "
    "undetected. \n";

void locaraizeText::Start() {
    if (Device::IsJapanese() || !label) return;
    // Set first so that the ending or help text below replaces it; with both flags on, the ending
    // wins.
    if (!enText.empty()) label->SetText(enText);
    if (typewriterSpeed > 0) typewriterSpeed = kEnglishTypeSpeed;
    if (endingFlg)
        label->SetText(EndingTextEn);
    else if (helpFlg)
        label->SetText(AbirtyHelpTextEn);
}

locaraizeText* Localize(Scene& scene, ui::Label* label, std::string enText) {
    auto* l = scene.Add<locaraizeText>();
    l->label = label;
    l->enText = std::move(enText);
    return l;
}

CameraFit CameraRect::Fit(float screenWidth, float screenHeight, float width, float hight) {
    CameraFit f;
    // The negated comparisons refuse NaN as well as zero and negative sizes, before any division;
    // the defaults come back.
    if (!(screenWidth > 0) || !(screenHeight > 0) || !(width > 0) || !(hight > 0)) return f;
    const float t = width / hight;
    const float a = screenWidth / screenHeight;
    f.y = 0.2f;
    if (t > a) {
        // On a 750 by 1500 screen t is about 0.562 and a is 0.5, so the factor is about 1.124 and
        // y drops to about 0.178.
        f.fovFactor = t / a;
        f.y = 0.2f * a / t;
    }
    // On a 1334 by 1334 screen a is 1, which gives a centred strip: x about 0.219, w about 0.562.
    f.x = (1 - t / a) / 2;
    f.w = t / a;
    f.h = 1;
    return f;
}

void CameraRect::Start() {
    camera = Fit(screenWidth, screenHeight, width, hight);
    fieldOfView *= camera.fovFactor;
}
