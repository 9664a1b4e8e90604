#include <gtest/gtest.h>

#include "SdlTestUtil.h"
#include "frontends/sdl/SdlFrontend.h"
#include "frontends/sdl/SdlFrontend_internal.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"

using frontend::Letterbox;

namespace {
const char* kSquare =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
    "<rect x=\"0\" y=\"0\" width=\"64\" height=\"64\" fill=\"#ffffff\"/></svg>";
const ui::Color kWhite{1, 1, 1, 1};
}  // namespace

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveFont()) GTEST_SKIP() << "no Noto Sans CJK JP (fonts-noto-cjk)";
    }
};

TEST_F(CanvasTest, TextIsDrawnInItsColourWithinTheWidthItMeasures) {
    // At several output scales the ink of a mixed Japanese/English run lies inside the
    // measured advance and fills most of it, so line wrapping and drawing agree.
    for (int outW : {750, 375, 1500}) {
        int outH = outW * 1334 / 750;
        TempAssets assets;
        Offscreen off(outW, outH, assets.Path());
        sdlfe::SdlCanvas& c = *off.canvas;
        ASSERT_TRUE(c.HasFont());
        const std::string text = "Hello 世界のゴブリン";
        float measured = c.MeasureText(text, 32);
        c.Begin();
        c.DrawText(text, 10, 10, 32, ui::Color::Rgb(0xffdd88));
        c.End();
        float s = c.Box().scale;
        int x0, x1;
        ASSERT_TRUE(off.InkExtent(0, 0, outW, static_cast<int>(60 * s), 0xff000000, x0, x1)) << outW;
        float inkLeft = x0 / s - 10, inkRight = x1 / s - 10;
        EXPECT_GE(inkLeft, -1.0f) << outW;
        EXPECT_LE(inkRight, measured + 1.0f) << outW;
        EXPECT_GT(inkRight, measured * 0.9f) << outW;
        // A pixel well inside a stroke carries the requested colour.
        bool found = false;
        for (int y = 0; y < 60 * s && !found; ++y)
            for (int x = 0; x < outW && !found; ++x) {
                uint32_t p = off.At(x, y);
                found = Offscreen::R(p) == 0xff && Offscreen::G(p) == 0xdd && Offscreen::B(p) == 0x88;
            }
        EXPECT_TRUE(found) << outW;
        // The design width of a run hardly depends on the output size.
        EXPECT_NEAR(measured, EstimateTextWidth(text, 32), 32 * 3.0f);
    }
}

TEST_F(CanvasTest, UnchangedTextIsNotRasterisedAgain) {
    TempAssets assets;
    Offscreen off(750, 1334, assets.Path());
    sdlfe::SdlCanvas& c = *off.canvas;
    auto frame = [&](const std::vector<std::pair<std::string, ui::Color>>& runs, float size = 30) {
        c.Begin();
        for (auto& r : runs) c.DrawText(r.first, 0, 0, size, r.second);
        c.End();
    };
    frame({{"あなたは部屋に入った", kWhite}, {"Goblin", kWhite}});
    int first = c.GetStats().textRasterised;
    EXPECT_EQ(first, 2);
    for (int i = 0; i < 5; ++i) frame({{"あなたは部屋に入った", kWhite}, {"Goblin", kWhite}});
    // Another colour or alpha of the same run is a modulation of the same raster.
    frame({{"あなたは部屋に入った", ui::Color{1, 0, 0, 0.5f}}, {"Goblin", ui::Color::Rgb(0xffdd88)}});
    EXPECT_EQ(c.GetStats().textRasterised, first);
    // Another size is another raster; so is the same run after the window is resized.
    frame({{"Goblin", kWhite}}, 40);
    EXPECT_EQ(c.GetStats().textRasterised, first + 1);
    c.SetLetterbox(Letterbox::Fit(1500, 2668));
    frame({{"Goblin", kWhite}}, 40);
    EXPECT_EQ(c.GetStats().textRasterised, first + 2);

    // The cache keeps the most recently drawn runs within its cap.
    c.SetTextCacheLimits(3, 64u << 20);
    EXPECT_LE(c.GetStats().textEntries, 3u);
    int before = c.GetStats().textRasterised;
    for (const char* t : {"a", "b", "c", "d"}) frame({{t, kWhite}});
    EXPECT_EQ(c.GetStats().textEntries, 3u);
    frame({{"d", kWhite}});  // still cached
    EXPECT_EQ(c.GetStats().textRasterised, before + 4);
    frame({{"a", kWhite}});  // evicted, drawn again
    EXPECT_EQ(c.GetStats().textRasterised, before + 5);
    c.SetTextCacheLimits(100, 1);  // a byte cap below one run keeps only the newest
    EXPECT_EQ(c.GetStats().textEntries, 1u);
}

