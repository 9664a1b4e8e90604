#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "app/App.h"
#include "app/Options.h"
#include "frontends/sdl/SdlInput.h"
#include "frontends/shared/Letterbox.h"
#include "frontends/text/TextFrontend.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/Widgets.h"

using frontend::Letterbox;
using sdlfe::InputTranslator;

TEST(Letterbox, FitsThePortraitDesignInAnyOutput) {
    struct Case {
        int outW, outH, winW, winH;
        float scale, offX, offY;
    } cases[] = {
        {750, 1334, 750, 1334, 1.0f, 0, 0},  // the design itself
        {1500, 2668, 750, 1334, 2.0f, 0, 0},  // HiDPI: pixels are twice the points
        {1000, 1334, 1000, 1334, 1.0f, 125, 0},  // wider: bars left and right
        {750, 2000, 750, 2000, 1.0f, 0, 333},  // taller: bars above and below
        {1920, 1080, 1920, 1080, 1080 / 1334.0f, (1920 - 750 * 1080 / 1334.0f) / 2, 0},
    };
    for (const Case& c : cases) {
        Letterbox lb = Letterbox::Fit(c.outW, c.outH, c.winW, c.winH);
        EXPECT_NEAR(lb.scale, c.scale, 1e-4) << c.outW << "x" << c.outH;
        EXPECT_NEAR(lb.offX, c.offX, 0.01) << c.outW << "x" << c.outH;
        EXPECT_NEAR(lb.offY, c.offY, 0.01) << c.outW << "x" << c.outH;
        // A point in window coordinates comes back to the design point that was drawn there.
        ui::Rect px = lb.ToOutput(ui::Rect{600, 1200, 0, 0});
        ui::Vec2 d = lb.PointToDesign(px.x / lb.pointScaleX, px.y / lb.pointScaleY);
        EXPECT_NEAR(d.x, 600, 0.01);
        EXPECT_NEAR(d.y, 1200, 0.01);
        EXPECT_FALSE(lb.InsideDesign(lb.PointToDesign(0, 0)) && (c.offX > 0 || c.offY > 0));
    }
}

namespace {

std::map<std::string, int> clicks;

// A screen like the run's: four action buttons, yes/no, the bag, a scrolling list of plates
// and a name field.
void BuildInputScene(Scene& s) {
    ui::Node& root = s.Root();
    auto button = [&](const std::string& name, float x, float y, const std::string& key) {
        auto* b = root.AddChild<ui::Button>(name);
        b->pos = {x, y};
        b->size = {300, 100};
        b->shortcut = key;
        b->onClick = [name] { ++clicks[name]; };
        return b;
    };
    for (int i = 0; i < 4; ++i)
        button("action" + std::to_string(i), 200.0f + (i % 2) * 350, 1000.0f + (i / 2) * 120, std::to_string(i + 1));
    button("yes", 200, 850, "enter");
    button("no", 550, 850, "escape");
    button("bag", 650, 60, "i");
    auto* grid = root.AddChild<ui::Grid>("list");
    grid->pos = {375, 400};
    grid->size = {600, 300};
    grid->cellSize = {600, 100};
    for (int i = 0; i < 10; ++i) {
        auto* plate = grid->AddChild<ui::Button>("plate" + std::to_string(i));
        plate->size = {600, 100};
        std::string name = plate->name;
        plate->onClick = [name] { ++clicks[name]; };
    }
    grid->Reposition();
    auto* in = root.AddChild<ui::TextInput>("name");
    in->pos = {375, 650};
    in->size = {400, 80};
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        clicks.clear();
        SceneManager::Register("SdlInputTest", BuildInputScene);
        SceneManager::LoadScene("SdlInputTest");
        Engine::Frame(Time::kFixedStep);
        // A 1000 x 1334 window: 125-pixel bars on both sides.
        tr.SetLetterbox(Letterbox::Fit(1000, 1334, 1000, 1334));
    }
    void TearDown() override { Engine::Reset(); }

