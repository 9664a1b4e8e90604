// The layout check on small hand-made screens: each kind of fault it looks for is found, and
// a clean window passes.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LayoutProbe.h"
#include "frontends/sdl/Fonts.h"
#include "frontends/sdl/SdlCanvas.h"
#include "platform/ui/Widgets.h"
#include "scenes/SceneKit.h"

namespace {

// Every test gets a canvas on a 750 x 1334 software surface, a bare root node and one framed
// panel. It adds its own children to the panel and asks Faults() what the check makes of them. The
// canvas serves only to measure text, since the probe is made with forwarding off.
class ProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        sdlfe::FontChoice f;
        std::string err;
        if (!sdlfe::FindFont("", f, err)) GTEST_SKIP() << "no Noto Sans CJK JP (fonts-noto-cjk)";
        TTF_Init();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        canvas_ = std::make_unique<sdlfe::SdlCanvas>(renderer_, VADEREZ_ASSET_DIR);
        ASSERT_TRUE(canvas_->OpenFont(f.path, f.faceIndex, err)) << err;
        root_ = std::make_unique<ui::Node>("root");
        // With the pivot at its corner, the root's children are placed from there, so 375, 667 is
        // the middle of the design area. The panel's own children are placed from the panel's
        // centre, with y growing downwards.
        root_->pivot = {0, 0};
        root_->size = {ui::kDesignWidth, ui::kDesignHeight};
        // A window 600 x 400 at the centre: its inner rule lies 21 pixels in.
        panel_ = scenekit::AddSprite(*root_, "panel", "ui_panel", 375, 667, 600, 400);
        // Makes the panel a window that holds back what lies behind it;
        // WhatAWindowCoversIsNotComparedWithIt depends on this.
        panel_->blocksInput = true;
    }
    void TearDown() override {
        // The canvas goes before the renderer it was built on, and the renderer before the surface
        // it draws into.
        root_.reset();
        canvas_.reset();
        // A skipped SetUp still leads here, with both pointers null.
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        TTF_Quit();
    }
    // The walk has to come first, because Check judges what the probe recorded. The scale reaches
    // Check alone, so 0.5 leaves the layout as it is and halves the output size of text.
    std::vector<std::string> Faults(float scale = 1.0f) {
        layout::Probe probe(*canvas_, false);
        probe.Walk(*root_);
        return layout::Check(*root_, probe, scale);
    }
    static bool Any(const std::vector<std::string>& faults, const std::string& part) {
        for (const auto& f : faults)
            if (f.find(part) != std::string::npos) return true;
        return false;
    }
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<sdlfe::SdlCanvas> canvas_;
    std::unique_ptr<ui::Node> root_;
    ui::Sprite* panel_ = nullptr;
};

// The buttons span -220 to -20 and 20 to 220, clear of each other and of the inner rule at 279. At
// scale 0.5 the smallest text, 28, still comes out at 14 pixels, above the minimum of 12.
TEST_F(ProbeTest, ACleanWindowPasses) {
    scenekit::AddLabel(*panel_, "title", 0, -120, 400, 50, 32, ui::Align::Center, true)->SetText("Settings");
    scenekit::AddButton(*panel_, "ok", -120, 110, 200, 80, 28, "OK");
    scenekit::AddButton(*panel_, "close", 120, 110, 200, 80, 28, "Close");
    EXPECT_TRUE(Faults().empty()) << Faults().front();
    EXPECT_TRUE(Faults(0.5f).empty());
}

TEST_F(ProbeTest, EachKindOfFaultIsFound) {
    struct Case {
        const char* name;
        std::function<void(ui::Node&)> build;
        // A part of the expected message: the kind of fault, or the node's path with a space to
        // end its name. Further faults in the same case do no harm.
        const char* found;
    };
    const Case cases[] = {
        {"a label against the left rule",
         [](ui::Node& p) { scenekit::AddLabel(p, "side", -250, 0, 100, 40, 28)->SetText("Music"); },
         "over or outside the frame"},
        {"a heading on the top rule",
         [](ui::Node& p) { scenekit::AddLabel(p, "head", 0, -190, 300, 40, 28, ui::Align::Center)->SetText("Lv.1"); },
         "over or outside the frame"},
        {"a button on the bottom rule", [](ui::Node& p) { scenekit::AddButton(p, "low", 0, 190, 200, 60, 28, "OK"); },
         "panel/low "},
        {"a button in a corner piece", [](ui::Node& p) { scenekit::AddButton(p, "corner", -257, -162, 40, 30, 24, ""); },
         "panel/corner "},
        {"two buttons on one spot",
         [](ui::Node& p) {
             // The two span -140 to 60 and -60 to 140, so they share 120 design pixels.
             scenekit::AddButton(p, "a", -40, 0, 200, 80, 28, "Yes");
             scenekit::AddButton(p, "b", 40, 0, 200, 80, 28, "No");
         },
         "overlap"},
        {"a word wider than its label",
         [](ui::Node& p) { scenekit::AddLabel(p, "narrow", 0, 0, 60, 40, 28)->SetText("Transmutation"); },
         "runs out of its label"},
        {"two labels running into each other",
         [](ui::Node& p) {
             scenekit::AddLabel(p, "name", -100, 0, 200, 40, 28)->SetText("Alchemy ability");
             scenekit::AddLabel(p, "value", 40, 0, 120, 40, 28)->SetText("30/100");
         },
         "overlap"},
        {"small text", [](ui::Node& p) { scenekit::AddLabel(p, "tiny", 0, 0, 300, 40, 20)->SetText("fine print"); },
         "is 10.0 px"},
        {"a number on a bar",
         [](ui::Node& p) {
             auto* bar = p.AddChild<ui::ProgressBar>("bar");
             bar->size = {250, 30};
             bar->value = 0.5f;
             scenekit::AddLabel(p, "num", 0, 0, 250, 30, 24, ui::Align::Center)->SetText("60/100");
         },
         "lies on the bar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one panel, and a child left from the case before could supply the fault
        // this one looks for.
        panel_->DestroyChildren();
        c.build(*panel_);
        // At this scale the 20 pixel label comes out at 10.0, while the 24 pixel number on the bar
        // lands exactly on the minimum of 12.
        const auto faults = Faults(0.5f);
        EXPECT_TRUE(Any(faults, c.found)) << (faults.empty() ? std::string("no fault") : faults.front());
    }
}

TEST_F(ProbeTest, WhatAWindowCoversIsNotComparedWithIt) {
    // A button of the screen under the window is held back by it: no overlap, no frame fault.
    auto* under = scenekit::AddButton(*root_, "under", 375, 667, 300, 100, 28, "Bag");
    // Puts the button behind the panel although it was added later. It lies wholly within the
    // panel and under "ok", so comparing the two would report an overlap.
    under->depth = -1;
    scenekit::AddButton(*panel_, "ok", 0, 0, 200, 80, 28, "OK");
    EXPECT_TRUE(Faults().empty()) << Faults().front();
}

}  // namespace
