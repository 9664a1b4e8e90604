/*
 * Builds the parts laid over a run: the confirmation dialog, the two result panels with the scene
 * fade and flash, and the HUD. Each builder creates nodes under the layer it is given and stores
 * them in the component that drives them or in the shared settings. They depend on what the
 * settings hold at the time of the call, such as the view or the video controller, so the scene
 * has to register those first. The dialog and the results can also be hosted by scenes that have
 * no HUD.
 */
#include "scenes/RunWindows.h"

#include "home/ADController.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"
#include "run/ResultWindow.h"
#include "run/UIView.h"
#include "run/YesNoButtonControoler.h"
#include "scenes/SceneKit.h"
#include "state/GlobalParam.h"
#include "state/SettingManerger.h"
#include "platform/ui/ModalStack.h"

namespace {
using ui::Color;

using scenekit::AddLabel;

ui::Sprite* Frame(ui::Node& parent, const char* name, float x, float y, float w, float h) {
    return scenekit::AddSprite(parent, name, scenekit::PanelSprite(w, h), x, y, w, h);
}

// The caption is left empty. Fixed texts are set right after the call, while those of the dialog's
// two answers are filled in through its buttonLabel pointers.
ui::Button* AddButton(ui::Node& parent, const std::string& name, float x, float y, float w, float h, float font) {
    return scenekit::AddButton(parent, name, x, y, w, h, font, "", {24, 16, 1.15f});
}
}  // namespace

// Needs a non-null setting; its uIView may be null. It replaces setting->yesNoButtonControoler, so
// the last dialog built is the one the settings lead to.
void BuildYesNoDialog(Scene& scene, ui::Node& layer, SettingManerger* setting) {
    auto* dialog = scene.Add<YesNoButtonControoler>();
    dialog->setting = setting;
    setting->yesNoButtonControoler = dialog;

    // The dimming panel sits under every window of the layer and swallows taps meant for
    // what lies behind.
    auto* panel = layer.AddChild<ui::Sprite>("windowPanel");
    panel->spriteName = "ui_blackout";
    panel->tint = Color{0, 0, 0, 0.6f};
    panel->pivot = {0, 0};
    panel->size = {ui::kDesignWidth, ui::kDesignHeight};
    panel->blocksInput = true;
    ui::ModalStack::Know(panel);
    panel->description = "dimmed screen";
    panel->depth = 0;
    panel->active = false;
    // A scene without a UIView has to fetch the panel itself, as the story scene does by the name
    // "windowPanel".
    if (setting->uIView) setting->uIView->windowPanel = panel;

    // What is inside the dialog is placed from its centre, so its edges are at -340 and 340 across
    // and -360 and 360 down. The answers cover x -310 to -10 and 10 to 310, and the text ends at y
    // 140, above their top edge at 185.
    auto* win = Frame(layer, "dialog", 375, 640, 680, 720);
    win->blocksInput = true;
    ui::ModalStack::Know(win);
    win->description = "confirmation";
    win->depth = 10;
    win->active = false;
    dialog->window = win;
    if (setting->uIView) setting->uIView->yesNoWindow = win;
    dialog->text = AddLabel(*win, "dialog.text", 0, -95, 570, 470, 28);
    dialog->text->align = ui::Align::Center;
    dialog->text->valignCenter = true;
    dialog->text->lineSpacing = 1.25f;
    auto* yes = AddButton(*win, "yes", -160, 250, 300, 130, 27);
    yes->shortcut = "enter";
    yes->description = "first answer";
    yes->onClick = [dialog] { dialog->Button1(); };
    dialog->buttonLabel[0] = yes->caption;
    auto* no = AddButton(*win, "no", 160, 250, 300, 130, 27);
    no->shortcut = "escape";
    no->description = "second answer";
    no->onClick = [dialog] { dialog->Button2(); };
    dialog->buttonLabel[1] = no->caption;
    auto* close = AddButton(*win, "dialog.close", 235, -280, 110, 70, 26);
    close->caption->SetText(ByLangage("閉じる", "Close"));
    close->description = "close the item box";
    close->shortcut = "escape";  // drawn after `no`: Esc closes the item box menu
    close->active = false;
    close->onClick = [dialog] { dialog->CloseButton(); };
    dialog->closeButton = close;
}

