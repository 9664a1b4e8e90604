#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Utf8.h"
#include "platform/ui/Focus.h"
#include "platform/ui/ModalStack.h"

namespace ui {

namespace {
TextInput* focused = nullptr;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

bool IsWide(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x3000 && cp <= 0x303F);
}

// Characters that must not begin a line in Japanese text.
bool NoLineStart(uint32_t cp) {
    switch (cp) {
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0x300D:
        case 0x300F:
        case 0xFF09:
        case 0x3011:
        case 0xFF01:
        case 0xFF1F:
        case 0x30FB:
        case 0x30FC:
        case 0x3041:
        case 0x3043:
        case 0x3045:
        case 0x3047:
        case 0x3049:
        case 0x3063:
        case 0x3083:
        case 0x3085:
        case 0x3087:
        case 0x30A1:
        case 0x30A3:
        case 0x30A5:
        case 0x30A7:
        case 0x30A9:
        case 0x30C3:
        case 0x30E3:
        case 0x30E5:
        case 0x30E7:
        case '.':
        case ',':
        case '!':
        case '?':
        case ')': return true;
        default: return false;
    }
}

int HexVal(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Recognises "[rrggbb]" or "[-]" at s[i]; returns its length (0 if none).
size_t MarkupAt(const std::string& s, size_t i, bool& isEnd, uint32_t& rgb) {
    if (s[i] != '[') return 0;
    if (i + 2 < s.size() && s[i + 1] == '-' && s[i + 2] == ']') {
        isEnd = true;
        return 3;
    }
    if (i + 7 < s.size() && s[i + 7] == ']') {
        uint32_t v = 0;
        for (int k = 1; k <= 6; ++k) {
            int h = HexVal(s[i + k]);
            if (h < 0) return 0;
            v = (v << 4) | static_cast<uint32_t>(h);
        }
        isEnd = false;
        rgb = v;
        return 8;
    }
    return 0;
}

struct Glyph {
    std::string bytes;
    uint32_t cp;
    Color color;
};

void Mix(uint64_t& h, uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); }
void MixF(uint64_t& h, float f) {
    uint32_t u;
    static_assert(sizeof(u) == sizeof(f));
    std::memcpy(&u, &f, sizeof(u));
    Mix(h, u);
}
void MixS(uint64_t& h, const std::string& s) { Mix(h, std::hash<std::string>{}(s)); }
}  // namespace

// ---------------------------------------------------------------- text

std::string StripMarkup(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        bool end;
        uint32_t rgb;
        size_t m = MarkupAt(s, i, end, rgb);
        if (m) {
            i += m;
            continue;
        }
        out += s[i++];
    }
    return out;
}

size_t CountChars(const std::string& utf8) {
    // Counted in place: labels are set often (counters every frame) and copies add up.
    size_t n = 0;
    for (size_t i = 0; i < utf8.size();) {
        bool end;
        uint32_t rgb;
        if (size_t m = MarkupAt(utf8, i, end, rgb)) {
            i += m;
            continue;
        }
        utf8::Next(utf8, i);
        ++n;
    }
    return n;
}

std::vector<TextLine> LayoutText(const std::string& s, float /*size*/, float maxWidth, Color base,
                                 const std::function<float(const std::string&)>& measure, size_t maxChars) {
    // Split into paragraphs of coloured glyphs.
    std::vector<std::vector<Glyph>> paragraphs(1);
    std::vector<Color> stack{base};
    size_t shown = 0;
    for (size_t i = 0; i < s.size() && shown < maxChars;) {
        bool end;
        uint32_t rgb;
        size_t m = MarkupAt(s, i, end, rgb);
        if (m) {
            if (end) {
                if (stack.size() > 1) stack.pop_back();
            } else {
                stack.push_back(Color::Rgb(rgb, base.a));
            }
            i += m;
            continue;
        }
        size_t start = i;
        uint32_t cp = utf8::Next(s, i);
        ++shown;
        if (cp == '\n') {
            paragraphs.emplace_back();
            continue;
        }
        paragraphs.back().push_back(Glyph{s.substr(start, i - start), cp, stack.back()});
    }

    std::vector<TextLine> lines;
    auto emit = [&](const std::vector<Glyph>& g, size_t from, size_t to) {
        TextLine line;
        // Trailing spaces do not count towards the line.
        while (to > from && g[to - 1].cp == ' ') --to;
        float x = 0;
        for (size_t k = from; k < to;) {
            TextRun run;
            run.color = g[k].color;
            run.x = x;
            while (k < to && g[k].color == run.color) run.text += g[k++].bytes;
            x += measure(run.text);
            line.runs.push_back(std::move(run));
        }
        line.width = x;
        lines.push_back(std::move(line));
    };

    for (auto& g : paragraphs) {
        if (g.empty()) {
            lines.emplace_back();
            continue;
        }
        size_t lineStart = 0;
        while (lineStart < g.size()) {
            // Skip spaces at the start of a wrapped line.
            if (!lines.empty() && lineStart > 0)
                while (lineStart < g.size() && g[lineStart].cp == ' ') ++lineStart;
            if (lineStart >= g.size()) break;
            if (maxWidth <= 0) {
                emit(g, lineStart, g.size());
                break;
            }
            float width = 0;
            size_t k = lineStart;
            size_t lastBreak = std::string::npos;  // a break allowed before index lastBreak
            for (; k < g.size(); ++k) {
                float w = measure(g[k].bytes);
                if (width + w > maxWidth && k > lineStart && g[k].cp != ' ') break;
                width += w;
                if (k + 1 < g.size()) {
                    uint32_t a = g[k].cp, b = g[k + 1].cp;
                    bool canBreak = a == ' ' || ((IsWide(a) || IsWide(b)) && b != ' ' && !NoLineStart(b));
                    if (canBreak) lastBreak = k + 1;
                }
            }
            if (k >= g.size()) {
                emit(g, lineStart, g.size());
                break;
            }
            size_t cut = (lastBreak != std::string::npos && lastBreak > lineStart) ? lastBreak : k;
            emit(g, lineStart, cut);
            lineStart = cut;
        }
    }
    return lines;
}

// ---------------------------------------------------------------- Tween

Tween::Tween(Node* target, TweenKind k, Vec2 f, Vec2 t, float d) : kind(k), from(f), to(t), duration(d), target_(target) {}

