/*
 * Gives testers a fixed set of commands that overwrite saved progress, points, stats and box
 * items. Run turns a command's text into a method call, and CommandNames publishes the same
 * strings, so a new command has to be added to both. The commands share no state with each other:
 * their effect lies in the stored keys and in the helpers they call. The DebugMode flag starts off
 * and is held once for the whole process.
 */
#include "services/DebugScript.h"

#include <algorithm>

#include "data/ItemData.h"
#include "data/ParkData.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "state/Bag.h"
#include "state/GlobalParam.h"
#include "state/Points.h"
#include "state/SafeMath.h"
#include "state/SaveData.h"
#include "state/SaveKeys.h"

namespace DebugMode {
namespace {
bool enabled = false;
}
void Enable(bool on) { enabled = on; }
bool Enabled() { return enabled; }
}  // namespace DebugMode

namespace {
// The position in this list is the box slot, so a repeated id fills separate slots: 69 goes to
// slots 0 and 1. The length must match the loop bound in ItemSetGet.
const int kStockItems[17] = {69, 69, 89, 89, 105, 105, 105, 4, 5, 15, 16, 41, 108, 115, 110, 111, 112};
}

void DebugScript::ShowDebug() {
    // showFlg holds what the next call will apply, not what is visible now. It starts true, so the
    // first call shows the panel and the second hides it.
    if (debugObj) debugObj->active = showFlg;
    showFlg = !showFlg;
}

void DebugScript::DetaReset() {
    Prefs::DeleteAll();
    // The safe house then starts a new game; without it the current scene starts afresh.
    if (!SceneManager::LoadScene("Home")) SceneManager::LoadScene(SceneManager::CurrentName());
}

void DebugScript::GetGropPoint() { Points::AddGrow(100); }

void DebugScript::GetAbirtyPoint() {
    Keys::AbirtyPoints.Set(std::min(SafeMath::Add(Keys::AbirtyPoints.Get(), 10), SaveKeys::kMaxAbirtyPoints));
}

void DebugScript::MAXHP() { Keys::PlayerHP.Set(GlobalParam.PlayerMaxHP); }

void DebugScript::MAXHungre() { Keys::PlayerHangryNum.Set(GlobalParam.PlayerMaxHangryNum); }

void DebugScript::SPP() { Points::SetSpecial(30000); }

void DebugScript::ItemSetGet() {
    // The box in play gets them too, or the frame-end store would write its old rows over the
    // keys; the keys past the capacity wait in the file for a raised capacity to read them.
    for (int n = 0; n < 17; ++n) {
        const int id = kStockItems[n];
        const int uses = ItemData::GetItemColumn(id, ItemData::COL_USE_NUM);
        ItemBox::PutKept(n, id, uses);
    }
}

void DebugScript::SetAdventer() {
    for (int n = 0; n < ParkData::POWER_NUM; ++n)
        Keys::PlayerPower[n].Set(ParkData::PlayerPowerDatas[n][ParkData::COL_POWER_MAX_LEVEL]);
    Keys::AbirtyPoints.Set(150);
    // The state is saved first, so the values set below are the last ones written.
    GetState::SaveState(SaveScope::WithRoom);
    Keys::Restart.Set(0);
    Keys::ReturnCanpe.Set(1);
    Keys::HumanKillCount.Set(0);
    Keys::MonsterKillCount.Set(0);
    Keys::PlayerLevel.Set(10);
    Keys::AreaID.Set(4);
    Keys::NowRoomID.Set(68);
}

const std::vector<std::string>& DebugScript::CommandNames() {
    static const std::vector<std::string> names = {"DetaReset", "GetGropPoint", "GetAbirtyPoint", "MAXHP",
                                                   "MAXHungre", "SPP",          "ItemSetGet",     "SetAdventer"};
    return names;
}

// True means only that the name matched exactly, case included. The commands return nothing, so
// their outcome is not reported.
bool DebugScript::Run(const std::string& c) {
    if (c == "DetaReset")
        DetaReset();
    else if (c == "GetGropPoint")
        GetGropPoint();
    else if (c == "GetAbirtyPoint")
        GetAbirtyPoint();
    else if (c == "MAXHP")
        MAXHP();
    else if (c == "MAXHungre")
        MAXHungre();
    else if (c == "SPP")
        SPP();
    else if (c == "ItemSetGet")
        ItemSetGet();
    else if (c == "SetAdventer")
        SetAdventer();
    else
        return false;
    return true;
}
