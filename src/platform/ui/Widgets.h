#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

class Canvas;

// The widget tree: nodes in design pixels (origin top-left, y down). A node's `pos` is the
// position of its pivot relative to its parent's pivot; `pivot` is in fractions of `size`.
namespace ui {

enum class NodeKind { Node, Label, Sprite, Button, ProgressBar, Grid, TextInput };
enum class Align { Left, Center, Right };
enum class TweenKind { Alpha, Scale, Position };

class Node;

// Whether a node holds input (a modal panel) and the key that taps it: fields that file their
// node among the tree's few input holders when set, so look-ups neither walk the tree nor miss
// a flag set in place.
void HolderChanged(Node* owner);
class HolderFlag {
public:
    explicit HolderFlag(Node* owner) : owner_(owner) {}
    HolderFlag(const HolderFlag&) = delete;
    HolderFlag& operator=(const HolderFlag&) = delete;
    HolderFlag& operator=(bool v) {
        if (v != v_) v_ = v, HolderChanged(owner_);
        return *this;
    }
    operator bool() const { return v_; }

private:
    Node* owner_;
    bool v_ = false;
};
class HolderKey {
public:
    explicit HolderKey(Node* owner) : owner_(owner) {}
    HolderKey(const HolderKey&) = delete;
    HolderKey& operator=(const HolderKey&) = delete;
    HolderKey& operator=(std::string v) {
        if (v != v_) v_ = std::move(v), HolderChanged(owner_);
        return *this;
    }
    HolderKey& operator=(const char* v) { return *this = std::string(v); }
    operator const std::string&() const { return v_; }
    const std::string& str() const { return v_; }
    bool empty() const { return v_.empty(); }
    friend bool operator==(const HolderKey& a, const std::string& b) { return a.v_ == b; }
    friend bool operator==(const HolderKey& a, const char* b) { return a.v_ == b; }

private:
    Node* owner_;
    std::string v_;
};

// Plays a property of its node between `from` (factor 0) and `to` (factor 1).
class Tween {
public:
    Tween(Node* target, TweenKind kind, Vec2 from, Vec2 to, float duration);
    void PlayForward();  // from the current factor towards 1
    void PlayBackward();  // from the current factor towards 0
    void ResetToBeginning();  // factor 0, applied, stopped
    void SetFactor(float f);  // applied at once, stopped
    bool IsPlaying() const { return direction_ != 0; }
    float Factor() const { return factor_; }
    void Advance(float dt);
    // An Advance of dt would only move the factor: it would not reach an end (nor call back).
    bool MovesQuietly(float dt) const;
    // How many Advances of dt in a row (at most `max`) would each move it quietly.
    int64_t QuietMoves(float dt, int64_t max) const;
    // `frames` Advances of dt, each quiet (at most QuietMoves): the same sums, applied once.
    void AdvanceQuietly(float dt, int64_t frames);

    TweenKind kind;
    Vec2 from, to;
    float duration;
    std::function<void()> onFinished;

private:
    float Step(float dt) const { return duration > 0 ? dt / duration : 1.0f; }
    void Apply();
    Node* target_;
    float factor_ = 0.0f;
    int direction_ = 0;
};

class Node {
public:
    explicit Node(std::string name = "");
    virtual ~Node();
    // Scenes make and drop hundreds of nodes at a time: their memory is kept for the next ones
    // (one list per size) instead of going back to the general heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    virtual NodeKind Kind() const { return NodeKind::Node; }

    // Tree.
    template <class T, class... Args>
    T* AddChild(Args&&... args) {
        auto n = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = n.get();
        Adopt(std::move(n));
        return raw;
    }
    Node* Adopt(std::unique_ptr<Node> child);
    std::unique_ptr<Node> Detach();  // removes this node from its parent, returns ownership
    void Destroy();  // removes and deletes this node (and its tweens)
    void DestroyChildren();
    Node* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    // Children in draw order (depth, then insertion). Cached; recomputed only when a child is
    // added or removed or a child's depth changed. Valid until the children change.
    const std::vector<Node*>& OrderedChildren() const;
    Node* Find(const std::string& name);  // depth-first, this node included
    // Names are filed in an index when the node is made; a later change of name goes through here.
    void Rename(const std::string& newName);

