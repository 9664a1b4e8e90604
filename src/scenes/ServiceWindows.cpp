/*
 * Builds the help, shop, ranking, review, settings and debug windows, and the buttons along the
 * top of the safe house that open them. Each builder adds a component to the scene, hangs a hidden
 * window under the layer and, apart from the debug panel, stores the component in the
 * SettingManerger, where the open and close functions look it up. Several windows hand their
 * component a buildWidgets callback that creates their contents later. The two functions at the
 * end put together the set for a run and the set for the safe house; both read the HUD or hub
 * pointer once, so it must be set before they are called.
 */
#include "scenes/ServiceWindows.h"

#include <string>
#include <vector>

#include "home/ADController.h"
#include "home/HomeControoler.h"
#include "home/HomeLinks.h"
#include "home/AdMoviewWindow.h"
#include "home/LeaderBoardController.h"
#include "home/RewardAdButton.h"
#include "home/ScialWindow.h"
#include "run/UIView.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "scenes/SceneKit.h"
#include "services/DebugScript.h"
#include "services/SettingWindow.h"
#include "services/SoundController.h"
#include "state/GlobalParam.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"
#include "services/HelpControoler.h"
#include "platform/ui/ModalStack.h"

namespace {
using scenekit::kGold;
using ui::Color;
// Over the safe house's backdrop (100) like its own windows; under the shared item windows
// (200), the alert (220) and the confirmation dialog, which open over these.
constexpr int kWindowDepth = 120;
constexpr int kPromptDepth = 170;  // the review prompt, like the login bonus
// The two marks use this depth plus their index, 230 and 231, which puts them over the alert at
// 220.
constexpr int kLoadingDepth = 230;  // loading marks of a video request

bool En() { return GlobalParam.langage == 1; }
const char* T(const char* jp, const char* en) { return En() ? en : jp; }
// The texts of a window built on first use are in the language the scene was built in.
const char* T(bool en, const char* jp, const char* en_) { return en ? en_ : jp; }

// Wraps the scenekit builder so that a text can be given in the same call. An empty text leaves
// the label unset, for values that a component fills in later.
ui::Label* AddLabel(ui::Node& parent, const std::string& name, float x, float y, float w, float h, float size,
                    const std::string& text = "") {
    auto* l = scenekit::AddLabel(parent, name, x, y, w, h, size);
    if (!text.empty()) l->SetText(text);
    return l;
}

// Uses a caption margin of 16 by 10, so a 300 by 90 button leaves 284 by 80 for its text.
ui::Button* AddButton(ui::Node& parent, const std::string& name, float x, float y, float w, float h, float size,
                      const std::string& caption) {
    return scenekit::AddButton(parent, name, x, y, w, h, size, caption, {16, 10});
}

// A modal window: a dimmed backdrop that swallows taps and a panel on it.
ui::Node* AddWindow(ui::Node& layer, const std::string& name, float w, float h, int depth = kWindowDepth) {
    // The backdrop is the node that is shown and hidden, but the returned node is the panel inside
    // it, because callers add their widgets there. They reach the backdrop with Parent(). Toggling
    // the panel instead would leave the dimming and the input block in place.
    auto* back = layer.AddChild<ui::Sprite>(name);
    back->spriteName = "ui_blackout";
    back->tint = Color{0, 0, 0, 0.55f};
    back->pivot = {0, 0};
    back->size = {ui::kDesignWidth, ui::kDesignHeight};
    back->blocksInput = true;
    ui::ModalStack::Know(back);
    back->depth = depth;
    back->active = false;
    auto* panel = back->AddChild<ui::Sprite>(name + ".panel");
    panel->spriteName = scenekit::PanelSprite(w, h);
    panel->pos = {ui::kDesignWidth / 2, ui::kDesignHeight / 2};
    panel->size = {w, h};
    return panel;
}

// Gives null both for a missing setting and for a setting without a sound controller, so callers
// test the result once before playing anything.
SoundController* Sound(SettingManerger* s) { return s ? s->soundController : nullptr; }
}  // namespace

