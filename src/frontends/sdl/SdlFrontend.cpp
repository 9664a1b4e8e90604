#include "frontends/sdl/SdlFrontend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include <dirent.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "frontends/sdl/Fonts.h"
#include "frontends/sdl/SdlAudio.h"
#include "frontends/sdl/SdlCanvas.h"
#include "frontends/sdl/SdlFrontend_internal.h"
#include "frontends/sdl/SdlInput.h"
#include "platform/Recording.h"
#include "frontends/shared/FrameStep.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"

namespace sdlfe {

namespace {

bool Traced() {
    const char* v = std::getenv("VADEREZ_STARTUP_TRACE");
    return v && *v && std::strcmp(v, "0") != 0;
}

// Milliseconds since the launcher's clock reading in VADEREZ_LAUNCH_NS (date +%s%N), so a
// measurement script can time start-up from before exec; -1 when not given.
double MsSinceLaunch() {
    const char* v = std::getenv("VADEREZ_LAUNCH_NS");
    if (!v || !*v) return -1;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    double now = static_cast<double>(ts.tv_sec) * 1e3 + ts.tv_nsec / 1e6;
    return now - std::strtod(v, nullptr) / 1e6;
}

bool HasGpuNode() {
    DIR* d = opendir("/dev/dri");
    if (!d) return false;
    bool found = false;
    while (dirent* e = readdir(d))
        if (std::strncmp(e->d_name, "renderD", 7) == 0 || std::strncmp(e->d_name, "card", 4) == 0) found = true;
    closedir(d);
    return found;
}

}  // namespace

std::string DefaultRenderer(std::string& reason) {
    // An accelerated renderer on a display without a GPU is Mesa's software GL: more memory,
    // a dozen threads and far more CPU than SDL's own software renderer for the same picture.
    if (const char* sw = std::getenv("LIBGL_ALWAYS_SOFTWARE"); sw && *sw && std::strcmp(sw, "0") != 0) {
        reason = "LIBGL_ALWAYS_SOFTWARE is set";
        return "software";
    }
#ifdef __linux__
    if (!HasGpuNode()) {
        reason = "no GPU device in /dev/dri";
        return "software";
    }
#endif
    reason = "a GPU is present";
    return "accelerated";
}

namespace {
// Lists the sprites a tree will draw, without drawing: the canvas then rasterises the new
// ones together before the frame.
class SpriteCollector : public Canvas {
public:
    explicit SpriteCollector(Canvas& real) : real_(real) {}
    void FillRect(const ui::Rect&, ui::Color) override {}
    void StrokeRect(const ui::Rect&, ui::Color, float) override {}
    void DrawSprite(const std::string& name, const ui::Rect& r, ui::Color tint) override {
        if (tint.a > 0.0f) draws.emplace_back(name, r);
    }
    void DrawText(const std::string&, float, float, float, ui::Color) override {}
    float MeasureText(const std::string& utf8, float size) override { return real_.MeasureText(utf8, size); }
    void PushClip(const ui::Rect&) override {}
    void PopClip() override {}
    std::vector<std::pair<std::string, ui::Rect>> draws;

private:
    Canvas& real_;
};
}  // namespace

void DrawScene(ui::Node& root, SdlCanvas& canvas, const std::string& composition) {
    frontend::PressedLook look(root);
    {
        SpriteCollector collect(canvas);
        ui::DrawTree(root, collect);
        canvas.Prefetch(collect.draws);
    }
    // The input method's composition is shown in the focused input, after what is typed,
    // underlined until it is committed.
    ui::TextInput* in = ui::FocusedInput();
    std::string typed;
    bool composing = in && !composition.empty();
    if (composing) {
        typed = in->text;
        in->text = typed + composition;
    }
    canvas.Begin();
    ui::DrawTree(root, canvas);
    if (composing && in->Visible()) {
        ui::Rect r = in->WorldRect();
        float px = in->fontSize * in->WorldScale();
        float whole = canvas.MeasureText(in->text, px);
        float x0 = r.x + (r.w - whole) / 2 + canvas.MeasureText(typed, px);
        float x1 = r.x + (r.w - whole) / 2 + whole;
        float y = r.y + (r.h - px) / 2 + px * 1.1f;  // under the descent of CJK glyphs
        canvas.FillRect(ui::Rect{x0, y, std::max(1.0f, x1 - x0), std::max(1.0f, px * 0.06f)}, in->color);
    }
    // While saving fails, a banner over the top of the screen says so until a commit succeeds.
    const std::string problem = Prefs::SaveProblem();
    if (!problem.empty()) {
        const std::string dash = " \xe2\x80\x94 ";
        const size_t cut = problem.find(dash);
        const std::string line1 = problem.substr(0, cut);
        const std::string line2 = cut == std::string::npos ? "" : problem.substr(cut + dash.size());
        const float size = 24.0f;
        canvas.FillRect(ui::Rect{0, 0, 750, line2.empty() ? 44.0f : 76.0f}, ui::Color{0.5f, 0.04f, 0.04f, 1.0f});
        auto fit = [&](const std::string& t, float y) {
            const float w = canvas.MeasureText(t, size);
            const float sz = w > 730 ? size * 730 / w : size;
            canvas.DrawText(t, 10, y, sz, ui::Color{1, 1, 1, 1});
        };
        fit(line1, 10);
        if (!line2.empty()) fit(line2, 42);
    }
    canvas.End();
    if (composing) in->text = typed;
}

}  // namespace sdlfe

