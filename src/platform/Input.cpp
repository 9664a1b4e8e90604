#include "platform/Input.h"

#include "platform/Engine.h"
#include "platform/Recording.h"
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
    if (!hit) {
        // A tap on nothing still ends a text entry (as a phone's keyboard closes).
        if (ui::FocusedInput()) {
            Recording::OnBlur();
            ui::TapReaches(nullptr);
            Engine::MarkDirty();
        }
        return "";
    }
    std::string name = hit->name;
    Click(*hit);
    return name;
}

bool TapNamed(const std::string& name) {
    ui::Node* root = Root();
    if (!root) return false;
    ui::Node* n = ui::FindTarget(*root, name);
    if (!n) return false;
    Click(*n);
    return true;
}

bool Click(ui::Node& node) {
    Recording::OnTap(node);
    ui::TapReaches(&node);  // a tap on anything but the focused field ends its entry
    Engine::MarkDirty();
    return node.Click();
}

bool Key(const std::string& key) {
    ui::Node* root = Root();
    if (!root) return false;
    if (key == "tab" || key == "shift+tab" || key == "backtab") {
        ui::Node* to = ui::MoveKeyFocus(*root, key == "tab" ? 1 : -1);
        if (to) Recording::OnKey(key);  // a key that moved nothing plays back as nothing
        // Leaving the name field ends its entry, as a tap beside it does.
        if (ui::FocusedInput() && ui::FocusedInput() != to) ui::TapReaches(to);
        Engine::MarkDirty();
        return to != nullptr;
    }
    if (key == "enter") {
        if (ui::TextInput* in = ui::FocusedInput()) {
            Recording::OnKey(key);
            in->Submit();
            Engine::MarkDirty();
            return true;
        }
    }
    if (key == "enter" || key == "space") {
        // The focused target answers as a tap on it does; without a focus, Enter keeps its
        // shortcut (yes, continue).
        if (ui::Node* f = ui::RefreshKeyFocus(*root)) {
            Recording::OnKey(key);
            ui::TapReaches(f);
            Engine::MarkDirty();
            return f->Click();
        }
        if (key == "space") return false;
    }
    ui::Node* n = ui::FindShortcut(*root, key);
    if (!n) return false;
    Recording::OnKey(key);
    Engine::MarkDirty();
    n->Click();
    return true;
}

bool TypeText(const std::string& utf8, ui::TextRefusal* why) {
    if (!Refusal().empty()) return false;
    ui::TextInput* in = ui::FocusedInput();
    if (!in) return false;
    Recording::OnText(utf8);
    const ui::TextRefusal r = in->Insert(utf8);
    if (why) *why = r;
    Engine::MarkDirty();
    return true;
}

bool Backspace() {
    if (!Refusal().empty()) return false;
    ui::TextInput* in = ui::FocusedInput();
    if (!in) return false;
    Recording::OnBackspace();
    in->Backspace();
    Engine::MarkDirty();
    return true;
}

void Scroll(ui::Node& grid, float dy) {
    if (grid.Kind() != ui::NodeKind::Grid) return;
    Recording::OnScroll(grid, dy);
    static_cast<ui::Grid&>(grid).ScrollBy(dy);
    Engine::MarkDirty();
}
}  // namespace Input
