#include "LayoutProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace layout {

namespace {
// Where the inner rule of each framed sprite lies in its own document (it is drawn stretched
// over the node, so the rule moves with the node's size on each axis).
struct FrameArt {
    const char* sprite;
    float docW, docH;
    float insetX, insetY;  // document units from the edge to the inside of the inner rule
    float cornerCut;  // corner triangles: a point with u + v below this lies on one (0: none)
};
const FrameArt kFrames[] = {
    {"ui_panel", 600, 400, 21, 21, 64},
    {"ui_panel_square", 600, 600, 21, 21, 64},
    {"ui_panel_tall", 600, 1000, 21, 21, 64},
    {"ui_plate", 680, 160, 14, 14, 0},
    {"ui_button", 340, 120, 17, 17, 0},
    {"ui_button_pressed", 340, 120, 17, 17, 0},
    {"ui_button_disabled", 340, 120, 17, 17, 0},
    {"ui_hint", 640, 260, 41, 31, 0},
    {"ui_log", 710, 300, 4, 9, 0},
};

const FrameArt* ArtOf(const std::string& sprite) {
    for (const FrameArt& a : kFrames)
        if (sprite == a.sprite) return &a;
    return nullptr;
}

ui::Rect Intersect(const ui::Rect& a, const ui::Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return ui::Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Inside(const ui::Rect& inner, const ui::Rect& outer, float tol) {
    return inner.x >= outer.x - tol && inner.y >= outer.y - tol && inner.x + inner.w <= outer.x + outer.w + tol &&
           inner.y + inner.h <= outer.y + outer.h + tol;
}

bool Contains(const ui::Rect& outer, const ui::Rect& inner) { return Inside(inner, outer, 0.01f); }

std::string R(const ui::Rect& r) {
    char b[96];
    std::snprintf(b, sizeof b, "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.w, r.h);
    return b;
}

std::string Path(const ui::Node* n) {
    std::string s = n->name.empty() ? "?" : n->name;
    // The nearest named ancestors tell windows apart ("caption" of which button).
    int k = 0;
    for (const ui::Node* p = n->Parent(); p && k < 2; p = p->Parent())
        if (!p->name.empty()) {
            s = p->name + "/" + s;
            ++k;
        }
    return s;
}

std::string SpriteOf(const ui::Node& n) {
    if (n.Kind() == ui::NodeKind::Sprite) return static_cast<const ui::Sprite&>(n).spriteName;
    if (n.Kind() == ui::NodeKind::Button) return static_cast<const ui::Button&>(n).spriteName;
    return "";
}

struct Frame {
    const ui::Node* node = nullptr;  // null: the screen
    ui::Rect outer{0, 0, ui::kDesignWidth, ui::kDesignHeight};
    ui::Rect inside{0, 0, ui::kDesignWidth, ui::kDesignHeight};
    float sx = 1, sy = 1, cut = 0;
};

bool FrameOfSprite(const ui::Node& n, Frame& f) {
    const FrameArt* art = ArtOf(SpriteOf(n));
    if (!art || !n.ActiveInHierarchy()) return false;
    f.node = &n;
    f.outer = n.WorldRect();
    f.sx = f.outer.w / art->docW;
    f.sy = f.outer.h / art->docH;
    f.inside = ui::Rect{f.outer.x + art->insetX * f.sx, f.outer.y + art->insetY * f.sy, f.outer.w - 2 * art->insetX * f.sx,
                        f.outer.h - 2 * art->insetY * f.sy};
    f.cut = art->cornerCut;
    return true;
}

// The frame a node is laid out in: the nearest framed ancestor, or a panel or plate that an
// ancestor holds beside the node's branch under it (a window's frame beside its content, a
// list plate's backing); the screen when there is none.
Frame FrameOf(const ui::Node& n) {
    Frame f;
    const ui::Node* branch = &n;
    for (const ui::Node* a = n.Parent(); a; branch = a, a = a->Parent()) {
        if (FrameOfSprite(*a, f)) return f;
        if (!a->Parent()) break;  // the scene's windows lie side by side at the root
        const ui::Rect r = n.WorldRect();
        for (auto& c : a->Children()) {
            if (c.get() == branch || c->Kind() != ui::NodeKind::Sprite || !c->Visible()) continue;
            const std::string sprite = SpriteOf(*c);
            if (sprite.rfind("ui_panel", 0) != 0 && sprite != "ui_plate") continue;
            if (!c->WorldRect().Contains(r.x + r.w / 2, r.y + r.h / 2)) continue;
            if (FrameOfSprite(*c, f)) return f;
        }
    }
    return Frame{};
}

// Whether `r` lies inside the frame, clear of its corner pieces.
// `tol` lets r reach past the inside by that much (negative: keep that far in); `padX` more
// keeps it that much further in at the sides.
bool InFrame(const ui::Rect& r, const Frame& f, float tol, float padX = 0) {
    ui::Rect in = f.inside;
    in.x += padX;
    in.w -= 2 * padX;
    if (!Inside(r, in, tol)) return false;
    if (f.cut <= 0) return true;
    const float u0 = (r.x - f.outer.x) / f.sx, u1 = (f.outer.x + f.outer.w - (r.x + r.w)) / f.sx;
    const float v0 = (r.y - f.outer.y) / f.sy, v1 = (f.outer.y + f.outer.h - (r.y + r.h)) / f.sy;
    const float t = tol / std::min(f.sx, f.sy);
    return u0 + v0 >= f.cut - t && u1 + v0 >= f.cut - t && u0 + v1 >= f.cut - t && u1 + v1 >= f.cut - t;
}

// A target over the whole screen takes the taps nothing else takes (the story's page turn).
bool CatchAll(const ui::Node& n) {
    const ui::Rect r = n.WorldRect();
    return r.x <= 0 && r.y <= 0 && r.x + r.w >= ui::kDesignWidth && r.y + r.h >= ui::kDesignHeight;
}

bool IsAncestor(const ui::Node* a, const ui::Node* n) {
    for (const ui::Node* p = n ? n->Parent() : nullptr; p; p = p->Parent())
        if (p == a) return true;
    return false;
}
}  // namespace

bool FrameInside(const std::string& sprite, const ui::Rect& r, ui::Rect& inside, float& cornerCut) {
    const FrameArt* art = ArtOf(sprite);
    if (!art) return false;
    const float sx = r.w / art->docW, sy = r.h / art->docH;
    inside = ui::Rect{r.x + art->insetX * sx, r.y + art->insetY * sy, r.w - 2 * art->insetX * sx, r.h - 2 * art->insetY * sy};
    cornerCut = art->cornerCut;
    return true;
}

// ---------------------------------------------------------------- the probe

void Probe::Begin() {
    if (forward_) real_.Begin();
}
void Probe::End() {
    if (forward_) real_.End();
}
void Probe::FillRect(const ui::Rect& r, ui::Color c) {
    if (forward_) real_.FillRect(r, c);
}
void Probe::StrokeRect(const ui::Rect& r, ui::Color c, float width) {
    if (forward_) real_.StrokeRect(r, c, width);
}
void Probe::DrawSprite(const std::string& name, const ui::Rect& r, ui::Color tint) {
    if (forward_) real_.DrawSprite(name, r, tint);
}
void Probe::DrawText(const std::string& utf8, float x, float y, float size, ui::Color c) {
    TextDraw t;
    t.node = current_;
    t.text = utf8;
    t.box = ui::Rect{x, y, real_.MeasureText(utf8, size), size};
    t.size = size;
    t.clip = clips_.empty() ? ui::Rect{0, 0, ui::kDesignWidth, ui::kDesignHeight} : clips_.back();
    t.order = static_cast<int>(drawn.size()) - 1;
    texts.push_back(t);
    if (forward_) real_.DrawText(utf8, x, y, size, c);
}
float Probe::MeasureText(const std::string& utf8, float size) { return real_.MeasureText(utf8, size); }
void Probe::PushClip(const ui::Rect& r) {
    clips_.push_back(clips_.empty() ? r : Intersect(clips_.back(), r));
    if (forward_) real_.PushClip(r);
}
void Probe::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    if (forward_) real_.PopClip();
}

void Probe::Walk(ui::Node& root) {
    texts.clear();
    drawn.clear();
    clips_.clear();
    Begin();
    WalkNode(root);
    End();
}

void Probe::WalkNode(ui::Node& n) {
    if (!n.active || n.WorldAlpha() <= 0.004f) return;
    current_ = &n;
    drawn.emplace_back(&n, clips_.empty() ? ui::Rect{0, 0, ui::kDesignWidth, ui::kDesignHeight} : clips_.back());
    n.Draw(*this);
    if (n.clipChildren) PushClip(n.WorldRect());
    for (ui::Node* c : n.OrderedChildren()) WalkNode(*c);
    if (n.clipChildren) PopClip();
}

// ---------------------------------------------------------------- the checks

std::vector<std::string> Check(ui::Node& root, const Probe& probe, float scale) {
    std::vector<std::string> faults;
    std::map<const ui::Node*, int> order;
    std::map<const ui::Node*, ui::Rect> clipOf;
    std::vector<std::pair<int, ui::Rect>> blockers;  // draw order, rect
    for (size_t i = 0; i < probe.drawn.size(); ++i) {
        const ui::Node* n = probe.drawn[i].first;
        order[n] = static_cast<int>(i);
        clipOf[n] = probe.drawn[i].second;
        if (n->blocksInput) blockers.emplace_back(static_cast<int>(i), n->WorldRect());
    }
    // Whether something drawn after `o` that holds the input covers `r` (what lies there is
    // out of reach, and dimmed or hidden).
    auto coveredAfter = [&](int o, const ui::Rect& r, const ui::Node* self) {
        for (auto& [bo, br] : blockers)
            if (bo > o && Contains(br, r) && probe.drawn[static_cast<size_t>(bo)].first != self &&
                !IsAncestor(probe.drawn[static_cast<size_t>(bo)].first, self))
                return true;
        return false;
    };
    const float tol = 1.0f;
    const float kTextPadding = 6.0f;  // design pixels between text and the side rules of its frame

    // Text: readable, inside its own box and inside its frame.
    for (const TextDraw& t : probe.texts) {
        const ui::Rect shown = Intersect(t.box, t.clip);
        if (shown.w <= 0 || shown.h <= 0) continue;  // scrolled out of its list
        const std::string what = "text \"" + t.text + "\" of " + Path(t.node);
        if (t.size * scale < kMinTextPixels - 0.01f) {
            char b[64];
            std::snprintf(b, sizeof b, " is %.1f px (design %.1f)", t.size * scale, t.size);
            faults.push_back(what + b);
        }
        // Lines are broken by the sum of their characters' advances, drawn as one run: the two
        // differ by a few pixels in a line (rounding at small sizes), which the box allows.
        ui::Rect own = t.node->WorldRect();
        const float slack = own.w * 0.025f;
        own.x -= slack;
        own.w += 2 * slack;
        if (t.node->Kind() == ui::NodeKind::Label && !Inside(shown, own, tol))
            faults.push_back(what + " " + R(t.box) + " runs out of its label " + R(own));
        // Text keeps some air from the frame's rule at the sides; a button may meet it.
        const Frame f = FrameOf(*t.node);
        if (!InFrame(shown, f, tol, kTextPadding))
            faults.push_back(what + " " + R(shown) + " is over or outside the frame of " +
                             (f.node ? Path(f.node) : std::string("the screen")) + " " + R(f.inside));
    }

    // Targets: inside their frame, never two on one spot.
    std::vector<ui::Node*> targets = ui::ReachableTargets(root);
    struct T {
        ui::Node* node;
        ui::Rect rect;
        int order;
    };
    std::vector<T> live;
    for (ui::Node* n : targets) {
        auto it = order.find(n);
        if (it == order.end()) continue;
        ui::Rect r = Intersect(n->WorldRect(), clipOf[n]);
        if (r.w <= 0 || r.h <= 0) continue;
        if (CatchAll(*n)) continue;
        live.push_back({n, r, it->second});
        if (n->blocksInput) continue;  // a modal layer is the frame itself
        const Frame f = FrameOf(*n);
        if (!InFrame(r, f, tol))
            faults.push_back("target " + Path(n) + " " + R(r) + " is over or outside the frame of " +
                             (f.node ? Path(f.node) : std::string("the screen")) + " " + R(f.inside));
    }
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j) {
            const T& a = live[i].order < live[j].order ? live[i] : live[j];
            const T& b = live[i].order < live[j].order ? live[j] : live[i];
            if (IsAncestor(a.node, b.node)) continue;
            const ui::Rect x = Intersect(a.rect, b.rect);
            if (x.w <= tol || x.h <= tol) continue;
            if (coveredAfter(a.order, x, a.node)) continue;
            faults.push_back("targets " + Path(a.node) + " " + R(a.rect) + " and " + Path(b.node) + " " + R(b.rect) +
                             " overlap");
        }

