#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontends/shared/Letterbox.h"
#include "platform/Canvas.h"

namespace sdlfe {

using frontend::Letterbox;

// The asset directory (the engine's: $VADEREZ_ASSETS when set, else the build's).
std::string AssetDir();

// Draws the widget tree on an SDL_Renderer. Text and sprites are rasterised at the output's
// pixel size (so they stay sharp at any window size and on HiDPI outputs) and the results are
// cached, so an unchanged screen costs no rasterisation.
class SdlCanvas : public Canvas {
public:
    SdlCanvas(SDL_Renderer* renderer, std::string assetDir);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Opens the label font; without one, text is measured by estimate and not drawn.
    bool OpenFont(const std::string& path, int faceIndex, std::string& error);
    bool HasFont() const { return !fontPath_.empty(); }

    void SetLetterbox(const Letterbox& lb);
    const Letterbox& Box() const { return box_; }

    void Begin() override;
    void End() override;
    void FillRect(const ui::Rect& r, ui::Color c) override;
    void StrokeRect(const ui::Rect& r, ui::Color c, float width) override;
    void DrawSprite(const std::string& name, const ui::Rect& r, ui::Color tint) override;
    void DrawText(const std::string& utf8, float x, float y, float size, ui::Color c) override;
    float MeasureText(const std::string& utf8, float size) override;
    void PushClip(const ui::Rect& r) override;
    void PopClip() override;

    // Rasterises, side by side, the SVG sprites among a coming frame's draws that have no
    // raster yet (a new screen), so the frame does not rasterise them one after another.
    void Prefetch(const std::vector<std::pair<std::string, ui::Rect>>& draws);

    // Draft mode, for the first picture after start-up: large vector sprites new to the cache
    // are rasterised at half resolution (a quarter of the work). Turning it off asks for one
    // more frame, which replaces the drafts with full-resolution rasters.
    void SetDraft(bool on);

    // A sprite was drawn from a texture of another size (its node was being scaled); one more
    // frame draws it from a texture rasterised at the size it settled on.
    bool WantsRedraw() const { return wantsRedraw_; }

    struct Stats {
        int textRasterised = 0;
        int spritesRasterised = 0;
        size_t textEntries = 0;
        size_t textBytes = 0;
        size_t spriteEntries = 0;
    };
    Stats GetStats() const;
    // Caps of the text cache (entries, texture bytes); least recently drawn runs go first.
    void SetTextCacheLimits(size_t entries, size_t bytes);
    // Names logged as missing so far.
    const std::set<std::string>& MissingSprites() const { return missingLogged_; }

private:
    struct TextEntry {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        std::list<std::string>::iterator lru;
    };
    struct SpriteSource {
        enum Kind { Unknown, Svg, Png, Missing } kind = Unknown;
        std::string svg;  // file contents
        float svgW = 0, svgH = 0;  // intrinsic size
        SDL_Texture* png = nullptr;
        int pngW = 0, pngH = 0;
    };
    struct SpriteTex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        uint64_t lastFrame = 0;
        bool draft = false;  // rasterised at half resolution, to be replaced
    };

    int PixelSize(float size) const;
    TTF_Font* FontAt(int px);
    TextEntry* TextTexture(const std::string& utf8, int px);
    void EvictText();
    SpriteSource& Source(const std::string& name);
    SDL_Texture* SpriteTexture(const std::string& name, SpriteSource& src, int w, int h, int& texW, int& texH);
    static SDL_Surface* RasteriseSvgSurface(const SpriteSource& src, int w, int h);  // any thread
    SDL_Texture* ToTexture(SDL_Surface* s, int& texW, int& texH);  // frees s
    void EvictSprites();
    void DrawPlaceholder(const std::string& name, const SDL_Rect& px, float alpha);
    SDL_Rect Snap(const ui::Rect& r) const;
    void ApplyClip();

    SDL_Renderer* renderer_;
    std::string assetDir_;
    Letterbox box_;

    std::string fontPath_;
    int faceIndex_ = 0;
    struct FontSlot {
        TTF_Font* font = nullptr;
        int px = 0;
        uint64_t lastUse = 0;
    };
    std::vector<FontSlot> fonts_;
    uint64_t fontClock_ = 0;

    std::unordered_map<std::string, TextEntry> text_;
    std::list<std::string> textLru_;  // front = most recently drawn
    size_t textBytes_ = 0;
    size_t textMaxEntries_ = 800;
    size_t textMaxBytes_ = 6u << 20;
    std::unordered_map<std::string, int> measured_;  // "px|text" -> width in pixels

    std::unordered_map<std::string, SpriteSource> sources_;
    std::map<std::string, SpriteTex> sprites_;  // "name|w|h"
    std::unordered_map<std::string, uint64_t> wishes_;  // size key -> frame it was last asked for
    size_t spriteBytes_ = 0;
    size_t spriteMaxBytes_ = 12u << 20;
    std::set<std::string> missingLogged_;

    std::vector<SDL_Rect> clips_;
    bool clipEmpty_ = false;
    uint64_t frame_ = 0;
    bool wantsRedraw_ = false;
    bool draft_ = false;
    bool IsDraftSize(int w, int h) const { return draft_ && w * h > 256 * 256; }
    Stats stats_;
};

}  // namespace sdlfe
