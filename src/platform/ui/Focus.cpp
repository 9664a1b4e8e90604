#include "platform/ui/Focus.h"

#include <algorithm>
#include <vector>

#include "platform/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Widgets.h"

namespace ui {
namespace {

struct Opened {
    Node* modal;  // null once destroyed
    Node* back;  // the focus before it opened (null once destroyed)
};

bool on = false;
Node* focus = nullptr;
const Node* focusRoot = nullptr;
size_t lastIndex = 0;  // the focus's place among the targets, for when it goes away
uint64_t serial = 0;
std::vector<Opened> opened;

void SetFocusNode(Node* n) {
    if (n != focus) ++serial;
    focus = n;
}

template <class T>
bool Has(const std::vector<T*>& v, const T* x) {
    return x && std::find(v.begin(), v.end(), x) != v.end();
}

// Targets a Tab can land on: those a tap acts on now.
std::vector<Node*> Landable(const std::vector<TargetInfo>& all) {
    std::vector<Node*> out;
    for (const TargetInfo& t : all)
        if (t.enabled) out.push_back(t.node);
    return out;
}

}  // namespace

Node* KeyFocus() { return on ? focus : nullptr; }
bool KeyFocusOn() { return on; }
uint64_t KeyFocusSerial() { return serial; }

void ResetKeyFocus() {
    on = false;
    focusRoot = nullptr;
    opened.clear();
    lastIndex = 0;
    SetFocusNode(nullptr);
}

void ForgetKeyFocus(const Node* n) {
    if (focus == n) {
        focus = nullptr;
        ++serial;
    }
    for (Opened& o : opened) {
        if (o.modal == n) o.modal = nullptr;
        if (o.back == n) o.back = nullptr;
    }
}

Node* RefreshKeyFocus(Node& root) {
    if (!on) return nullptr;
    if (focusRoot != &root) {
        // Another scene: start at its first target.
        focusRoot = &root;
        opened.clear();
        lastIndex = 0;
        SetFocusNode(nullptr);
    }
    const std::vector<Node*> modals = ModalsInFront(root);
    // Windows that closed give the focus back to where it was before them.
    Node* back = nullptr;
    bool closed = false;
    for (size_t i = 0; i < opened.size();) {
        if (Has(modals, opened[i].modal)) {
            ++i;
            continue;
        }
        if (!closed || i + 1 == opened.size()) back = opened[i].back;
        closed = true;
        opened.erase(opened.begin() + static_cast<long>(i));
    }
    bool newWindow = false;
    for (Node* m : modals) {
        bool known = false;
        for (const Opened& o : opened) known = known || o.modal == m;
        if (known) continue;
        opened.push_back({m, focus});
        newWindow = true;
    }
    const std::vector<TargetInfo> targets = ScreenTargets(root);
    std::vector<Node*> all;
    for (const TargetInfo& t : targets) all.push_back(t.node);
    const std::vector<Node*> landable = Landable(targets);
    if (newWindow) {
        SetFocusNode(landable.empty() ? nullptr : landable.front());
    } else if (closed && Has(all, back)) {
        SetFocusNode(back);
    }
    if (!Has(all, focus)) {
        // Gone (or behind a window): the target now at its place takes it.
        if (landable.empty()) {
            SetFocusNode(nullptr);
        } else {
            size_t i = std::min(lastIndex, landable.size() - 1);
            SetFocusNode(landable[i]);
        }
    }
    if (focus) {
        auto it = std::find(landable.begin(), landable.end(), focus);
        if (it != landable.end()) lastIndex = static_cast<size_t>(it - landable.begin());
    }
    return focus;
}

Node* MoveKeyFocus(Node& root, int step) {
    const bool wasOn = on;
    on = true;
    Node* before = RefreshKeyFocus(root);
    const std::vector<Node*> landable = Landable(ScreenTargets(root));
    if (landable.empty()) {
        SetFocusNode(nullptr);
        return nullptr;
    }
    const long n = static_cast<long>(landable.size());
    auto it = std::find(landable.begin(), landable.end(), before);
    long i;
    if (!wasOn || it == landable.end()) {
        // The first press lands on the first (or, backwards, the last) target; from a
        // disabled one it goes to its neighbour in the order.
        i = step >= 0 ? 0 : n - 1;
        if (wasOn && before) {
            const std::vector<TargetInfo> all = ScreenTargets(root);
            long below = -1;
            for (const TargetInfo& t : all) {
                if (t.node == before) break;
                if (t.enabled) ++below;
            }
            i = step >= 0 ? (below + 1) % n : (below < 0 ? n - 1 : below);
        }
    } else {
        i = ((it - landable.begin()) + step % n + n) % n;
    }
    SetFocusNode(landable[static_cast<size_t>(i)]);
    lastIndex = static_cast<size_t>(i);
    return focus;
}

bool SetKeyFocus(Node& root, const std::string& name) {
    on = true;
    RefreshKeyFocus(root);
    const std::vector<TargetInfo> targets = ScreenTargets(root);
    for (size_t i = 0; i < targets.size(); ++i) {
        if (targets[i].name != name) continue;
        SetFocusNode(targets[i].node);
        size_t below = 0;
        for (size_t j = 0; j < i; ++j) below += targets[j].enabled ? 1 : 0;
        lastIndex = below;
        return true;
    }
    return false;
}

void DrawFocusRing(Node& root, Canvas& canvas) {
    Node* n = RefreshKeyFocus(root);
    if (!n) return;
    Rect r = n->WorldRect();
    const float g = 6;
    // Two strokes, light on dark, so the ring shows on any art.
    canvas.StrokeRect(Rect{r.x - g - 3, r.y - g - 3, r.w + 2 * g + 6, r.h + 2 * g + 6}, Color{0.05f, 0.05f, 0.1f, 1}, 4);
    canvas.StrokeRect(Rect{r.x - g, r.y - g, r.w + 2 * g, r.h + 2 * g}, Color{1.0f, 0.85f, 0.2f, 1}, 5);
}

}  // namespace ui