void Tween::PlayForward() {
    direction_ = 1;
    target_->MarkAnimating();
    if (duration <= 0) Advance(0);
}
void Tween::PlayBackward() {
    direction_ = -1;
    target_->MarkAnimating();
    if (duration <= 0) Advance(0);
}
void Tween::ResetToBeginning() {
    direction_ = 0;
    factor_ = 0;
    Apply();
}
void Tween::SetFactor(float f) {
    direction_ = 0;
    factor_ = std::clamp(f, 0.0f, 1.0f);
    Apply();
}

bool Tween::MovesQuietly(float dt) const {
    if (direction_ == 0) return true;
    const float f = factor_ + direction_ * Step(dt);  // the sum Advance makes
    return f < 1 && f > 0;
}

int64_t Tween::QuietMoves(float dt, int64_t max) const {
    if (direction_ == 0) return max;
    float f = factor_;
    int64_t k = 0;
    for (; k < max; ++k) {
        f += direction_ * Step(dt);  // the sum Advance makes
        if (!(f < 1 && f > 0)) break;
    }
    return k;
}

void Tween::AdvanceQuietly(float dt, int64_t frames) {
    if (direction_ == 0 || frames <= 0) return;
    const float step = direction_ * Step(dt);  // the sum Advance makes, the same each frame
    for (int64_t i = 0; i < frames; ++i) factor_ += step;
    Apply();
}

void Tween::Advance(float dt) {
    if (direction_ == 0) return;
    factor_ += direction_ * Step(dt);
    bool done = false;
    if (factor_ >= 1) factor_ = 1, done = direction_ > 0;
    if (factor_ <= 0) factor_ = 0, done = done || direction_ < 0;
    Apply();
    if (done) {
        direction_ = 0;
        if (onFinished) {
            auto cb = onFinished;  // the callback may replace or destroy this tween's node
            cb();
        }
    }
}

void Tween::Apply() {
    switch (kind) {
        case TweenKind::Alpha: target_->alpha = Lerp(from.x, to.x, factor_); break;
        case TweenKind::Scale: target_->scale = Lerp(from.x, to.x, factor_); break;
        case TweenKind::Position: target_->pos = {Lerp(from.x, to.x, factor_), Lerp(from.y, to.y, factor_)}; break;
    }
}

// ---------------------------------------------------------------- Node

// ---------------------------------------------------------------- indexes
//
// Look-ups must not walk the tree: names are filed when a node is made, nodes with a tween or
// typewriter running sit on a short list, and the few nodes that hold input (modal panels) or
// answer keys are collected again only after the tree's shape changed.

namespace {
// Nodes of one name, in a list threaded through them: filing and unfiling allocate nothing
// once a name has been seen, and unfiling needs no hashing.
struct NameEntry {
    Node* head = nullptr;
};
// Every node made is filed, so the hash is a cheap one: the length and the first, middle and
// last eight bytes, which tell apart the names one tree holds ("cell12", "material3.state").
struct NameHash {
    size_t operator()(const std::string& s) const {
        const size_t n = s.size();
        const char* p = s.data();
        uint64_t h = n * 0x9E3779B97F4A7C15ull;
        auto word = [p](size_t at, size_t len) {
            uint64_t w = 0;
            std::memcpy(&w, p + at, len);
            return w;
        };
        if (n <= 8) {
            h ^= word(0, n);
        } else {
            h ^= word(0, 8);
            h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull;
            if (n > 16) h ^= word(n / 2 - 4, 8), h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull;
            h ^= word(n - 8, 8);
        }
        h = (h ^ (h >> 32)) * 0x94D049BB133111EBull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};
using NameMap = std::unordered_map<std::string, NameEntry, NameHash>;
// Never destroyed: nodes owned by other statics may die after this file's statics would.
NameMap& NameIndex() {
    static auto* index = new NameMap();
    return *index;
}
// Entries of names no node has any more stay for reuse, up to this many names in all.
constexpr size_t kKeptNames = 4096;
// A scene files the names it filed the last time: the entry of each is remembered by its hash,
// so filing a known name is a compare instead of a search of the map. The map's entries do not
// move; one is forgotten here before it is erased.
constexpr size_t kNameCache = 4096;
NameMap::value_type* nameCache[kNameCache] = {};
NameMap::value_type*& CachedEntry(const std::string& name) { return nameCache[NameHash{}(name) & (kNameCache - 1)]; }
// Slots of destroyed nodes are nulled, compacted after a pass.
std::vector<Node*>& Animating() {
    static auto* list = new std::vector<Node*>();
    return *list;
}
uint64_t shapeGeneration = 1;
// Every node whose blocksInput or shortcut is set, in any tree: few. Slots of removed nodes
// are filled by the last one.
std::vector<Node*>& HolderNodes() {
    static auto* list = new std::vector<Node*>();
    return *list;
}
// Moves on whenever a holder field changes (a destroyed holder clears its fields first).
uint64_t holderGeneration = 1;
}  // namespace

void HolderChanged(Node* n) {
    ++shapeGeneration;
    ++holderGeneration;
    auto& list = HolderNodes();
    const bool holds = n->blocksInput || !n->shortcut.empty();
    if (holds && n->holderSlot_ < 0) {
        n->holderSlot_ = static_cast<int>(list.size());
        list.push_back(n);
    } else if (!holds && n->holderSlot_ >= 0) {
        Node* last = list.back();
        list[static_cast<size_t>(n->holderSlot_)] = last;
        last->holderSlot_ = n->holderSlot_;
        list.pop_back();
        n->holderSlot_ = -1;
    }
}

class NodeIndex {
public:
    static void Filed(Node* n) {
        if (n->name.empty()) return;
        NameMap::value_type*& cached = CachedEntry(n->name);
        if (!cached || cached->first != n->name) cached = &*NameIndex().try_emplace(n->name).first;
        auto& slot = *cached;
        n->nameEntry_ = &slot;
        n->namePrev_ = nullptr;
        n->nameNext_ = slot.second.head;
        if (n->nameNext_) n->nameNext_->namePrev_ = n;
        slot.second.head = n;
    }
    static void Unfiled(Node* n) {
        auto* slot = static_cast<NameMap::value_type*>(n->nameEntry_);
        if (!slot) return;
        if (n->namePrev_)
            n->namePrev_->nameNext_ = n->nameNext_;
        else
            slot->second.head = n->nameNext_;
        if (n->nameNext_) n->nameNext_->namePrev_ = n->namePrev_;
        n->nameEntry_ = nullptr;
        n->namePrev_ = n->nameNext_ = nullptr;
        if (!slot->second.head && NameIndex().size() > kKeptNames) {
            const std::string key = slot->first;  // not a reference into the entry being erased
            NameMap::value_type*& cached = CachedEntry(key);
            if (cached == slot) cached = nullptr;
            NameIndex().erase(key);
        }
    }
    // The nodes filed under a name, in no particular order, walked in place.
    class Named {
    public:
        explicit Named(const std::string& name) {
            auto it = NameIndex().find(name);
            if (it != NameIndex().end()) head_ = it->second.head;
        }
        struct Iter {
            Node* n;
            Node* operator*() const { return n; }
            Iter& operator++() {
                n = n->nameNext_;
                return *this;
            }
            bool operator!=(const Iter& o) const { return n != o.n; }
        };
        Iter begin() const { return {head_}; }
        Iter end() const { return {nullptr}; }

