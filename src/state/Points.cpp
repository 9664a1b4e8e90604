#include "state/Points.h"

#include <algorithm>
#include <cstdint>

#include "data/GameData.h"
#include "platform/Prefs.h"
#include "state/GlobalParam.h"
#include "state/SafeMath.h"
#include "state/SaveKeys.h"

namespace Points {

int Grow() { return Prefs::GetInt("GrowPoints"); }
void AddGrow(int n) { Prefs::SetInt("GrowPoints", SafeMath::Add(Grow(), n)); }
void SpendGrow(int price) { Prefs::SetInt("GrowPoints", Grow() - price); }

int Special() { return Prefs::GetInt("SpecialPoints"); }
void AddSpecial(int n) { Prefs::SetInt("SpecialPoints", SafeMath::Add(Special(), n)); }
void SpendSpecial(int price) { Prefs::SetInt("SpecialPoints", Special() - price); }
void SetSpecial(int n) { Prefs::SetInt("SpecialPoints", n); }

int Tickets() { return Prefs::GetInt("ParkGatyaTcikets"); }
void AddTickets(int n) { Prefs::SetInt("ParkGatyaTcikets", std::min(Tickets() + n, SaveKeys::kMaxCount)); }
void SpendTicket() { Prefs::SetInt("ParkGatyaTcikets", Tickets() - 1); }

}  // namespace Points

namespace GetState {

namespace {
constexpr int kGrowPointsCap = 50000;
}

int GetGrowPoints(int areaNum, int maxRoom) {
    GlobalParam.tmpGrowPoints = 0;
    if (areaNum < 0 || areaNum >= GameData::AREA_NUM) return 0;
    const int a = GameData::AreaData[areaNum][1];
    const int c = GameData::AreaData[areaNum][7];
    const int m = maxRoom;
    // 64-bit so that an absurd room number saturates at the cap instead of wrapping.
    int64_t g = 2 * static_cast<int64_t>(m) + (static_cast<int64_t>(m / a) * 2 * m * c) / 100;
    g += static_cast<int64_t>(static_cast<float>(GlobalParam.playerPower[15] * g) / 100.0f);
    return static_cast<int>(std::min<int64_t>(g, kGrowPointsCap));
}

}  // namespace GetState
