#pragma once
#include <array>

// The perk draw. Every random draw goes through Rand::Range(int, int), in a fixed order, so
// tests can script a whole perk.
namespace ParkDataGenerate {

// Total draw weight of ParkData::ParkGetPar, computed on first use (0 until then).
extern int maxPar;

// A new perk record: {rarity, kind, buffID, buffNum, debuffID (-1 none), debuffNum (0 none)}.
std::array<int, 6> ParkGenerate();

// A perk kind drawn by weight; -1 only if every weight is 0.
int GetParkID();

// A rarity 0-3: 60 / 25 / 10 / 5 %.
int GetRearty();

}  // namespace ParkDataGenerate