    private:
        Node* head_ = nullptr;
    };
    static void OffAnimatingList(Node* n) { n->onAnimatingList_ = false; }
};

namespace {
// Freed node memory by size (in steps of 16 bytes), reused before the heap is asked. Address
// sanitizer builds use the heap itself, so that a node used after its deletion is still found.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolNodes = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolNodes = false;
#else
constexpr bool kPoolNodes = true;
#endif
#else
constexpr bool kPoolNodes = true;
#endif
constexpr std::size_t kPoolStep = 16, kPoolClasses = 64;  // node kinds up to 1 KiB
constexpr std::size_t kPoolKept = 4096;  // blocks kept per size at most
struct FreeBlock {
    FreeBlock* next;
};
struct NodePool {
    FreeBlock* head[kPoolClasses] = {};
    std::size_t count[kPoolClasses] = {};
};
thread_local NodePool nodePool;
std::size_t PoolClass(std::size_t size) { return (size + kPoolStep - 1) / kPoolStep; }
}  // namespace

void* Node::operator new(std::size_t size) {
    const std::size_t c = PoolClass(size);
    if (kPoolNodes && c < kPoolClasses) {
        if (FreeBlock* b = nodePool.head[c]) {
            nodePool.head[c] = b->next;
            --nodePool.count[c];
            return b;
        }
        const std::size_t bytes = c * kPoolStep;
        return ::operator new(bytes);
    }
    return ::operator new(size);
}

void Node::operator delete(void* p, std::size_t size) {
    const std::size_t c = PoolClass(size);
    if (kPoolNodes && c < kPoolClasses) {
        if (nodePool.count[c] < kPoolKept) {
            auto* b = static_cast<FreeBlock*>(p);
            b->next = nodePool.head[c];
            nodePool.head[c] = b;
            ++nodePool.count[c];
            return;
        }
    }
    // The unsized form: compilers without sized deallocation (clang before 19) declare no other.
    ::operator delete(p);
}

Node::Node(std::string n) : name(std::move(n)) {
    NodeIndex::Filed(this);
    ++shapeGeneration;
}
Node::~Node() {
    if (focused == this) focused = nullptr;
    ForgetKeyFocus(this);
    if (modalTracked) ModalStack::Forget(this);
    if (holderSlot_ >= 0) {
        blocksInput = false;
        shortcut = std::string();
    }
    NodeIndex::Unfiled(this);
    if (onAnimatingList_)
        for (auto& a : Animating())
            if (a == this) a = nullptr;
    ++shapeGeneration;
}

void Node::Rename(const std::string& newName) {
    NodeIndex::Unfiled(this);
    name = newName;
    NodeIndex::Filed(this);
}

Node* Node::Adopt(std::unique_ptr<Node> child) {
    child->parent_ = this;
    // Most parents hold a few children (a button its captions, a plate its parts): room for
    // four at once spares the growth by ones and twos.
    if (children_.capacity() == 0) children_.reserve(4);
    children_.push_back(std::move(child));
    orderValid_ = false;
    ++shapeGeneration;
    return children_.back().get();
}

std::unique_ptr<Node> Node::Detach() {
    if (!parent_) return nullptr;
    auto& sib = parent_->children_;
    // Lists emptied from the back find their node at once.
    if (!sib.empty() && sib.back().get() == this) {
        std::unique_ptr<Node> me = std::move(sib.back());
        sib.pop_back();
        parent_->orderValid_ = false;
        parent_ = nullptr;
        ++shapeGeneration;
        return me;
    }
    for (auto it = sib.begin(); it != sib.end(); ++it) {
        if (it->get() == this) {
            std::unique_ptr<Node> me = std::move(*it);
            sib.erase(it);
            parent_->orderValid_ = false;
            parent_ = nullptr;
            ++shapeGeneration;
            return me;
        }
    }
    return nullptr;
}

void Node::Destroy() { Detach().reset(); }

void Node::DestroyChildren() {
    auto old = std::move(children_);
    children_.clear();
    orderValid_ = false;
    ++shapeGeneration;
}

const std::vector<Node*>& Node::OrderedChildren() const {
    if (orderValid_ && order_.size() == children_.size()) {
        // A child's depth may have been changed in place since the order was taken.
        bool same = true;
        for (size_t i = 0; i < order_.size() && same; ++i) same = order_[i]->depth == orderDepths_[i];
        if (same) return order_;
    }
    order_.clear();
    for (auto& c : children_) order_.push_back(c.get());
    std::stable_sort(order_.begin(), order_.end(), [](Node* a, Node* b) { return a->depth < b->depth; });
    orderDepths_.clear();
    for (Node* c : order_) orderDepths_.push_back(c->depth);
    orderValid_ = true;
    return order_;
}

void Node::MarkAnimating() {
    if (onAnimatingList_) return;
    onAnimatingList_ = true;
    Animating().push_back(this);
}

bool Node::AnimatingNow() const {
    for (auto& t : tweens_)
        if (t->IsPlaying()) return true;
    return Kind() == NodeKind::Label && !static_cast<const Label*>(this)->TypewriterDone();
}

Node* Node::Find(const std::string& n) {
    if (name == n) return this;
    for (auto& c : children_)
        if (Node* f = c->Find(n)) return f;
    return nullptr;
}

bool Node::RespondsNow() const { return onClick && (!respondsWhen || respondsWhen()); }

bool Node::Click() {
    if (!onClick || !RespondsNow()) return false;
    auto cb = onClick;  // the handler may destroy this node
    cb();
    return true;
}

float Node::WorldScale() const { return parent_ ? parent_->WorldScale() * scale : scale; }
float Node::WorldAlpha() const { return parent_ ? parent_->WorldAlpha() * alpha : alpha; }

Vec2 Node::WorldPivot() const {
    if (!parent_) return pos;
    Vec2 p = parent_->WorldPivot();
    float s = parent_->WorldScale();
    return {p.x + pos.x * s, p.y + pos.y * s};
}

Rect Node::WorldRect() const {
    Vec2 p = WorldPivot();
    float s = WorldScale();
    return {p.x - pivot.x * size.x * s, p.y - pivot.y * size.y * s, size.x * s, size.y * s};
}

bool Node::ActiveInHierarchy() const { return active && (!parent_ || parent_->ActiveInHierarchy()); }
bool Node::Visible() const { return ActiveInHierarchy() && WorldAlpha() > 0.004f; }

Tween* Node::AddTween(TweenKind kind, Vec2 from, Vec2 to, float duration) {
    tweens_.push_back(std::make_unique<Tween>(this, kind, from, to, duration));
    return tweens_.back().get();
}

Tween* Node::GetTween(TweenKind kind) {
    for (auto& t : tweens_)
        if (t->kind == kind) return t.get();
    return nullptr;
}

void Node::Draw(Canvas&) {}

void Node::Advance(float dt) {
    for (size_t i = 0; i < tweens_.size(); ++i) tweens_[i]->Advance(dt);
}

bool Node::AdvancesQuietly(float dt) const {
    for (auto& t : tweens_)
        if (!t->MovesQuietly(dt)) return false;
    return true;
}

int64_t Node::QuietFrames(float dt, int64_t max) const {
    for (auto& t : tweens_) max = std::min(max, t->QuietMoves(dt, max));
    return max;
}

void Node::AdvanceQuietly(float dt, int64_t frames) {
    for (auto& t : tweens_) t->AdvanceQuietly(dt, frames);
}

// ---------------------------------------------------------------- Label

void Label::SetText(const std::string& t) {
    text_ = t;
    charCount_ = kUncounted;
    visibleChars_ = static_cast<size_t>(-1);
    typeRate_ = 0;
}

std::string Label::PlainText() const { return StripMarkup(text_); }

void Label::StartTypewriter(float cps, size_t fromChar) {
    typeRate_ = cps;
    typeAccum_ = 0;
    visibleChars_ = std::min(fromChar, CharCount());
    MarkAnimating();
}

void Label::FinishTypewriter() {
    typeRate_ = 0;
    visibleChars_ = static_cast<size_t>(-1);
}

size_t Label::CharCount() const {
    if (charCount_ == kUncounted) charCount_ = CountChars(text_);
    return charCount_;
}

bool Label::TypewriterDone() const { return typeRate_ <= 0 || visibleChars_ >= CharCount(); }

void Label::Advance(float dt) {
    Node::Advance(dt);
    if (typeRate_ > 0 && visibleChars_ != static_cast<size_t>(-1)) {
        typeAccum_ += dt * typeRate_;
        size_t add = static_cast<size_t>(typeAccum_);
        typeAccum_ -= static_cast<float>(add);
        visibleChars_ += add;
        if (visibleChars_ >= CharCount()) FinishTypewriter();
    }
}

void Label::AdvanceQuietly(float dt, int64_t frames) {
    Node::AdvanceQuietly(dt, frames);
    // The typewriter's sums stay per frame: each carries what the cast to whole characters left.
    if (typeRate_ > 0 && visibleChars_ != static_cast<size_t>(-1))
        for (int64_t i = 0; i < frames; ++i) {
            typeAccum_ += dt * typeRate_;
            const size_t add = static_cast<size_t>(typeAccum_);
            typeAccum_ -= static_cast<float>(add);
            visibleChars_ += add;
        }
}

bool Label::AdvancesQuietly(float dt) const {
    if (!Node::AdvancesQuietly(dt)) return false;
    if (typeRate_ <= 0 || visibleChars_ == static_cast<size_t>(-1)) return true;
    const float accum = typeAccum_ + dt * typeRate_;  // the sum Advance makes
    return visibleChars_ + static_cast<size_t>(accum) < CharCount();
}

int64_t Label::QuietFrames(float dt, int64_t max) const {
    max = Node::QuietFrames(dt, max);
    if (typeRate_ <= 0 || visibleChars_ == static_cast<size_t>(-1)) return max;
    // The sums Advance makes.
    float accum = typeAccum_;
    size_t shown = visibleChars_;
    const size_t count = CharCount();
    int64_t k = 0;
    for (; k < max; ++k) {
        accum += dt * typeRate_;
        const size_t add = static_cast<size_t>(accum);
        accum -= static_cast<float>(add);
        shown += add;
        if (shown >= count) break;
    }
    return k;
}

void Label::Draw(Canvas& canvas) {
    if (text_.empty()) return;
    Rect r = WorldRect();
    float s = WorldScale();
    float px = fontSize * s * TextScale();
    Color c = color;
    c.a *= WorldAlpha();
    auto measure = [&](const std::string& t) { return canvas.MeasureText(t, px); };
    auto lines = LayoutText(text_, px, wrap ? r.w : 0, c, measure, visibleChars_);
    float lh = px * lineSpacing;
    float total = lh * static_cast<float>(lines.size());
    size_t first = 0;
    if (keepEnd && total > r.h && r.h > 0) {
        size_t fit = static_cast<size_t>(r.h / lh);
        if (fit < lines.size()) first = lines.size() - fit;
        total = lh * static_cast<float>(lines.size() - first);
    }
    float y = r.y + (valignCenter ? (r.h - total) / 2 : 0);
    for (size_t i = first; i < lines.size(); ++i, y += lh) {
        auto& line = lines[i];
        float x0 = r.x;
        if (align == Align::Center) x0 += (r.w - line.width) / 2;
        if (align == Align::Right) x0 += r.w - line.width;
        for (auto& run : line.runs) canvas.DrawText(run.text, x0 + run.x, y + (lh - px) / 2, px, run.color);
    }
}

// ---------------------------------------------------------------- Sprite, Button, bar

namespace {
bool reduceMotion = false;
float textScale = 1.0f;
}
void SetReduceMotion(bool on) { reduceMotion = on; }
bool ReduceMotion() { return reduceMotion; }
void SetTextScale(float scale) { textScale = std::isfinite(scale) && scale > 0 ? scale : 1.0f; }
float TextScale() { return textScale; }

void Sprite::Draw(Canvas& canvas) {
    if (spriteName.empty() || (flash && reduceMotion)) return;
    Color c = tint;
    c.a *= WorldAlpha();
    canvas.DrawSprite(spriteName, WorldRect(), c);
}

Button::Button(std::string n) : Node(std::move(n)) { tappable = true; }

bool Button::RespondsNow() const { return isEnabled && Node::RespondsNow(); }

bool Button::Click() { return Node::Click(); }

void Button::Draw(Canvas& canvas) {
    Color c = isEnabled ? normalColor : disabledColor;
    c.a *= WorldAlpha();
    std::string sprite = spriteName;
    if (!sprite.empty()) {
        if (!isEnabled && sprite == "ui_button")
            sprite = "ui_button_disabled";
        else if (pressed && sprite == "ui_button")
            sprite = "ui_button_pressed";
        canvas.DrawSprite(sprite, WorldRect(), c);
    }
}

void ProgressBar::Draw(Canvas& canvas) {
    Rect r = WorldRect();
    float a = WorldAlpha();
    Color bg = backColor, fg = fillColor;
    bg.a *= a;
    fg.a *= a;
    canvas.FillRect(r, bg);
    float v = std::clamp(value, 0.0f, 1.0f);
    Rect f{r.x + 3, r.y + 3, (r.w - 6) * v, r.h - 6};
    if (f.w > 0) canvas.FillRect(f, fg);
    if (!frameSprite.empty()) canvas.DrawSprite(frameSprite, r, Color{1, 1, 1, a});
}

Grid::Grid(std::string n) : Node(std::move(n)) { clipChildren = true; }

void Grid::Reposition() {
    int i = 0;
    for (auto& c : children_) {
        if (!c->active) continue;
        int col = i % std::max(columns, 1), row = i / std::max(columns, 1);
        c->pivot = {0, 0};
        c->pos = {-pivot.x * size.x + col * cellSize.x, -pivot.y * size.y + row * cellSize.y - scroll};
        ++i;
    }
}

float Grid::ContentHeight() const {
    int n = 0;
    for (auto& c : children_)
        if (c->active) ++n;
    int rows = (n + std::max(columns, 1) - 1) / std::max(columns, 1);
    return rows * cellSize.y;
}

void Grid::ScrollBy(float dy) {
    float maxScroll = std::max(0.0f, ContentHeight() - size.y);
    scroll = std::clamp(scroll + dy, 0.0f, maxScroll);
    Reposition();
}

TextInput::TextInput(std::string n) : Node(std::move(n)) { tappable = true; }

bool TextInput::Click() {
    SetFocus(this);
    Node::Click();
    return true;
}

// Appends what fits of `utf8` to `to`, or nothing when it is refused whole.
TextRefusal TextInput::Append(std::string& to, const std::string& utf8) const {
    size_t have = 0;
    for (size_t i = 0; i < to.size(); ++have) utf8::Next(to, i);
    size_t fits = utf8.size();
    bool cut = false;
    for (size_t i = 0, n = have; i < utf8.size(); ++n) {
        uint32_t cp = 0;
        const size_t len = utf8::CharAt(utf8, i, cp);
        if (len == 0) return TextRefusal::NotUtf8;
        if (utf8::IsControl(cp)) return TextRefusal::Control;
        if (n >= maxChars && !cut) {
            fits = i;
            cut = true;
        }
        i += len;
    }
    to.append(utf8, 0, fits);
    return cut ? TextRefusal::TooLong : TextRefusal::None;
}

TextRefusal TextInput::Refused(TextRefusal why) {
    if (why != TextRefusal::None && onRefused) onRefused(why);
    return why;
}

TextRefusal TextInput::Insert(const std::string& utf8) {
    const size_t before = text.size();
    const TextRefusal why = Append(text, utf8);
    if (text.size() != before && onChange) onChange(text);
    return Refused(why);
}

TextRefusal TextInput::Replace(const std::string& utf8) {
    std::string next;
    const TextRefusal why = Append(next, utf8);
    if (why != TextRefusal::NotUtf8 && why != TextRefusal::Control && next != text) {
        text = std::move(next);
        if (onChange) onChange(text);
    }
    return Refused(why);
}

void TextInput::Backspace() {
    if (text.empty()) return;
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
    if (onChange) onChange(text);
}

void TextInput::Submit() {
    if (onSubmit) onSubmit(text);
}

void TextInput::Draw(Canvas& canvas) {
    Rect r = WorldRect();
    float a = WorldAlpha();
    canvas.FillRect(r, Color{0.08f, 0.06f, 0.05f, 0.9f * a});
    canvas.StrokeRect(r, Color{0.9f, 0.86f, 0.75f, (focused == this ? 1.0f : 0.5f) * a}, 2);
    float px = fontSize * WorldScale();
    const std::string& shown = text.empty() ? placeholder : text;
    Color c = color;
    c.a *= a * (text.empty() ? 0.5f : 1.0f);
    float w = canvas.MeasureText(shown, px);
    canvas.DrawText(shown, r.x + (r.w - w) / 2, r.y + (r.h - px) / 2, px, c);
}

TextInput* FocusedInput() { return focused; }
void SetFocus(TextInput* input) { focused = input; }
void TapReaches(const Node* target) {
    if (focused && focused != target) focused = nullptr;
}

// ---------------------------------------------------------------- tree walks

std::vector<Node*> DrawOrder(const Node& node) { return node.OrderedChildren(); }

void DrawTree(Node& n, Canvas& canvas) {
    if (!n.active || n.WorldAlpha() <= 0.004f) return;
    n.Draw(canvas);
    if (n.clipChildren) canvas.PushClip(n.WorldRect());
    for (Node* c : n.OrderedChildren()) DrawTree(*c, canvas);
    if (n.clipChildren) canvas.PopClip();
    if (!n.Parent()) DrawFocusRing(n, canvas);
}

bool InTree(const Node& root, const Node* target) {
    if (&root == target) return true;
    for (auto& c : root.Children())
        if (InTree(*c, target)) return true;
    return false;
}

namespace {
bool IsUnder(const Node* n, const Node& root) {
    for (; n; n = n->Parent())
        if (n == &root) return true;
    return false;
}

// Whether `a` comes before `b` in a depth-first walk whose siblings come in the order
// `firstOf(parent, x, y)` gives (true when x is visited before y).
template <class SiblingOrder>
bool WalkBefore(const Node* a, const Node* b, SiblingOrder firstOf) {
    const Node* pa[64];
    const Node* pb[64];
    int na = 0, nb = 0;
    for (const Node* n = a; n && na < 64; n = n->Parent()) pa[na++] = n;
    for (const Node* n = b; n && nb < 64; n = n->Parent()) pb[nb++] = n;
    int i = na - 1, j = nb - 1;
    while (i >= 0 && j >= 0 && pa[i] == pb[j]) --i, --j;
    if (i < 0) return j >= 0;  // a is an ancestor of b (or the same node)
    if (j < 0) return false;
    const Node* parent = pa[i]->Parent();
    if (!parent) return a < b;  // different trees
    return firstOf(*parent, pa[i], pb[j]);
}

// In insertion order (the order the whole tree used to be advanced in).
bool InsertionBefore(const Node* a, const Node* b) {
    return WalkBefore(a, b, [](const Node& parent, const Node* x, const Node* y) {
        for (auto& c : parent.Children()) {
            if (c.get() == x) return true;
            if (c.get() == y) return false;
        }
        return false;
    });
}

// In draw order: whether `a` is drawn before `b`.
bool DrawnBefore(const Node* a, const Node* b) {
    return WalkBefore(a, b, [](const Node& parent, const Node* x, const Node* y) {
        // OrderedChildren is a stable sort by depth: siblings of different depths compare by
        // it, equal ones by insertion, without building or checking the sorted list.
        if (x->depth != y->depth) return x->depth < y->depth;
        for (auto& c : parent.Children()) {
            if (c.get() == x) return true;
            if (c.get() == y) return false;
        }
        return false;
    });
}


// Whether a walk of the tree from `root` reaches `n`: it and every ancestor active and not
// transparent.
bool ReachedAbove(const Node& n, const Node& root);
// Most panels asked about are closed windows: their own flag answers.
inline bool Reached(const Node& n, const Node& root) { return n.active && ReachedAbove(n, root); }

bool ReachedAbove(const Node& n, const Node& root) {
    // One walk up for the flags, then the alphas from the root down: each ancestor's
    // WorldAlpha is its parent's times its own, the same products in the same order.
    constexpr int kDeepest = 64;
    const Node* chain[kDeepest];
    int depth = 0;
    for (const Node* p = &n;; p = p->Parent()) {
        if (!p || !p->active) return false;
        if (depth == kDeepest) {
            for (const Node* q = &n;; q = q->Parent()) {
                if (!q || !q->active || q->WorldAlpha() <= 0.004f) return false;
                if (q == &root) return true;
            }
        }
        chain[depth++] = p;
        if (p == &root) break;
    }
    float alpha = root.WorldAlpha();
    if (alpha <= 0.004f) return false;
    for (int i = depth - 2; i >= 0; --i) {
        alpha = alpha * chain[i]->alpha;
        if (alpha <= 0.004f) return false;
    }
    return true;
}
}  // namespace

namespace {
bool AnimatesBefore(const Node* a, const Node* b) {
    if (!a || !b) return b == nullptr && a != nullptr;
    return InsertionBefore(a, b);
}

// Whether the list is in walk order already, its nodes all in one tree (where the order is a
// total one, so sorting would leave the list as it is). Most frames find the list as the last
// sort left it: checking is cheaper than sorting, which also takes a buffer from the heap.
bool InWalkOrder(const std::vector<Node*>& list) {
    const Node* top = nullptr;
    for (const Node* n : list) {
        if (!n) continue;
        int depth = 0;
        const Node* r = n;
        for (; r->Parent(); r = r->Parent())
            if (++depth >= 63) return false;  // deeper than the walk's ancestor lists
        if (top && r != top) return false;
        top = r;
    }
    return std::is_sorted(list.begin(), list.end(), AnimatesBefore);
}
}  // namespace

namespace {
// Takes the nodes no longer animating (and destroyed ones) off the list.
void DropStopped(std::vector<Node*>& animating) {
    size_t keep = 0;
    for (size_t i = 0; i < animating.size(); ++i) {
        Node* n = animating[i];
        if (!n) continue;
        if (!n->AnimatingNow()) {
            NodeIndex::OffAnimatingList(n);
            continue;
        }
        animating[keep++] = n;
    }
    animating.resize(keep);
}
}  // namespace

void AdvanceTree(Node& root, float dt) {
    auto& animating = Animating();
    if (animating.empty()) return;
    // Several at once: keep the order a walk of the whole tree had, so callbacks run alike.
    if (animating.size() > 1 && !InWalkOrder(animating))
        std::stable_sort(animating.begin(), animating.end(), AnimatesBefore);
    // Index loop: a callback may start other animations (appended, advanced this frame too)
    // or destroy nodes (their slots become null).
    for (size_t i = 0; i < animating.size(); ++i) {
        Node* n = animating[i];
        if (n && IsUnder(n, root)) n->Advance(dt);
    }
    DropStopped(animating);
}

bool TreeAnimating(const Node& root) {
    for (Node* n : Animating())
        if (n && n->AnimatingNow() && IsUnder(n, root)) return true;
    return false;
}

bool TreeAdvancesQuietly(const Node& root, float dt) {
    for (Node* n : Animating())
        if (n && IsUnder(n, root) && !n->AdvancesQuietly(dt)) return false;
    return true;
}

int64_t TreeQuietFrames(const Node& root, float dt, int64_t max) {
    for (Node* n : Animating())
        if (max > 0 && n && IsUnder(n, root)) max = n->QuietFrames(dt, max);
    return max;
}

void AdvanceTreeQuietly(Node& root, float dt, int64_t frames) {
    auto& animating = Animating();
    if (animating.empty() || frames <= 0) return;
    if (animating.size() > 1 && !InWalkOrder(animating))
        std::stable_sort(animating.begin(), animating.end(), AnimatesBefore);
    // Nothing ends or calls back, so each node's frames can run together.
    for (Node* n : animating)
        if (n && IsUnder(n, root)) n->AdvanceQuietly(dt, frames);
    DropStopped(animating);
}

namespace {
void Signature(const Node& n, uint64_t& h) {
    Mix(h, n.active);
    if (!n.active) return;
    MixF(h, n.pos.x);
    MixF(h, n.pos.y);
    MixF(h, n.size.x);
    MixF(h, n.size.y);
    MixF(h, n.alpha);
    MixF(h, n.scale);
    Mix(h, static_cast<uint64_t>(n.depth));
    Mix(h, n.pressed);
    switch (n.Kind()) {
        case NodeKind::Label: {
            auto& l = static_cast<const Label&>(n);
            MixS(h, l.Text());
            MixF(h, l.color.r + l.color.g * 3 + l.color.b * 7 + l.color.a * 11);
            Mix(h, l.TypewriterDone() ? 1 : static_cast<uint64_t>(Time::frameCount));
            break;
        }
        case NodeKind::Sprite: {
            auto& s = static_cast<const Sprite&>(n);
            MixS(h, s.spriteName);
            MixF(h, s.tint.r + s.tint.g * 3 + s.tint.b * 7 + s.tint.a * 11);
            break;
        }
        case NodeKind::Button: {
            auto& b = static_cast<const Button&>(n);
            MixS(h, b.spriteName);
            Mix(h, b.isEnabled);
            break;
        }
        case NodeKind::ProgressBar: MixF(h, static_cast<const ProgressBar&>(n).value); break;
        case NodeKind::Grid: MixF(h, static_cast<const Grid&>(n).scroll); break;
        case NodeKind::TextInput: {
            auto& t = static_cast<const TextInput&>(n);
            MixS(h, t.text);
            Mix(h, focused == &t);
            break;
        }
        default: break;
    }
    Mix(h, n.Children().size());
    for (auto& c : n.Children()) Signature(*c, h);
}

Node* HitWalk(Node& n, float x, float y, bool& blocked) {
    if (!n.active || n.WorldAlpha() <= 0.004f) return nullptr;
    Rect r = n.WorldRect();
    if (n.clipChildren && !r.Contains(x, y)) return nullptr;
    const auto& order = n.OrderedChildren();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (Node* hit = HitWalk(**it, x, y, blocked)) return hit;
        if (blocked) return nullptr;
    }
    if (r.Contains(x, y)) {
        if (n.tappable) return &n;
        if (n.blocksInput) blocked = true;
    }
    return nullptr;
}

float minHitSize = 0;

// HitTest with a minimum hit size: walks from the top-most node down to the first one whose own
// rect holds the point (a target, or a modal panel that swallows it). Targets drawn above it
// whose hit areas hold the point take the tap, the nearest (by its drawn rect) first, the
// top-most among equals, unless the one reached is a target of its own beside them: a tap on
// a button's art is that button's, but a tap on a backdrop next to a small button is the
// button's.
struct NearestHit {
    NearestHit(float px, float py) : x(px), y(py) {}
    float x, y;
    Node* best = nullptr;
    float bestDistance = 0;
    Rect bestRect;
    bool stop = false;
    void Walk(Node& n) {
        if (!n.active || n.WorldAlpha() <= 0.004f) return;
        Rect r = n.WorldRect();
        if (n.clipChildren && !r.Contains(x, y)) return;
        const auto& order = n.OrderedChildren();
        for (auto it = order.rbegin(); it != order.rend() && !stop; ++it) Walk(**it);
        if (stop) return;
        if (n.tappable && r.Contains(x, y)) {
            stop = true;
            const bool backdrop = best && r.Contains(bestRect.x, bestRect.y) &&
                                  r.Contains(bestRect.x + bestRect.w - 0.01f, bestRect.y + bestRect.h - 0.01f);
            if (!backdrop) best = &n;
            return;
        }
        if (n.tappable && HitRect(n).Contains(x, y)) {
            const float dx = std::max({r.x - x, 0.0f, x - (r.x + r.w)});
            const float dy = std::max({r.y - y, 0.0f, y - (r.y + r.h)});
            const float d = dx * dx + dy * dy;
            if (!best || d < bestDistance) best = &n, bestDistance = d, bestRect = r;
        }
        if (n.blocksInput && r.Contains(x, y)) stop = true;
    }
};

void CollectVisible(Node& n, std::vector<Node*>& out, bool wantLabels, bool wantTargets) {
    if (!n.active || n.WorldAlpha() <= 0.004f) return;
    bool isLabel = n.Kind() == NodeKind::Label && !static_cast<Label&>(n).Text().empty();
    if (n.blocksInput && wantTargets) {
        // A modal panel drawn above earlier targets takes the taps meant for them.
        Rect r = n.WorldRect();
        out.erase(std::remove_if(out.begin(), out.end(),
                                 [&](Node* t) {
                                     if (!t->tappable) return false;
                                     Rect tr = t->WorldRect();
                                     return r.Contains(tr.x + tr.w / 2, tr.y + tr.h / 2);
                                 }),
                  out.end());
    }
    if ((wantTargets && n.tappable) || (wantLabels && isLabel)) out.push_back(&n);
    for (Node* c : n.OrderedChildren()) CollectVisible(*c, out, wantLabels, wantTargets);
}

// The shortcut holders under a root, picked from the filed ones again only when the tree's shape
// or a holder field changed (whether they are shown is checked at each look-up; the order does
// not matter: look-ups take the top-most). Every node made or destroyed moves the generation
// on, so a new root built where an old one was freed is never taken for it.
struct InputHolders {
    const Node* root = nullptr;
    uint64_t generation = 0;
    std::vector<Node*> shortcuts;
};
InputHolders holders;

bool Under(const Node& root, const Node* n) {
    for (; n; n = n->Parent())
        if (n == &root) return true;
    return false;
}

const InputHolders& HoldersOf(Node& root) {
    if (holders.root != &root || holders.generation != shapeGeneration) {
        holders.shortcuts.clear();
        for (Node* n : HolderNodes())
            if (!n->shortcut.empty() && Under(root, n)) holders.shortcuts.push_back(n);
        holders.root = &root;
        holders.generation = shapeGeneration;
    }
    return holders;
}

// The modal panels of every tree, taken from the holders again only when a holder field
// changed: the shape of the trees does not matter, as Reached tells whether one is under the
// root (most are closed windows, which their own flag rules out sooner than a walk would).
const std::vector<const Node*>& Blockers() {
    static auto* list = new std::vector<const Node*>();
    static uint64_t takenAt = 0;
    if (takenAt != holderGeneration) {
        list->clear();
        for (const Node* n : HolderNodes())
            if (n->blocksInput) list->push_back(n);
        takenAt = holderGeneration;
    }
    return *list;
}

// A reachable target is held back when a modal panel drawn after it covers its centre.
bool BlockedByPanel(Node& root, const Node& target) {
    Rect tr;
    bool placed = false;  // the target's rect, taken when a panel is drawn after it
    for (const Node* p : Blockers()) {
        if (p == &target || !Reached(*p, root) || !DrawnBefore(&target, p)) continue;
        if (!placed) tr = target.WorldRect(), placed = true;
        if (p->WorldRect().Contains(tr.x + tr.w / 2, tr.y + tr.h / 2)) return true;
    }
    return false;
}

// The top-most reachable, tappable, unblocked node among the candidates.
template <class Candidates>
Node* TopMostTarget(Node& root, const Candidates& candidates) {
    Node* best = nullptr;
    for (Node* n : candidates) {
        if (!n->tappable || !Reached(*n, root) || BlockedByPanel(root, *n)) continue;
        if (!best || DrawnBefore(best, n)) best = n;
    }
    return best;
}
}  // namespace

