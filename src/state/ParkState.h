#pragma once
#include <array>
#include <string>
#include <vector>

// One owned perk in a list: the six values of the perk record and the store slot it came from.
struct ParkDataList {
    int rearty;
    int parkID;
    int buffID;
    int buffNum;
    int debuffID;  // -1 = no drawback
    int debuffNum;  // 0 when there is no drawback
    int dataIndex;  // store slot n of "ParkData" + n

    ParkDataList(int rearty, int parkID, int buffID, int buffNum, int debuffID, int debuffNum, int dataIndex);

    // Orderings by rarity for std::sort (strict weak orderings).
    static bool CompareReartyAsc(const ParkDataList& a, const ParkDataList& b);
    static bool CompareReartyDesc(const ParkDataList& a, const ParkDataList& b);
};

// The perk store and the equipped perks.
//
// Stored forms:
//   "ParkData" + n, n 0-49   string "rearty:parkID:buffID:buffNum:debuffID:debuffNum:"; absent = free
//   "EquipPark" + e, e 0-3   int store slot of the perk equipped in slot e; -1 = empty
//   "GatyaBuyNum"            int perk draws paid with grow points
//   "PlayerPower" + i        int level bought of power upgrade i
namespace GetState {

constexpr int PARK_STORE_NUM = 50;  // store slots "ParkData0".."ParkData49"
constexpr int PARK_EQUIP_NUM = 4;  // equip slots "EquipPark0".."EquipPark3"

// The owned perks that are not equipped, in slot order; rebuilt by GetParkDataList.
extern std::vector<ParkDataList> haveParkDataList;

// The perk in store slot parkDataIndex. A text that does not split at ':' into six values and
// an empty rest (an absent key included), or holds a value that is not an integer, reads as
// six zeros; an empty value reads as -1.
std::array<int, 6> GetParkData(int parkDataIndex);

// Stores the record in slot parkDataIndex, or in the first free slot when it is -1, and returns
// the slot used. With the store full, or a slot outside 0-49, nothing is stored and -1 returned.
int SetGetItemData(const std::array<int, 6>& parkData, int parkDataIndex);

// The stored text of a perk record: each value in decimal followed by ':'.
std::string ParkDataText(const std::array<int, 6>& parkData);

// The first free store slot, -1 when all 50 are taken.
int GetParkIndex();

// Rebuilds haveParkDataList from the store, leaving out the four equipped slots.
void GetParkDataList();

// Recomputes GlobalParam.playerPower from the perks in the unlocked equip slots
// (0 .. GlobalParam.maxParkNum - 1, at most 4).
void GetParkAbirtyData();

// Price of the next perk draw in grow points: parkGatyaPoint + 25 * "GatyaBuyNum", at most 2500.
int GetGatyaPoint();

// Grow points for the next level of power upgrade powerID at its stored level.
int GetPowerNeedPoint(int powerID);

// Effective maximum level of power upgrade powerID (-1 = no limit): the damage and LIFE
// upgrades gain 5 levels once "ClreaAreaID5" is 1.
int GetPowerMaxLevel(int powerID);

}  // namespace GetState
