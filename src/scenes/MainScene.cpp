/*
 * Puts together the scene of a run: the components, the room view, the message log, the action
 * buttons, the hint and the windows over them. The components find each other through one
 * SettingManerger, so it is created first and filled before the widgets are built. Widgets are
 * then handed to the component that drives them, and their callbacks lead back to it. The order of
 * the build calls matters, because some of them read pointers in the settings that an earlier step
 * has stored.
 */
#include "scenes/MainScene.h"

#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "rules/PlayerStats.h"
#include "state/GlobalParam.h"
#include "state/SaveData.h"
#include "platform/ui/Widgets.h"
#include "run/EventControoler.h"
#include "run/GameControoler.h"
#include "run/BattleFanction.h"
#include "run/EventButtonControoler.h"
#include "run/EventTextControoler.h"
#include "services/SoundController.h"
#include "run/UIView.h"
#include "scenes/ItemWindows.h"
#include "scenes/RunWindows.h"
#include "scenes/SceneKit.h"
#include "scenes/RoomTemplates.h"
#include "scenes/ServiceWindows.h"
#include "state/SettingManerger.h"
#include "platform/ui/ModalStack.h"

namespace {
using ui::Color;

// Lends the room templates to the scene. They are the same for every run, so they are built
// once per process and only pointed at the scene's settings (one run scene exists at a time).
class RoomSetHolder : public Component {
public:
    // The static set is built on the first call and kept for the life of the process. Its layouts
    // still point at the settings of the scene that borrowed it last, so each new scene has to
    // call Lend before a room is instantiated. The caller gets a plain pointer and must not delete
    // it.
    RoomSet* Lend(SettingManerger* setting) {
        static std::unique_ptr<RoomSet> kept = BuildRoomSet(setting);
        for (auto& l : kept->layouts) l->setting = setting;
        for (auto& b : kept->bosses) b->setting = setting;
        return kept.get();
    }
};

using scenekit::AddLabel;
using scenekit::AddSprite;
using scenekit::kDim;
using scenekit::kParchment;
}  // namespace