    ui::Node* Node(const std::string& name) { return SceneManager::Current()->Root().Find(name); }
    // Window coordinates of a design point.
    SDL_Point Win(float x, float y) {
        ui::Rect r = tr.Box().ToOutput(ui::Rect{x, y, 0, 0});
        return SDL_Point{static_cast<int>(r.x / tr.Box().pointScaleX), static_cast<int>(r.y / tr.Box().pointScaleY)};
    }
    void Mouse(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        SDL_Point p = Win(x, y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = p.x;
            e.motion.y = p.y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = p.x;
            e.button.y = p.y;
        }
        tr.Handle(e);
    }
    void Click(float x, float y) {
        Mouse(SDL_MOUSEBUTTONDOWN, x, y);
        Mouse(SDL_MOUSEBUTTONUP, x, y);
    }
    void Key(SDL_Keycode k, Uint8 repeat = 0, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        tr.Handle(e);
    }
    void Text(Uint32 type, const char* utf8) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_TEXTINPUT)
            SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        else
            SDL_strlcpy(e.edit.text, utf8, sizeof e.edit.text);
        tr.Handle(e);
    }
    InputTranslator tr;
};

}  // namespace

TEST_F(InputTest, TapsThroughTheLetterboxReachTheNodeUnderThePointer) {
    Click(200, 1000);
    Click(550, 1120);
    EXPECT_EQ(clicks["action0"], 1);
    EXPECT_EQ(clicks["action3"], 1);
    EXPECT_EQ(clicks["action1"], 0);
    // The same spot on a HiDPI output (pixels twice the points) hits the same node.
    tr.SetLetterbox(Letterbox::Fit(2000, 2668, 1000, 1334));
    Click(550, 1000);
    EXPECT_EQ(clicks["action1"], 1);
    // A click in the left bar is outside the design: nothing is tapped.
    SDL_Event down{}, up{};
    down.type = SDL_MOUSEBUTTONDOWN;
    up.type = SDL_MOUSEBUTTONUP;
    down.button.button = up.button.button = SDL_BUTTON_LEFT;
    down.button.x = up.button.x = 40;
    down.button.y = up.button.y = 500;
    tr.Handle(down);
    tr.Handle(up);
    int total = 0;
    for (auto& kv : clicks) total += kv.second;
    EXPECT_EQ(total, 3);
}

TEST_F(InputTest, APressShowsPressedAndOnlyAReleaseOnTheSameNodeTaps) {
    ui::Node* a0 = Node("action0");
    Mouse(SDL_MOUSEBUTTONDOWN, 200, 1000);
    EXPECT_TRUE(a0->pressed);
    EXPECT_EQ(clicks["action0"], 0);  // nothing happens before the release
    Mouse(SDL_MOUSEMOTION, 200, 800);  // slides off
    EXPECT_FALSE(a0->pressed);
    Mouse(SDL_MOUSEMOTION, 210, 1005);  // and back
    EXPECT_TRUE(a0->pressed);
    Mouse(SDL_MOUSEBUTTONUP, 550, 1000);  // released over another button
    EXPECT_FALSE(a0->pressed);
    EXPECT_EQ(clicks["action0"], 0);
    EXPECT_EQ(clicks["action1"], 0);
    // The right button and synthetic mouse events from touch are not taps.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    SDL_Point p = Win(200, 1000);
    e.button.x = p.x;
    e.button.y = p.y;
    tr.Handle(e);
    e.type = SDL_MOUSEBUTTONUP;
    tr.Handle(e);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.type = SDL_MOUSEBUTTONDOWN;
    tr.Handle(e);
    e.type = SDL_MOUSEBUTTONUP;
    tr.Handle(e);
    EXPECT_EQ(clicks["action0"], 0);
}

TEST_F(InputTest, TouchTapsWithTheFirstFinger) {
    const Letterbox& lb = tr.Box();
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        ui::Rect r = lb.ToOutput(ui::Rect{x, y, 0, 0});
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = r.x / lb.outW;
        e.tfinger.y = r.y / lb.outH;
        tr.Handle(e);
    };
    finger(SDL_FINGERDOWN, 7, 550, 1000);
    EXPECT_TRUE(Node("action1")->pressed);
    finger(SDL_FINGERDOWN, 8, 200, 1000);  // a second finger is ignored
    finger(SDL_FINGERUP, 8, 200, 1000);
    finger(SDL_FINGERUP, 7, 550, 1000);
    EXPECT_EQ(clicks["action1"], 1);
    EXPECT_EQ(clicks["action0"], 0);
}