using namespace sdlfe;

bool FontAvailable(const Options& opt, std::string& pathOut, std::string& error) {
    FontChoice f;
    if (!FindFont(opt.fontPath, f, error)) return false;
    pathOut = f.path;
    return true;
}

bool SdlAvailable(std::string& why) {
    const char* forced = std::getenv("SDL_VIDEODRIVER");
#ifdef __linux__
    if ((!forced || !*forced) && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
#endif
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("SDL cannot open the display: ") + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) {
        why = std::string("the SDL video driver \"") + (driver ? driver : "?") + "\" shows nothing";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // Left initialised: the window opens next.
    return true;
}

bool RenderScreenshot(const Options& opt, const std::string& pngPath, std::string& error) {
    FontChoice font;
    if (!FindFont(opt.fontPath, font, error)) return false;
    int w = opt.windowW > 0 ? opt.windowW : static_cast<int>(ui::kDesignWidth);
    int h = opt.windowH > 0 ? opt.windowH : static_cast<int>(ui::kDesignHeight);
    Scene* scene = SceneManager::Current();
    if (!scene) {
        error = "no scene to draw";
        return false;
    }
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf: ") + TTF_GetError();
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    bool ok = false;
    if (!renderer) {
        error = std::string("cannot create a drawing surface: ") + SDL_GetError();
    } else {
        {
            SdlCanvas canvas(renderer, AssetDir());
            if (canvas.OpenFont(font.path, font.faceIndex, error)) {
                canvas.SetLetterbox(Letterbox::Fit(w, h));
                DrawScene(scene->Root(), canvas, "");
                SDL_RenderPresent(renderer);
                ok = true;
            }
        }
        if (ok && IMG_SavePNG(surface, pngPath.c_str()) != 0) {
            error = "cannot write " + pngPath + ": " + IMG_GetError();
            ok = false;
        }
        SDL_DestroyRenderer(renderer);
    }
    if (surface) SDL_FreeSurface(surface);
    TTF_Quit();
    return ok;
}

namespace {

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// A window as tall as most of the display allows, in the design's proportions.
void DefaultWindowSize(int& w, int& h) {
    SDL_Rect usable{0, 0, 0, 0};
    h = 900;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) h = std::min(1334, usable.h * 9 / 10);
    h = std::max(h, kMinOutputH);
    w = static_cast<int>(std::lround(h * ui::kDesignWidth / ui::kDesignHeight));
}

Letterbox CurrentBox(const Window& win) {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(win.renderer, &ow, &oh);
    SDL_GetWindowSize(win.window, &ww, &wh);
    return Letterbox::Fit(ow, oh, ww, wh);
}

// Text entry is on while a text input has focus, with the input method's candidate window
// placed at the input.
void SyncTextInput(const Letterbox& box, ui::TextInput*& last) {
    ui::TextInput* in = ui::FocusedInput();
    if (in && in->Visible()) {
        if (!SDL_IsTextInputActive() || in != last) {
            ui::Rect r = box.ToOutput(in->WorldRect());
            SDL_Rect pt{static_cast<int>(r.x / box.pointScaleX), static_cast<int>(r.y / box.pointScaleY),
                        static_cast<int>(r.w / box.pointScaleX), static_cast<int>(r.h / box.pointScaleY)};
            SDL_SetTextInputRect(&pt);
            SDL_StartTextInput();
        }
        last = in;
    } else {
        if (SDL_IsTextInputActive()) SDL_StopTextInput();
        last = nullptr;
    }
}

}  // namespace

