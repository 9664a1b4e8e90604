#include "services/DebugScript.h"

#include <algorithm>

#include "data/ItemData.h"
#include "data/ParkData.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "state/GlobalParam.h"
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
const int kStockItems[17] = {69, 69, 89, 89, 105, 105, 105, 4, 5, 15, 16, 41, 108, 115, 110, 111, 112};
}

void DebugScript::ShowDebug() {
    if (debugObj) debugObj->active = showFlg;
    showFlg = !showFlg;
}

void DebugScript::DetaReset() {
    Prefs::DeleteAll();
    // The safe house then starts a new game; without it the current scene starts afresh.
    if (!SceneManager::LoadScene("Home")) SceneManager::LoadScene(SceneManager::CurrentName());
}

void DebugScript::GetGropPoint() { Prefs::SetInt("GrowPoints", SafeMath::Add(Prefs::GetInt("GrowPoints"), 100)); }

void DebugScript::GetAbirtyPoint() {
    Prefs::SetInt("AbirtyPoints", std::min(SafeMath::Add(Prefs::GetInt("AbirtyPoints"), 10), SaveKeys::kMaxAbirtyPoints));
}

void DebugScript::MAXHP() { Prefs::SetInt("PlayerHP", GlobalParam.PlayerMaxHP); }

void DebugScript::MAXHungre() { Prefs::SetInt("PlayerHangryNum", GlobalParam.PlayerMaxHangryNum); }

void DebugScript::SPP() { Prefs::SetInt("SpecialPoints", 30000); }

void DebugScript::ItemSetGet() {
    // The box in play gets them too, or the frame-end store would write its old rows over the
    // keys; the keys past the capacity wait in the file for a raised capacity to read them.
    for (int n = 0; n < 17; ++n) {
        const int id = kStockItems[n];
        const int uses = ItemData::GetItemColumn(id, ItemData::COL_USE_NUM);
        GlobalParam.itemBoxData[n][0] = id;
        GlobalParam.itemBoxData[n][1] = uses;
        Prefs::SetInt("ItemBox_ItemID" + std::to_string(n), id);
        Prefs::SetInt("ItemBox_ItemUseNum" + std::to_string(n), uses);
    }
}

void DebugScript::SetAdventer() {
    for (int n = 0; n < ParkData::POWER_NUM; ++n)
        Prefs::SetInt("PlayerPower" + std::to_string(n), ParkData::PlayerPowerDatas[n][ParkData::COL_POWER_MAX_LEVEL]);
    Prefs::SetInt("AbirtyPoints", 150);
    GetState::SaveState(0);
    Prefs::SetInt("Restart", 0);
    Prefs::SetInt("ReturnCanpe", 1);
    Prefs::SetInt("HumanKillCount", 0);
    Prefs::SetInt("MonsterKillCount", 0);
    Prefs::SetInt("PlayerLevel", 10);
    Prefs::SetInt("AreaID", 4);
    Prefs::SetInt("NowRoomID", 68);
}

const std::vector<std::string>& DebugScript::CommandNames() {
    static const std::vector<std::string> names = {"DetaReset", "GetGropPoint", "GetAbirtyPoint", "MAXHP",
                                                   "MAXHungre", "SPP",          "ItemSetGet",     "SetAdventer"};
    return names;
}

bool DebugScript::Run(const std::string& c) {
    if (c == "DetaReset") DetaReset();
    else if (c == "GetGropPoint") GetGropPoint();
    else if (c == "GetAbirtyPoint") GetAbirtyPoint();
    else if (c == "MAXHP") MAXHP();
    else if (c == "MAXHungre") MAXHungre();
    else if (c == "SPP") SPP();
    else if (c == "ItemSetGet") ItemSetGet();
    else if (c == "SetAdventer") SetAdventer();
    else return false;
    return true;
}