TEST_F(CanvasTest, NestedClipsIntersectAndLetterboxBarsStayBlack) {
    TempAssets assets;
    Offscreen off(1000, 1334, assets.Path(), false);  // 125-pixel bars
    sdlfe::SdlCanvas& c = *off.canvas;
    c.Begin();
    c.PushClip(ui::Rect{0, 0, 400, 400});
    c.PushClip(ui::Rect{200, 200, 400, 400});  // intersection 200..400
    c.FillRect(ui::Rect{-100, -100, 1000, 1000}, ui::Color{1, 0, 0, 1});
    c.PushClip(ui::Rect{500, 500, 50, 50});  // disjoint from the intersection: nothing
    c.FillRect(ui::Rect{0, 0, 750, 1334}, ui::Color{0, 0, 1, 1});
    c.PopClip();
    c.PopClip();
    c.PopClip();
    c.FillRect(ui::Rect{0, 500, 1000, 50}, ui::Color{0, 1, 0, 1});  // clipped to the design only
    c.End();
    auto px = [&](float x, float y) { return off.At(static_cast<int>(125 + x), static_cast<int>(y)) & 0xffffff; };
    EXPECT_EQ(px(300, 300), 0xff0000u);
    EXPECT_EQ(px(150, 300), 0x000000u);
    EXPECT_EQ(px(300, 450), 0x000000u);
    EXPECT_EQ(px(520, 520), 0x00ff00u);  // the green bar, not the blue fill
    EXPECT_EQ(px(700, 520), 0x00ff00u);
    EXPECT_EQ(off.At(60, 520) & 0xffffff, 0u);  // left bar
    EXPECT_EQ(off.At(940, 520) & 0xffffff, 0u);  // right bar
}

TEST_F(CanvasTest, SpritesAreTintedAndMissingOnesAreFramedPlaceholders) {
    TempAssets assets;
    assets.Svg("square", kSquare);
    Offscreen off(750, 1334, assets.Path());
    sdlfe::SdlCanvas& c = *off.canvas;
    c.Begin();
    c.DrawSprite("square", ui::Rect{0, 0, 100, 100}, ui::Color{1, 0.5f, 0, 1});
    c.DrawSprite("square", ui::Rect{200, 0, 100, 100}, ui::Color{1, 1, 1, 0.5f});
    c.DrawSprite("no_such_sprite", ui::Rect{400, 0, 200, 100}, kWhite);
    c.DrawSprite("no_such_sprite", ui::Rect{400, 200, 200, 100}, kWhite);
    c.End();
    uint32_t tinted = off.At(50, 50);
    EXPECT_EQ(Offscreen::R(tinted), 255);
    EXPECT_NEAR(Offscreen::G(tinted), 128, 2);
    EXPECT_EQ(Offscreen::B(tinted), 0);
    EXPECT_NEAR(Offscreen::R(off.At(250, 50)), 128, 2);  // half alpha over black
    EXPECT_EQ(c.GetStats().spritesRasterised, 1);  // one raster serves both
    // The placeholder: a frame, visibly different from the background, at its corner.
    EXPECT_NE(off.At(401, 50) & 0xffffff, 0u);
    EXPECT_NE(off.At(450, 30) & 0xffffff, off.At(401, 50) & 0xffffff);
    EXPECT_EQ(c.MissingSprites().size(), 1u);
    EXPECT_EQ(c.MissingSprites().count("no_such_sprite"), 1u);
}

TEST_F(CanvasTest, AScaledSpriteIsRasterisedOnceItsSizeSettles) {
    TempAssets assets;
    assets.Svg("square", kSquare);
    Offscreen off(750, 1334, assets.Path(), false);
    sdlfe::SdlCanvas& c = *off.canvas;
    auto frame = [&](float size) {
        c.Begin();
        c.DrawSprite("square", ui::Rect{0, 0, size, size}, kWhite);
        c.End();
    };
    frame(100);
    EXPECT_EQ(c.GetStats().spritesRasterised, 1);
    // A scale tween: a new size every frame is drawn from the raster there is.
    for (float s = 102; s < 140; s += 4) frame(s);
    EXPECT_EQ(c.GetStats().spritesRasterised, 1);
    EXPECT_TRUE(c.WantsRedraw());
    EXPECT_EQ(off.At(130, 130) & 0xffffff, 0xffffffu);  // still drawn at its full size
    frame(138);  // the size held for a second frame: now sharp at that size
    EXPECT_EQ(c.GetStats().spritesRasterised, 2);
    EXPECT_FALSE(c.WantsRedraw());
}

TEST_F(CanvasTest, TheStartUpDraftIsReplacedByAFullResolutionRaster) {
    TempAssets assets;
    assets.Svg("square", kSquare);
    assets.Svg("big", kSquare);
    Offscreen off(750, 1334, assets.Path(), false);
    sdlfe::SdlCanvas& c = *off.canvas;
    auto frame = [&] {
        std::vector<std::pair<std::string, ui::Rect>> draws{{"big", {0, 0, 600, 600}}, {"square", {0, 700, 100, 100}}};
        c.Prefetch(draws);
        c.Begin();
        for (auto& d : draws) c.DrawSprite(d.first, d.second, kWhite);
        c.End();
    };
    c.SetDraft(true);
    frame();
    EXPECT_EQ(c.GetStats().spritesRasterised, 2);
    EXPECT_EQ(off.At(590, 590) & 0xffffff, 0xffffffu);  // the draft covers the whole rect
    EXPECT_FALSE(c.WantsRedraw());
    c.SetDraft(false);
    EXPECT_TRUE(c.WantsRedraw());
    frame();  // only the large sprite was a draft
    EXPECT_EQ(c.GetStats().spritesRasterised, 3);
    EXPECT_FALSE(c.WantsRedraw());
    frame();
    EXPECT_EQ(c.GetStats().spritesRasterised, 3);
}