void BuildMainScene(Scene& scene) {
    ui::Node& root = scene.Root();
    auto* setting = scene.Add<SettingManerger>();
    setting->color = {kParchment, kDim};

    // Components, in the order their Updates run.
    auto* sound = scene.Add<SoundController>();
    auto* game = scene.Add<GameControoler>();
    auto* events = scene.Add<EventControoler>();
    auto* hud = scene.Add<UIView>();
    auto* buttons = scene.Add<EventButtonControoler>();
    auto* text = scene.Add<EventTextControoler>();
    auto* battle = scene.Add<BattleFanction>();
    auto* rooms = scene.Add<RoomSetHolder>();
    setting->soundController = sound;
    setting->gameControoler = game;
    setting->eventControoler = events;
    // BuildYesNoDialog and BuildRunHud read setting->uIView while they build. Without it the HUD
    // is not built at all, and the dimming panel is not handed to the view.
    setting->uIView = hud;
    setting->eventButtonControoler = buttons;
    setting->eventTextControoler = text;
    setting->battleFanction = battle;
    game->setting = events->setting = hud->setting = buttons->setting = text->setting = battle->setting = setting;
    buttons->gameControoler = game;

    scenekit::AddBackdrop(root);

    // Room view: scenery, the light of the area, the enemy picture, the black-out.
    auto* view = root.AddChild<ui::Node>("roomView");
    view->pivot = {0, 0};
    view->pos = {0, 140};
    view->size = {750, 600};
    // The enemy picture can grow to 2.5 times its 480 units, that is 1200, far beyond the 750 x
    // 600 view. Clipping keeps it off the log and the HUD.
    view->clipChildren = true;
    auto* roomLayer = view->AddChild<ui::Node>("roomLayer");
    roomLayer->pivot = {0, 0};
    roomLayer->size = view->size;
    auto* light = view->AddChild<ui::Sprite>("light");
    light->spriteName = "ui_flash";
    light->flash = true;
    light->pivot = {0, 0};
    light->size = view->size;
    // Depths order the layers of the view: room at the default, light 20, enemy 30, black-out 40,
    // death veil 41. The veil therefore tints even a blacked-out room.
    light->depth = 20;
    game->objLight = light;
    // The alphas stay between 0.04 and 0.09, so the light colours the room without hiding it.
    game->lightColor = {Color{1.0f, 0.75f, 0.45f, 0.06f}, Color{0.55f, 0.7f, 1.0f, 0.07f},  Color{0.6f, 1.0f, 0.6f, 0.06f},
                        Color{1.0f, 0.35f, 0.35f, 0.08f}, Color{0.75f, 0.45f, 1.0f, 0.09f}, Color{1.0f, 1.0f, 1.0f, 0.04f}};
    auto* enemy = view->AddChild<ui::Sprite>("enemy");
    enemy->pos = {375, 320};
    enemy->size = {480, 480};
    enemy->depth = 30;
    enemy->active = false;
    enemy->alpha = 0;
    enemy->AddTween(ui::TweenKind::Alpha, {0, 0}, {1, 1}, 0.5f);
    enemy->AddTween(ui::TweenKind::Scale, {1, 1}, {2.5f, 2.5f}, 0.3f);
    setting->characterTexture = enemy;
    auto* black = view->AddChild<ui::Sprite>("blackout");
    black->spriteName = "ui_blackout";
    black->pivot = {0, 0};
    black->size = view->size;
    black->depth = 40;
    black->alpha = 0;
    black->AddTween(ui::TweenKind::Alpha, {0, 0}, {1, 1}, 0.5f);
    setting->blackOutEff = black;
    auto* dead = view->AddChild<ui::Sprite>("deathVeil");
    dead->spriteName = "ui_blackout";
    dead->tint = Color{0.45f, 0.0f, 0.0f, 0.55f};
    dead->pivot = {0, 0};
    dead->size = view->size;
    dead->depth = 41;
    dead->active = false;
    setting->deadEff = dead;

    RoomSet* set = rooms->Lend(setting);
    game->roomLayer = roomLayer;
    // The order is kept, so an index into baseRoomObj is the layout id (0 is the safe room) and an
    // index into bossRoom is the area. The game holds bare pointers; the process-wide set behind
    // them owns the layouts.
    for (auto& l : set->layouts) game->baseRoomObj.push_back(l.get());
    for (auto& b : set->bosses) game->bossRoom.push_back(b.get());

    // The help pages and the item-return video; the HUD's help button needs the help window.
    // Over the run's windows layer, whose dimmed panel shows behind an open help window.
    auto* services = root.AddChild<ui::Node>("serviceWindows");
    services->pivot = {0, 0};
    services->size = {ui::kDesignWidth, ui::kDesignHeight};
    services->depth = 101;
    // BuildRunHud checks hud->helpWindow once, while it builds, to decide whether the help button
    // is enabled. A help window made after that would leave the button disabled.
    BuildRunServiceWindows(scene, *services, setting);
    BuildRunHud(scene, root, setting);

    // Area title and its ornament.
    auto* ornament = AddSprite(root, "titleOrnament", "ui_title_ornament", 375, 440, 600, 160);
    ornament->active = false;
    ornament->depth = 60;
    ornament->AddTween(ui::TweenKind::Scale, {0, 0}, {1, 1}, 0.5f);
    auto* title = AddLabel(root, "title", 375, 440, 600, 80, 44);
    title->align = ui::Align::Center;
    title->valignCenter = true;
    title->active = false;
    title->depth = 61;
    title->AddTween(ui::TweenKind::Alpha, {0, 0}, {1, 1}, 0.5f);
    game->titleObj[0] = title;
    game->titleObj[1] = ornament;

    // Message log.
    AddSprite(root, "logFrame", "ui_log", 375, 905, 710, 300);
    auto* log = AddLabel(root, "log", 375, 905, 660, 270, 28);
    log->keepEnd = true;
    text->messegeText = log;
    hud->logLabel = log;
    auto* more = AddLabel(root, "logMore", 690, 780, 40, 30, 24);
    more->SetText("▲");
    more->align = ui::Align::Center;
    more->color = Color::Rgb(0xc8a040);
    more->active = false;
    hud->logMoreMark = more;

    // Four action buttons, two by two.
    const float bx[4] = {192, 558, 192, 558}, by[4] = {1140, 1140, 1270, 1270};
    for (int k = 0; k < 4; ++k) {
        auto* b = root.AddChild<ui::Button>("action" + std::to_string(k));
        b->pos = {bx[k], by[k]};
        b->size = {350, 120};
        b->shortcut = std::to_string(k + 1);
        b->active = false;
        b->normalColor = Color{1, 1, 1, 1};
        b->disabledColor = Color{0.55f, 0.55f, 0.55f, 1};
        b->caption = AddLabel(*b, "caption", 0, -28, 330, 32, 28);
        b->caption->align = ui::Align::Center;
        b->subCaption = AddLabel(*b, "subCaption", 0, 16, 280, 54, 24);
        b->subCaption->lineSpacing = 1.12f;
        b->subCaption->align = ui::Align::Center;
        b->subCaption->color = Color::Rgb(0xc8bca0);
        buttons->button[k] = b;
        // The labels lie flat in one array, caption before sub-caption: button 2 owns entries 4
        // and 5.
        buttons->buttonLabel[2 * k] = b->caption;
        buttons->buttonLabel[2 * k + 1] = b->subCaption;
    }
    // Each button has its own handler method, so these lines stay outside the loop.
    buttons->button[0]->onClick = [buttons] { buttons->Button0(); };
    buttons->button[1]->onClick = [buttons] { buttons->Button1(); };
    buttons->button[2]->onClick = [buttons] { buttons->Button2(); };
    buttons->button[3]->onClick = [buttons] { buttons->Button3(); };

    // Tutorial hint (tapped to dismiss) and the second marker.
    // The hint holds the whole screen: a tap anywhere dismisses it, nothing behind it acts.
    auto* hint = root.AddChild<ui::Node>("hint");
    hint->pivot = {0, 0};
    hint->size = {ui::kDesignWidth, ui::kDesignHeight};
    hint->tappable = true;
    hint->blocksInput = true;
    // Registered with the modal stack as well as marked blocksInput, as is done for the dialog,
    // the result panels and the scene fade.
    ui::ModalStack::Know(hint);
    hint->shortcut = "enter";
    hint->description = "tutorial hint";
    hint->depth = 70;
    hint->active = false;
    hint->onClick = [hud] { hud->tyutorealButton(); };
    auto* scroll = hint->AddChild<ui::Sprite>("hintScroll");
    scroll->spriteName = "ui_hint";
    scroll->pos = {375, 600};
    scroll->size = {720, 320};
    // The text keeps clear of the scroll's rollers at both ends.
    auto* hintText = AddLabel(*scroll, "hintText", 0, 0, 560, 236, 24);
    hintText->align = ui::Align::Center;
    hintText->valignCenter = true;
    game->tyutorealObj[0] = hint;
    game->tyutorealLabel = hintText;
    // An alternative to the full-screen hint: a small tappable glow that calls the same handler.
    // Its depth of 69 puts it just under the hint's 70.
    auto* marker = root.AddChild<ui::Sprite>("hintMarker");
    marker->spriteName = "fx_glow";
    marker->pos = {375, 560};
    marker->size = {160, 160};
    marker->tappable = true;
    marker->description = "glowing marker";
    marker->depth = 69;
    marker->active = false;
    marker->onClick = [hud] { hud->tyutorealButton(); };
    game->tyutorealObj[1] = marker;

    // The windows of a run, over everything else of the scene.
    auto* windows = root.AddChild<ui::Node>("windows");
    windows->pivot = {0, 0};
    windows->size = {ui::kDesignWidth, ui::kDesignHeight};
    windows->depth = 100;
    // These three share one layer, so their depths are compared with each other: dimming panel 0,
    // dialog 10, item windows 200 and 210, result panels 300, alert 320.
    BuildYesNoDialog(scene, *windows, setting);
    BuildItemWindows(scene, *windows, setting);
    BuildResultWindows(scene, *windows, setting);
}