    // Texts a player sees (not behind a window) do not run into each other or over a button
    // they do not belong to.
    // A text field's ground hides what lies under it, like a window.
    std::vector<std::pair<int, ui::Rect>> fields;
    for (size_t i = 0; i < probe.drawn.size(); ++i)
        if (probe.drawn[i].first->Kind() == ui::NodeKind::TextInput)
            fields.emplace_back(static_cast<int>(i), probe.drawn[i].first->WorldRect());
    auto underField = [&](int o, const ui::Rect& r) {
        for (auto& [fo, fr] : fields)
            if (fo > o && Contains(fr, r)) return true;
        return false;
    };
    std::vector<const TextDraw*> seen;
    for (const TextDraw& t : probe.texts) {
        const ui::Rect shown = Intersect(t.box, t.clip);
        if (shown.w <= 0 || shown.h <= 0 || coveredAfter(t.order, shown, t.node) || underField(t.order, shown)) continue;
        seen.push_back(&t);
    }
    for (size_t i = 0; i < seen.size(); ++i) {
        const ui::Rect a = Intersect(seen[i]->box, seen[i]->clip);
        for (size_t j = i + 1; j < seen.size(); ++j) {
            if (seen[i]->node == seen[j]->node) continue;
            const ui::Rect x = Intersect(a, Intersect(seen[j]->box, seen[j]->clip));
            if (x.w > tol && x.h > tol)
                faults.push_back("texts \"" + seen[i]->text + "\" of " + Path(seen[i]->node) + " and \"" + seen[j]->text +
                                 "\" of " + Path(seen[j]->node) + " overlap");
        }
        for (const T& t : live) {
            if (t.node == seen[i]->node || IsAncestor(t.node, seen[i]->node) || t.node->blocksInput) continue;
            if (t.order < seen[i]->order && coveredAfter(t.order, a, t.node)) continue;
            const ui::Rect x = Intersect(a, t.rect);
            if (x.w > tol && x.h > tol)
                faults.push_back("text \"" + seen[i]->text + "\" of " + Path(seen[i]->node) + " lies over the target " +
                                 Path(t.node));
        }
    }
    // A number on a bar would have to be read on both of the bar's colours.
    for (const TextDraw* t : seen) {
        const ui::Rect a = Intersect(t->box, t->clip);
        for (auto& [n, clip] : probe.drawn) {
            if (n->Kind() != ui::NodeKind::ProgressBar) continue;
            const auto& bar = static_cast<const ui::ProgressBar&>(*n);
            if (bar.backColor == bar.fillColor) continue;  // a plain ground
            const ui::Rect x = Intersect(a, Intersect(n->WorldRect(), clip));
            if (x.w > tol && x.h > tol && !coveredAfter(order[n], x, n))
                faults.push_back("text \"" + t->text + "\" of " + Path(t->node) + " lies on the bar " + Path(n));
        }
    }
    std::sort(faults.begin(), faults.end());
    faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
    return faults;
}