    // Properties. `name` is read freely but changed only through Rename (the name index).
    std::string name;
    // Set by ModalStack when the node is a root, an entry or a known modal panel of a stack: only
    // then does its destruction have stacks to leave.
    bool modalTracked = false;
    Vec2 pos;
    Vec2 size;
    Vec2 pivot{0.5f, 0.5f};
    float alpha = 1.0f;
    float scale = 1.0f;
    bool active = true;
    int depth = 0;  // draw order among siblings (higher on top; ties in insertion order)
    bool clipChildren = false;

    // Input.
    bool tappable = false;
    HolderFlag blocksInput{this};  // swallows taps that reach it (modal panels)
    HolderKey shortcut{this};  // key that taps this node ("1".."4", "escape", "enter", "i")
    std::string description;  // what the text front-end says the node is
    std::function<void()> onClick;
    bool pressed = false;  // drawn pressed while a pointer holds it
    virtual bool Click();  // runs onClick if the node accepts taps now
    // Whether a tap would act now (what Click checks first). A node that only swallows taps (a
    // fade, a modal backdrop) never responds; a room object refuses while the room is busy.
    virtual bool RespondsNow() const;
    // When whether the handler acts depends on more than this node (an owner that refuses while
    // a window holds the input), the owner's own check; unset: the handler always acts.
    std::function<bool()> respondsWhen;

    // World placement.
    Vec2 WorldPivot() const;
    float WorldScale() const;
    float WorldAlpha() const;
    Rect WorldRect() const;
    bool ActiveInHierarchy() const;
    bool Visible() const;  // active in hierarchy and not fully transparent

    // Tweens.
    Tween* AddTween(TweenKind kind, Vec2 from, Vec2 to, float duration);
    Tween* GetTween(TweenKind kind);
    const std::vector<std::unique_ptr<Tween>>& Tweens() const { return tweens_; }

    virtual void Draw(Canvas& canvas);  // this node only; children are drawn by DrawTree
    virtual void Advance(float dt);  // tweens, typewriters
    // An Advance of dt would only move tweens and typewriters along: none ends, nothing calls
    // back, so the frame changes nothing a component or the game reads.
    virtual bool AdvancesQuietly(float dt) const;
    // How many Advances of dt in a row (at most `max`) would each be quiet.
    virtual int64_t QuietFrames(float dt, int64_t max) const;
    // `frames` quiet Advances of dt (at most QuietFrames) at once. A quiet Advance moves only
    // tweens and typewriters, so a node type whose Advance does more needs no override.
    virtual void AdvanceQuietly(float dt, int64_t frames);

    // Puts the node on the list of nodes advanced each frame (a tween or typewriter started).
    void MarkAnimating();
    bool AnimatingNow() const;  // a tween of this node plays or its typewriter runs

protected:
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Tween>> tweens_;

private:
    friend class NodeIndex;
    void InvalidateOrder() { orderValid_ = false; }
    mutable std::vector<Node*> order_;
    mutable std::vector<int> orderDepths_;
    mutable bool orderValid_ = false;
    bool onAnimatingList_ = false;
    // The name index: nodes of one name form a list hanging from the index's entry for it.
    void* nameEntry_ = nullptr;
    Node* namePrev_ = nullptr;
    Node* nameNext_ = nullptr;
    // Where the node is filed among the input holders (-1: it holds none).
    friend void HolderChanged(Node* owner);
    int holderSlot_ = -1;
};

class Label : public Node {
public:
    using Node::Node;
    NodeKind Kind() const override { return NodeKind::Label; }
    void Draw(Canvas& canvas) override;
    void Advance(float dt) override;
    bool AdvancesQuietly(float dt) const override;
    int64_t QuietFrames(float dt, int64_t max) const override;
    void AdvanceQuietly(float dt, int64_t frames) override;

    void SetText(const std::string& t);  // resets a running typewriter to show everything
    const std::string& Text() const { return text_; }
    std::string PlainText() const;  // markup removed
    // Reveals the text character by character at `charsPerSecond`, from `fromChar` on.
    void StartTypewriter(float charsPerSecond, size_t fromChar = 0);
    void FinishTypewriter();
    bool TypewriterDone() const;