int RunSdlWindow(const Options& opt) {
#ifdef __GLIBC__
    // The sprite rasterisers run side by side for a moment; one malloc arena for all of them
    // keeps about 2 MiB that extra arenas would hold for the life of the window.
    mallopt(M_ARENA_MAX, 1);
#endif
    const auto started = std::chrono::steady_clock::now();
    auto msSinceStart = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    };
    const bool traced = Traced();
    auto mark = [&](const char* what) {
        if (traced) std::fprintf(stderr, "vaderez: %7.1f ms  %s\n", msSinceStart(), what);
    };
    FontChoice font;
    std::string error;
    if (!FindFont(opt.fontPath, font, error)) {
        std::fprintf(stderr, "vaderez: %s\n", error.c_str());
        return 1;
    }
    mark("font found");

    std::string reason = "--renderer";
    std::string rendererName = opt.renderer.empty() ? DefaultRenderer(reason) : opt.renderer;
    bool software = rendererName == "software";
    if (software) {
        // Without this hint SDL gives the window an OpenGL surface, loading the GL driver.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "vaderez: cannot open the display: %s\n", SDL_GetError());
        return 1;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "vaderez: SDL_ttf: %s\n", TTF_GetError());
        return 1;
    }
    mark("video ready");

    int rc = 0;
    {
        Window win;
        int w = opt.windowW, h = opt.windowH;
        if (w <= 0 || h <= 0) DefaultWindowSize(w, h);
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (opt.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        win.window = SDL_CreateWindow("Vaderez", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!win.window) {
            std::fprintf(stderr, "vaderez: cannot open a window: %s\n", SDL_GetError());
            TTF_Quit();
            return 1;
        }
        mark("window created");

        win.renderer = SDL_CreateRenderer(win.window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
        if (!win.renderer && !software) {
            std::fprintf(stderr, "vaderez: no accelerated renderer (%s); drawing in software\n", SDL_GetError());
            win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!win.renderer) {
            std::fprintf(stderr, "vaderez: cannot draw in the window: %s\n", SDL_GetError());
            TTF_Quit();
            return 1;
        }
        mark("renderer created");
        {
            // The minimum is in window points; on a HiDPI output a point is several pixels.
            int ow = 0, oh = 0, ww = 1, wh = 1;
            SDL_GetRendererOutputSize(win.renderer, &ow, &oh);
            SDL_GetWindowSize(win.window, &ww, &wh);
            const float px = ww > 0 && ow > 0 ? static_cast<float>(ow) / ww : 1.0f;
            SDL_SetWindowMinimumSize(win.window, static_cast<int>(std::ceil(kMinOutputW / px)),
                                     static_cast<int>(std::ceil(kMinOutputH / px)));
        }
        if (traced) {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(win.renderer, &info);
            std::fprintf(stderr, "vaderez: renderer %s (%s; %s), video driver %s\n", info.name, rendererName.c_str(),
                         reason.c_str(), SDL_GetCurrentVideoDriver());
        }

        SdlCanvas canvas(win.renderer, AssetDir());
        if (!canvas.OpenFont(font.path, font.faceIndex, error)) {
            std::fprintf(stderr, "vaderez: %s\n", error.c_str());
            TTF_Quit();
            return 1;
        }
        mark("font opened");
        auto audioOwned = std::make_unique<SdlAudio>();
        SdlAudio* audio = audioOwned.get();
        AudioSystem::Install(std::move(audioOwned));

        InputTranslator input;
        Letterbox box = CurrentBox(win);
        canvas.SetLetterbox(box);
        input.SetLetterbox(box);
        SDL_StopTextInput();
        ui::TextInput* textTarget = nullptr;
        frontend::FrameStep frame([&input] { input.Reset(); });

        bool firstPresent = true;
        canvas.SetDraft(true);  // the first picture soon, the sharp one a frame later
        auto last = std::chrono::steady_clock::now();
        double dt = Time::kFixedStep;
        const double frameSeconds = 1.0 / 60.0;
        SDL_Event ev;
        // Playing a recording back: the space bar pauses and resumes; --speed N runs N frames a
        // frame; the player's own taps and keys do not reach the game.
        const bool replaying = Recording::Playback::Active();
        bool paused = false;
        const int framesPerFrame = std::max(1, static_cast<int>(std::lround(opt.speed)));
        while (!input.QuitRequested()) {
            if (replaying && !paused)
                for (int k = 1; k < framesPerFrame && !Recording::Playback::Done(); ++k) Engine::Frame(Time::kFixedStep);
            Scene* scene = replaying && paused ? nullptr : frame.Run(dt, canvas.WantsRedraw());
            if (firstPresent) mark("first frame run");
            SyncTextInput(box, textTarget);
            if (scene) {
                DrawScene(scene->Root(), canvas, input.Composition());
                if (firstPresent) mark("first frame drawn");
                SDL_RenderPresent(win.renderer);
                if (firstPresent) {
                    firstPresent = false;
                    canvas.SetDraft(false);
                    if (traced) {
                        double launch = MsSinceLaunch();
                        std::fprintf(stderr, "vaderez: first frame presented %.1f ms after entering the window loop",
                                     msSinceStart());
                        if (launch >= 0) std::fprintf(stderr, ", %.1f ms after launch", launch);
                        std::fprintf(stderr, "\n");
                    }
                    // The audio device opens after the first picture: it can take a while
                    // and nothing needs it sooner (music asked for meanwhile starts now).
                    audio->Open();
                    mark("audio opened");
                }
            }

            // Wait for the next thing to do: at 60 Hz while something moves; otherwise until
            // input or the next due timer (the frame after it moves game time over the sleep).
            frontend::Wake wake = frame.Next(canvas.WantsRedraw());
            int timeoutMs = -1;
            if (wake.kind == frontend::Wake::NextFrame) {
                double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - last).count();
                timeoutMs = std::max(0, static_cast<int>(std::ceil((frameSeconds - spent) * 1000.0)));
            } else if (wake.kind == frontend::Wake::After) {
                timeoutMs = static_cast<int>(std::ceil(wake.seconds * 1000.0));
            }
            bool got = timeoutMs < 0 ? SDL_WaitEvent(&ev) != 0 : SDL_WaitEventTimeout(&ev, timeoutMs) != 0;
            while (got) {
                if (ev.type == SDL_WINDOWEVENT) {
                    switch (ev.window.event) {
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                        case SDL_WINDOWEVENT_RESIZED:
                        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                            box = CurrentBox(win);
                            canvas.SetLetterbox(box);
                            input.SetLetterbox(box);
                            textTarget = nullptr;  // re-place the candidate window
                            frame.RequestRedraw();
                            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                                Recording::OnWindowSize(ev.window.data1, ev.window.data2);
                            break;
                        case SDL_WINDOWEVENT_EXPOSED:
                        case SDL_WINDOWEVENT_SHOWN:
                        case SDL_WINDOWEVENT_RESTORED: frame.RequestRedraw(); break;
                        default: break;
                    }
                } else if (ev.type == SDL_RENDER_TARGETS_RESET || ev.type == SDL_RENDER_DEVICE_RESET) {
                    frame.RequestRedraw();
                } else if (replaying) {
                    if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_SPACE && !ev.key.repeat) paused = !paused;
                    if (ev.type == SDL_QUIT) input.Handle(ev);
                } else {
                    input.Handle(ev);
                    // A tap or key that changed the scene: a press after it in this batch
                    // belongs to the new scene.
                    frame.NoticeScene();
                }
                got = SDL_PollEvent(&ev) != 0;
            }
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        SDL_StopTextInput();
        // The mixer goes before SDL does.
        AudioSystem::Install(std::make_unique<SilentAudio>());
    }
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return rc;
}