namespace ServiceWindows {

// Only the component, the window frame, the two empty containers and the topic buttons' components
// exist after this call; labels and buttons come from buildWidgets. The containers can't wait,
// since OpenHelp and CloseHelp find the window by climbing from helpListWindow. The returned node
// is the backdrop, ready to be toggled by the caller.
ui::Node* BuildHelpWindow(Scene& scene, ui::Node& layer, SettingManerger* setting, Closer close) {
    auto* help = scene.Add<HelpControoler>();
    help->soundController = Sound(setting);
    if (setting) setting->helpControoler = help;
    ui::Node* panel = AddWindow(layer, "helpWindow", 690, 1180);
    ui::Node* window = panel->Parent();

    auto* list = panel->AddChild<ui::Node>("help.list");
    list->size = panel->size;
    help->helpListWindow = list;
    // The page is a sibling of the list and the same size as the panel, so the two occupy the same
    // area. It starts hidden, leaving the list as the first view.
    auto* page = panel->AddChild<ui::Node>("help.page");
    page->size = panel->size;
    page->active = false;
    help->textWindow = page;
    std::vector<HelpButton*> topics;
    for (int k = 0; k < HelpControoler::kTopicNum; ++k) {
        auto* hb = scene.Add<HelpButton>();
        hb->helpID = static_cast<HelpTopic>(k);
        hb->helpControoler = help;
        topics.push_back(hb);
    }
    // The topics and the page are made when the window first opens.
    help->buildWidgets = [help, list, page, window, setting, close, topics] {
        AddLabel(*list, "help.heading", 0, -505, 600, 60, 40, T("ヘルプ", "Help"))->align = ui::Align::Center;
        for (int k = 0; k < HelpControoler::kTopicNum; ++k) {
            // Two columns, read by rows (the listing keeps the topics' order), a finger's reach apart.
            const int column = k % 2, row = k / 2;
            // Topic 5 is column 1, row 2, so it sits at x 160 and y -400 + 236 = -164. Rows are
            // 118 apart for buttons 96 high, which leaves 22 between them.
            auto* b = scenekit::AddButton(*list, "help.topic" + std::to_string(k), column ? 160.0f : -160.0f,
                                          -400 + 118.0f * row, 310, 96, 24, "", {44, 10});
            HelpButton* hb = topics[static_cast<size_t>(k)];
            // The button is made with an empty caption; handing the label to the component lets it
            // write the topic's title.
            help->titleLabel[k] = b->caption;
            b->onClick = [hb] { hb->Button(); };
        }
        auto* privacy = AddButton(*list, "privacy", -150, 495, 290, 70, 24, T("プライバシーポリシー", "Privacy policy"));
        privacy->onClick = [help] { help->PrivacyPolicyJump(); };
        auto* closeList = AddButton(*list, "help.close", 150, 495, 250, 70, 26, T("閉じる", "Close"));
        closeList->shortcut = "escape";
        // A given closer replaces the default completely: the early return skips both the sound
        // and the hiding, so the closer has to do these itself. Without one, the window simply
        // hides.
        closeList->onClick = [window, setting, close] {
            if (close) {
                close();
                return;
            }
            if (auto* s = Sound(setting)) s->SoundPlay(Sfx::Close);
            window->active = false;
        };

        help->TitleLabel = AddLabel(*page, "help.title", 0, -490, 620, 80, 34);
        help->TitleLabel->align = ui::Align::Center;
        help->TextLabel = AddLabel(*page, "help.text", 0, -60, 600, 700, 30);
        auto* back = AddButton(*page, "help.back", -200, 400, 200, 80, 28, T("前へ", "Back"));
        back->onClick = [help] { help->BackButton(); };
        auto* next = AddButton(*page, "help.next", 200, 400, 200, 80, 28, T("次へ", "Next"));
        next->shortcut = "enter";
        next->onClick = [help] { help->NextButton(); };
        help->backButton = back;
        help->nextButton = next;
        auto* closePage = AddButton(*page, "help.page.close", 0, 510, 300, 70, 26, T("一覧に戻る", "Back to topics"));
        closePage->shortcut = "escape";
        closePage->onClick = [help] { help->CloseHelpWindow(); };
    };
    return window;
}

// Does nothing if help was not built, if either window flag is set, or if the window is already
// open, so a repeated call neither replays the sound nor resets the view. The window is made
// active before ShowHelpList runs.
void OpenHelp(SettingManerger* setting) {
    if (!setting || !setting->helpControoler || !setting->helpControoler->helpListWindow) return;
    if (GlobalParam.WindowOpenFlg || GlobalParam.yesNoWindowShowFlg) return;
    // Two steps up from the list: first the panel, then the backdrop that AddWindow made. Putting
    // another node between them would make this toggle the wrong one.
    ui::Node* window = setting->helpControoler->helpListWindow->Parent()->Parent();
    if (window->active) return;
    if (auto* s = Sound(setting)) s->SoundPlay(Sfx::Tap);
    window->active = true;
    setting->helpControoler->ShowHelpList();
}

// Refuses while the yes/no dialog is up, so the window can't vanish from under a question.
void CloseHelp(SettingManerger* setting) {
    if (!setting || !setting->helpControoler || !setting->helpControoler->helpListWindow) return;
    if (GlobalParam.yesNoWindowShowFlg) return;
    if (auto* s = Sound(setting)) s->SoundPlay(Sfx::Close);
    setting->helpControoler->helpListWindow->Parent()->Parent()->active = false;
}

// Three components work together here: the shop itself, the ad controller and the video button,
// with the last two pointing at each other. The title, points label, plate grid and buttons are
// made at once, unlike the windows that use buildWidgets. A null setting still gives a window, but
// nothing is registered, so OpenShop and CloseShop would do nothing.
ui::Node* BuildShopWindow(Scene& scene, ui::Node& layer, SettingManerger* setting, Closer close) {
    auto* shop = scene.Add<AdMoviewWindow>();
    auto* ads = scene.Add<ADController>();
    auto* videoButton = scene.Add<RewardAdButton>();
    shop->setting = ads->setting = videoButton->setting = setting;
    ads->rewardAdButton = videoButton;
    videoButton->aDController = ads;
    videoButton->soundControler = Sound(setting);
    ui::Node* panel = AddWindow(layer, "shopWindow", 700, 1120);
    ui::Node* window = panel->Parent();
    shop->window = window;
    AddLabel(*panel, "shop.title", 0, -478, 600, 60, 40, T("ショップ", "Shop"))->align = ui::Align::Center;
    shop->SPLabel = AddLabel(*panel, "shop.points", 0, -418, 600, 50, 32);
    shop->SPLabel->align = ui::Align::Center;
    shop->SPLabel->color = kGold;
    auto* grid = panel->AddChild<ui::Node>("shop.plates");
    grid->size = {680, 820};
    shop->gridObj = grid;
    auto* start = grid->AddChild<ui::Node>("shop.start");
    start->pos = {0, -320};
    shop->StartPlate = start;

    auto* glow = panel->AddChild<ui::Sprite>("shop.videoGlow");
    glow->spriteName = "fx_glow";
    glow->pos = {-150, 470};
    glow->size = {340, 150};
    glow->active = false;
    auto* video = AddButton(*panel, "shop.video", -150, 470, 300, 90, 24, T("動画を見て100SP獲得", "Watch a video: 100 SP"));
    // The video button and the glow behind it start hidden. Both are registered in the setting
    // further down so that other code can reach them.
    video->active = false;
    video->onClick = [videoButton] { videoButton->Button(); };
    // While the video rests the button stays, disabled, with the time left under its caption.
    video->subCaption = AddLabel(*video, "shop.video.rest", 0, 22, 280, 32, 24);
    video->subCaption->align = ui::Align::Center;
    video->subCaption->valignCenter = true;
    video->subCaption->color = kGold;
    video->subCaption->active = false;
    auto* closeButton = AddButton(*panel, "shop.close", 190, 470, 220, 90, 28, T("閉じる", "Close"));
    closeButton->shortcut = "escape";
    // As with help, a given closer takes over the whole job; CloseShop with its checks and sound
    // is only the fallback.
    closeButton->onClick = [setting, close] {
        if (close)
            close();
        else
            CloseShop(setting);
    };
    if (setting) {
        setting->adMoviewWindow = shop;
        setting->aDController = ads;
        setting->rewardAdButton = videoButton;
        setting->adMovieButton = video;
        setting->adMovieButtonEff = glow;
        // Emptied before the loop below adds its marks, so the list holds exactly this window's
        // two and no pointers from an earlier build.
        setting->adLoadObj.clear();
    }
    // Two loading marks over everything while a video is asked for.
    for (int k = 0; k < 2; ++k) {
        // Mark 0 is a half-transparent black sheet placed by its top-left corner to cover the
        // screen; mark 1 is a 200 by 200 glow centred at 375, 667 and one depth higher, so it
        // shows over the sheet. They hang from the layer, not the shop window, and so don't depend
        // on that window being open.
        auto* mark = layer.AddChild<ui::Sprite>("adLoad" + std::to_string(k));
        mark->spriteName = k == 0 ? "ui_blackout" : "fx_glow";
        mark->tint = k == 0 ? Color{0, 0, 0, 0.5f} : Color{1, 1, 1, 1};
        mark->pivot = k == 0 ? ui::Vec2{0, 0} : ui::Vec2{0.5f, 0.5f};
        mark->pos = k == 0 ? ui::Vec2{0, 0} : ui::Vec2{375, 667};
        mark->size = k == 0 ? ui::Vec2{ui::kDesignWidth, ui::kDesignHeight} : ui::Vec2{200, 200};
        mark->depth = kLoadingDepth + k;
        mark->active = false;
        // The text is a child of the glow, so it appears and disappears with that mark.
        if (k == 1)
            AddLabel(*mark, "adLoad.text", 0, 0, 300, 50, 26, T("読み込み中…", "Loading..."))->align = ui::Align::Center;
        if (setting) setting->adLoadObj.push_back(mark);
    }
    return window;
}

// Refuses while a flagged window or the dialog is up, and does nothing if the shop is already
// open.
void OpenShop(SettingManerger* setting) {
    if (!setting || !setting->adMoviewWindow || !setting->adMoviewWindow->window) return;
    if (GlobalParam.WindowOpenFlg || GlobalParam.yesNoWindowShowFlg) return;
    AdMoviewWindow* shop = setting->adMoviewWindow;
    if (shop->window->active) return;
    if (auto* s = Sound(setting)) s->SoundPlay(Sfx::Tap);
    shop->window->active = true;
    // The saved points are copied into the shop before OpenWindow runs, so it starts from the
    // current balance and not from the one of an earlier visit.
    shop->tmpSPPoint = Keys::SpecialPoints.Get();
    shop->OpenWindow();
}

// Stricter than CloseHelp: besides the dialog, a set WindowOpenFlg also keeps the shop open.
void CloseShop(SettingManerger* setting) {
    if (!setting || !setting->adMoviewWindow || !setting->adMoviewWindow->window) return;
    if (GlobalParam.yesNoWindowShowFlg || GlobalParam.WindowOpenFlg) return;
    if (auto* s = Sound(setting)) s->SoundPlay(Sfx::Close);
    setting->adMoviewWindow->window->active = false;
}

// Sets up the board component and an empty window; title, text and close button wait for
// buildWidgets. That callback captures the language flag as a value, so a later language change
// doesn't mix two languages in one scene.
ui::Node* BuildRankingWindow(Scene& scene, ui::Node& layer, SettingManerger* setting) {
    auto* board = scene.Add<LeaderBoardController>();
    board->soundController = Sound(setting);
    if (setting) setting->leaderBoardController = board;
    ui::Node* panel = AddWindow(layer, "rankingWindow", 660, 900);
    board->boardWindow = panel->Parent();
    // The boards are made when they are first shown.
    const bool en = En();
    board->buildWidgets = [board, panel, en] {
        board->boardTitle = AddLabel(*panel, "ranking.title", 0, -380, 600, 60, 36);
        board->boardTitle->align = ui::Align::Center;
        board->boardText = AddLabel(*panel, "ranking.board", 0, 0, 580, 620, 28);
        auto* closeButton = AddButton(*panel, "ranking.close", 0, 370, 260, 90, 28, T(en, "閉じる", "Close"));
        closeButton->shortcut = "escape";
        closeButton->onClick = [board] { board->CloseBoardWindow(); };
        board->closeLabel = closeButton->caption;
    };
    // The note hangs from the layer and not from the panel, so it can be shown while the ranking
    // window is closed. It therefore needs its own depth and its own hidden start.
    auto* note = AddLabel(layer, "ranking.note", 375, 170, 600, 50, 26);
    note->align = ui::Align::Center;
    note->color = kGold;
    note->depth = kWindowDepth;
    note->active = false;
    board->signInNote = note;
    return board->boardWindow;
}

ui::Node* BuildReviewWindow(Scene& scene, ui::Node& layer, SettingManerger* setting) {
    auto* review = scene.Add<ScialWindow>();
    review->setting = setting;
    if (setting) setting->scialWindow = review;
    // The prompt depth of 170 puts this window over the shop, help, ranking and settings windows
    // at 120.
    ui::Node* panel = AddWindow(layer, "reviewWindow", 620, 640, kPromptDepth);
    review->window = panel->Parent();
    // Shown once per save: made when it is.
    const bool en = En();
    review->buildWidgets = [review, panel, en] {
        review->label = AddLabel(*panel, "review.text", 0, -80, 560, 380, 30);
        review->label->align = ui::Align::Center;
        review->label->valignCenter = true;
        auto* ok = AddButton(*panel, "review.ok", -140, 220, 250, 90, 26, T(en, "レビューを書く", "Write a review"));
        ok->shortcut = "enter";
        ok->onClick = [review] { review->ReviewWebJump(); };
        auto* no = AddButton(*panel, "review.close", 140, 220, 250, 90, 26, T(en, "閉じる", "Close"));
        no->shortcut = "escape";
        no->onClick = [review] { review->CloseReviewButton(); };
    };
    return review->window;
}

// Creates the settings component and its window, and leaves the rows to buildWidgets. The value
// labels, the two text size buttons and the sound button are stored in the component, which has to
// update them later; the other widgets only need their callbacks.
ui::Node* BuildSettingWindow(Scene& scene, ui::Node& layer, SettingManerger* setting) {
    auto* win = scene.Add<SettingWindow>();
    win->setting = setting;
    if (setting) setting->settingWindow = win;
    ui::Node* panel = AddWindow(layer, "settingsWindow", 620, 860);
    win->window = panel->Parent();
    // The rows are made when the window first opens, which then shows the stored values.
    const bool en = En();
    win->buildWidgets = [win, panel, en] {
        AddLabel(*panel, "settings.title", 0, -370, 560, 80, 38, T(en, "設定", "Settings"))->align = ui::Align::Center;
        const char* rows[2] = {T(en, "BGM音量", "Music volume"), T(en, "効果音量", "Sound effects")};
        const char* names[2] = {"bgm", "se"};
        // Music lands at y -250 and effects at -100. The text size row at 50 and the sound row at
        // 200 are written out by hand but keep the same step of 150, so moving one row means
        // moving the others.
        for (int r = 0; r < 2; ++r) {
            const float y = -250.0f + 150.0f * r;  // rows 150 apart: 44 CSS px of hit area each on a 320-px phone
            // The captions start where their row does and have room below for a second line (a larger text size).
            AddLabel(*panel, std::string(names[r]) + ".caption", -150, y + 25, 220, 100, 28, rows[r]);
            auto* minus = AddButton(*panel, std::string(names[r]) + ".minus", 10, y, 90, 80, 40, "-");
            // The value sits between its buttons: minus ends at x 55 and plus starts at 175, while
            // this label, 110 wide around 115, covers 60 to 170. A wider label or button would
            // make them overlap.
            auto* value = AddLabel(*panel, r == 0 ? "bgmVol" : "seVol", 115, y, 110, 60, 34);
            value->align = ui::Align::Center;
            value->color = kGold;
            auto* plus = AddButton(*panel, std::string(names[r]) + ".plus", 220, y, 90, 80, 40, "+");
            if (r == 0) {
                win->bgmVol = value;
                minus->onClick = [win] { win->BGMVolNuinas(); };
                plus->onClick = [win] { win->BGMVolPlus(); };
            } else {
                win->seVol = value;
                minus->onClick = [win] { win->SEVolNuinas(); };
                plus->onClick = [win] { win->SEVolPlus(); };
            }
        }
        // The size of the canvas texts, in steps; the value says the step as a percentage.
        AddLabel(*panel, "textSize.caption", -150, 75, 220, 100, 28, T(en, "文字の大きさ", "Text size"));
        win->textSizeMinus = AddButton(*panel, "textSize.minus", 10, 50, 90, 80, 40, "-");
        win->textSize = AddLabel(*panel, "textSize.value", 115, 50, 120, 60, 30);
        win->textSize->align = ui::Align::Center;
        win->textSize->color = kGold;
        win->textSizePlus = AddButton(*panel, "textSize.plus", 220, 50, 90, 80, 40, "+");
        win->textSizeMinus->onClick = [win] { win->TextSizeMinus(); };
        win->textSizePlus->onClick = [win] { win->TextSizePlus(); };
        AddLabel(*panel, "sound.caption", -150, 200, 220, 50, 28, T(en, "サウンド", "Sound"));
        auto* sound = panel->AddChild<ui::Button>("sound");
        sound->pos = {115, 200};
        sound->size = {110, 110};
        // The picture is picked from the sound flag at the moment the rows are made, so it is
        // right on first show; the button is kept in the component for later changes.
        sound->spriteName = GlobalParam.audioFlg ? "icon_sound_fx" : "icon_sound_fx_off";
        sound->description = T(en, "サウンドのオンとオフ", "sound on/off");
        win->soundButton = sound;
        sound->onClick = [win] { win->SoundButton(); };
        auto* closeButton = AddButton(*panel, "settings.close", 0, 350, 260, 90, 28, T(en, "閉じる", "Close"));
        closeButton->shortcut = "escape";
        closeButton->onClick = [win] { win->CloseSettingWindow(); };
    };
    return win->window;
}

// Outside debug mode nothing is added to the scene and the result is null, so a caller that uses
// the panel must check it.
ui::Node* BuildDebugPanel(Scene& scene, ui::Node& layer, SettingManerger*) {
    if (!DebugMode::Enabled()) return nullptr;
    auto* debug = scene.Add<DebugScript>();
    auto* open = AddButton(layer, "debug.open", 60, 1300, 110, 56, 24, "DEBUG");
    // The button's depth is above the panel's 490, so the panel can't cover the control that calls
    // ShowDebug.
    open->depth = 500;
    open->shortcut = "f12";
    auto* panel = layer.AddChild<ui::Sprite>("debugPanel");
    panel->spriteName = scenekit::PanelSprite(560, 820);
    panel->pos = {375, 760};
    panel->size = {560, 820};
    panel->depth = 490;
    panel->blocksInput = true;
    ui::ModalStack::Know(panel);
    panel->active = false;
    debug->debugObj = panel;
    open->onClick = [debug] { debug->ShowDebug(); };
    const auto& names = DebugScript::CommandNames();
    for (size_t k = 0; k < names.size(); ++k) {
        // Command 0 is at y -330 and each following one is 92 lower, 12 clear of the 80 high
        // button before it. Index 7 ends at 354, inside the panel's lower edge at 410; an eighth
        // index would end at 446.
        auto* b = AddButton(*panel, "debug." + names[k], 0, -330 + 92.0f * k, 480, 80, 26, names[k]);
        // A copy for the callback to keep, so that a tap doesn't depend on the loop or the list of
        // names.
        const std::string command = names[k];
        b->onClick = [debug, command] { debug->Run(command); };
    }
    return panel;
}

// The hub's links own these; the scene set-up names them too.
void ShopShown(SettingManerger* setting) { HomeLinks::ShopShown(setting); }
void HelpShown(SettingManerger* setting) { HomeLinks::HelpShown(setting); }
void ShowReviewPrompt(SettingManerger* setting) { HomeLinks::ShowReviewPrompt(setting); }
void StartLoginVideo(SettingManerger* setting) { HomeLinks::StartLoginVideo(setting); }

}  // namespace ServiceWindows