uint64_t TreeSignature(const Node& root) {
    uint64_t h = 1469598103934665603ull;
    Signature(root, h);
    Mix(h, KeyFocusSerial());
    return h;
}

Node* HitTest(Node& root, float x, float y) {
    if (minHitSize <= 0) {
        bool blocked = false;
        return HitWalk(root, x, y, blocked);
    }
    NearestHit near(x, y);
    near.Walk(root);
    return near.best;
}

void SetMinHitSize(float designPixels) { minHitSize = std::max(0.0f, designPixels); }
float MinHitSize() { return minHitSize; }

Rect HitRect(const Node& n) {
    Rect r = n.WorldRect();
    auto grow = [](float& at, float& len, float limit) {
        if (len >= minHitSize) return;
        at -= (minHitSize - len) / 2;
        len = minHitSize;
        // Art at the screen's edge grows inwards.
        at = std::max(0.0f, std::min(at, limit - len));
    };
    grow(r.x, r.w, kDesignWidth);
    grow(r.y, r.h, kDesignHeight);
    return r;
}

Node* FindShortcut(Node& root, const std::string& key) {
    std::vector<Node*> candidates;
    for (Node* n : HoldersOf(root).shortcuts)
        if (n->shortcut == key) candidates.push_back(n);
    return TopMostTarget(root, candidates);
}

