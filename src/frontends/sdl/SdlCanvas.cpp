/*
 * Draws rectangles, text and sprites given in design units through an SDL renderer, using the
 * current letterbox to turn them into output pixels. A frame runs from Begin, which advances
 * frame_ and sets the base clip, through draws and nested clips to End. Text passes through a
 * cache of white rasters in least-recently-used order; sprites pass through a cache keyed by name
 * and requested size, which Prefetch can fill ahead of the frame. Both caches count four bytes a
 * pixel and evict by age when over their limits. Textures are made and destroyed on the drawing
 * thread, and only SVG rasterising is shared out to workers.
 */
#include "frontends/sdl/SdlCanvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/SpriteAtlas.h"

namespace sdlfe {

std::string AssetDir() { return SpriteAtlas::AssetDir(); }

namespace {

// Clamping first keeps values outside 0 to 1 from wrapping in the cast; 0.5 becomes 127.5 and
// rounds to 128.
Uint8 ToByte(float v) {
    if (v <= 0) return 0;
    if (v >= 1) return 255;
    return static_cast<Uint8>(std::lround(v * 255.0f));
}

// Binary-safe. A failed open leaves `out` as it was, since it is cleared only after the file is
// open.
bool ReadFile(const std::string& path, std::string& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[8192];
    size_t n;
    out.clear();
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return true;
}

// A number attribute of the root <svg> element ("" when absent); units are ignored.
bool SvgAttr(const std::string& svgTag, const char* name, std::string& value) {
    // The leading space stops "width" from matching inside "stroke-width=". SvgSize first turns
    // line breaks and tabs into spaces so that attributes on their own line still match.
    std::string key = std::string(" ") + name + "=";
    size_t p = 0;
    while ((p = svgTag.find(key, p)) != std::string::npos) {
        p += key.size();
        if (p < svgTag.size() && (svgTag[p] == '"' || svgTag[p] == '\'')) {
            char q = svgTag[p];
            size_t e = svgTag.find(q, p + 1);
            if (e == std::string::npos) return false;
            value = svgTag.substr(p + 1, e - p - 1);
            return true;
        }
    }
    return false;
}

// The intrinsic size of an SVG document: width/height in user units, else the viewBox.
void SvgSize(const std::string& svg, float& w, float& h) {
    // Zero stands for an unknown size; RasteriseSvgSurface then asks for the target size
    // unchanged.
    w = h = 0;
    size_t s = svg.find("<svg");
    if (s == std::string::npos) return;
    size_t e = svg.find('>', s);
    std::string tag = svg.substr(s, e == std::string::npos ? std::string::npos : e - s);
    for (char& ch : tag)
        if (ch == '\n' || ch == '\t' || ch == '\r') ch = ' ';
    std::string v;
    // A percentage says nothing about the intrinsic size, so it is passed over. strtof stops at
    // the unit: "24px" gives 24.
    if (SvgAttr(tag, "width", v) && v.find('%') == std::string::npos) w = std::strtof(v.c_str(), nullptr);
    if (SvgAttr(tag, "height", v) && v.find('%') == std::string::npos) h = std::strtof(v.c_str(), nullptr);
    // One missing dimension is enough to replace both, so width and height come from the same
    // source. "0,0,48,24" becomes "0 0 48 24" and gives 48 by 24.
    if ((w <= 0 || h <= 0) && SvgAttr(tag, "viewBox", v)) {
        for (char& ch : v)
            if (ch == ',') ch = ' ';
        float a = 0, b = 0, c = 0, d = 0;
        if (std::sscanf(v.c_str(), "%f %f %f %f", &a, &b, &c, &d) == 4) {
            w = c;
            h = d;
        }
    }
}

// "star" at 64 by 32 gives "star|64x32". The size is the one asked for, not that of the raster,
// which may be smaller. The bar ends the name, so a search for "star|" finds every size of that
// sprite but none of "starfish".
std::string SpriteKey(const std::string& name, int w, int h) {
    return name + "|" + std::to_string(w) + "x" + std::to_string(h);
}

}  // namespace

// The renderer is borrowed and must outlive the canvas, whose destructor still destroys textures
// made with it. Blending is set once here because translucent fills depend on it.
SdlCanvas::SdlCanvas(SDL_Renderer* renderer, std::string assetDir) : renderer_(renderer), assetDir_(std::move(assetDir)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Fonts are closed here too, so TTF_Quit must wait until the canvas is gone.
SdlCanvas::~SdlCanvas() {
    for (auto& kv : text_) SDL_DestroyTexture(kv.second.tex);
    for (auto& kv : sprites_) SDL_DestroyTexture(kv.second.tex);
    for (auto& kv : sources_)
        if (kv.second.png) SDL_DestroyTexture(kv.second.png);
    for (auto& f : fonts_) TTF_CloseFont(f.font);
}

bool SdlCanvas::OpenFont(const std::string& path, int faceIndex, std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("SDL_ttf: ") + TTF_GetError();
        return false;
    }
    // The new face is opened before the old ones are closed, so a failure leaves the current font
    // in use. The size 32 is only a start; FontAt changes it on demand.
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 32, faceIndex);
    if (!f) {
        error = "cannot open the font " + path + ": " + TTF_GetError();
        return false;
    }
    for (auto& s : fonts_) TTF_CloseFont(s.font);
    fonts_.clear();
    fontPath_ = path;
    faceIndex_ = faceIndex;
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_.push_back(FontSlot{f, 32, ++fontClock_});
    measured_.clear();
    return true;
}

void SdlCanvas::SetLetterbox(const Letterbox& lb) {
    // Measurement keys hold pixel sizes, and a new scale asks for different ones, so the old
    // widths would only take up room. A change of offset alone keeps them.
    if (lb.scale != box_.scale) measured_.clear();
    box_ = lb;
}

// Rounds to whole pixels with a floor of 1: size 20 at scale 1.5 gives 30, and at scale 0.01 gives
// 1 rather than 0.
int SdlCanvas::PixelSize(float size) const {
    int px = static_cast<int>(std::lround(size * box_.scale));
    return px < 1 ? 1 : px;
}

// One face serves every size: another size resizes it rather than opening the (large) font
// file again. Each open face of the Japanese font holds about 2.5 MiB, and finished runs are
// cached as rasters anyway, so a second face saved little drawing and cost a tenth of the
// window's memory.
constexpr size_t kOpenFaces = 1;

// Returns a face set to `px`, or nullptr. The face is shared: a later call with another size
// resizes it, so callers must use the result before asking again.
TTF_Font* SdlCanvas::FontAt(int px) {
    FontSlot* lru = nullptr;
    for (auto& s : fonts_) {
        if (s.px == px) {
            s.lastUse = ++fontClock_;
            return s.font;
        }
        if (!lru || s.lastUse < lru->lastUse) lru = &s;
    }
    // With a limit of one face this opens a file only while no slot exists; otherwise the least
    // recently used face is resized below.
    if (fonts_.size() < kOpenFaces) {
        TTF_Font* f = TTF_OpenFontIndex(fontPath_.c_str(), px, faceIndex_);
        if (f) {
            TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
            fonts_.push_back(FontSlot{f, px, ++fontClock_});
            return f;
        }
    }
    if (!lru || TTF_SetFontSize(lru->font, px) != 0) return nullptr;
    lru->px = px;
    lru->lastUse = ++fontClock_;
    return lru->font;
}

