// The web front-end: the page (app.js) runs the frame loop on requestAnimationFrame and hands
// input to these exported functions; drawing, sound and storage go back through
// library_vaderez.js. The core, scenes and widgets are the desktop's.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <emscripten.h>

#include "app/App.h"
#include "app/Options.h"
#include "app/TextCommands.h"
#include "frontends/shared/FrameStep.h"
#include "frontends/shared/PointerGestures.h"
#include "frontends/web/AccessTree.h"
#include "frontends/web/SaveRecord.h"
#include "frontends/web/WebAudio.h"
#include "frontends/web/WebBridge.h"
#include "frontends/web/WebCanvas.h"
#include "frontends/web/WebPrefs.h"
#include "frontends/web/WebRanking.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Widgets.h"

namespace {

WebCanvas* canvas = nullptr;
WebAudio* audio = nullptr;
frontend::PointerGestures* pointer = nullptr;
frontend::FrameStep* frame = nullptr;
bool started = false;
std::string returned;
// Where ?record keeps this session's recording (the page's memory: it is downloaded from there).
constexpr const char* kSessionRecording = "/session.vzr";  // keeps strings handed to the page alive until the next call

void Draw(Scene& s) {
    frontend::PressedLook look(s.Root());
    canvas->Begin();
    ui::DrawTree(s.Root(), *canvas);
    canvas->End();
}

// Canvas pixels to design pixels.
ui::Vec2 ToDesign(double x, double y) { return canvas->Box().PointToDesign(static_cast<float>(x), static_cast<float>(y)); }

}  // namespace

namespace Device {
// Addresses (store page, privacy policy) open in a new tab; a tap is a user gesture, so the
// browser allows it. Only addresses OpenURL accepted get here.
bool SystemOpenURL(const std::string& url) {
    return EM_ASM_INT(
               {
                   window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer');
                   return 1;
               },
               url.c_str()) != 0;
}
}  // namespace Device

