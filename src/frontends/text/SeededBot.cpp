#include "frontends/text/SeededBot.h"

#include <string>

#include "app/TextCommands.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/Widgets.h"
#include "state/GlobalParam.h"

namespace SeededBot {
namespace {
ui::Node* Target(const char* name) {
    Scene* s = SceneManager::Current();
    return s ? ui::FindTarget(s->Root(), name) : nullptr;
}

bool Click(ui::Node* n) {
    if (!n) return false;
    return Input::Click(*n);
}
}  // namespace

Stats Play(int64_t rooms, double maxSeconds, const Observer& observe) {
    Stats st;
    const double end = Time::time + maxSeconds;
    int lastRoom = GlobalParam.nowRoomID;
    const int area = GlobalParam.areaID;
    bool searched[5] = {};
    while (st.rooms < rooms && Time::time < end) {
        TextCommands::Settle(30);
        if (GlobalParam.nowRoomID != lastRoom) {
            lastRoom = GlobalParam.nowRoomID;
            for (bool& s : searched) s = false;
            ++st.rooms;
        }
        ++st.decisions;
        if (observe && !observe(st)) break;
        bool acted = false;
        if (ui::Node* go = Target("result.continue")) {
            ++st.runs;
            acted = Click(go);
            lastRoom = -1;
        } else if (SceneManager::CurrentName() != "Main") {
            // The result leads home: the bot goes back into a run of the same area the way the
            // floor question does (a new scene starts with the input free).
            GlobalParam.areaID = area;
            SceneManager::LoadScene("Main");
            acted = true;
        } else if (ui::Node* hint = Target("hint")) {
            acted = Click(hint);
        } else if (GlobalParam.WindowOpenFlg || GlobalParam.yesNoWindowShowFlg) {
            // A window is up: take a found item, else close what is on top.
            for (const char* w :
                 {"alert.close", "video.close", "list.close", "page.main", "page.close", "dialog.close", "no"}) {
                ui::Node* n = Target(w);
                if (!n || (n->Kind() == ui::NodeKind::Button && !static_cast<ui::Button*>(n)->isEnabled)) continue;
                if ((acted = Click(n))) break;
            }
        } else if (GlobalParam.buttonActiveFlg && GlobalParam.nowStep == STEP::PLAYERWAIT) {
            for (int k = 0; k < 5 && !acted; ++k) {
                if (searched[k]) continue;
                std::string name = "obj" + std::to_string(k);
                if (ui::Node* obj = Target(name.c_str())) {
                    searched[k] = true;
                    acted = Click(obj);
                }
            }
            for (const char* b : {"action0", "action1", "action3"}) {
                if (acted) break;
                acted = Click(Target(b));
            }
        }
        // Nothing to do yet: let a frame pass.
        if (!acted) TextCommands::AdvanceSeconds(Time::kFixedStep);
    }
    return st;
}
}  // namespace SeededBot