TEST_F(InputTest, WheelAndDragScrollTheGridUnderThePointer) {
    auto* grid = static_cast<ui::Grid*>(Node("list"));
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = -1;  // towards the user: further down the list
    SDL_Point p = Win(375, 400);
    w.wheel.mouseX = p.x;
    w.wheel.mouseY = p.y;
    tr.Handle(w);
    EXPECT_FLOAT_EQ(grid->scroll, InputTranslator::kWheelStep);
    w.wheel.y = 5;  // back up, stopping at the top
    tr.Handle(w);
    EXPECT_FLOAT_EQ(grid->scroll, 0.0f);
    // Over something that is not a list, the wheel does nothing.
    p = Win(200, 1000);
    w.wheel.mouseX = p.x;
    w.wheel.mouseY = p.y;
    w.wheel.y = -1;
    tr.Handle(w);
    EXPECT_FLOAT_EQ(grid->scroll, 0.0f);

    // Dragging a plate upwards scrolls the list and taps nothing.
    Mouse(SDL_MOUSEBUTTONDOWN, 375, 500);
    Mouse(SDL_MOUSEMOTION, 375, 450);
    Mouse(SDL_MOUSEMOTION, 375, 380);
    Mouse(SDL_MOUSEBUTTONUP, 375, 380);
    EXPECT_NEAR(grid->scroll, 120.0f, 1.0f);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(clicks["plate" + std::to_string(i)], 0);
    // A plate scrolled into view is tapped where it is now drawn.
    Click(375, 300);  // scrolled by 120, plate 1 spans 230..330
    EXPECT_EQ(clicks["plate1"], 1);
}

TEST_F(InputTest, KeysAnswerLikeTheTextFrontEnd) {
    struct Case {
        SDL_Keycode key;
        const char* node;
    } cases[] = {{SDLK_1, "action0"},    {SDLK_2, "action1"},    {SDLK_3, "action2"},
                 {SDLK_4, "action3"},    {SDLK_KP_1, "action0"}, {SDLK_RETURN, "yes"},
                 {SDLK_KP_ENTER, "yes"}, {SDLK_ESCAPE, "no"},    {SDLK_i, "bag"}};
    for (const Case& c : cases) {
        clicks.clear();
        Key(c.key);
        EXPECT_EQ(clicks[c.node], 1) << SDL_GetKeyName(c.key);
        int total = 0;
        for (auto& kv : clicks) total += kv.second;
        EXPECT_EQ(total, 1) << SDL_GetKeyName(c.key);
    }
    clicks.clear();
    Key(SDLK_1, 1);  // auto-repeat of a held key
    Key(SDLK_1, 0, KMOD_LCTRL);  // a desktop shortcut, not the game's
    Key(SDLK_5);
    int total = 0;
    for (auto& kv : clicks) total += kv.second;
    EXPECT_EQ(total, 0);
}

TEST_F(InputTest, TextEntryTakesUtf8AndTheInputMethodsComposition) {
    auto* in = static_cast<ui::TextInput*>(Node("name"));
    Click(375, 650);
    ASSERT_EQ(ui::FocusedInput(), in);
    Text(SDL_TEXTEDITING, "う");
    EXPECT_EQ(tr.Composition(), "う");
    Key(SDLK_BACKSPACE);  // the input method's own key while it composes
    Text(SDL_TEXTINPUT, "ヴァデレズ");
    EXPECT_EQ(tr.Composition(), "");
    EXPECT_EQ(in->text, "ヴァデレズ");
    // Digits and I are text now, not shortcuts.
    Key(SDLK_1);
    Key(SDLK_i);
    Text(SDL_TEXTINPUT, "1");
    EXPECT_EQ(clicks["action0"], 0);
    EXPECT_EQ(clicks["bag"], 0);
    EXPECT_EQ(in->text, "ヴァデレズ1");
    Key(SDLK_BACKSPACE);
    Key(SDLK_BACKSPACE, 1);  // held: repeats
    EXPECT_EQ(in->text, "ヴァデレ");
    std::string submitted;
    in->onSubmit = [&](const std::string& t) { submitted = t; };
    Key(SDLK_RETURN);
    EXPECT_EQ(submitted, "ヴァデレ");
}