std::vector<Node*> VisibleTextAndTargets(Node& root) {
    std::vector<Node*> all;
    CollectVisible(root, all, true, true);
    // Labels inside buttons are reported with their button.
    std::vector<Node*> out;
    for (Node* n : all) {
        bool insideButton = false;
        for (Node* p = n->Parent(); p; p = p->Parent())
            if (p->Kind() == NodeKind::Button) insideButton = true;
        if (!insideButton) out.push_back(n);
    }
    std::stable_sort(out.begin(), out.end(), [](Node* a, Node* b) {
        Rect ra = a->WorldRect(), rb = b->WorldRect();
        if (std::fabs(ra.y - rb.y) > 0.5f) return ra.y < rb.y;
        return ra.x < rb.x;
    });
    return out;
}

std::vector<Node*> ReachableTargets(Node& root) {
    std::vector<Node*> all;
    CollectVisible(root, all, false, true);
    return all;
}

namespace {
// The targets of ReachableTargets in reverse: each node after its children (last drawn
// first), so the modal panels that would hold a target back have all been seen when it is.
struct TopDownTargets {
    const std::function<bool(const Node&)>& accept;
    std::vector<Rect> panels;
    bool Visit(const Node& n, float parentAlpha) {
        if (!n.active) return false;
        const float alpha = parentAlpha * n.alpha;  // WorldAlpha's product, in its order
        if (alpha <= 0.004f) return false;
        const auto& order = n.OrderedChildren();
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if (Visit(**it, alpha)) return true;
        if (n.tappable) {
            const Rect r = n.WorldRect();
            const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
            bool held = false;
            for (const Rect& p : panels) held = held || p.Contains(cx, cy);
            if (!held && accept(n)) return true;
        }
        // A panel holds back what was drawn before it, not itself.
        if (n.blocksInput) panels.push_back(n.WorldRect());
        return false;
    }
};
}  // namespace

bool AnyReachableTarget(Node& root, const std::function<bool(const Node&)>& accept) {
    TopDownTargets walk{accept, {}};
    return walk.Visit(root, root.Parent() ? root.Parent()->WorldAlpha() : 1.0f);
}

Node* FindTarget(Node& root, const std::string& name) {
    const NodeIndex::Named named(name);
#ifndef NDEBUG
    // The index only knows names given at creation or through Rename: a name assigned to the
    // field directly would make its node unreachable by name. Debug builds (the sanitizer run)
    // look for such a node on every miss and stop at once.
    if (!TopMostTarget(root, named)) {
        Node* stray = root.Find(name);
        for (Node* n : named)
            if (n == stray) stray = nullptr;
        if (stray) {
            std::fprintf(stderr, "ui: node \"%s\" was renamed by assignment; use Node::Rename\n", name.c_str());
            std::abort();
        }
    }
#endif
    return TopMostTarget(root, named);
}

}  // namespace ui
