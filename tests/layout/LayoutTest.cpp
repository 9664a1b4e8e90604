// Every screen of the game, in both languages, at a tall phone (750 x 1334), a small phone
// (450 x 800), a landscape desktop (1280 x 720) and the smallest window the desktop allows, laid out with the real font: no text or
// button over or outside its window's frame, no two targets on one spot, no text too small, and
// every target a finger's own 44 x 44 CSS px on a 320 px wide phone.
//
// VADEREZ_LAYOUT_SHOTS=DIR also writes each screen as DIR/SCREEN-LANG-WxH.png.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "LayoutProbe.h"
#include "app/TextCommands.h"
#include "frontends/sdl/Fonts.h"
#include "frontends/sdl/SdlCanvas.h"
#include "frontends/sdl/SdlFrontend_internal.h"
#include "home/ScialWindow.h"
#include "platform/Ads.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/ui/ModalStack.h"
#include "platform/ui/Screen.h"
#include "run/GameControoler.h"
#include "run/ResultWindow.h"
#include "scenes/Scenes.h"
#include "services/SettingWindow.h"
#include "state/GlobalParam.h"
#include "state/SaveData.h"
#include "state/SettingManerger.h"

namespace {

struct Size {
    int w, h;
};
// The smallest window the desktop allows comes last: text must stay readable there too.
const Size kSizes[] = {{750, 1334}, {450, 800}, {1280, 720}, {sdlfe::kMinOutputW, sdlfe::kMinOutputH}};

// A screen: the scene it is in and the commands (the text front-end's) that bring it up.
struct ScreenCase {
    const char* name;
    const char* scene;
    std::vector<std::string> steps;
    // For a window no short play reaches (a run's end, the review prompt): opened by its
    // component's own opener after the steps, then given a few seconds.
    std::function<void(SettingManerger&)> open = nullptr;
};

// A character as the build window leaves it, every tutorial seen, no login bonus due, a few
// things carried and in the item box.
const std::vector<std::string> kCharacter = {
    "setpref PlayerDataInstance int 1",
    "setpref PlayerName string Ziredudar",
    "setpref BGMVol float 80",
    "setpref SEVol float 100",
    "setpref PlayerBaseAbirtyPoints1 int 5",
    "setpref PlayerBaseAbirtyPoints2 int 30",
    "setpref PlayerBaseAbirtyPoints3 int 30",
    "setpref PlayerBaseAbirtyPoints4 int 30",
    "setpref PlayerBaseAbirtyPoints5 int 30",
    "setpref PlayerBaseAbirtyPoints6 int 30",
    "setpref PlayerBaseAbirtyPoints7 int 30",
    "setpref PlayerBaseAbirtyPoints8 int 5",
    "setpref MainWeaponID int -1",
    "setpref MainArmerID int -1",
    "setpref EquipPark0 int -1",
    "setpref EquipPark1 int -1",
    "setpref EquipPark2 int -1",
    "setpref EquipPark3 int -1",
    "setpref PlayerHP int 80",
    "setpref PlayerHangryNum int 60",
    "setpref Tyutoreal0 int 1",
    "setpref Tyutoreal1 int 1",
    "setpref Tyutoreal2 int 1",
    "setpref Tyutoreal3 int 1",
    "setpref Tyutoreal4 int 1",
    "setpref GetLoginBunasTime string 639335304000000000",
    "setpref GrowPoints int 400",
    "setpref SpecialPoints int 300",
    "setpref ParkGatyaTcikets int 2",
    "setpref HaveItem0 string 1:1:",
    "setpref HaveItem1 string 25:1:",
    "setpref HaveItem2 string 30:3:",
    "setpref HaveItem3 string 12:1:",
    "setpref ItemBox_ItemID0 int 26",
    "setpref ItemBox_ItemUseNum0 int 1",
    "setpref ParkData0 string 0:38:38:20:-1:0:",
    "setpref ParkData1 string 1:5:5:10:-1:0:",
    "setpref EquipPark0 int 0",
};

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<std::string> AtHome(const std::vector<std::string>& steps) { return With(With(kCharacter, {"wait 4"}), steps); }
std::vector<std::string> InRun(const std::vector<std::string>& steps) {
    return With(With(kCharacter, {"settle 20"}), steps);
}

std::vector<ScreenCase> Screens() {
    return {
        // The safe house and each of its windows.
        {"home", "Home", AtHome({})},
        {"home-tutorial", "Home", {"setpref PlayerDataInstance int 1", "setpref PlayerName string Ziredudar", "wait 8"}},
        {"home-tutorial-marker",
         "Home",
         {"setpref PlayerDataInstance int 1", "setpref PlayerName string Ziredudar", "wait 8", "tap tutorial.ok", "wait 0.5"}},
        {"home-login", "Home", With(kCharacter, {"delpref GetLoginBunasTime", "wait 4"})},
        {"alchemy-magic", "Home", AtHome({"tap alchemy", "tap tab0", "wait 0.5"})},
        {"alchemy-weapons", "Home", AtHome({"tap alchemy", "wait 0.5"})},
        {"alchemy-other", "Home", AtHome({"tap alchemy", "tap tab3", "wait 0.5"})},
        {"alchemy-recipe", "Home", AtHome({"tap alchemy", "tap recipe1", "wait 0.5"})},
        {"character", "Home", AtHome({"tap character", "wait 0.5"})},
        {"perks", "Home", AtHome({"tap character", "tap slot0", "wait 0.5"})},
        {"perk-draw", "Home", AtHome({"tap perkMachine", "wait 0.5"})},
        {"perk-drawn", "Home", AtHome({"tap perkMachine", "tap yes", "wait 1"})},
        {"abilities", "Home", AtHome({"tap character", "tap unit.abilities", "wait 0.5"})},
        {"abilities-help", "Home", AtHome({"tap character", "tap unit.abilities", "tap build.help", "wait 0.5"})},
        {"floors", "Home", AtHome({"tap door", "wait 0.5"})},
        {"upgrades", "Home", AtHome({"tap upgrades", "wait 0.5"})},
        {"rest", "Home", AtHome({"tap bed", "wait 0.5"})},
        {"rested", "Home", AtHome({"tap bed", "tap yes", "settle 10"})},
        {"item-box", "Home", AtHome({"tap itemBox", "wait 0.5"})},
        {"bag", "Home", AtHome({"tap bag", "wait 0.5"})},
        {"item-page", "Home", AtHome({"tap bag", "tap cell0", "wait 0.5"})},
        {"treat", "Home", AtHome({"tap treat", "wait 0.5"})},
        {"repair", "Home", AtHome({"tap repair", "wait 0.5"})},
        // The services.
        {"shop", "Home", AtHome({"tap shop", "wait 0.5"})},
        {"shop-bought", "Home", AtHome({"tap shop", "wait 0.5", "tap shop.plate0", "wait 0.5"})},
        // The first press signs in (a note in English), the board may follow at once.
        {"ranking", "Home", AtHome({"tap ranking", "wait 3", "?tap ranking", "wait 0.5"})},
        {"help", "Home", AtHome({"tap help", "wait 0.5"})},
        {"help-page0", "Home", AtHome({"tap help", "tap help.topic0", "wait 0.5"})},
        {"help-page3", "Home", AtHome({"tap help", "tap help.topic3", "wait 0.5"})},
        {"help-page5", "Home", AtHome({"tap help", "tap help.topic5", "wait 0.5"})},
        {"settings", "Home", AtHome({"tap settings", "wait 0.5"})},
        {"review", "Home", AtHome({}), [](SettingManerger& s) { s.scialWindow->ShowReviewWindow(); }},
        // A run.
        {"run", "Main", InRun({})},
        {"run-bag", "Main", InRun({"tap bag", "wait 0.5"})},
        {"run-item-page", "Main", InRun({"tap bag", "tap cell0", "wait 0.5"})},
        {"run-help", "Main", InRun({"tap help", "wait 0.5"})},
        {"run-tutorial", "Main", With(kCharacter, {"setpref Tyutoreal1 int 0", "settle 20"})},
        {"run-item-box", "Main", InRun({"tap obj0", "wait 0.5"})},
        {"run-item-box-list", "Main", InRun({"tap obj0", "wait 0.5", "tap no", "wait 0.5"})},
        {"run-result", "Main", InRun({}), [](SettingManerger& s) { s.resultWindow->ShowResult(false); }},
        {"run-game-over", "Main", InRun({}), [](SettingManerger& s) { s.gameOverResult->ShowResult(true); }},
        {"run-onward", "Main", InRun({"tap action0", "settle 20"})},
        {"run-onward2", "Main", InRun({"tap action0", "settle 20", "?tap action0", "settle 20"})},
        // The story.
        {"story", "Opning", {"wait 1.2"}},
        {"story-build", "Opning", {"wait 0.1", "tap skip", "wait 3"}},
        {"story-build-help", "Opning", {"wait 0.1", "tap skip", "wait 3", "tap build.help", "wait 0.5"}},
        {"ending", "Opning", {"wait 0.1", "tap skip", "wait 3"}},
    };
}

}  // namespace

