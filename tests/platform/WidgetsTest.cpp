/*
 * Exercises the widget layer from text wrapping up to tap routing, with no window or real font.
 * Text cases go through LayoutText with the fixed-width measure below, so expected line breaks can
 * be counted by hand; the other cases build small node trees on the stack, change fields in place
 * and then ask the hit tests, look-ups or tweens for an answer. Focus and the minimum hit size are
 * set without naming a tree, so they are shared by the whole process, and the tests that touch
 * them end with no focus and a minimum of 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/ui/Widgets.h"

namespace {
// Every character one unit wide (CJK two), so line breaks are easy to reason about.
float Width(const std::string& s) {
    // Steps by the lead byte: 110xxxxx starts two bytes, 1110xxxx three, anything else from 0x80
    // up is taken as four. Two-byte characters still count one unit, three- and four-byte ones
    // two, so "あa" is 4 bytes and 3 units. The text must be well-formed, since a stray
    // continuation byte would be read as a four-byte lead and skip what follows.
    float w = 0;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        w += len >= 3 ? 2 : 1;
        i += len;
    }
    return w;
}

// Joins the runs of each laid-out line and drops their colours and positions, so a case compares
// the line breaks alone. An empty line stays in the result as an empty string.
std::vector<std::string> Lines(const std::string& text, float maxWidth) {
    std::vector<std::string> out;
    for (auto& l : ui::LayoutText(text, 1, maxWidth, ui::Color{}, Width)) {
        std::string s;
        for (auto& r : l.runs) s += r.text;
        out.push_back(s);
    }
    return out;
}
}  // namespace

// A line may fill its width exactly: "There's no one" is 14 units in a width of 14, while "You
// carefully" is 13 and breaks at 12. The space at a break belongs to neither line. A word wider
// than the line is cut by width, so 19 letters at 5 give 5, 5, 5 and 4. In the closing mark case
// four characters already fill the 8 units, so the fourth is given up to keep the mark company.
TEST(TextLayout, WrapsEnglishAtSpacesAndJapaneseAnywhere) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"You carefully continued forward...", 12, {"You", "carefully", "continued", "forward..."}},
        {"There's no one in this area", 14, {"There's no one", "in this area"}},
        {"line one\nline two", 100, {"line one", "line two"}},
        {"あなたは慎重に先へ進んだ", 8, {"あなたは", "慎重に先", "へ進んだ"}},
        // A line never starts with a closing mark: the character before it moves down with it.
        {"ああああ。い", 8, {"あああ", "あ。い"}},
        {"a\n\nb", 10, {"a", "", "b"}},
        {"unbreakablewordhere", 5, {"unbre", "akabl", "eword", "here"}},
    };
    for (auto& c : cases) EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text;
}

TEST(TextLayout, ColourMarkupMakesRunsAndIsNotShown) {
    // A maximum width of 0 means no wrapping, so the 24 visible units stay on one line and split
    // only where the colour changes: before, inside and after the tag.
    auto lines = ui::LayoutText("I sense a [ff0000]Slime[-] up ahead", 1, 0, ui::Color{1, 1, 1, 1}, Width);
    // These two checks stop the test on failure because the lines after them index into the
    // vectors.
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].runs.size(), 3u);
    EXPECT_EQ(lines[0].runs[1].text, "Slime");
    EXPECT_EQ(lines[0].runs[1].color, ui::Color::Rgb(0xff0000));
    EXPECT_EQ(lines[0].runs[2].color, (ui::Color{1, 1, 1, 1}));
    // A run starts at the width of the visible text before it, here 10 units; the tag itself takes
    // no room.
    EXPECT_FLOAT_EQ(lines[0].runs[1].x, Width("I sense a "));
    // Brackets that hold no colour code, such as [oops], are ordinary text and stay, while a
    // closing [-] is removed even with no colour open.
    EXPECT_EQ(ui::StripMarkup("[55b0ff]1F[-]\nProgress [oops] [-]"), "1F\nProgress [oops] ");
    // Counts code points outside the markup: three for the word and one for the mark, though they
    // take 10 bytes.
    EXPECT_EQ(ui::CountChars("[ffdd88]隠れ家[-]!"), 4u);
}

// The speed is in visible characters per second and markup costs no time. After 0.25 s at 10 per
// second two whole characters are due; after 0.45 s the count of 4.5 has passed the four visible
// ones and the typewriter is done.
TEST(TextLayout, TypewriterRevealsCharactersOverTime) {
    ui::Label l("l");
    l.SetText("[ffdd88]ab[-]cd");
    l.StartTypewriter(10);
    EXPECT_FALSE(l.TypewriterDone());
    l.Advance(0.25f);
    // The last argument caps the visible characters. It is given by hand here, so this checks the
    // cut made by the layout, not the label's own count.
    auto lines = ui::LayoutText(l.Text(), 1, 0, ui::Color{}, Width, 2);
    EXPECT_EQ(lines[0].runs[0].text, "ab");
    l.Advance(0.2f);
    EXPECT_TRUE(l.TypewriterDone());
}

TEST(Tweens, PlayForwardBackwardAndReset) {
    ui::Node n("n");
    auto* t = n.AddTween(ui::TweenKind::Alpha, {0, 0}, {1, 1}, 0.5f);
    int finished = 0;
    t->onFinished = [&] { ++finished; };
    // Writes the start value to the node at once, before any time has passed.
    t->ResetToBeginning();
    EXPECT_FLOAT_EQ(n.alpha, 0);
    t->PlayForward();
    n.Advance(0.25f);
    EXPECT_NEAR(n.alpha, 0.5f, 1e-6);
    // Runs 0.25 s past the end: the value stops at 1 and the callback fires once.
    n.Advance(0.5f);
    EXPECT_FLOAT_EQ(n.alpha, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t->IsPlaying());
    // The new duration applies to the next play. Going back from 1 over 2 seconds, one second
    // reaches 0.5 and the second one reaches 0, where onFinished fires again, since it reports the
    // end of either direction.
    t->duration = 2;
    t->PlayBackward();
    n.Advance(1);
    EXPECT_NEAR(n.alpha, 0.5f, 1e-6);
    n.Advance(1);
    EXPECT_FLOAT_EQ(n.alpha, 0);
    EXPECT_EQ(finished, 2);
    auto* s = n.AddTween(ui::TweenKind::Position, {0, 0}, {10, 20}, 1);
    // Setting the factor moves the node straight away, without playing or advancing.
    s->SetFactor(0.5f);
    EXPECT_FLOAT_EQ(n.pos.x, 5);
    EXPECT_FLOAT_EQ(n.pos.y, 10);
}

TEST(HitTesting, TopMostVisibleTappableNodeWins) {
    ui::Node root("root");
    // Nodes are placed by their centre unless the pivot says otherwise; a pivot of 0,0 makes the
    // root span 0..750 by 0..1334 from its corner.
    root.pivot = {0, 0};
    root.size = {750, 1334};
    // Centred on their positions, the two buttons cover x 50..150 and 70..170, so the probe at 110
    // lies on both and only drawing order and visibility decide.
    auto* below = root.AddChild<ui::Button>("below");
    below->pos = {100, 100};
    below->size = {100, 100};
    auto* above = root.AddChild<ui::Button>("above");
    above->pos = {120, 100};
    above->size = {100, 100};
    EXPECT_EQ(ui::HitTest(root, 110, 100), above) << "later sibling is drawn on top";
    above->depth = -1;
    EXPECT_EQ(ui::HitTest(root, 110, 100), below) << "depth orders drawing";
    above->depth = 0;
    above->active = false;
    EXPECT_EQ(ui::HitTest(root, 110, 100), below);
    above->active = true;
    above->alpha = 0;
    EXPECT_EQ(ui::HitTest(root, 110, 100), below) << "a faded-out node takes no taps";
    EXPECT_EQ(ui::HitTest(root, 400, 400), nullptr);
    // Covers the whole root and is added last, so it lies over both buttons. It is a sprite and no
    // target itself, hence a null result instead of the panel.
    auto* modal = root.AddChild<ui::Sprite>("modal");
    modal->pos = {375, 667};
    modal->size = {750, 1334};
    modal->blocksInput = true;
    EXPECT_EQ(ui::HitTest(root, 110, 100), nullptr) << "a modal panel swallows taps";
    EXPECT_EQ(ui::FindTarget(root, "below"), nullptr) << "named taps obey the modal panel too";
    // The panel holds back what is drawn below it, not its own children. With no position set, the
    // button sits at the panel's centre, 375,667.
    auto* inside = modal->AddChild<ui::Button>("yes");
    inside->size = {100, 50};
    EXPECT_EQ(ui::HitTest(root, 375, 667), inside);
}

// A parent's scale applies to both the offset and the size of its child: the centre is at 200 + 10
// * 2 = 220 and the width is 20 * 2 = 40, giving x 200..240 and y 190..210. The probe at 241 is
// just outside.
TEST(HitTesting, ScaledAndNestedPlacement) {
    ui::Node root("root");
    root.pivot = {0, 0};
    auto* panel = root.AddChild<ui::Node>("panel");
    panel->pos = {200, 200};
    panel->scale = 2;
    auto* b = panel->AddChild<ui::Button>("b");
    b->pos = {10, 0};
    b->size = {20, 10};
    ui::Rect r = b->WorldRect();
    EXPECT_FLOAT_EQ(r.x, 200 + 20 - 20);
    EXPECT_FLOAT_EQ(r.w, 40);
    EXPECT_EQ(ui::HitTest(root, 205, 195), b);
    EXPECT_EQ(ui::HitTest(root, 241, 200), nullptr);
}

TEST(HitTesting, DisabledButtonsIgnoreTapsAndShortcutsFindTheTopMost) {
    ui::Node root("root");
    auto* b = root.AddChild<ui::Button>("b");
    int clicks = 0;
    b->onClick = [&] { ++clicks; };
    b->shortcut = "1";
    b->isEnabled = false;
    // Click tells whether the button acted; the refused click must not run onClick, which the
    // count of 1 below confirms.
    EXPECT_FALSE(b->Click());
    b->isEnabled = true;
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(clicks, 1);
    auto* top = root.AddChild<ui::Button>("top");
    top->shortcut = "1";
    EXPECT_EQ(ui::FindShortcut(root, "1"), top);
    top->active = false;
    EXPECT_EQ(ui::FindShortcut(root, "1"), b);
    // The key is looked up once before it is given, so a remembered miss would show, and again
    // after it is cleared, so a remembered hit would too.
    auto* late = root.AddChild<ui::Button>("late");
    EXPECT_EQ(ui::FindShortcut(root, "3"), nullptr);
    late->shortcut = "3";
    EXPECT_EQ(ui::FindShortcut(root, "3"), late) << "a key given in place is seen at the next look-up";
    late->shortcut = "";
    EXPECT_EQ(ui::FindShortcut(root, "3"), nullptr);
}

// The limit counts code points: the five typed are cut to four and the cut is still reported as
// TooLong. Backspace takes one code point at a time, so three of them leave the three-byte "ジ"
// whole.
TEST(TextInputs, KeepWholeCharactersWithinTheLimit) {
    ui::TextInput in("name");
    in.maxChars = 4;
    EXPECT_EQ(in.Insert("ジレdud"), ui::TextRefusal::TooLong);
    EXPECT_EQ(in.text, "ジレdu");
    in.Backspace();
    in.Backspace();
    in.Backspace();
    EXPECT_EQ(in.text, "ジ");
}

// Whatever a front-end delivers (a Latin-1 terminal, a lone surrogate from a script or a
// browser, a paste with a tab), the text stays well-formed UTF-8 of at most maxChars code
// points as stored: a malformed text is refused whole, and the refusal is told.
TEST(TextInputs, TakeOnlyWellFormedTextAndTellWhatTheyRefuse) {
    struct Case {
        const char* what;
        // The text in the field beforehand, and what is then entered.
        std::string before, typed;
        ui::TextRefusal why;
        std::string after;
    };
    using R = ui::TextRefusal;
    // With a limit of 6, text that is too long is cut and the part that fits is kept, whereas
    // malformed text or a control character changes nothing. Malformed wins over too long:
    // "fg\xff" on top of five characters is refused whole, not cut to one letter.
    const Case cases[] = {
        {"plain", "", "Ann", R::None, "Ann"},
        {"to the limit", "ab", "cdef", R::None, "abcdef"},
        {"past the limit", "ab", "cdefgh", R::TooLong, "abcdef"},
        {"already full", "abcdef", "g", R::TooLong, "abcdef"},
        {"characters, not bytes", "", "あいうえおかき", R::TooLong, "あいうえおか"},
        {"markup counts as typed", "", "[ff0000]x", R::TooLong, "[ff000"},
        {"Latin-1", "ab", "Jos\xe9", R::NotUtf8, "ab"},
        {"a lone surrogate", "ab", "\xed\xa0\x80", R::NotUtf8, "ab"},
        {"overlong", "ab", "\xc0\xaf", R::NotUtf8, "ab"},
        {"cut short", "ab", "c\xe3\x81", R::NotUtf8, "ab"},
        {"past U+10FFFF", "ab", "\xf4\x90\x80\x80", R::NotUtf8, "ab"},
        {"malformed past the limit", "abcde", "fg\xff", R::NotUtf8, "abcde"},
        {"a tab", "ab", "c\td", R::Control, "ab"},
        {"delete", "ab", "\x7f", R::Control, "ab"},
        {"four bytes", "", "\xf0\x9f\x97\xa1x", R::None, "\xf0\x9f\x97\xa1x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Insert gets only the typed part and Replace the whole resulting text, so both must end
        // with the same text and the same reason.
        for (bool replace : {false, true}) {
            ui::TextInput in("name");
            in.maxChars = 6;
            // Set before the callbacks are attached, so they count only the call under test.
            in.text = c.before;
            std::vector<ui::TextRefusal> told;
            int changes = 0;
            in.onRefused = [&](ui::TextRefusal r) { told.push_back(r); };
            in.onChange = [&](const std::string&) { ++changes; };
            const ui::TextRefusal got = replace ? in.Replace(c.before + c.typed) : in.Insert(c.typed);
            EXPECT_EQ(got, c.why) << (replace ? "Replace" : "Insert");
            EXPECT_EQ(in.text, c.after) << (replace ? "Replace" : "Insert");
            EXPECT_EQ(told.size(), c.why == R::None ? 0u : 1u);
            // onChange goes by the text, not by the result: a cut entry reports both a refusal and
            // a change, while typing into a full field reports only the refusal.
            EXPECT_EQ(changes, in.text != c.before ? 1 : 0);
        }
    }
    // Replace takes a shorter text too.
    ui::TextInput in("name");
    in.text = "abc";
    EXPECT_EQ(in.Replace("x"), ui::TextRefusal::None);
    EXPECT_EQ(in.text, "x");
}

// A tap anywhere but on the focused field ends its entry, before the tapped node acts.
TEST(TextInputs, ATapElsewhereTakesTheFocus) {
    // Neither widget belongs to a tree, as focus is one process-wide pointer. The test ends with
    // it null, so it does not outlive this local field.
    ui::TextInput in("name");
    ui::Button other("other");
    ui::SetFocus(&in);
    ui::TapReaches(&in);
    EXPECT_EQ(ui::FocusedInput(), &in);
    ui::TapReaches(&other);
    EXPECT_EQ(ui::FocusedInput(), nullptr);
    ui::SetFocus(&in);
    ui::TapReaches(nullptr);
    EXPECT_EQ(ui::FocusedInput(), nullptr) << "a tap on nothing too";
}

// Pins only the order of the two widths and the zero for empty text, not exact estimates.
TEST(Canvas, EstimatedWidthsTreatCjkAsWide) {
    EXPECT_GT(EstimateTextWidth("あ", 10), EstimateTextWidth("a", 10));
    EXPECT_FLOAT_EQ(EstimateTextWidth("", 10), 0);
}

// Look-ups by name and key come from indexes; they must follow every change a walk of the
// tree would have seen.
TEST(HitTesting, NamedLookUpsFollowTheTreeAsItChanges) {
    ui::Node root("root");
    root.pivot = {0, 0};
    root.size = {750, 1334};
    auto* low = root.AddChild<ui::Button>("twin");
    low->pos = {100, 100};
    low->size = {100, 100};
    low->shortcut = "1";
    // The second namesake hangs under a plain node, so the steps can change its order and
    // visibility through the parent alone.
    auto* layer = root.AddChild<ui::Node>("layer");
    auto* high = layer->AddChild<ui::Button>("twin");
    high->pos = {100, 100};
    high->size = {100, 100};
    high->shortcut = "1";
    // A third namesake in a separate tree, which a look-up from root must never return.
    ui::Node other("elsewhere");
    auto* stranger = other.AddChild<ui::Button>("twin");
    (void)stranger;

    struct Step {
        const char* what;
        std::function<void()> change;
        ui::Node* expected;
    };
    // Filled in by the step that adds the panel. The steps capture it by reference, so the later
    // ones see the new node.
    ui::Node* panel = nullptr;
    // The steps build on each other and must run in this order; each expectation holds for the
    // tree as the earlier steps left it.
    const Step steps[] = {
        {"the later of two namesakes", [] {}, high},
        {"a depth change reorders", [&] { layer->depth = -1; }, low},
        {"and back", [&] { layer->depth = 0; }, high},
        {"a hidden parent hides its child", [&] { layer->active = false; }, low},
        {"shown again", [&] { layer->active = true; }, high},
        {"faint parent and child: each visible, together out of sight",
         [&] {
             // Opacity multiplies down the tree: 0.06 * 0.06 is 0.0036, too faint to be a target,
             // though 0.06 alone is not.
             layer->alpha = 0.06f;
             high->alpha = 0.06f;
         },
         low},
        {"opaque again",
         [&] {
             layer->alpha = 1;
             high->alpha = 1;
         },
         high},
        {"renamed away", [&] { high->Rename("single"); }, low},
        {"a modal panel added on top",
         [&] {
             panel = root.AddChild<ui::Sprite>("panel");
             panel->pos = {375, 667};
             panel->size = {750, 1334};
             panel->blocksInput = true;
         },
         nullptr},
        {"the panel hidden", [&] { panel->active = false; }, low},
        {"shown, no longer a modal panel (set in place)",
         [&] {
             panel->active = true;
             panel->blocksInput = false;
         },
         low},
        {"a modal panel again (set in place)", [&] { panel->blocksInput = true; }, nullptr},
        {"the panel drawn below by depth", [&] { panel->depth = -1; }, low},
        {"on top by depth", [&] { panel->depth = 1; }, nullptr},
        {"hidden once more", [&] { panel->active = false; }, low},
        {"thousands of other names come and go",
         [&] {
             // The 6000 nodes are destroyed with scratch when the step returns, so the index must
             // take in and drop many names without losing the one still in use.
             ui::Node scratch("scratch");
             for (int i = 0; i < 6000; ++i) scratch.AddChild<ui::Button>("n" + std::to_string(i));
         },
         low},
        {"destroyed", [&] { low->Destroy(); }, nullptr},
    };
    for (const auto& s : steps) {
        s.change();
        EXPECT_EQ(ui::FindTarget(root, "twin"), s.expected) << s.what;
    }
    // The renamed button is found under its new name, and by its key, once the panel is hidden and
    // the lower button is gone.
    EXPECT_EQ(ui::FindTarget(root, "single"), high);
    EXPECT_EQ(ui::FindShortcut(root, "1"), high) << "keys do not care about names";
    EXPECT_EQ(ui::FindTarget(other, "twin"), stranger) << "each tree sees its own nodes";
}

// The early-stopping question "is some reachable target acceptable?" answers as the full list
// does, over seeded random trees of panels, hidden and transparent branches and reordered depths.
TEST(HitTesting, AnyReachableTargetAgreesWithTheListOfReachableTargets) {
    std::mt19937 rng(20261224);
    // Gives 0..n-1; n must not be 0, which holds because the node list starts with the root. The
    // generator's sequence is fixed by the standard, so a failing tree number names the same tree
    // on each run.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int agreedTrue = 0, agreedFalse = 0;
    for (int tree = 0; tree < 400; ++tree) {
        ui::Node root("root");
        root.pivot = {0, 0};
        root.size = {750, 1334};
        std::vector<ui::Node*> nodes{&root};
        for (int i = 0; i < 30; ++i) {
            // Parents are drawn from the nodes made so far, which gives chains as well as wide
            // branches.
            ui::Node* parent = nodes[pick(static_cast<int>(nodes.size()))];
            ui::Node* n = pick(2) ? static_cast<ui::Node*>(parent->AddChild<ui::Button>("b"))
                                  : parent->AddChild<ui::Node>("n");
            n->pos = {static_cast<float>(pick(500) - 250), static_cast<float>(pick(900) - 450)};
            n->size = {static_cast<float>(50 + pick(600)), static_cast<float>(50 + pick(1000))};
            n->depth = pick(3);
            n->active = pick(8) != 0;
            n->alpha = pick(6) == 0 ? 0.0f : 1.0f;
            n->blocksInput = pick(5) == 0;
            if (n->Kind() == ui::NodeKind::Button) static_cast<ui::Button*>(n)->isEnabled = pick(3) != 0;
            nodes.push_back(n);
        }
        const auto reachable = ui::ReachableTargets(root);
        // One node from the middle of the creation order and the last one, each asked for by
        // identity.
        for (ui::Node* wanted : {nodes[nodes.size() / 2], nodes.back()}) {
            auto isWanted = [wanted](const ui::Node& n) { return &n == wanted; };
            const bool listed = std::find(reachable.begin(), reachable.end(), wanted) != reachable.end();
            EXPECT_EQ(ui::AnyReachableTarget(root, isWanted), listed) << "tree " << tree;
        }
        // Accepts nodes other than buttons and refuses disabled buttons, so the search may have to
        // pass over reachable nodes before it can answer.
        auto enabled = [](const ui::Node& n) {
            return n.Kind() != ui::NodeKind::Button || static_cast<const ui::Button&>(n).isEnabled;
        };
        const bool any = std::any_of(reachable.begin(), reachable.end(), [&](ui::Node* n) { return enabled(*n); });
        EXPECT_EQ(ui::AnyReachableTarget(root, enabled), any) << "tree " << tree;
        // Tallies which answer the tree gave. Without the two minimums below, trees that all gave
        // the same answer would let a constant result pass.
        ++(any ? agreedTrue : agreedFalse);
    }
    EXPECT_GT(agreedTrue, 20) << "the trees should exercise both answers";
    EXPECT_GT(agreedFalse, 20);
}

// Only nodes with a tween or typewriter running are advanced; one that is destroyed by
// another's callback in the same frame is simply dropped.
TEST(Tweens, OnlyAnimatingNodesAdvanceAndMayBeDestroyedMidFrame) {
    ui::Node root("root");
    auto* a = root.AddChild<ui::Node>("a");
    auto* b = root.AddChild<ui::Node>("b");
    auto* label = root.AddChild<ui::Label>("text");
    label->SetText("abcdef");
    label->StartTypewriter(60);
    // Lasts exactly one frame, so its callback destroys b during the first advance, while b's own
    // one-second tween is still running.
    auto* ta = a->AddTween(ui::TweenKind::Alpha, {0, 0}, {1, 1}, 1.0f / 60.0f);
    auto* tb = b->AddTween(ui::TweenKind::Scale, {1, 1}, {2, 2}, 1);
    ta->onFinished = [b] { b->Destroy(); };
    tb->PlayForward();
    ta->PlayForward();
    EXPECT_TRUE(ui::TreeAnimating(root));
    ui::AdvanceTree(root, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(a->alpha, 1);
    EXPECT_EQ(root.Find("b"), nullptr);
    EXPECT_TRUE(ui::TreeAnimating(root)) << "the typewriter still runs";
    // Six characters at 60 per second need six frames; the ten here leave room for rounding.
    for (int i = 0; i < 10; ++i) ui::AdvanceTree(root, 1.0f / 60.0f);
    EXPECT_TRUE(label->TypewriterDone());
    EXPECT_FALSE(ui::TreeAnimating(root));
    ui::Node other("other");
    auto* elsewhere = other.AddChild<ui::Node>("c")->AddTween(ui::TweenKind::Alpha, {0, 0}, {1, 1}, 1);
    elsewhere->PlayForward();
    EXPECT_FALSE(ui::TreeAnimating(root)) << "another tree's animation is not this one's";
    ui::AdvanceTree(root, 0.5f);
    EXPECT_FLOAT_EQ(elsewhere->Factor(), 0) << "nor is it advanced with it";
}

// A touch front-end sets a minimum hit size: small art takes taps around it, a neighbour's
// art stays its own, the nearer of two neighbours takes the space between them, a backdrop
// gives way to the small button on it, and a modal panel still holds what is under it.
TEST(HitTesting, AMinimumHitSizeEnlargesSmallTargetsOnly) {
    ui::Node root("root");
    root.pivot = {0, 0};
    root.size = {ui::kDesignWidth, ui::kDesignHeight};
    // Positions are relative to the parent and name the centre: close, at 300,-150 in a backdrop
    // centred on 375,800, lands at 675,650.
    auto button = [](ui::Node& parent, const char* name, float x, float y, float w, float h) {
        auto* b = parent.AddChild<ui::Button>(name);
        b->pos = {x, y};
        b->size = {w, h};
        return b;
    };
    // With a minimum of 100 the two areas become 250..350 and 310..410 and overlap. At x 325 the
    // gap to the art is 5 for minus and 15 for plus; at 336 it is 16 and 4.
    button(root, "minus", 300, 200, 40, 40);  // art 280..320
    button(root, "plus", 360, 200, 40, 40);  // art 340..380
    button(root, "corner", 15, 15, 30, 30);  // at the screen's edge
    auto* backdrop = button(root, "backdrop", 375, 800, 750, 400);
    backdrop->spriteName = "ui_blackout";
    button(*backdrop, "close", 300, -150, 60, 40);  // art 645..705 x 630..670 in the world
    auto* modal = root.AddChild<ui::Sprite>("modal");
    modal->pos = {375, 1200};
    modal->size = {750, 100};
    modal->blocksInput = true;
    button(root, "under", 100, 1200, 30, 30);
    // The button under the panel was added later and would be drawn over it; the depth puts the
    // panel back on top.
    modal->depth = 5;

    struct Case {
        float x, y;
        // Null means that the tap reaches no target.
        const char* min0;  // with no minimum
        const char* min100;  // with a minimum of 100
    } cases[] = {
        {300, 200, "minus", "minus"},       {300, 160, nullptr, "minus"},  // above the art, within 100
        {325, 200, nullptr, "minus"},  // between the two, nearer minus
        {336, 200, nullptr, "plus"},  // nearer plus
        {342, 200, "plus", "plus"},  // on plus's art, though inside minus's area
        {300, 260, nullptr, nullptr},  // beyond the area
        {60, 60, nullptr, "corner"},  // the area is kept on the screen: 0..100
        {675, 690, "backdrop", "close"},  // the backdrop next to its small button
        {400, 750, "backdrop", "backdrop"}, {100, 1230, nullptr, nullptr},  // the modal panel keeps the target under it
    };
    // Both passes use the same tree, so the minimum has to take effect at the time of the query,
    // not when a node is built.
    for (float min : {0.0f, 100.0f}) {
        ui::SetMinHitSize(min);
        for (const Case& c : cases) {
            const char* want = min > 0 ? c.min100 : c.min0;
            ui::Node* got = ui::HitTest(root, c.x, c.y);
            EXPECT_EQ(got ? got->name : "-", want ? want : "-") << c.x << "," << c.y << " min " << min;
        }
    }
    // Centred on 15 the area would run from -35 to 65. It is shifted onto the screen, not clipped,
    // so it keeps the full 100.
    ui::Rect r = ui::HitRect(*root.Find("corner"));
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_FLOAT_EQ(r.w, 100);
    r = ui::HitRect(*backdrop);
    EXPECT_FLOAT_EQ(r.w, 750) << "large targets keep their rect";
    // The setting would otherwise carry over into tests run later in the same process.
    ui::SetMinHitSize(0);
}
