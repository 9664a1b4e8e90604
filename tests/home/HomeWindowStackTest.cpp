// The safe house's windows open and close through the scene's modal stack: whatever order the
// hub's openers and closers are called in, with a new scene in the middle, the backdrop that
// guards them is shown exactly while one of them is, and closing what is open frees the room.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "run/UIView.h"
#include "state/SettingManerger.h"

namespace {

// Drives each window through the hub's own open and close methods and reads the result from the
// node, so a check rests on what is shown and not on what a call was meant to do.
class HomeWindowStackTest : public HubFixture {
protected:
    struct Window {
        const char* name;
        // A pointer to member, resolved with Hub()-> at each use. A plain node pointer would go
        // stale once a step loads a new scene.
        ui::Node* HomeControoler::*node;
        std::function<void(HomeControoler&)> open, close;
    };
    // Built once and shared by all seeds. A window missing here is not counted by Shown(), so the
    // backdrop it raises would look like one with nothing open.
    static const std::vector<Window>& Windows() {
        static const std::vector<Window> table = {
            {"floors", &HomeControoler::floorWindow, [](HomeControoler& h) { h.OpenFloorWindow(); },
             [](HomeControoler& h) { h.CloseFloorWindow(); }},
            {"character", &HomeControoler::unitDetealWindow, [](HomeControoler& h) { h.OpenUnitDetealWindow(); },
             [](HomeControoler& h) { h.CloseUnitDetealWindow(); }},
            {"perks", &HomeControoler::parkDetealWindow, [](HomeControoler& h) { h.OpenParkDetealWindow(0); },
             [](HomeControoler& h) { h.CloseParkDetealWindow(); }},
            {"abilities", &HomeControoler::AbirtiyWindow, [](HomeControoler& h) { h.OpenAbirtyWindow(); },
             [](HomeControoler& h) { h.CloseAbirtyWindow(); }},
            {"upgrades", &HomeControoler::playerPowerWindow, [](HomeControoler& h) { h.OpenPlayerPowerWindow(); },
             [](HomeControoler& h) { h.ClosePlayerPowerWindow(); }},
            {"alchemy", &HomeControoler::developWindow, [](HomeControoler& h) { h.OpenDevelopWindow(); },
             [](HomeControoler& h) { h.CloseDevelopWindow(); }},
            {"help", &HomeControoler::HelpWindow, [](HomeControoler& h) { h.OpenHelpWindow(); },
             [](HomeControoler& h) { h.CloseHelpWindow(); }},
            {"shop", &HomeControoler::adMoviewWindow, [](HomeControoler& h) { h.OpenAdMoviewWindow(); },
             [](HomeControoler& h) { h.CloseAdMovieWindow(); }},
        };
        return table;
    }
    static int Shown() {
        int shown = 0;
        for (const Window& w : Windows()) {
            ui::Node* n = Hub()->*w.node;
            if (n && n->active) ++shown;
        }
        return shown;
    }
    static bool AnyShown() { return Shown() > 0; }
};

TEST_F(HomeWindowStackTest, AnyOrderOfOpensAndClosesKeepsTheBackdropWithTheWindows) {
    StoreCharacter();
    // mt19937 gives the same numbers for a seed everywhere, but uniform_int_distribution may map
    // them differently in another standard library, so rely on the printed trail, not the seed
    // alone, to replay a failure.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u}) {
        EnterQuietHome();
        std::mt19937 pick(seed);
        std::string trail;
        // Eight windows give 17 steps. 0 to 15 are pairs, even to open and odd to close: 5 gives
        // index 2 and closes "perks". 16 loads a new scene.
        const int steps = static_cast<int>(Windows().size()) * 2 + 1;
        for (int i = 0; i < 50 && !HasFailure(); ++i) {
            const int s = std::uniform_int_distribution<int>(0, steps - 1)(pick);
            if (s == steps - 1) {
                trail += ", new scene";
                EnterQuietHome();
            } else {
                const Window& w = Windows()[static_cast<size_t>(s / 2)];
                trail += std::string(", ") + (s % 2 ? "close " : "open ") + w.name;
                (s % 2 ? w.close : w.open)(*Hub());
            }
            // The checks come after some frames because the hub may finish its window work in a
            // later frame than the call.
            Run(0.1);
            SCOPED_TRACE("seed " + std::to_string(seed) + trail);
            EXPECT_EQ(Hub()->windowPlate->active, AnyShown()) << "the backdrop guards exactly what is open";
            EXPECT_FALSE(GlobalParam.WindowOpenFlg || GlobalParam.yesNoWindowShowFlg) << "no home window holds the flags";
            EXPECT_LE(Shown(), 1) << "no opener opens over another window";
        }
        // Closing the top until nothing is left frees the room.
        ui::ModalStack& stack = Hub()->setting->uIView->Modal();
        // The top is read again each round, as closing one window may uncover another. The limit
        // of eight keeps a closer that leaves its window on the stack from looping forever.
        for (int k = 0; k < 8 && stack.Top(); ++k)
            for (const Window& w : Windows())
                if (stack.Top() == Hub()->*w.node) {
                    w.close(*Hub());
                    break;
                }
        // The trail is streamed here by hand because the SCOPED_TRACE ended with the loop body
        // above.
        EXPECT_EQ(stack.Top(), nullptr) << "seed " << seed << trail;
        EXPECT_FALSE(AnyShown()) << "seed " << seed << trail;
        EXPECT_FALSE(Hub()->WindowGuard()) << "seed " << seed << trail;
        if (HasFailure()) return;
    }
}

}  // namespace