std::vector<std::string> CrowdedTargets(ui::Node& root, const Probe& probe) {
    std::map<const ui::Node*, ui::Rect> clipOf;
    for (auto& [n, clip] : probe.drawn) clipOf[n] = clip;
    const float before = ui::MinHitSize();
    ui::SetMinHitSize(kFingerPixels);
    const float reach = kFingerPixels * 21.0f / 44.0f;
    std::vector<std::string> faults;
    for (ui::Node* n : ui::ReachableTargets(root)) {
        auto it = clipOf.find(n);
        if (it == clipOf.end() || CatchAll(*n)) continue;
        const ui::Rect art = n->WorldRect();
        // A row partly scrolled out of its list is scrolled in before it is tapped.
        if (!Contains(it->second, art)) continue;
        const ui::Rect hit = ui::HitRect(*n);
        std::vector<std::string> others;
        auto probeAt = [&](float x, float y) {
            ui::Node* got = ui::HitTest(root, x, y);
            if (got == n) return;
            const std::string name = got ? Path(got) : std::string("nothing");
            if (std::find(others.begin(), others.end(), name) == others.end()) others.push_back(name);
        };
        probeAt(art.x + art.w / 2, art.y + art.h / 2);
        for (float dx : {-reach, 0.0f, reach})
            for (float dy : {-reach, 0.0f, reach}) probeAt(hit.x + hit.w / 2 + dx, hit.y + hit.h / 2 + dy);
        if (others.empty()) continue;
        std::string line = "target " + Path(n) + " " + R(art) + " loses taps within a finger's reach to";
        for (const std::string& o : others) line += " " + o;
        faults.push_back(line);
    }
    ui::SetMinHitSize(before);
    return faults;
}

}  // namespace layout