class LayoutTest : public GameFixture, public ::testing::WithParamInterface<const char*> {
protected:
    LayoutTest() : GameFixture(5) {}
    void SetUp() override {
        sdlfe::FontChoice f;
        std::string err;
        if (!sdlfe::FindFont("", f, err)) GTEST_SKIP() << "no Noto Sans CJK JP (fonts-noto-cjk)";
        font_ = f;
        GameFixture::SetUp();
        TTF_Init();
        const std::string lang = GetParam();
        Device::SetLanguageOverride(lang);
        GlobalParam.langage = lang == "ja" ? 0 : 1;
        Device::FixClock("2026-12-22T10:00:00");
        Ads::Reset();
        Scenes::RegisterAll();
        if (const char* d = std::getenv("VADEREZ_LAYOUT_SHOTS")) shots_ = d;
    }
    void TearDown() override {
        GameFixture::TearDown();
        TTF_Quit();
    }

    // Starts the scene afresh and plays the steps.
    bool Bring(const ScreenCase& s) {
        Engine::Reset();
        Prefs::UseMemory();
        Rand::ClearScripted();
        Rand::Seed(5);
        const int lang = GlobalParam.langage;
        GlobalParam = GlobalParamState{};
        GlobalParam.langage = lang;
        Ads::Reset();
        Scenes::RegisterAll();
        bool loaded = false;
        for (const std::string& step : s.steps) {
            if (!loaded && step.rfind("setpref", 0) != 0 && step.rfind("delpref", 0) != 0) {
                if (std::string(s.scene) == "Opning") {
                    GetState::GameDataInstance();
                    GlobalParam.endingFlg = std::string(s.name) == "ending";
                }
                if (!SceneManager::LoadScene(s.scene)) return false;
                SceneManager::ApplyPending();
                loaded = true;
            }
            // A step marked "?" may find nothing to do (the screen already shows what it asks for).
            const bool optional = step[0] == '?';
            const std::string out = Cmd(optional ? step.substr(1) : step);
            if (!optional && out.find("error:") != std::string::npos) {
                ADD_FAILURE() << s.name << " " << GetParam() << ": " << step << "\n" << out;
                return false;
            }
        }
        if (!loaded) {
            if (!SceneManager::LoadScene(s.scene)) return false;
            SceneManager::ApplyPending();
            Run(1);
        }
        if (s.open) {
            SettingManerger* setting = SceneManager::Current()->Find<SettingManerger>();
            if (!setting) return false;
            s.open(*setting);
            Run(3);
        }
        EXPECT_EQ(SceneManager::CurrentName(), s.scene) << s.name;
        return SceneManager::CurrentName() == s.scene;
    }

