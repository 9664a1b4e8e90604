#pragma once

// The points a player keeps between runs, each one stored key read and written only here:
// grow points ("GrowPoints": banked at a run's end, spent at the altar and on paid perk draws),
// special points ("SpecialPoints": the shop's currency, earned by watching videos) and perk
// tickets ("ParkGatyaTcikets": one free perk draw each). Earnings saturate instead of wrapping:
// grow and special points at INT_MAX, tickets at SaveKeys::kMaxCount. A spend lowers a point by
// a price its caller has checked it can afford.
namespace Points {

int Grow();
void AddGrow(int n);
void SpendGrow(int price);

int Special();
void AddSpecial(int n);
void SpendSpecial(int price);
void SetSpecial(int n);  // the debug panel's grant

int Tickets();
void AddTickets(int n);
void SpendTicket();

}  // namespace Points

namespace GetState {

// Grow points earned by a run that reached room `maxRoom` of area `areaNum`, capped at 50000.
// Sets GlobalParam.tmpGrowPoints to 0 first; the caller stores the result.
int GetGrowPoints(int areaNum, int maxRoom);

}  // namespace GetState