// Makes two ResultWindow components from one loop: k = 0 is the plain result, k = 1 the game-over
// panel with its extra widgets. The frames exist at once, while the contents wait for
// buildWidgets.
void BuildResultWindows(Scene& scene, ui::Node& layer, SettingManerger* setting) {
    const char* names[2] = {"result", "gameOver"};
    for (int k = 0; k < 2; ++k) {
        auto* rw = scene.Add<ResultWindow>();
        rw->setting = setting;
        auto* win = Frame(layer, names[k], 375, 640, 660, 820);
        win->blocksInput = true;
        ui::ModalStack::Know(win);
        win->description = k == 0 ? "result" : "game over";
        win->depth = 300;  // above every other window: a run's end closes them all
        win->active = false;
        rw->window = win;
        // A run ends in one of the two panels, a rest at the safe house in the first: what is
        // in a panel is made when it is first shown.
        // Its texts are in the language the scene was built in.
        const bool home = scene.Name() == "Home", en = GlobalParam.langage == 1;
        // Called after this function has returned, so the captures are copies. The widget pointers
        // it sets in rw are not filled before it has run.
        rw->buildWidgets = [rw, win, k, home, en] {
            auto* heading = AddLabel(*win, "result.heading", 0, -330, 600, 70, 44);
            heading->align = ui::Align::Center;
            heading->SetText(k == 0 ? "[ffdd88]RESULT[-]" : "[ff4030]GAME OVER[-]");
            // The survival heading, the record line and the item button exist only on the
            // game-over panel. For the plain result the matching members of rw are not set here,
            // so code that uses them has to allow for that.
            if (k == 1) {
                // The survival heading replaces the game-over heading for a survival result.
                auto* surv = AddLabel(*win, "result.survival", 0, -250, 600, 50, 32);
                surv->align = ui::Align::Center;
                surv->SetText(en ? "[55b0ff]Survival mode[-]" : "[55b0ff]サバイバルモード[-]");
                surv->active = false;
                rw->subuivalModeObj = surv;
            }
            rw->roolLavel = AddLabel(*win, "result.progress", 0, -170, 600, 60, 36);
            rw->roolLavel->align = ui::Align::Center;
            rw->growPointLavel = AddLabel(*win, "result.growPoints", 0, -40, 600, 160, 34);
            rw->growPointLavel->align = ui::Align::Center;
            rw->growPointLavel->valignCenter = true;
            if (k == 1) {
                auto* rec = AddLabel(*win, "result.record", 0, 80, 600, 60, 36);
                rec->align = ui::Align::Center;
                rec->active = false;
                // The record line swings between alpha 0.3 and 1 rather than starting from 0, so
                // it is readable from the first moment.
                rec->AddTween(ui::TweenKind::Alpha, {0.3f, 0.3f}, {1, 1}, 0.6f);
                rw->NewRecordObj = rec;
                auto* back = AddButton(*win, "result.itemBack", 0, 180, 520, 110, 26);
                back->caption->SetText(en ? "Watch a video to get your items back" : "動画を見て所持アイテムを取り戻す");
                back->description = "get the carried items back";
                back->active = false;
                back->onClick = [rw] { rw->ItemRevivle(); };
                rw->itemRevivalButton = back;
            }
            // Shares the column with the widgets above: the item button covers y 125 to 235, and
            // this one 265 to 375, inside the panel's lower edge at 410.
            auto* go = AddButton(*win, "result.continue", 0, 320, 420, 110, 32);
            go->caption->SetText(en ? "Back to the hiding place" : "隠れ家へ戻る");
            go->shortcut = "enter";
            go->description = "continue";
            // At the safe house the result only closes (and reloads after a survival result).
            if (home)
                go->onClick = [rw] { rw->HomeButton(); };
            else
                go->onClick = [rw] { rw->Button(); };
            rw->continueButton = go;
        };
        // The controller is read once, at build time. If it is registered later, askItemBackVideo
        // stays unset and the panel has no way to ask for the video.
        if (ADController* ads = setting->aDController) rw->askItemBackVideo = [ads] { ads->ItemBack(); };
        if (k == 0) {
            // The two members differ only in the case of the first letter: resultWindow is the
            // component, ResultWindow is its node.
            setting->resultWindow = rw;
            setting->ResultWindow = rw->window;
        } else {
            setting->gameOverResult = rw;
            // The item-return video's failure notice hides the panel while it shows.
            setting->gameOverWindow = rw->window;
        }
    }
    // The fade belongs to the scene, not to the results. If the settings already hold one, it is
    // kept, so a scene that made its own does not end up with two.
    if (!setting->seanChangeEff) {
        auto* fade = layer.AddChild<ui::Sprite>("sceneFade");
        fade->spriteName = "ui_blackout";
        fade->pivot = {0, 0};
        fade->size = {ui::kDesignWidth, ui::kDesignHeight};
        // Lies above the flash (80) and below the result panels (300) of the same layer.
        fade->depth = 90;
        fade->alpha = 0;
        fade->active = false;
        fade->AddTween(ui::TweenKind::Alpha, {0, 0}, {1, 1}, 2.0f);
        // The fade holds the input until the scene changes.
        fade->blocksInput = true;
        ui::ModalStack::Know(fade);
        fade->tappable = true;
        fade->description = "leaving";
        setting->seanChangeEff = fade;
    }
    // Made only when the settings have no flash yet, like the fade. It runs the other way, from
    // full alpha to none in two seconds, and so clears by itself.
    if (!setting->topFlashEff) {
        auto* flash = layer.AddChild<ui::Sprite>("resultFlash");
        flash->spriteName = "ui_flash";
        flash->flash = true;
        flash->tint = Color::Rgb(0xfff4d0, 0.9f);
        flash->pivot = {0, 0};
        flash->size = {ui::kDesignWidth, ui::kDesignHeight};
        flash->depth = 80;
        flash->active = false;
        flash->AddTween(ui::TweenKind::Alpha, {1, 1}, {0, 0}, 2.0f);
        setting->topFlashEff = flash;
    }
}