    // Lays the current screen out at each size; every fault is reported with the screen's name.
    void CheckAtEverySize(const std::string& name, std::vector<std::string>* allFaults = nullptr) {
        for (const Size& sz : kSizes) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, sz.w, sz.h, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
            {
                sdlfe::SdlCanvas canvas(renderer, VADEREZ_ASSET_DIR);
                std::string err;
                ASSERT_TRUE(canvas.OpenFont(font_.path, font_.faceIndex, err)) << err;
                canvas.SetLetterbox(frontend::Letterbox::Fit(sz.w, sz.h));
                const bool shoot = !shots_.empty();
                layout::Probe probe(canvas, shoot);
                ui::Node& root = SceneManager::Current()->Root();
                probe.Walk(root);
                const std::string where = name + " " + GetParam() + " " + std::to_string(sz.w) + "x" + std::to_string(sz.h);
                std::vector<std::string> faults = layout::Check(root, probe, canvas.Box().scale);
                // Hit areas are in design pixels, the same at every size: checked once.
                if (&sz == &kSizes[0])
                    for (const std::string& f : layout::CrowdedTargets(root, probe))
                        faults.push_back(f + " at 320 CSS px wide");
                for (const std::string& f : faults) {
                    if (allFaults)
                        allFaults->push_back(where + ": " + f);
                    else
                        ADD_FAILURE() << where << ": " << f;
                }
                if (shoot) {
                    SDL_RenderPresent(renderer);
                    std::filesystem::create_directories(shots_);
                    const std::string file = shots_ + "/" + name + "-" + GetParam() + "-" + std::to_string(sz.w) + "x" +
                                             std::to_string(sz.h) + ".png";
                    IMG_SavePNG(surface, file.c_str());
                }
            }
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
    }