TEST_F(CanvasTest, PressedLookAndCompositionLeaveTheTreeAsItWas) {
    TempAssets assets;
    assets.Svg("square", kSquare);
    Offscreen off(750, 1334, assets.Path());
    ui::Node root("root");
    root.pivot = {0, 0};
    root.size = {750, 1334};
    auto* obj = root.AddChild<ui::Sprite>("obj0");
    obj->spriteName = "square";
    obj->pos = {100, 100};
    obj->size = {100, 100};
    obj->tappable = true;
    auto* in = root.AddChild<ui::TextInput>("name");
    in->pos = {375, 600};
    in->size = {400, 80};
    in->text = "ab";
    ui::SetFocus(in);

    sdlfe::DrawScene(root, *off.canvas, "");
    int normal = Offscreen::R(off.At(100, 100));
    obj->pressed = true;
    sdlfe::DrawScene(root, *off.canvas, "かな");
    int held = Offscreen::R(off.At(100, 100));
    EXPECT_LT(held, normal);
    EXPECT_EQ(obj->tint, kWhite);  // the look is drawn, not kept
    EXPECT_EQ(in->text, "ab");
    // The composition is underlined inside the field.
    int x0, x1;
    uint32_t field = off.At(180, 630);
    ASSERT_TRUE(off.InkExtent(180, 622, 390, 2, field, x0, x1));
    float whole = off.canvas->MeasureText("abかな", 36), typed = off.canvas->MeasureText("ab", 36);
    EXPECT_NEAR(180 + x0, 375 - whole / 2 + typed, 2);  // after the typed "ab", which is not underlined
    EXPECT_NEAR(180 + x1, 375 + whole / 2, 2);
    ui::SetFocus(nullptr);
}

TEST(Screenshot, RendersTheCurrentSceneToAPngWithoutADisplay) {
    if (!HaveFont()) GTEST_SKIP() << "no Noto Sans CJK JP (fonts-noto-cjk)";
    Engine::Reset();
    SceneManager::Register("ShotTest", [](Scene& s) {
        auto* l = s.Root().AddChild<ui::Label>("title");
        l->pos = {375, 100};
        l->size = {700, 80};
        l->SetText("[ff0000]ヴァデレズ[-] Vaderez");
        auto* b = s.Root().AddChild<ui::ProgressBar>("life");
        b->pos = {375, 300};
        b->size = {600, 40};
        b->value = 0.5f;
        b->frameSprite = "";
    });
    SceneManager::LoadScene("ShotTest");
    TempAssets assets;
    std::string png = assets.Path() + "/shot.png";
    Options opt;
    std::string error;
    ASSERT_TRUE(RenderScreenshot(opt, png, error)) << error;
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 750);
    EXPECT_EQ(s->h, 1334);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    auto at = [&](int x, int y) { return static_cast<uint32_t*>(rgb->pixels)[y * rgb->pitch / 4 + x] & 0xffffff; };
    EXPECT_EQ(at(100, 300), 0xc03020u);  // the bar's fill
    EXPECT_EQ(at(600, 300), 0x201810u);  // and its back
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(s);
    // A window size letterboxes the same picture.
    opt.windowW = 1000;
    opt.windowH = 1334;
    ASSERT_TRUE(RenderScreenshot(opt, png, error)) << error;
    s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1000);
    SDL_FreeSurface(s);
    opt.fontPath = assets.Path() + "/missing.ttf";
    EXPECT_FALSE(RenderScreenshot(opt, png, error));
    EXPECT_NE(error.find("missing.ttf"), std::string::npos) << error;
    Engine::Reset();
}

TEST(Fonts, ABadFontOrNoneAtAllSaysWhatToDo) {
    sdlfe::FontChoice f;
    std::string error;
    EXPECT_FALSE(sdlfe::FindFont("/nonexistent/font.ttf", f, error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    // A fontconfig that knows no fonts: the message names the package to install.
    TempAssets dir;
    std::string conf = dir.Path() + "/fonts.conf";
    FILE* c = std::fopen(conf.c_str(), "w");
    std::fputs("<?xml version=\"1.0\"?><fontconfig><cachedir>", c);
    std::fputs((dir.Path() + "/cache").c_str(), c);
    std::fputs("</cachedir></fontconfig>\n", c);
    std::fclose(c);
    const char* old = std::getenv("FONTCONFIG_FILE");
    std::string saved = old ? old : "";
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    error.clear();
    bool found = sdlfe::FindFont("", f, error);
    if (old)
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
    EXPECT_FALSE(found) << f.path;
    EXPECT_NE(error.find("fonts-noto-cjk"), std::string::npos) << error;
    EXPECT_NE(error.find("--font"), std::string::npos) << error;
}
