// What each kind of hold does to the three input flags when it opens and when it ends, over
// what is already open: a close gives back what the windows still shown hold, the covers and
// layers leave the buttons and the dimming panel alone, and LetGo clears a flag whatever is open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ModalStack.h"
#include "platform/ui/Widgets.h"

namespace {

// The starting values are those of a screen with nothing open: buttonActive begins true because it
// is the flag that open windows turn off, while the other two are turned on.
struct Flags {
    bool windowOpen = false, buttonActive = true, question = false;
    bool operator==(const Flags& o) const {
        return windowOpen == o.windowOpen && buttonActive == o.buttonActive && question == o.question;
    }
};

// Gives a failed comparison readable text, such as "window 1, buttons 0, question 0" for a list
// left open.
std::string Show(const Flags& f) {
    return std::string("window ") + (f.windowOpen ? "1" : "0") + ", buttons " + (f.buttonActive ? "1" : "0") +
           ", question " + (f.question ? "1" : "0");
}

// The stack works on pointers to the flags and nodes here, so it is declared last and is destroyed
// before them.
struct Scene {
    ui::Node list{"list"}, page{"page"}, alert{"alert"}, dialog{"dialog"}, hint{"hint"}, panel{"panel"};
    Flags flags;
    ui::ModalStack stack;
    Scene() {
        // With every node hidden at first, whatever is active after the steps was shown by the
        // stack.
        for (ui::Node* n : {&list, &page, &alert, &dialog, &hint, &panel}) n->active = false;
        stack.Bind({&flags.windowOpen, &flags.buttonActive, &flags.question});
        stack.SetPanel(&panel);
        // The alert and the hint are left out of this list, so the panel stays hidden when only
        // they are open.
        stack.SetDimming({&list, &page, &dialog});
    }
};

TEST(ModalStackHolds, EachKindWritesItsFlagsFromWhatIsLeft) {
    using H = ui::Hold;
    struct Case {
        const char* what;
        // Returns void because a failed ASSERT inside leaves only the lambda; the flag and panel
        // checks after it still run.
        std::function<void(Scene&)> steps;
        Flags expected;
        bool panel;
    };
    const std::vector<Case> cases = {
        {"an alert over a list gives the list its hold back",
         [](Scene& s) {
             s.stack.Open(&s.list, H::Window);
             s.stack.Open(&s.alert, H::Cover);
             s.stack.Release(&s.alert, H::Cover);
         },
         {true, false, false},
         true},
        {"an alert alone frees the openers and never touches the buttons",
         [](Scene& s) {
             s.stack.Open(&s.alert, H::Cover);
             s.stack.Close(&s.alert, H::Cover);
         },
         {false, true, false},
         false},
        {"a list closed under an alert leaves the window flag to the alert",
         [](Scene& s) {
             s.stack.Open(&s.list, H::Window);
             s.stack.Open(&s.alert, H::Cover);
             // The list's close gives the buttons back and hides the panel, while the alert keeps
             // the window flag set.
             s.stack.Close(&s.list, H::Window);
         },
         {true, true, false},
         false},
        {"a hint's layer ends without freeing the question still shown",
         [](Scene& s) {
             s.stack.Open(&s.dialog, H::Question);
             // This layer has no node of its own, so Settle has only the open dialog to go by, and
             // that keeps the question flag set.
             s.stack.Take(H::Layer);
             s.stack.Settle(H::Layer);
         },
         {false, true, true},
         true},
        {"a layer with its own node holds the question until it closes",
         [](Scene& s) {
             s.stack.Open(&s.hint, H::Layer);
             s.stack.Open(&s.dialog, H::Prompt);
             s.stack.Close(&s.dialog, H::Prompt);
         },
         {false, true, true},
         false},
        {"LetGo clears the window flag over a list still open, and its close settles it",
         [](Scene& s) {
             s.stack.Open(&s.list, H::Window);
             s.stack.LetGo(H::Window);
             // Only the flag has dropped here: the list remains in the stack, and its later close
             // is what gives the buttons back.
             ASSERT_FALSE(s.flags.windowOpen);
             ASSERT_TRUE(s.stack.Contains(&s.list));
             s.stack.Close(&s.list, H::Window);
         },
         {false, true, false},
         false},
        {"the end of a run closes windows and alerts but keeps a layer's question",
         [](Scene& s) {
             s.stack.Open(&s.list, H::Window);
             s.stack.Open(&s.alert, H::Cover);
             s.stack.Open(&s.hint, H::Layer);
             s.stack.Open(&s.dialog, H::Question);
             // The buttons are expected to stay off afterwards, unlike after a single Close of the
             // list.
             s.stack.CloseAll();
             ASSERT_TRUE(s.hint.active);
             ASSERT_FALSE(s.list.active || s.alert.active || s.dialog.active);
         },
         {false, false, true},
         false},
        {"the run's own hold on its buttons changes nothing else",
         [](Scene& s) {
             s.stack.Open(&s.list, H::Window);
             s.stack.SetActionsHeld(false);
         },
         {true, true, false},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case keeps one case's open nodes and flags out of the next.
        Scene s;
        c.steps(s);
        EXPECT_TRUE(s.flags == c.expected) << Show(s.flags) << ", expected " << Show(c.expected);
        EXPECT_EQ(s.panel.active, c.panel);
    }
}

TEST(ModalStackHolds, ResetClearsOnlyTheFlagsGiven) {
    bool windowOpen = true, buttonActive = true, question = true;
    // A null pointer means that flag is left alone. The button flag is cleared to false like the
    // others, not put back to its starting true.
    ui::ModalStack::Reset({&windowOpen, &buttonActive, nullptr});
    EXPECT_FALSE(windowOpen || buttonActive);
    EXPECT_TRUE(question);
    ui::ModalStack::Reset({nullptr, nullptr, &question});
    EXPECT_FALSE(question);
}

}  // namespace