extern "C" {

// A finger needs a target of about 44 CSS pixels a side, however small the art is drawn.
constexpr double kTouchTargetCss = 44.0;

// Canvas size in pixels (its CSS size times the device pixel ratio `dpr`).
EMSCRIPTEN_KEEPALIVE void vz_resize(int w, int h, double dpr) {
    if (!canvas) return;
    frontend::Letterbox box = frontend::Letterbox::Fit(w, h);
    canvas->SetLetterbox(box);
    ui::SetMinHitSize(static_cast<float>(kTouchTargetCss * std::max(dpr, 0.1) / box.scale));
    frame->RequestRedraw();
}

// The font arrived (or a sprite finished loading): draw again.
EMSCRIPTEN_KEEPALIVE void vz_redraw(int fontChanged) {
    if (!canvas) return;
    if (fontChanged) canvas->ForgetMeasures();
    frame->RequestRedraw();
    Engine::MarkDirty();
}

// One frame of dt real seconds (clamped as on the desktop). Returns when the page should
// call again: 0 at the next animation frame (something moves), a number of seconds (the next
// delayed call; the frame after it moves game time over the sleep), or -1 for "only on
// input". Returns 1 in `drawn` when this frame drew.
EMSCRIPTEN_KEEPALIVE double vz_frame(double dt, int* drawn) {
    *drawn = 0;
    if (!started) return -1;
    // The page's frame times jitter around the display's refresh: within a millisecond of a
    // whole number of 120 Hz steps they are taken as that, so a steady display plays (and
    // records: a frame time is written when it changes) the same step frame after frame.
    const double steps = std::round(dt * 120.0);
    if (steps >= 1 && std::fabs(dt - steps / 120.0) < 0.001) dt = steps / 120.0;
    if (Scene* s = frame->Run(dt)) {
        Draw(*s);
        *drawn = 1;
    }
    audio->Pump();
    frontend::Wake wake = frame->Next();
    if (wake.kind == frontend::Wake::NextFrame) return 0;
    if (wake.kind == frontend::Wake::OnInput) return -1;
    return wake.seconds;
}

// Pointer input in canvas pixels: kind 0 down, 1 move, 2 up, 3 cancelled. Returns 1 when it
// was a tap the game took.
EMSCRIPTEN_KEEPALIVE int vz_pointer(int kind, double x, double y) {
    if (!started) return 0;
    ui::Vec2 d = ToDesign(x, y);
    switch (kind) {
        case 0: pointer->Down(d.x, d.y); return 0;
        case 1: pointer->Move(d.x, d.y); return 0;
        case 2: {
            bool took = pointer->Up(d.x, d.y);
            frame->NoticeScene();  // the tap may have changed the scene
            return took ? 1 : 0;
        }
        default: pointer->Reset(); return 0;
    }
}

// The wheel over the canvas, dy in notches (positive towards the user: further down a list).
EMSCRIPTEN_KEEPALIVE int vz_wheel(double x, double y, double dy) {
    if (!started) return 0;
    ui::Vec2 d = ToDesign(x, y);
    return frontend::PointerGestures::Wheel(d.x, d.y, static_cast<float>(dy)) ? 1 : 0;
}

// A shortcut key ("1".."4", "escape", "enter", "i"); 1 when something answered it.
EMSCRIPTEN_KEEPALIVE int vz_key(const char* name) {
    if (!started) return 0;
    bool took = Input::Key(name);
    frame->NoticeScene();  // a press held over a scene the key left is forgotten
    return took ? 1 : 0;
}

// The focused text input, for the page's own text field: "" when none is shown, else
// "x y w h px maxChars" in canvas pixels.
EMSCRIPTEN_KEEPALIVE const char* vz_focus() {
    returned.clear();
    ui::TextInput* in = ui::FocusedInput();
    if (!started || !in || !in->Visible() || !canvas) return returned.c_str();
    ui::Rect r = canvas->Box().ToOutput(in->WorldRect());
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.1f %.1f %.1f %.1f %.1f %d", r.x, r.y, r.w, r.h,
                  in->fontSize * in->WorldScale() * canvas->Box().scale, static_cast<int>(in->maxChars));
    returned = buf;
    return returned.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* vz_focus_text() {
    ui::TextInput* in = ui::FocusedInput();
    returned = in ? in->text : "";
    return returned.c_str();
}

// What the focused input shows while it is empty (the current name): the page's field shows it
// too, since it covers the game's.
EMSCRIPTEN_KEEPALIVE const char* vz_focus_hint() {
    ui::TextInput* in = ui::FocusedInput();
    returned = in ? in->placeholder : "";
    return returned.c_str();
}

// Replaces the focused input's text with what the page's field holds (the input method has
// committed it); returns what the input kept: its limit applies, and a text it refuses whole
// (not valid UTF-8, a control character) leaves the old one. The game's note says why.
EMSCRIPTEN_KEEPALIVE const char* vz_set_text(const char* utf8) {
    ui::TextInput* in = ui::FocusedInput();
    returned.clear();
    if (!in || !utf8) return returned.c_str();
    const std::string next = utf8;
    if (Prefs::Utf8Chars(next) < 0) {
        // Refused whole: the old text stays and the game's note says why.
        in->Replace(next);
    } else {
        // As the keys that make it (backspaces to what the texts share, then the rest typed),
        // so that a recording plays the same entry back.
        size_t same = 0;
        while (same < in->text.size() && same < next.size() && in->text[same] == next[same]) ++same;
        while (same > 0 && (static_cast<unsigned char>(next[same]) & 0xC0) == 0x80) --same;  // a whole character
        while (in && in->text.size() > same && Input::Backspace()) in = ui::FocusedInput();
        if (in && same < next.size()) Input::TypeText(next.substr(same));
    }
    Engine::MarkDirty();
    in = ui::FocusedInput();
    returned = in ? in->text : "";
    return returned.c_str();
}

// The page's field is done (Enter, the keyboard's Done, or it lost the focus): the focused
// input's entry is confirmed as with the return key. 1 when there was one.
EMSCRIPTEN_KEEPALIVE int vz_text_done() {
    if (!started || !ui::FocusedInput()) return 0;
    Input::Key("enter");
    frame->RequestRedraw();
    return 1;
}

// The text front-end's command interpreter: the browser test reads and drives state with it.
EMSCRIPTEN_KEEPALIVE const char* vz_run(const char* line) {
    static std::ostringstream out;
    static TextCommands* cmd = new TextCommands(out);
    out.str("");
    out.clear();
    if (started) {
        cmd->Run(line);
        frame->NoticeScene();
        frame->RequestRedraw();
    } else {
        out << "error: the game is not running\n";
    }
    returned = out.str();
    return returned.c_str();
}

// Where a visible tappable widget takes taps (its hit area), then where it is drawn,
// "x y w h x y w h" in canvas pixels ("" when none): lets a browser test tap it on the
// canvas like a player, and check its size.
EMSCRIPTEN_KEEPALIVE const char* vz_where(const char* name) {
    returned.clear();
    Scene* s = SceneManager::Current();
    if (!started || !s || !canvas) return returned.c_str();
    ui::Node* n = ui::FindTarget(s->Root(), name);
    if (!n) return returned.c_str();
    ui::Rect h = canvas->Box().ToOutput(ui::HitRect(*n));
    ui::Rect r = canvas->Box().ToOutput(n->WorldRect());
    char buf[200];
    std::snprintf(buf, sizeof buf, "%.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f", h.x, h.y, h.w, h.h, r.x, r.y, r.w, r.h);
    returned = buf;
    return returned.c_str();
}

// The name of the target a tap at this canvas point reaches ("" when none).
EMSCRIPTEN_KEEPALIVE const char* vz_hit(double x, double y) {
    returned.clear();
    Scene* s = SceneManager::Current();
    if (!started || !s || !canvas) return returned.c_str();
    ui::Vec2 d = ToDesign(x, y);
    if (ui::Node* n = ui::HitTest(s->Root(), d.x, d.y)) returned = n->name;
    return returned.c_str();
}

// Checks a save file the player brings in (import), as an opened save is checked: "" when it
// can replace the save, else what is wrong with it.
EMSCRIPTEN_KEEPALIVE const char* vz_check_save(const char* record) {
    std::string error;
    returned = SaveRecord::CheckImport(record, Device::IsJapanese(), error) ? "" : error;
    return returned.c_str();
}

// The accessible layer (app.js): what a tap could act on now, the window and its texts, the
// vitals (access::ScreenJson); the log's lines from number `from` on.
EMSCRIPTEN_KEEPALIVE const char* vz_a11y() {
    returned = started && canvas ? access::ScreenJson([](const ui::Rect& r) { return canvas->Box().ToOutput(r); })
                                 : std::string();
    return returned.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* vz_log_since(int from) {
    returned = access::LogSince(from);
    return returned.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* vz_vitals() {
    returned = started ? access::Vitals() : std::string();
    return returned.c_str();
}
// A button of the layer was activated: the target is tapped by name, exactly as a finger on it.
EMSCRIPTEN_KEEPALIVE int vz_tap(const char* name) {
    if (!started || !name) return 0;
    bool took = Input::TapNamed(name);
    frame->NoticeScene();
    frame->RequestRedraw();
    return took ? 1 : 0;
}
// The layer's focus moved to this target: the game's focus (and its ring) follows.
EMSCRIPTEN_KEEPALIVE int vz_focus_target(const char* name) {
    Scene* s = SceneManager::Current();
    if (!started || !s || !name) return 0;
    bool ok = ui::SetKeyFocus(s->Root(), name);
    frame->RequestRedraw();
    Engine::MarkDirty();
    return ok ? 1 : 0;
}

// The system's reduced-motion preference: no shakes or flashes.
EMSCRIPTEN_KEEPALIVE void vz_reduce_motion(int on) {
    ui::SetReduceMotion(on != 0);
    if (frame) frame->RequestRedraw();
}

// The page is being hidden or closed: write what is pending now, the history's entries too.
EMSCRIPTEN_KEEPALIVE void vz_commit() {
    if (!started) return;
    WebSave::FlushHistory();
    Prefs::Commit();
}

// The save as a file to download (the record and its history); "" when nothing is saved.
EMSCRIPTEN_KEEPALIVE const char* vz_export_save() {
    returned = started ? WebSave::ExportFile() : "";
    return returned.c_str();
}

// The save's history as a recording file, or "!" and why there is none.
EMSCRIPTEN_KEEPALIVE const char* vz_export_history() {
    std::string error;
    if (!started || !WebSave::History(returned, error))
        returned = "!" + (started ? error : std::string("the game is not running"));
    return returned.c_str();
}

// This session's recording (?record), or "" when it is not recorded.
EMSCRIPTEN_KEEPALIVE const char* vz_session_recording() {
    returned.clear();
    if (FILE* f = std::fopen(kSessionRecording, "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) returned.append(buf, n);
        std::fclose(f);
    }
    return returned.c_str();
}

// Replaces the save with an imported file: "" when it was taken (the page then starts again),
// "+NOTE" when taken without the history it holds, else "!" and why it was refused.
EMSCRIPTEN_KEEPALIVE const char* vz_import(const char* file) {
    std::string note, error;
    if (!started)
        returned = "!the game is not running";
    else if (!WebSave::Import(file ? file : "", Device::IsJapanese(), note, error))
        returned = "!" + error;
    else
        returned = note.empty() ? "" : "+" + note;
    return returned.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Options opt;
    std::string error;
    if (!ParseOptions(args, opt, error)) {
        EM_ASM({ Module.vzFatal("options", UTF8ToString($0)); }, error.c_str());
        return 0;
    }
    if (opt.savePath.empty()) opt.savePath = "vaderez.save";
    opt.savePath = WebSaveKey(opt.savePath);
    // ?record: the page asks for this session's recording with --record, kept in memory.
    if (!opt.recordPath.empty()) opt.recordPath = kSessionRecording;
    auto audioOwned = std::make_unique<WebAudio>();
    audio = audioOwned.get();
    AudioSystem::Install(std::move(audioOwned));
    if (!SetUpApp(opt, error)) {
        EM_ASM({ Module.vzFatal("setup", UTF8ToString($0), UTF8ToString($1)); }, error.c_str(), opt.savePath.c_str());
        return 0;
    }
    access::ListenToLog();
    // The site's ranking server (a setting of the build, passed by the page): a bad address is the
    // site's fault, told to the player, and the game plays on with the local board.
    if (!opt.rankingUrl.empty() && !StartWebRanking(opt.rankingUrl, error))
        EM_ASM({ console.warn('vaderez: ' + UTF8ToString($0)); }, error.c_str());
    canvas = new WebCanvas();
    pointer = new frontend::PointerGestures();
    frame = new frontend::FrameStep([] { pointer->Reset(); });
    started = true;
    EM_ASM({ Module.vzStarted(UTF8ToString($0), $1); }, opt.savePath.c_str(), opt.memory ? 1 : 0);
    return 0;
}