// Does nothing when the scene has no UIView. Call it after the help window has been made, because
// the help button's state is decided here.
void BuildRunHud(Scene&, ui::Node& layer, SettingManerger* setting) {
    UIView* hud = setting->uIView;
    if (!hud) return;
    auto* bars = layer.AddChild<ui::Node>("bars");
    bars->pivot = {0, 0};
    bars->size = {750, 130};
    hud->barsRoot = bars;
    // Each bar with its number beside it, not on it: a light number on a half-filled bar
    // cannot be read on both of its colours.
    const char* icons[2] = {"icon_life", "icon_stamina"};
    const char* barNames[2] = {"lifeBar", "staminaBar"};
    const char* numNames[2] = {"life", "stamina"};
    const Color fills[2] = {Color::Rgb(0xc03020), Color::Rgb(0xb08a2a)};
    // Slot k is the same in hud->bar and hud->barLabel: 0 is life at y 40, 1 is stamina at y 92.
    // The enemy's bar and number take slot 2 further down.
    for (int k = 0; k < 2; ++k) {
        const float y = k == 0 ? 40.0f : 92.0f;
        // The suffix is added to the sprite name, so the node is called "icon_lifeIcon".
        auto* icon = bars->AddChild<ui::Sprite>(std::string(icons[k]) + "Icon");
        icon->spriteName = icons[k];
        icon->pos = {40, y};
        icon->size = {44, 44};
        auto* b = bars->AddChild<ui::ProgressBar>(barNames[k]);
        // The bar covers x 95 to 285 and its number 290 to 380. A wider bar would run into the
        // number.
        b->pos = {190, y};
        b->size = {190, 26};
        b->fillColor = fills[k];
        hud->bar[k] = b;
        auto* n = AddLabel(*bars, numNames[k], 335, y, 90, 34, 28);
        n->valignCenter = true;
        hud->barLabel[k] = n;
    }
    hud->nameLabel = AddLabel(layer, "name", 40, 122, 400, 34, 24);
    // Moves the anchor to the left edge, so that x 40 is where the name starts whatever its width.
    hud->nameLabel->pivot = {0, 0.5f};
    hud->nameLabel->color = Color::Rgb(0xc8bca0);
    hud->roomLAbel = AddLabel(layer, "room", 555, 66, 370, 110, 26);
    hud->roomLAbel->align = ui::Align::Right;
    auto* enemyBar = layer.AddChild<ui::ProgressBar>("enemyLifeBar");
    enemyBar->pos = {375, 170};
    enemyBar->size = {420, 26};
    enemyBar->depth = 50;
    enemyBar->active = false;
    hud->bar[2] = enemyBar;
    auto* enemyLife = AddLabel(layer, "enemyLife", 375, 200, 420, 30, 24);
    enemyLife->align = ui::Align::Center;
    enemyLife->depth = 50;
    enemyLife->active = false;
    hud->barLabel[2] = enemyLife;
    // The text is fixed, so only its visibility has to change. The label is kept in the shared
    // settings, not in the view.
    auto* blood = AddLabel(layer, "bleeding", 110, 170, 200, 30, 24);
    blood->SetText(ByLangage("[ff3030]出血[-]", "[ff3030]Bleeding[-]"));
    blood->active = false;
    blood->depth = 50;
    setting->bloodLabel = blood;

    // The bag and help buttons, at the top right of the message log.
    auto* bag = layer.AddChild<ui::Button>("bag");
    bag->spriteName = "icon_bag";
    bag->pos = {680, 695};
    bag->size = {80, 80};
    bag->shortcut = "i";
    bag->description = ByLangage("持ち物", "bag");
    bag->depth = 55;
    bag->onClick = [hud] { hud->OpenItemWindowButton(false); };
    // Asked through the view each time instead of being set once, so the bag and the help button
    // follow one and the same rule.
    bag->respondsWhen = [hud] { return hud->HudOpenerResponds(); };
    setting->itemWindowButton = bag;
    auto* help = AddButton(layer, "help", 570, 695, 80, 70, 34);
    help->caption->SetText("?");
    help->description = ByLangage("ヘルプ", "help");
    help->depth = 55;
    // Decided once, at build time: no help window now means a disabled button for the whole scene.
    help->isEnabled = hud->helpWindow != nullptr;
    help->onClick = [hud] { hud->OpenHelpWindow(0); };
    help->respondsWhen = [hud] { return hud->HudOpenerResponds(); };

    // Level-up backdrop, banner and grow-point line; the clear banner shares the backdrop.
    const float bandY = 440;
    auto* left = layer.AddChild<ui::Sprite>("levelUpBand0");
    left->spriteName = "ui_blackout";
    left->tint = Color{0.05f, 0.03f, 0.02f, 0.75f};
    left->size = {750, 90};
    left->pos = {375, bandY - 70};
    left->depth = 75;
    left->active = false;
    // A band is 750 wide and placed by its centre, so at -375 it is entirely off the left edge.
    // The second band comes from 1125, entirely off the right, and both arrive in 0.3 seconds.
    left->AddTween(ui::TweenKind::Position, {-375, bandY - 70}, {375, bandY - 70}, 0.3f);
    auto* right = layer.AddChild<ui::Sprite>("levelUpBand1");
    right->spriteName = "ui_blackout";
    right->tint = Color{0.05f, 0.03f, 0.02f, 0.75f};
    right->size = {750, 90};
    right->pos = {375, bandY + 40};
    right->depth = 75;
    right->active = false;
    right->AddTween(ui::TweenKind::Position, {1125, bandY + 40}, {375, bandY + 40}, 0.3f);
    auto* orn = layer.AddChild<ui::Sprite>("levelUpOrnament");
    orn->spriteName = "ui_title_ornament";
    orn->size = {640, 180};
    orn->pos = {375, bandY - 15};
    // The group is stacked as bands 75, ornament 76, texts 78, so the writing is never covered by
    // its own backdrop.
    orn->depth = 76;
    orn->active = false;
    orn->AddTween(ui::TweenKind::Scale, {0.2f, 0.2f}, {1, 1}, 0.35f);
    // Backdrop pieces and texts are kept in separate arrays, so the clear banner can be shown over
    // the backdrop without the level-up texts.
    hud->levelUpWindow[0] = left;
    hud->levelUpWindow[1] = right;
    hud->levelUpWindow[2] = orn;
    auto* banner = AddLabel(layer, "levelUp", 375, bandY - 60, 600, 110, 44);
    banner->align = ui::Align::Center;
    banner->valignCenter = true;
    banner->depth = 78;
    banner->active = false;
    banner->AddTween(ui::TweenKind::Scale, {1.6f, 1.6f}, {1, 1}, 0.3f);
    hud->levelUpLavel[0] = banner;
    auto* line = AddLabel(layer, "levelUpGrow", 375, bandY + 40, 600, 50, 32);
    line->align = ui::Align::Center;
    line->color = Color::Rgb(0xffdd88);
    line->depth = 78;
    line->active = false;
    line->AddTween(ui::TweenKind::Scale, {0.3f, 0.3f}, {1, 1}, 0.25f);
    hud->levelUpLavel[1] = line;
    // Centred at 425 like the ornament, which it replaces the level-up banner on; the two banners
    // overlap and should not be active together.
    auto* clear = AddLabel(layer, "clear", 375, bandY - 15, 600, 90, 60);
    clear->SetText("[ffdd88]CLEAR[-]");
    clear->align = ui::Align::Center;
    clear->valignCenter = true;
    clear->active = false;
    clear->depth = 78;
    hud->gameClearLabel = clear;
}
