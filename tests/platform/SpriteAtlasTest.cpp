#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "platform/SpriteAtlas.h"

namespace {
// The pattern the size reader replaced, kept here as the oracle it must agree with.
ui::Vec2 ByPattern(const std::string& head, ui::Vec2 size) {
    static const std::regex w("<svg[^>]*\\swidth=\"([0-9.]+)\"");
    static const std::regex h("<svg[^>]*\\sheight=\"([0-9.]+)\"");
    std::smatch m;
    if (std::regex_search(head, m, w)) size.x = std::strtof(m[1].str().c_str(), nullptr);
    if (std::regex_search(head, m, h)) size.y = std::strtof(m[1].str().c_str(), nullptr);
    return size;
}
}  // namespace

TEST(SpriteAtlas, SvgSizeReadsTheOpeningTagAsThePatternDid) {
    const char* cases[] = {
        "<svg xmlns=\"x\" width=\"256\" height=\"128.5\" viewBox=\"0 0 480 480\">",
        "<svg\twidth=\"12\"\nheight=\"34\">",
        "<svg stroke-width=\"3\" height=\"9\">",  // not preceded by white space
        "<svg width=\"100%\" height=\"50\">",  // not a number
        "<svg viewBox=\"0 0 1 1\"> <rect width=\"5\" height=\"6\"/>",  // past the tag
        "<?xml version=\"1.0\"?><!-- <svg --><svg width=\"7\" height=\"8\">",  // a later tag has it
        "<svg width=\"1\" width=\"2\" height=\"3\">",  // the last of several
        "<svg width=\"44\" height=\"",  // cut off
        "<svgwidth=\"5\">",
        "no tag at all width=\"5\"",
        "",
    };
    for (const char* c : cases) {
        const ui::Vec2 want = ByPattern(c, {480, 480}), got = SpriteAtlas::SvgSize(c, {480, 480});
        EXPECT_EQ(got.x, want.x) << c;
        EXPECT_EQ(got.y, want.y) << c;
    }
    // Every sprite of the asset set reads as it did.
    int sprites = 0;
    for (const auto& f : std::filesystem::directory_iterator(SpriteAtlas::AssetDir() + "/sprites")) {
        if (f.path().extension() != ".svg") continue;
        std::ifstream in(f.path());
        std::string head(512, '\0');
        in.read(&head[0], static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<size_t>(in.gcount()));
        const ui::Vec2 want = ByPattern(head, {480, 480}), got = SpriteAtlas::SvgSize(head, {480, 480});
        EXPECT_EQ(got.x, want.x) << f.path();
        EXPECT_EQ(got.y, want.y) << f.path();
        ++sprites;
    }
    EXPECT_GT(sprites, 0);
}
