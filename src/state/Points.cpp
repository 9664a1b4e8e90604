/*
 * Keeps no balance in memory: each change reads the stored key, computes and writes it back, while
 * a run's grow points are worked out from its area's table row without touching the stored
 * balance.
 */
#include "state/Points.h"

#include <algorithm>
#include <cstdint>

#include "data/GameData.h"
#include "platform/Prefs.h"
#include "state/GlobalParam.h"
#include "state/SafeMath.h"
#include "state/SaveKeys.h"

namespace Points {

int Grow() { return Keys::GrowPoints.Get(); }
void AddGrow(int n) { Keys::GrowPoints.Set(SafeMath::Add(Grow(), n)); }
void SpendGrow(int price) { Keys::GrowPoints.Set(Grow() - price); }

int Special() { return Keys::SpecialPoints.Get(); }
void AddSpecial(int n) { Keys::SpecialPoints.Set(SafeMath::Add(Special(), n)); }
void SpendSpecial(int price) { Keys::SpecialPoints.Set(Special() - price); }
void SetSpecial(int n) { Keys::SpecialPoints.Set(n); }

int Tickets() { return Keys::ParkGatyaTcikets.Get(); }
void AddTickets(int n) { Keys::ParkGatyaTcikets.Set(std::min(Tickets() + n, SaveKeys::kMaxCount)); }
void SpendTicket() { Keys::ParkGatyaTcikets.Set(Tickets() - 1); }

}  // namespace Points

namespace GetState {

namespace {
constexpr int kGrowPointsCap = 50000;
}

int GetGrowPoints(int areaNum, int maxRoom) {
    GlobalParam.tmpGrowPoints = 0;
    if (areaNum < 0 || areaNum >= GameData::AREA_NUM) return 0;
    // The integer division m / a makes the bonus grow in steps, with none below room a. With a =
    // 10, c = 30 and m = 25: 50 + (2 * 2 * 25 * 30) / 100 = 80.
    const int a = GameData::AreaData[areaNum][1];
    const int c = GameData::AreaData[areaNum][7];
    const int m = maxRoom;
    // 64-bit so that an absurd room number saturates at the cap instead of wrapping.
    int64_t g = 2 * static_cast<int64_t>(m) + (static_cast<int64_t>(m / a) * 2 * m * c) / 100;
    // A percentage of the sum so far, fraction dropped: 10 turns 80 into 88. Added before the cap,
    // so it cannot lift the result past it.
    g += static_cast<int64_t>(static_cast<float>(GlobalParam.playerPower[15] * g) / 100.0f);
    return static_cast<int>(std::min<int64_t>(g, kGrowPointsCap));
}

}  // namespace GetState