// The run gets help and the debug panel but no shop, ranking, review or settings window. As the
// shop builder normally supplies the ad controller and loading marks, this function adds its own.
void BuildRunServiceWindows(Scene& scene, ui::Node& layer, SettingManerger* setting) {
    using namespace ServiceWindows;
    UIView* hud = setting ? setting->uIView : nullptr;
    Closer closeHelp;
    // With a HUD, closing help goes through it; without one the closer stays empty and the help
    // window hides itself.
    if (hud) closeHelp = [hud] { hud->CloseHelpWindow(); };
    ui::Node* help = BuildHelpWindow(scene, layer, setting, closeHelp);
    if (hud) hud->helpWindow = help;
    auto* ads = scene.Add<ADController>();
    ads->setting = setting;
    if (setting) {
        setting->aDController = ads;
        // Marks are added only to an empty list, so a list that is already filled doesn't grow.
        // Unlike the shop's pair, both are glows at the screen's centre.
        if (setting->adLoadObj.empty()) {
            for (int k = 0; k < 2; ++k) {
                auto* mark = layer.AddChild<ui::Sprite>("adLoad" + std::to_string(k));
                mark->spriteName = "fx_glow";
                mark->pos = {375, 667};
                mark->size = {200, 200};
                mark->depth = kLoadingDepth + k;
                mark->active = false;
                setting->adLoadObj.push_back(mark);
            }
        }
    }
    BuildDebugPanel(scene, layer, setting);
}

