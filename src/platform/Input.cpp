#include "platform/Input.h"

#include "platform/Engine.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Widgets.h"

namespace Input {
namespace {
ui::Node* Root() {
    Scene* s = SceneManager::Current();
    return s && s->StartedUp() ? &s->Root() : nullptr;
}
}  // namespace

std::string Refusal() {
    Scene* s = SceneManager::Current();
    if (s && !s->StartedUp()) return s->Name() + " is starting: input waits for its first frame (wait or settle first)";
    return "";
}

std::string Tap(float x, float y) {
    ui::Node* root = Root();
    if (!root) return "";
    ui::Node* hit = ui::HitTest(*root, x, y);
    if (ui::FocusedInput() && ui::FocusedInput() != hit) Engine::MarkDirty();
    ui::TapReaches(hit);
    if (!hit) return "";
    std::string name = hit->name;
    Engine::MarkDirty();
    hit->Click();
    return name;
}

bool TapNamed(const std::string& name) {
    ui::Node* root = Root();
    if (!root) return false;
    ui::Node* n = ui::FindTarget(*root, name);
    if (!n) return false;
    ui::TapReaches(n);
    Engine::MarkDirty();
    n->Click();
    return true;
}

bool Key(const std::string& key) {
    ui::Node* root = Root();
    if (!root) return false;
    if (key == "tab" || key == "shift+tab" || key == "backtab") {
        ui::Node* to = ui::MoveKeyFocus(*root, key == "tab" ? 1 : -1);
        // Leaving the name field ends its entry, as a tap beside it does.
        if (ui::FocusedInput() && ui::FocusedInput() != to) ui::TapReaches(to);
        Engine::MarkDirty();
        return to != nullptr;
    }
    if (key == "enter") {
        if (ui::TextInput* in = ui::FocusedInput()) {
            in->Submit();
            Engine::MarkDirty();
            return true;
        }
    }
    if (key == "enter" || key == "space") {
        // The focused target answers as a tap on it does; without a focus, Enter keeps its
        // shortcut (yes, continue).
        if (ui::Node* f = ui::RefreshKeyFocus(*root)) {
            ui::TapReaches(f);
            Engine::MarkDirty();
            return f->Click();
        }
        if (key == "space") return false;
    }
    ui::Node* n = ui::FindShortcut(*root, key);
    if (!n) return false;
    Engine::MarkDirty();
    n->Click();
    return true;
}

bool TypeText(const std::string& utf8, ui::TextRefusal* why) {
    if (!Refusal().empty()) return false;
    ui::TextInput* in = ui::FocusedInput();
    if (!in) return false;
    const ui::TextRefusal r = in->Insert(utf8);
    if (why) *why = r;
    Engine::MarkDirty();
    return true;
}

bool Backspace() {
    if (!Refusal().empty()) return false;
    ui::TextInput* in = ui::FocusedInput();
    if (!in) return false;
    in->Backspace();
    Engine::MarkDirty();
    return true;
}
}  // namespace Input