    float fontSize = 32.0f;
    Color color{1, 1, 1, 1};
    Align align = Align::Left;
    bool wrap = true;
    float lineSpacing = 1.3f;
    bool keepEnd = false;  // when the text is taller than the label, show its last lines
    bool valignCenter = false;

private:
    size_t CharCount() const;
    static constexpr size_t kUncounted = static_cast<size_t>(-2);
    std::string text_;
    mutable size_t charCount_ = 0;  // code points of the plain text, counted when first needed
    size_t visibleChars_ = static_cast<size_t>(-1);
    float typeRate_ = 0.0f;
    float typeAccum_ = 0.0f;
};

class Sprite : public Node {
public:
    using Node::Node;
    NodeKind Kind() const override { return NodeKind::Sprite; }
    void Draw(Canvas& canvas) override;
    std::string spriteName;
    Color tint{1, 1, 1, 1};
    bool flash = false;  // a flash of light over the screen: not drawn while motion is reduced
};

class Button : public Node {
public:
    explicit Button(std::string name = "");
    NodeKind Kind() const override { return NodeKind::Button; }
    void Draw(Canvas& canvas) override;
    bool Click() override;
    bool RespondsNow() const override;
    void SetEnabled(bool e) { isEnabled = e; }

    std::string spriteName = "ui_button";
    Color normalColor{1, 1, 1, 1};
    Color disabledColor{0.5f, 0.5f, 0.5f, 1};
    bool isEnabled = true;
    Label* caption = nullptr;  // child label, main text
    Label* subCaption = nullptr;  // child label, small text under it
};

class ProgressBar : public Node {
public:
    using Node::Node;
    NodeKind Kind() const override { return NodeKind::ProgressBar; }
    void Draw(Canvas& canvas) override;
    float value = 1.0f;  // 0..1
    Color backColor = Color::Rgb(0x201810);
    Color fillColor = Color::Rgb(0xc03020);
    std::string frameSprite = "ui_bar_frame";
};

// A scrolling grid of plates: children are laid out in `columns` columns of `cellSize`,
// shifted by `scroll`, clipped to the grid's rect.
class Grid : public Node {
public:
    explicit Grid(std::string name = "");
    NodeKind Kind() const override { return NodeKind::Grid; }
    void Reposition();
    void ScrollBy(float dy);
    float ContentHeight() const;
    int columns = 1;
    Vec2 cellSize{100, 100};
    float scroll = 0.0f;
};

// Why typed text was not (all) taken by a text input.
enum class TextRefusal : int {
    None,
    TooLong,  // past maxChars: the characters that fit were taken, the rest left out
    NotUtf8,  // malformed UTF-8 (a stray byte, a surrogate, an overlong form): nothing taken
    Control,  // a control character (tab, newline, escape ...): nothing taken
};

// The text is always well-formed UTF-8 without control characters, at most `maxChars` code
// points (counted as stored: colour markup is not text here), so whatever a front-end
// delivers, the text is something the game can keep.
class TextInput : public Node {
public:
    explicit TextInput(std::string name = "");
    NodeKind Kind() const override { return NodeKind::TextInput; }
    void Draw(Canvas& canvas) override;
    bool Click() override;  // focuses
    bool RespondsNow() const override { return true; }
    // Types `utf8` after the text. Text that is not well-formed or holds a control character is
    // refused whole; past maxChars the rest is left out. Returns why not everything was taken
    // (and tells onRefused so).
    TextRefusal Insert(const std::string& utf8);
    // Replaces the whole text under the same rules; a text refused whole leaves the old one.
    TextRefusal Replace(const std::string& utf8);
    void Backspace();
    void Submit();
    std::string text;
    std::string placeholder;
    size_t maxChars = 12;
    float fontSize = 36.0f;
    Color color{1, 1, 1, 1};
    std::function<void(const std::string&)> onSubmit;
    std::function<void(const std::string&)> onChange;
    std::function<void(TextRefusal)> onRefused;

private:
    TextRefusal Append(std::string& to, const std::string& utf8) const;
    TextRefusal Refused(TextRefusal why);
};

// Focus of text entry (one per process; cleared when its node dies).
TextInput* FocusedInput();
void SetFocus(TextInput* input);
// A tap that reaches `target` (nullptr: nothing) ends the entry of any other focused input: the
// focus goes, as a phone's keyboard closes when the player taps beside the field. Every way of
// tapping calls it before the tapped node's handler runs.
void TapReaches(const Node* target);

// Whether `target` is `root` or lies under it. Only compares addresses, so a pointer to a node
// that may be gone can be checked before it is used.
bool InTree(const Node& root, const Node* target);
// Children in draw order (depth, then insertion).
std::vector<Node*> DrawOrder(const Node& node);
void DrawTree(Node& root, Canvas& canvas);
// Advances the tweens and typewriters of the nodes under `root` that are animating (only those
// are visited, in tree order).
void AdvanceTree(Node& root, float dt);
// Whether any tween or typewriter in the tree is playing.
bool TreeAnimating(const Node& root);
// Whether AdvanceTree(root, dt) would only move the playing tweens and typewriters along
// (AdvancesQuietly of each): then a frame that has nothing else to do can be passed over by it.
bool TreeAdvancesQuietly(const Node& root, float dt);
// How many AdvanceTree(root, dt) in a row (at most `max`) would each advance quietly, and
// passing that many as AdvanceTree each would (nothing ends, so nothing calls back).
int64_t TreeQuietFrames(const Node& root, float dt, int64_t max);
void AdvanceTreeQuietly(Node& root, float dt, int64_t frames);
// Hash of everything that affects drawing (placement, alpha, texts, sprites, states).
uint64_t TreeSignature(const Node& root);
// Top-most visible, tappable node under the point; nullptr when none (or a modal blocks).
// With a minimum hit size set, a point on no target's own rect goes to the nearest target
// whose hit area holds it (see HitRect).
Node* HitTest(Node& root, float x, float y);
// The smallest area, in design pixels a side, that a tap on a target may land in (0: the
// drawn rect only). A touch front-end sets it from its scale, so small art stays tappable.
void SetMinHitSize(float designPixels);
float MinHitSize();
// Less motion (the system asks for it, or --reduce-motion): no shakes, no flashes. Only the
// look changes: the timers and the game's answers are the same.
void SetReduceMotion(bool on);
bool ReduceMotion();
// The player's text size: a factor on every label's font size (1 by default). Only the look
// changes: rects, hit areas and the game's answers stay the same; longer lines wrap.
void SetTextScale(float scale);
float TextScale();
// Where a tap reaches `n`: its drawn rect grown about its centre to the minimum hit size and
// kept on the screen. A neighbour's own rect, or a nearer neighbour, takes the overlap.
Rect HitRect(const Node& n);
// The visible node with this shortcut that is drawn last (top-most), or nullptr.
Node* FindShortcut(Node& root, const std::string& key);
// Visible labels with text and visible tappable nodes, top to bottom then left to right.
std::vector<Node*> VisibleTextAndTargets(Node& root);
// Visible tappable nodes a tap can reach (not held back by a modal panel), in draw order.
std::vector<Node*> ReachableTargets(Node& root);
// Whether one of those targets satisfies `accept`: looks from the top-most down and stops at
// the first, so a driver asking "can the player act?" does not list the whole tree.
bool AnyReachableTarget(Node& root, const std::function<bool(const Node&)>& accept);
// A visible tappable node by name (the top-most if several share it).
Node* FindTarget(Node& root, const std::string& name);

// Text layout: the game's [rrggbb] ... [-] colour markup and \n line breaks; Japanese may
// break between any two characters, English at spaces.
struct TextRun {
    std::string text;
    Color color;
    float x = 0;
};
struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;
};
std::string StripMarkup(const std::string& markup);
size_t CountChars(const std::string& utf8);  // code points of the plain text
std::vector<TextLine> LayoutText(const std::string& markup, float size, float maxWidth, Color base,
                                 const std::function<float(const std::string&)>& measure,
                                 size_t maxChars = static_cast<size_t>(-1));

}  // namespace ui
