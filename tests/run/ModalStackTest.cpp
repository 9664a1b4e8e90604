// The run's windows open and close through one modal stack: whatever order the openers and
// closers are called in, with a death or a new scene in the middle, the input flags and the
// dimming panel say what is shown, and nothing shown holds the input once it is closed.
#include <random>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "items/ArratWindow.h"
#include "items/ItemDetealWindow.h"
#include "items/ItemWindow.h"
#include "run/UIView.h"
#include "run/YesNoButtonControoler.h"
#include "state/SettingManerger.h"

namespace {

enum class Step {
    Bag,
    Help,
    BoxMenu,
    BoxList,
    CloseBag,
    CloseBox,
    CloseHelp,
    CloseMenu,
    Alert,
    CloseAlert,
    AnswerYes,
    AnswerNo,
    Result,
    Death,
    NewScene
};

const char* Name(Step s) {
    static const char* names[] = {"bag",       "help",           "box menu",   "box's carried list",
                                  "close bag", "close box list", "close help", "close menu",
                                  "alert",     "close alert",    "answer yes", "answer no",
                                  "result",    "death",          "new scene"};
    return names[static_cast<int>(s)];
}

class ModalStackTest : public RunFixture {
protected:
    UIView* Hud() { return SceneManager::Current()->Find<UIView>(); }
    SettingManerger* Setting() { return Hud()->setting; }
    static bool Shown(const ui::Node* n) { return n && n->active; }
    // The windows a player can see, bottom to top as they are drawn.
    std::vector<ui::Node*> Windows() {
        SettingManerger* s = Setting();
        return {s->yesNoButtonControoler->window, s->itemWindow->windowObj, s->itemWindow->boxWindowObj,
                s->itemDetealWindow->windowObj, Hud()->helpWindow};
    }
    bool AnyWindowShown() {
        for (size_t k = 1; k < Windows().size(); ++k)
            if (Shown(Windows()[k])) return true;
        return false;
    }
    void Do(Step s) {
        UIView* hud = Hud();
        switch (s) {
            case Step::Bag: hud->OpenItemWindowButton(false); break;
            case Step::Help: hud->OpenHelpWindow(0); break;
            case Step::BoxMenu: hud->OpenYesNoWindow(DialogType::ItemBox); break;
            case Step::BoxList: hud->OpenItemWindow(-1, ItemListMode::PutAway); break;
            case Step::CloseBag: hud->CloseItemWindow(false); break;
            case Step::CloseBox: hud->CloseItemBoxWindow(false); break;
            case Step::CloseHelp: hud->CloseHelpWindow(); break;
            case Step::CloseMenu: hud->CloseYesNoWindow(); break;
            // An alert that leads nowhere, over whatever is open (a repair refused on the item page).
            case Step::Alert: hud->ShowAlert(AlertType::RepairNeedsStamina); break;
            case Step::CloseAlert: Setting()->arratWindow->CloseWindow(); break;
            // The box question's answers: the carried list to put away, the box list to take out.
            case Step::AnswerYes: Setting()->yesNoButtonControoler->Button1(); break;
            case Step::AnswerNo: Setting()->yesNoButtonControoler->Button2(); break;
            case Step::Result: hud->ShowResult(false); break;
            case Step::Death: hud->ShowResult(true); break;
            case Step::NewScene:
                ASSERT_TRUE(SceneManager::LoadScene("Main"));
                ASSERT_TRUE(RunUntilPlayerCanAct());
                break;
        }
    }
};

// Each seed plays its own sequence of openers and closers, with the room waiting for the player.
TEST_F(ModalStackTest, AnyOrderOfOpensAndClosesLeavesTheFlagsAsTheWindowsShown) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u}) {
        EnterFirstArea();
        GlobalParam.NowEventID = 0;
        std::mt19937 pick(seed);
        std::string trail;
        bool dead = false;
        for (int i = 0; i < 60 && !HasFailure(); ++i) {
            // A death ends what the sequence can do; a new scene starts it over.
            Step s = static_cast<Step>(std::uniform_int_distribution<int>(0, static_cast<int>(Step::NewScene))(pick));
            const bool ends = s == Step::Result || s == Step::Death || s == Step::NewScene;
            if (ends && std::uniform_int_distribution<int>(0, 3)(pick) != 0) s = Step::CloseBag;
            if (dead && s != Step::NewScene) continue;
            trail += std::string(trail.empty() ? "" : ", ") + Name(s);
            Do(s);
            Frame();
            if (s == Step::NewScene) {
                dead = false;
                EXPECT_EQ(Hud()->Modal().Size(), 0u) << "seed " << seed << ": " << trail;
            }
            if (s == Step::Death || s == Step::Result) dead = true;
            const bool window = AnyWindowShown();
            const bool question = Shown(Windows()[0]);
            // The alert turns the other openers away and leaves the buttons to the windows.
            const bool alert = Shown(Setting()->arratWindow->windowObj);
            SCOPED_TRACE("seed " + std::to_string(seed) + ": " + trail);
            EXPECT_EQ(GlobalParam.WindowOpenFlg, window || alert);
            EXPECT_EQ(GlobalParam.yesNoWindowShowFlg, question);
            if (!dead) {
                EXPECT_EQ(GlobalParam.buttonActiveFlg, !window) << "the room takes taps exactly while no window is up";
            }
            EXPECT_EQ(Hud()->windowPanel->active, window || question) << "the panel dims while a window is up";
            if (dead) {
                EXPECT_FALSE(window || question || alert) << "the end of a run closes every window";
            }
        }
        // Closing what is left, top first, always frees the input.
        for (int k = 0; k < 6 && !dead; ++k) {
            if (ui::Node* top = Hud()->Modal().Top()) {
                if (top == Setting()->arratWindow->windowObj) {
                    Do(Step::CloseAlert);
                } else if (top == Windows()[0]) {
                    Do(Step::CloseMenu);
                } else if (top == Hud()->helpWindow) {
                    Do(Step::CloseHelp);
                } else if (top == Setting()->itemWindow->boxWindowObj) {
                    Do(Step::CloseBox);
                } else {
                    Do(Step::CloseBag);
                }
            }
        }
        if (!dead) {
            EXPECT_EQ(Hud()->Modal().Top(), nullptr) << "seed " << seed << ": " << trail;
            EXPECT_FALSE(GlobalParam.WindowOpenFlg || GlobalParam.yesNoWindowShowFlg) << "seed " << seed << ": " << trail;
            EXPECT_TRUE(GlobalParam.buttonActiveFlg) << "seed " << seed << ": " << trail;
        }
        if (HasFailure()) return;
    }
}

}  // namespace