    sdlfe::FontChoice font_;
    std::string shots_;
};

TEST_P(LayoutTest, EveryScreenKeepsItsTextAndButtonsInsideTheirFrames) {
    for (const ScreenCase& s : Screens()) {
        SCOPED_TRACE(s.name);
        if (Bring(s)) CheckAtEverySize(s.name);
    }
}

// The keyboard focus and the accessible layer take the window in front from the scene's modal
// stack: a modal panel in sight that the stack does not know would let them read what is behind.
TEST_P(LayoutTest, TheModalStackKnowsTheWindowInFrontOnEveryScreen) {
    auto names = [](const std::vector<ui::Node*>& nodes) {
        std::string out;
        for (const ui::Node* n : nodes) out += n->name + " ";
        return out;
    };
    for (const ScreenCase& s : Screens()) {
        SCOPED_TRACE(s.name);
        if (!Bring(s)) continue;
        ui::Node& root = SceneManager::Current()->Root();
        ui::ModalStack* stack = ui::ModalStack::OfRoot(&root);
        ASSERT_NE(stack, nullptr) << s.name;
        // In the order they are drawn, the window in front last.
        EXPECT_EQ(names(stack->Modals()), names(ui::ShownModals(root))) << s.name << " " << GetParam();
    }
}

// At a larger text size the screens' texts may wrap or run over, but the window that sets the
// size stays readable and tappable at every step.
TEST_P(LayoutTest, TheSettingsWindowFitsAtEveryTextSize) {
    ASSERT_TRUE(Bring({"settings", "Home", AtHome({"tap settings", "wait 0.5"})}));
    for (int step = 1; step < kTextSizeSteps; ++step) {
        ASSERT_EQ(Cmd("tap textSize.plus").find("error:"), std::string::npos) << step;
        Run(1);
        std::vector<std::string> faults;
        CheckAtEverySize("settings-text" + std::to_string(step), &faults);
        for (const std::string& f : faults)
            if (f.find("settingsWindow") != std::string::npos) ADD_FAILURE() << f;
    }
    EXPECT_NE(Cmd("tap textSize.plus").find("error:"), std::string::npos) << "the largest step is the last";
    EXPECT_EQ(Prefs::GetInt("TextSize"), kTextSizeSteps - 1);
    EXPECT_FLOAT_EQ(ui::TextScale(), TextSizeFactor(kTextSizeSteps - 1));
    ASSERT_TRUE(Bring({"settings", "Home", AtHome({})}));
    EXPECT_FLOAT_EQ(ui::TextScale(), 1.0f) << "a save without the key has the default size";
}

// Every room layout of a run (and every boss room) keeps its objects clear of the HUD's
// buttons, the log and each other.
TEST_P(LayoutTest, EveryRoomLayoutKeepsItsObjectsClearOfTheHud) {
    ASSERT_TRUE(Bring({"run", "Main", InRun({})}));
    GameControoler* game = SceneManager::Current()->Find<GameControoler>();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->roomLayer, nullptr);
    std::vector<const RoomTemplate*> rooms(game->baseRoomObj.begin(), game->baseRoomObj.end());
    ASSERT_EQ(rooms.size(), 79u);
    rooms.insert(rooms.end(), game->bossRoom.begin(), game->bossRoom.end());
    for (size_t id = 0; id < rooms.size(); ++id) {
        if (!rooms[id]) continue;
        for (auto& c : game->roomLayer->Children()) c->active = false;
        ui::Node* room = rooms[id]->Instantiate(*game->roomLayer);
        const std::string name = id < 79 ? "room" + std::to_string(id) : "boss" + std::to_string(id - 79);
        CheckAtEverySize(name);
        room->Destroy();
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LayoutTest, ::testing::Values("en", "ja"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });
