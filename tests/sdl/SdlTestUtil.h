/*
 * Lets tests draw with the game's canvas into memory and read the result back, with throwaway
 * assets and a font check beside it. A test writes SVG files through TempAssets, hands their
 * directory to Offscreen, draws on its canvas, then reads single pixels with At or measures drawn
 * columns with InkExtent. Both readers flush the renderer first, because SDL may still hold queued
 * drawing that has not reached the surface.
 */
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "frontends/sdl/Fonts.h"
#include "frontends/sdl/SdlCanvas.h"

// A software renderer on a memory surface: the canvas draws without any display.
struct Offscreen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdlfe::SdlCanvas> canvas;

    Offscreen(int w, int h, const std::string& assetDir, bool font = true) {
        TTF_Init();
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        canvas = std::make_unique<sdlfe::SdlCanvas>(renderer, assetDir);
        canvas->SetLetterbox(frontend::Letterbox::Fit(w, h));
        if (font) {
            sdlfe::FontChoice f;
            std::string err;
            if (sdlfe::FindFont("", f, err)) canvas->OpenFont(f.path, f.faceIndex, err);
        }
    }
    ~Offscreen() {
        // The canvas was built on the renderer and the renderer on the surface, so they are
        // released in reverse order, each while what it rests on still exists.
        canvas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        TTF_Quit();
    }
    void Flush() { SDL_RenderFlush(renderer); }
    // ARGB of an output pixel.
    uint32_t At(int x, int y) {
        Flush();
        // The pitch is in bytes and may exceed w * 4, so dividing by 4 gives the row step in
        // pixels. x and y must lie inside the surface.
        return static_cast<uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x];
    }
    static int R(uint32_t p) { return (p >> 16) & 0xff; }
    static int G(uint32_t p) { return (p >> 8) & 0xff; }
    static int B(uint32_t p) { return p & 0xff; }
    // Columns [x0, x1) of output pixels in a rectangle that differ from `bg`.
    bool InkExtent(int rx, int ry, int rw, int rh, uint32_t bg, int& x0, int& x1) {
        Flush();
        // An empty range to start from: without ink the method returns false and leaves x1 at -1.
        // Columns count from rx, so with rx = 10 ink in output columns 12 to 14 gives x0 = 2 and
        // x1 = 5.
        x0 = rw, x1 = -1;
        for (int y = ry; y < ry + rh; ++y)
            for (int x = rx; x < rx + rw; ++x)
                if ((At(x, y) & 0xffffff) != (bg & 0xffffff)) {
                    x0 = std::min(x0, x - rx);
                    x1 = std::max(x1, x - rx + 1);
                }
        return x1 >= 0;
    }
};

// A temporary asset directory with a sprites/ folder.
struct TempAssets {
    std::filesystem::path dir;
    TempAssets() {
        // The process id keeps parallel test processes apart, the counter keeps objects within one
        // process apart.
        dir = std::filesystem::temp_directory_path() /
              ("vaderez-sdl-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(dir / "sprites");
    }
    ~TempAssets() {
        // With an error code remove_all reports a failure here instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Svg(const std::string& name, const std::string& body) {
        FILE* f = std::fopen((dir / "sprites" / (name + ".svg")).c_str(), "wb");
        std::fputs(body.c_str(), f);
        std::fclose(f);
    }
    std::string Path() const { return dir.string(); }
    static int& counter() {
        static int c = 0;
        return c;
    }
};

inline bool HaveFont() {
    sdlfe::FontChoice f;
    std::string err;
    return sdlfe::FindFont("", f, err);
}