// What the input method or the system hands over as text is taken only when well-formed and
// within the field's limit; a click beside the field ends its entry (the name is confirmed).
TEST_F(InputTest, TextEntryRefusesMalformedTextAndEndsOnAClickElsewhere) {
    auto* in = static_cast<ui::TextInput*>(Node("name"));
    in->maxChars = 4;
    std::vector<ui::TextRefusal> told;
    in->onRefused = [&](ui::TextRefusal r) { told.push_back(r); };
    Click(375, 650);
    ASSERT_EQ(ui::FocusedInput(), in);
    Text(SDL_TEXTINPUT, "ab");
    Text(SDL_TEXTINPUT, "c\xe9");
    Text(SDL_TEXTINPUT, "\xed\xa0\x80");
    EXPECT_EQ(in->text, "ab");
    Text(SDL_TEXTINPUT, "cdef");
    EXPECT_EQ(in->text, "abcd");
    EXPECT_EQ(told,
              (std::vector<ui::TextRefusal>{ui::TextRefusal::NotUtf8, ui::TextRefusal::NotUtf8, ui::TextRefusal::TooLong}));
    Click(375, 200);  // nothing there
    EXPECT_EQ(ui::FocusedInput(), nullptr);
    Click(375, 650);
    Click(200, 1000);
    EXPECT_EQ(ui::FocusedInput(), nullptr);
    EXPECT_EQ(clicks["action0"], 1) << "the click still acts";
}

TEST_F(InputTest, APressForgetsANodeThatWasDestroyed) {
    Mouse(SDL_MOUSEBUTTONDOWN, 200, 1000);
    Node("action0")->Destroy();
    Mouse(SDL_MOUSEMOTION, 205, 1000);
    Mouse(SDL_MOUSEBUTTONUP, 205, 1000);  // must not touch the dead node
    EXPECT_EQ(clicks["action0"], 0);
}

// The run screen: a tap and a key on the desktop do what `tap` does in a script.
TEST(InputOnTheRunScreen, DesktopInputMatchesTheTextFrontEnd) {
    Options opt;
    opt.memory = true;
    opt.seed = 7;
    opt.seedGiven = true;
    opt.lang = "en";
    opt.clock = "2026-12-22T10:00:00";
    opt.scene = "Main";
    opt.area = 0;
    auto play = [&](const std::function<void()>& act) {
        Engine::Reset();
        std::string error;
        if (!SetUpApp(opt, error)) return "setup: " + error;
        std::ostringstream out;
        std::istringstream settle("wait 5\ntap hint\nwait 1\n");  // past the first tutorial hint
        RunScript(settle, out);
        act();
        std::istringstream rest("wait 3\nlog\nscreen\n");
        std::ostringstream shown;
        RunScript(rest, shown);
        ShutDownApp();
        return shown.str();
    };
    std::string scripted = play([] {
        std::istringstream tap("tap action0\n");
        std::ostringstream o;
        RunScript(tap, o);
    });
    ASSERT_EQ(scripted.find("setup:"), std::string::npos) << scripted;
    InputTranslator tr;
    tr.SetLetterbox(Letterbox::Fit(900, 1334, 900, 1334));
    std::string clicked = play([&] {
        ui::Node* b = ui::FindTarget(SceneManager::Current()->Root(), "action0");
        ASSERT_NE(b, nullptr);
        ui::Rect r = tr.Box().ToOutput(b->WorldRect());
        SDL_Event e{};
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(r.x + r.w / 2);
        e.button.y = static_cast<int>(r.y + r.h / 2);
        e.type = SDL_MOUSEBUTTONDOWN;
        tr.Handle(e);
        e.type = SDL_MOUSEBUTTONUP;
        tr.Handle(e);
    });
    std::string keyed = play([&] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_1;
        tr.Handle(e);
    });
    std::string untouched = play([] {});
    EXPECT_NE(untouched, scripted);  // the tap did something to compare
    EXPECT_EQ(clicked, scripted);
    EXPECT_EQ(keyed, scripted);
    Engine::Reset();
}