// Builds the five safe house windows, the debug panel and the row of opening buttons. With a hub,
// help and shop are closed through it and it receives their nodes; without one, the windows work
// through their own open and close functions.
void BuildServiceWindows(Scene& scene, ui::Node& layer, SettingManerger* setting) {
    using namespace ServiceWindows;
    HomeControoler* hub = setting ? setting->homeControoler : nullptr;
    Closer closeHelp, closeShop;
    if (hub) {
        closeHelp = [hub] { hub->CloseHelpWindow(); };
        closeShop = [hub] { hub->CloseAdMovieWindow(); };
    }
    ui::Node* help = BuildHelpWindow(scene, layer, setting, closeHelp);
    ui::Node* shop = BuildShopWindow(scene, layer, setting, closeShop);
    BuildRankingWindow(scene, layer, setting);
    ui::Node* review = BuildReviewWindow(scene, layer, setting);
    // The hub gets the backdrops that the builders returned, so setting one active or inactive
    // shows or hides the complete window.
    if (hub) {
        hub->HelpWindow = help;
        hub->adMoviewWindow = shop;
    }
    (void)review;
    BuildSettingWindow(scene, layer, setting);
    BuildDebugPanel(scene, layer, setting);
    // The safe house's buttons for these windows, in one row along the top above the status
    // bar: a finger's reach apart on the smallest phone.
    struct Opener {
        const char* name;
        const char* jp;
        const char* en;
        float x, y;
        std::function<void()> fn;
    };
    // Centres are 182 apart and buttons 170 wide, leaving gaps of 12; the last one ends at 646 +
    // 85 = 731. Shop and help open through the hub when there is one, while ranking and settings
    // open through their components.
    const Opener openers[] = {
        {"shop", "ショップ", "Shop", 100, 36,
         [setting, hub] {
             if (hub)
                 hub->OpenAdMoviewWindow();
             else
                 OpenShop(setting);
         }},
        {"ranking", "ランキング", "Ranking", 282, 36,
         [setting, hub] {
             // The ranking opens without going through the hub, so the check for another shown
             // window has to be made here; settings does the same.
             if (hub && hub->WindowShown()) return;
             if (setting && setting->leaderBoardController) setting->leaderBoardController->ShowRanking();
         }},
        {"help", "ヘルプ", "Help", 464, 36,
         [setting, hub] {
             if (hub)
                 hub->OpenHelpWindow();
             else
                 OpenHelp(setting);
         }},
        {"settings", "設定", "Settings", 646, 36,
         [setting, hub] {
             if (hub && hub->WindowShown()) return;
             if (setting && setting->settingWindow) setting->settingWindow->OpenSettingWindow();
         }},
    };
    for (const Opener& o : openers) {
        auto* b = AddButton(layer, o.name, o.x, o.y, 170, 56, 24, T(o.jp, o.en));
        // Below the windows' depth of 120, so an open window's backdrop lies over these buttons.
        b->depth = 100;
        // Copies the function into the button, which is needed because the openers array ends with
        // this call.
        b->onClick = o.fn;
        // Each refuses while the hub's window or the dialog holds the input (and more, below).
        if (hub) b->respondsWhen = [hub] { return !hub->WindowGuard(); };
    }
}
