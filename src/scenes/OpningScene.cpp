/*
 * Builds the story scene: a page of text turned by tapping anywhere, a skip button, the character
 * build window, the closing message and a fade. OpningControoler drives all of it; it gets a
 * pointer to each widget, and the buttons call back into it. The confirmation dialog comes from
 * the run's builder, and since this scene adds no UIView, its window and dimming panel are handed
 * to the story by hand.
 */
#include "scenes/OpningScene.h"

#include "home/PlayerStateBuildWindow.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"
#include "run/YesNoButtonControoler.h"
#include "scenes/HomeWindows.h"
#include "scenes/RunWindows.h"
#include "scenes/SceneKit.h"
#include "services/SoundController.h"
#include "state/GlobalParam.h"
#include "state/SettingManerger.h"
#include "story/OpningControoler.h"
#include "platform/ui/ModalStack.h"

namespace {
using ui::Color;

using scenekit::kDim;
using scenekit::kParchment;

ui::Label* AddLabel(ui::Node& parent, const char* name, float x, float y, float w, float h, float size) {
    return scenekit::AddLabel(parent, name, x, y, w, h, size, ui::Align::Center, true);
}

ui::Button* AddButton(ui::Node& parent, const char* name, float x, float y, float w, float h, const char* caption) {
    return scenekit::AddButton(parent, name, x, y, w, h, 30, caption, {12, 8});
}

}  // namespace

void BuildOpningScene(Scene& scene) {
    ui::Node& root = scene.Root();
    auto* setting = scene.Add<SettingManerger>();
    setting->color = {kParchment, kDim};
    auto* sound = scene.Add<SoundController>();
    setting->soundController = sound;
    auto* story = scene.Add<OpningControoler>();
    story->setting = setting;
    // The story stands in as the hub here, so code that reaches for setting->homeHub in this scene
    // gets the story controller.
    setting->homeHub = story;

    auto* back = root.AddChild<ui::Sprite>("backdrop");
    back->spriteName = "ui_blackout";
    back->pivot = {0, 0};
    back->size = {ui::kDesignWidth, ui::kDesignHeight};
    back->depth = -100;

    // The whole screen turns the page; it is enabled while a tap may turn it.
    auto* page = root.AddChild<ui::Button>("page");
    // With no sprite name the button shows no picture of its own and the backdrop stays visible
    // through it.
    page->spriteName.clear();
    page->pivot = {0, 0};
    page->size = {ui::kDesignWidth, ui::kDesignHeight};
    page->description = ByLangage("ページをめくる", "turn the page");
    page->shortcut = "enter";
    page->onClick = [story] { story->DoClick(); };
    story->pageButton = page;

    auto* text = AddLabel(root, "story", 375, 640, 690, 900, 34);
    text->lineSpacing = 1.25f;
    text->alpha = 0;
    text->active = false;
    text->AddTween(ui::TweenKind::Alpha, {0, 0}, {1, 1}, 0.8f);
    story->TextLabel = text;

    auto* skip = AddButton(root, "skip", 630, 70, 190, 76, "SKIP");
    // The page button covers the whole screen at the default depth. The skip button has to lie
    // above it, or a tap on it would turn the page.
    skip->depth = 10;
    skip->shortcut = "escape";
    skip->onClick = [story] { story->SkipButton(); };
    story->skipButton = skip;

    // The character build window of the first character.
    auto* build = BuildPlayerStateBuildWindow(scene, root, setting);
    // The link goes both ways: the window knows its story, and the story can open the window.
    build->opningControoler = story;
    story->playerStateBuildWindow = build;

    // The closing message of the ending.
    auto* ending = root.AddChild<ui::Sprite>("ending");
    ending->spriteName = scenekit::PanelSprite(660, 620);
    ending->pos = {375, 640};
    ending->size = {660, 620};
    ending->blocksInput = true;
    ui::ModalStack::Know(ending);
    // Depths from here up: closing message 100, dialog layer 300, fade 1000. The fade must stay
    // the highest to cover an open window.
    ending->depth = 100;
    ending->active = false;
    // Positions in the panel count from its centre. With a height of 620 the edges are at -310 and
    // 310, and the OK button covers 165 to 255.
    story->endingLabel = AddLabel(*ending, "ending.text", 0, -70, 600, 420, 30);
    auto* ok = AddButton(*ending, "ending.ok", 0, 210, 240, 90, "OK");
    ok->shortcut = "enter";
    ok->onClick = [story] { story->EndingButton(); };
    story->endingWindow = ending;

    // The shared confirmation dialog, above the build window.
    auto* dialogLayer = root.AddChild<ui::Node>("dialogLayer");
    dialogLayer->pivot = {0, 0};
    dialogLayer->size = {ui::kDesignWidth, ui::kDesignHeight};
    dialogLayer->depth = 300;
    BuildYesNoDialog(scene, *dialogLayer, setting);
    story->yesNoWindow = setting->yesNoButtonControoler ? setting->yesNoButtonControoler->window : nullptr;
    // Looked up by name, so the string must match the one BuildYesNoDialog gives its panel.
    story->windowPanel = dialogLayer->Find("windowPanel");

    auto* black = root.AddChild<ui::Sprite>("fade");
    black->spriteName = "ui_blackout";
    black->pivot = {0, 0};
    black->size = {ui::kDesignWidth, ui::kDesignHeight};
    black->depth = 1000;
    black->alpha = 0;
    black->active = false;
    // Once shown, the fade also holds the input, so nothing can be tapped during the two seconds
    // it takes to darken.
    black->blocksInput = true;
    ui::ModalStack::Know(black);
    black->AddTween(ui::TweenKind::Alpha, {0, 0}, {1, 1}, 2.0f);
    story->bloackEff = black;
}