// Returns design units. The width is taken at the pixel size the run is drawn at and divided back,
// so layout agrees with the raster: 90 pixels at scale 1.5 gives 60. Without a usable font it
// falls back to an estimate.
float SdlCanvas::MeasureText(const std::string& utf8, float size) {
    if (utf8.empty()) return 0.0f;
    if (!HasFont()) return EstimateTextWidth(utf8, size);
    int px = PixelSize(size);
    std::string key = std::to_string(px) + "|" + utf8;
    auto it = measured_.find(key);
    int w = 0;
    if (it != measured_.end()) {
        w = it->second;
    } else {
        // A cached raster already knows its width, which saves resizing the shared face just to
        // measure.
        auto cached = text_.find(key);
        if (cached != text_.end()) {
            w = cached->second.w;
        } else {
            TTF_Font* f = FontAt(px);
            int h = 0;
            if (!f || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return EstimateTextWidth(utf8, size);
        }
        // Bounds the memory by starting afresh rather than tracking age; a lost width is simply
        // measured again.
        if (measured_.size() > 8192) measured_.clear();
        measured_[key] = w;
    }
    return w / box_.scale;
}

// The returned pointer belongs to the cache and holds only until the entry is evicted, so it
// should be used before another run is requested.
SdlCanvas::TextEntry* SdlCanvas::TextTexture(const std::string& utf8, int px) {
    std::string key = std::to_string(px) + "|" + utf8;
    auto it = text_.find(key);
    if (it != text_.end()) {
        // splice moves the list node without invalidating iterators, so the entry's stored
        // position stays right.
        textLru_.splice(textLru_.begin(), textLru_, it->second.lru);
        return &it->second;
    }
    TTF_Font* f = FontAt(px);
    if (!f) return nullptr;
    // White glyphs; the colour is applied as a texture modulation, so one raster serves a
    // run in every colour and alpha it is drawn in.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
    TextEntry e;
    e.w = s->w;
    e.h = s->h;
    SDL_FreeSurface(s);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    e.tex = tex;
    // The list holds the keys by recency and each entry holds its place in the list; both must be
    // added and removed together.
    textLru_.push_front(key);
    e.lru = textLru_.begin();
    textBytes_ += static_cast<size_t>(e.w) * e.h * 4;
    ++stats_.textRasterised;
    text_.emplace(key, e);
    // Lets MeasureText answer for this run even after its raster has been evicted.
    measured_[key] = e.w;
    EvictText();  // never the run just added
    return &text_.find(key)->second;
}

void SdlCanvas::EvictText() {
    // Keep the run just added (the front) even when it alone exceeds the byte cap.
    while (text_.size() > 1 && (text_.size() > textMaxEntries_ || textBytes_ > textMaxBytes_)) {
        const std::string key = textLru_.back();
        auto it = text_.find(key);
        // Must take off exactly what TextTexture added, or the byte total drifts from the textures
        // held.
        textBytes_ -= static_cast<size_t>(it->second.w) * it->second.h * 4;
        SDL_DestroyTexture(it->second.tex);
        text_.erase(it);
        textLru_.pop_back();
    }
}

// Takes effect at once. A byte limit of 0 is allowed and leaves just the most recent run cached.
void SdlCanvas::SetTextCacheLimits(size_t entries, size_t bytes) {
    textMaxEntries_ = entries < 1 ? 1 : entries;
    textMaxBytes_ = bytes;
    EvictText();
}

void SdlCanvas::DrawText(const std::string& utf8, float x, float y, float size, ui::Color c) {
    if (utf8.empty() || c.a <= 0.0f || clipEmpty_ || !HasFont()) return;
    // The raster is copied at its own size, without stretching. With px 30 and a raster 44 pixels
    // high, (30 - 44) / 2 starts it 7 pixels above the em box.
    int px = PixelSize(size);
    TextEntry* e = TextTexture(utf8, px);
    if (!e) return;
    // The layout gives each run an em box of `size` from y; the raster is the font's whole
    // line (ascent + descent, taller than an em for CJK faces), centred on that box.
    SDL_Rect dst{static_cast<int>(std::lround(box_.offX + x * box_.scale)),
                 static_cast<int>(std::lround(box_.offY + y * box_.scale)) + (px - e->h) / 2, e->w, e->h};
    // Modulation stays on the texture, which other draws of the same run share, so colour and
    // alpha are set before each copy.
    SDL_SetTextureColorMod(e->tex, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(e->tex, ToByte(c.a));
    SDL_RenderCopy(renderer_, e->tex, nullptr, &dst);
}

SDL_Rect SdlCanvas::Snap(const ui::Rect& r) const {
    // Edges are rounded separately so that abutting rectangles stay abutting at any scale.
    float x0 = box_.offX + r.x * box_.scale, y0 = box_.offY + r.y * box_.scale;
    // At scale 1.5 with no offset, units 0 to 1 and 1 to 2 become pixels 0 to 2 and 2 to 3: the
    // widths differ, but the shared edge is the same.
    float x1 = x0 + r.w * box_.scale, y1 = y0 + r.h * box_.scale;
    int ix0 = static_cast<int>(std::lround(x0)), iy0 = static_cast<int>(std::lround(y0));
    int ix1 = static_cast<int>(std::lround(x1)), iy1 = static_cast<int>(std::lround(y1));
    // Negative sizes become zero, and a thin rectangle may round to zero as well; the drawing
    // methods skip both.
    return SDL_Rect{ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

void SdlCanvas::FillRect(const ui::Rect& r, ui::Color c) {
    if (c.a <= 0.0f || clipEmpty_) return;
    SDL_Rect px = Snap(r);
    if (px.w <= 0 || px.h <= 0) return;
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderFillRect(renderer_, &px);
}

// The border lies inside the rectangle and is at least one pixel thick.
void SdlCanvas::StrokeRect(const ui::Rect& r, ui::Color c, float width) {
    if (c.a <= 0.0f || clipEmpty_) return;
    SDL_Rect px = Snap(r);
    if (px.w <= 0 || px.h <= 0) return;
    int t = std::max(1, static_cast<int>(std::lround(width * box_.scale)));
    // Half the shorter side, rounded up, is the most a band may take, which keeps it inside: in a
    // height of 5 a thickness of 4 becomes 3.
    t = std::min(t, std::min((px.w + 1) / 2, (px.h + 1) / 2));
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    // The side strips start below the top band and end above the bottom one, so a translucent
    // colour is not blended twice in the corners.
    SDL_Rect sides[4] = {{px.x, px.y, px.w, t},
                         {px.x, px.y + px.h - t, px.w, t},
                         {px.x, px.y + t, t, px.h - 2 * t},
                         {px.x + px.w - t, px.y + t, t, px.h - 2 * t}};
    // When the two bands already fill the height, the side strips have no height left and are
    // omitted.
    SDL_RenderFillRects(renderer_, sides, px.h > 2 * t ? 4 : 2);
}

// Looks a name up on disk once and remembers the outcome, Missing included; SVG wins over PNG.
// Prefetch holds pointers to these entries while adding more, so the container must not move its
// elements.
SdlCanvas::SpriteSource& SdlCanvas::Source(const std::string& name) {
    SpriteSource& src = sources_[name];
    if (src.kind != SpriteSource::Unknown) return src;
    std::string base = assetDir_ + "/sprites/" + name;
    if (ReadFile(base + ".svg", src.svg)) {
        SvgSize(src.svg, src.svgW, src.svgH);
        src.kind = SpriteSource::Svg;
        return src;
    }
    // A PNG becomes one texture at its own size, scaled by the copy. It lives in sources_, outside
    // the sprite byte limit and eviction.
    if (SDL_Surface* s = IMG_Load((base + ".png").c_str())) {
        src.png = SDL_CreateTextureFromSurface(renderer_, s);
        src.pngW = s->w;
        src.pngH = s->h;
        SDL_FreeSurface(s);
        if (src.png) {
            SDL_SetTextureBlendMode(src.png, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(src.png, SDL_ScaleModeLinear);
            src.kind = SpriteSource::Png;
            return src;
        }
    }
    src.kind = SpriteSource::Missing;
    if (missingLogged_.insert(name).second)
        std::fprintf(stderr, "vaderez: sprite \"%s\" not found (%s.svg or .png); drawn as a placeholder\n", name.c_str(),
                     base.c_str());
    return src;
}

// Prefetch runs this on several threads at once, so it must not touch the renderer or the caches.
SDL_Surface* SdlCanvas::RasteriseSvgSurface(const SpriteSource& src, int w, int h) {
    // SDL_image keeps the document's aspect, fitting it inside the size asked for. Ask for the
    // size that covers the target on both axes, so the stretch to the target only ever shrinks
    // (within reason: a thin bar stretched from a square is drawn from a fitted raster).
    int rw = w, rh = h;
    // A 100 by 100 document for a 200 by 50 target has scales 2 and 0.5, and is drawn at 200 by
    // 200. For 400 by 50 the larger scale 4 is held to 0.5 * 4 = 2, so it is again 200 by 200 and
    // then stretched.
    if (src.svgW > 0 && src.svgH > 0) {
        float sx = w / src.svgW, sy = h / src.svgH;
        float s = std::min(std::max(sx, sy), std::min(sx, sy) * 4.0f);
        rw = std::max(1, static_cast<int>(std::ceil(src.svgW * s)));
        rh = std::max(1, static_cast<int>(std::ceil(src.svgH * s)));
    }
    // The stream reads straight from src.svg without copying, so the text must stay unchanged
    // until it is closed.
    SDL_RWops* rw_ops = SDL_RWFromConstMem(src.svg.data(), static_cast<int>(src.svg.size()));
    if (!rw_ops) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw_ops, rw, rh);
    SDL_RWclose(rw_ops);
    return s;
}

// Takes over the surface and frees it whether or not the texture can be made. The sizes passed
// back are those of the raster, on which the byte count rests.
SDL_Texture* SdlCanvas::ToTexture(SDL_Surface* s, int& texW, int& texH) {
    if (!s) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
    texW = s->w;
    texH = s->h;
    SDL_FreeSurface(s);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    ++stats_.spritesRasterised;
    return tex;
}

// Works in three stages: the calling thread picks the jobs, workers rasterise them to surfaces,
// and the calling thread turns those into cached textures.
void SdlCanvas::Prefetch(const std::vector<std::pair<std::string, ui::Rect>>& draws) {
    struct Job {
        const SpriteSource* src;
        std::string key;
        int w, h;
        SDL_Surface* surface = nullptr;
        bool draft = false;
    };
    std::vector<Job> jobs;
    std::set<std::string> seen;
    for (auto& d : draws) {
        SDL_Rect px = Snap(d.second);
        if (px.w <= 0 || px.h <= 0) continue;
        SpriteSource& src = Source(d.first);
        if (src.kind != SpriteSource::Svg) continue;
        std::string key = SpriteKey(d.first, px.w, px.h);
        // The same sprite drawn twice at one size needs a single raster.
        if (!seen.insert(key).second) continue;
        auto exact = sprites_.find(key);
        // With draft mode off, a draft at this exact size is redone even though the sprite already
        // has a raster.
        bool redoDraft = exact != sprites_.end() && exact->second.draft && !draft_;
        // Otherwise only sprites with no raster at all: a new size of a known one waits to
        // settle (see SpriteTexture).
        auto it = sprites_.lower_bound(d.first + "|");
        // Relies on sprites_ being sorted: lower_bound lands on the first key with this prefix if
        // there is one, and the comparison tells whether it did.
        if (!redoDraft && it != sprites_.end() && it->first.compare(0, d.first.size() + 1, d.first + "|") == 0) continue;
        jobs.push_back(Job{&src, key, px.w, px.h});
    }
    if (jobs.size() < 2) return;  // nothing to gain over drawing in order
    // Rasterising vector art is the slow part of a new screen; the documents are independent,
    // so they are rasterised side by side. Textures are made here, on the drawing thread.
    unsigned n = std::min<unsigned>(static_cast<unsigned>(jobs.size()),
                                    std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    // Hands out each index once, so no two threads write the same job. The vector must not grow
    // from here on, as that would move the jobs under the workers.
    std::atomic<size_t> next{0};
    // Drafts are rasterised at half size, rounded up (101 becomes 51), while the key made earlier
    // keeps the full size.
    for (auto& j : jobs)
        if ((j.draft = IsDraftSize(j.w, j.h))) j.w = (j.w + 1) / 2, j.h = (j.h + 1) / 2;
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();)
            jobs[i].surface = RasteriseSvgSurface(*jobs[i].src, jobs[i].w, jobs[i].h);
    };
    std::vector<std::thread> pool;
    // The calling thread takes a share as well, so four jobs on an eight-thread machine start
    // three extra threads. The inner max covers hardware_concurrency returning 0.
    for (unsigned i = 1; i < n; ++i) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    for (auto& j : jobs) {
        SpriteTex t;
        t.tex = ToTexture(j.surface, t.w, t.h);
        // A failed raster is not cached; DrawSprite makes its own attempt later.
        if (!t.tex) continue;
        t.draft = j.draft;
        // Counts the raster as used in the frame the next Begin opens, so EvictSprites below
        // cannot drop it before it is drawn.
        t.lastFrame = frame_ + 1;
        auto old = sprites_.find(j.key);
        if (old != sprites_.end()) {
            // A replaced draft gives back its bytes and texture before the new raster takes its
            // key.
            spriteBytes_ -= static_cast<size_t>(old->second.w) * old->second.h * 4;
            SDL_DestroyTexture(old->second.tex);
        }
        spriteBytes_ += static_cast<size_t>(t.w) * t.h * 4;
        sprites_[j.key] = t;
    }
    EvictSprites();
}

// Tries in order the PNG, a raster of exactly this size, a similar raster while the size is still
// changing, and at last a new raster. The texture stays owned by the cache or the source.
SDL_Texture* SdlCanvas::SpriteTexture(const std::string& name, SpriteSource& src, int w, int h, int& texW, int& texH) {
    if (src.kind == SpriteSource::Png) {
        texW = src.pngW;
        texH = src.pngH;
        return src.png;
    }
    std::string key = SpriteKey(name, w, h);
    auto it = sprites_.find(key);
    // A draft is not kept once draft mode is off; dropping it here leads to a full-size raster
    // below.
    if (it != sprites_.end() && it->second.draft && !draft_) {
        spriteBytes_ -= static_cast<size_t>(it->second.w) * it->second.h * 4;
        SDL_DestroyTexture(it->second.tex);
        sprites_.erase(it);
        it = sprites_.end();
        wishes_[key] = frame_;  // settled: rasterise it now at full size
    }
    if (it != sprites_.end()) {
        it->second.lastFrame = frame_;
        texW = it->second.w;
        texH = it->second.h;
        return it->second.tex;
    }
    // A size not seen before. While a node is being scaled its size changes every frame;
    // re-rasterising the document each time would cost milliseconds a frame. So a new size
    // is drawn from an existing raster of the sprite until it is asked for twice in a row.
    uint64_t& asked = wishes_[key];
    // Zero means not asked for before. A size first asked for in frame 10 is settled if asked
    // again by frame 11, but not if the next request comes in frame 12.
    bool settled = asked != 0 && asked + 1 >= frame_;
    asked = frame_;
    // Forgets sizes last asked for more than two frames ago, since an animation leaves a new key
    // every frame. The current key was just stamped, so it survives.
    if (wishes_.size() > 512)
        for (auto w = wishes_.begin(); w != wishes_.end();) w = w->second + 2 < frame_ ? wishes_.erase(w) : std::next(w);
    if (!settled) {
        // Picks the widest raster whose aspect is within a quarter of the wanted one: for 2.0,
        // anything from 1.5 to 2.5 will do, while a square is refused because it would look
        // distorted.
        SpriteTex* best = nullptr;
        float want = static_cast<float>(w) / h;
        for (auto& kv : sprites_) {
            if (kv.first.compare(0, name.size() + 1, name + "|") != 0) continue;
            float have = static_cast<float>(kv.second.w) / kv.second.h;
            if (std::fabs(have - want) > want * 0.25f) continue;
            if (!best || kv.second.w > best->w) best = &kv.second;
        }
        if (best) {
            wantsRedraw_ = true;
            best->lastFrame = frame_;
            texW = best->w;
            texH = best->h;
            return best->tex;
        }
    }
    // Reached when the size has settled, or at once when no raster of similar shape exists.
    SpriteTex t;
    t.draft = IsDraftSize(w, h);
    t.tex = ToTexture(RasteriseSvgSurface(src, t.draft ? (w + 1) / 2 : w, t.draft ? (h + 1) / 2 : h), t.w, t.h);
    if (!t.tex) return nullptr;
    // Must be set before EvictSprites runs, which spares rasters of the current frame; otherwise
    // the texture about to be returned could be destroyed.
    t.lastFrame = frame_;
    spriteBytes_ += static_cast<size_t>(t.w) * t.h * 4;
    sprites_[key] = t;
    EvictSprites();
    texW = t.w;
    texH = t.h;
    return t.tex;
}

void SdlCanvas::EvictSprites() {
    // Removes the least recently used raster each time round. Those used in this frame are spared,
    // so the total may stay above the limit for a while.
    while (spriteBytes_ > spriteMaxBytes_ && sprites_.size() > 1) {
        auto oldest = sprites_.end();
        for (auto it = sprites_.begin(); it != sprites_.end(); ++it)
            if (it->second.lastFrame < frame_ && (oldest == sprites_.end() || it->second.lastFrame < oldest->second.lastFrame))
                oldest = it;
        if (oldest == sprites_.end()) return;  // everything is on screen now
        spriteBytes_ -= static_cast<size_t>(oldest->second.w) * oldest->second.h * 4;
        SDL_DestroyTexture(oldest->second.tex);
        sprites_.erase(oldest);
    }
}

// Takes output pixels, unlike the public drawing methods, and draws a dark box with a bright
// frame, a cross and the name.
void SdlCanvas::DrawPlaceholder(const std::string& name, const SDL_Rect& px, float alpha) {
    SDL_SetRenderDrawColor(renderer_, 0x40, 0x10, 0x38, ToByte(0.8f * alpha));
    SDL_RenderFillRect(renderer_, &px);
    SDL_SetRenderDrawColor(renderer_, 0xff, 0x40, 0xd0, ToByte(alpha));
    int t = std::max(1, static_cast<int>(std::lround(2 * box_.scale)));
    // Nests one-pixel frames inwards and stops before one would have no size: a width of 5 allows
    // at most three, the last 1 pixel wide.
    for (int i = 0; i < t && 2 * i < px.w && 2 * i < px.h; ++i) {
        SDL_Rect r{px.x + i, px.y + i, px.w - 2 * i, px.h - 2 * i};
        SDL_RenderDrawRect(renderer_, &r);
    }
    SDL_RenderDrawLine(renderer_, px.x, px.y, px.x + px.w - 1, px.y + px.h - 1);
    SDL_RenderDrawLine(renderer_, px.x + px.w - 1, px.y, px.x, px.y + px.h - 1);
    if (!HasFont()) return;
    // The name, as large as fits, clipped to the frame.
    float rw = px.w / box_.scale, rh = px.h / box_.scale;
    float size = std::min(20.0f, rh * 0.5f);
    if (size < 6.0f) return;
    float tw = MeasureText(name, size);
    // Leaves 4 units free at each side: a name 100 wide at size 20 in a box of 58 shrinks to size
    // 10. At the floor of 6 it may still be too wide, hence the clip.
    if (tw > rw - 8 && tw > 0) size = std::max(6.0f, size * (rw - 8) / tw);
    tw = MeasureText(name, size);
    // DrawText and PushClip expect design units, so the pixel position is converted back through
    // the letterbox.
    float x = (px.x - box_.offX) / box_.scale + (rw - tw) * 0.5f;
    float y = (px.y - box_.offY) / box_.scale + (rh - size * 1.2f) * 0.5f;
    ui::Rect r{(px.x - box_.offX) / box_.scale, (px.y - box_.offY) / box_.scale, rw, rh};
    PushClip(r);
    DrawText(name, x, y, size, ui::Color{1.0f, 0.85f, 1.0f, alpha});
    PopClip();
}

// The copy stretches whatever raster it gets to the snapped rectangle, which is why drafts and
// rasters of another size can stand in.
void SdlCanvas::DrawSprite(const std::string& name, const ui::Rect& r, ui::Color tint) {
    if (tint.a <= 0.0f || clipEmpty_) return;
    SDL_Rect px = Snap(r);
    if (px.w <= 0 || px.h <= 0) return;
    SpriteSource& src = Source(name);
    int tw = 0, th = 0;
    SDL_Texture* tex = src.kind == SpriteSource::Missing ? nullptr : SpriteTexture(name, src, px.w, px.h, tw, th);
    if (!tex) {
        // The placeholder keeps its own colours and takes only the alpha of the tint.
        DrawPlaceholder(name, px, tint.a);
        return;
    }
    SDL_SetTextureColorMod(tex, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(tex, ToByte(tint.a));
    SDL_RenderCopy(renderer_, tex, nullptr, &px);
}

// Switching drafts off does not redo them here; it asks for a redraw, in which SpriteTexture or
// Prefetch replaces those still in use.
void SdlCanvas::SetDraft(bool on) {
    draft_ = on;
    if (!on)
        for (auto& kv : sprites_)
            if (kv.second.draft) wantsRedraw_ = true;
}

void SdlCanvas::ApplyClip() {
    const SDL_Rect& c = clips_.back();
    // An empty clip is not passed to SDL, which keeps the previous rectangle. The drawing methods
    // must therefore test clipEmpty_ themselves.
    clipEmpty_ = c.w <= 0 || c.h <= 0;
    if (!clipEmpty_) SDL_RenderSetClipRect(renderer_, &c);
}

void SdlCanvas::PushClip(const ui::Rect& r) {
    SDL_Rect px = Snap(r);
    SDL_Rect top = clips_.empty() ? SDL_Rect{0, 0, box_.outW, box_.outH} : clips_.back();
    SDL_Rect out{0, 0, 0, 0};
    // Intersecting with the current clip means a nested one can only narrow it. An empty result is
    // pushed too, so each PushClip still has its PopClip.
    if (!SDL_IntersectRect(&top, &px, &out)) out = SDL_Rect{0, 0, 0, 0};
    clips_.push_back(out);
    ApplyClip();
}

void SdlCanvas::PopClip() {
    // The bottom entry, set by Begin, stays even after a surplus pop. The stack must not be empty
    // here, because ApplyClip reads its last entry.
    if (clips_.size() > 1) clips_.pop_back();
    ApplyClip();
}

void SdlCanvas::Begin() {
    // Cache ages and the settling of sprite sizes are counted in these frames, so Begin must run
    // once for each frame drawn.
    ++frame_;
    wantsRedraw_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Paints the whole output black, letterbox bars included, before the clip is narrowed to the
    // design area.
    SDL_RenderClear(renderer_);
    // Nothing is drawn into the letterbox bars.
    clips_.clear();
    clips_.push_back(Snap(ui::Rect{0, 0, ui::kDesignWidth, ui::kDesignHeight}));
    ApplyClip();
}

void SdlCanvas::End() {
    clips_.clear();
    // Otherwise a frame that ended under an empty clip would suppress drawing done before the next
    // Begin. Presenting the frame is left to the caller.
    clipEmpty_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// The rasterising counters run on from frame to frame, while the cache sizes are read at the time
// of the call. PNG sprites are not among spriteEntries.
SdlCanvas::Stats SdlCanvas::GetStats() const {
    Stats s = stats_;
    s.textEntries = text_.size();
    s.textBytes = textBytes_;
    s.spriteEntries = sprites_.size();
    return s;
}

}  // namespace sdlfe
