#include "data/ParkDataGenerate.h"

#include "data/ParkData.h"
#include "platform/Rand.h"

namespace ParkDataGenerate {

int maxPar = 0;

int GetParkID() {
    if (maxPar == 0) {
        for (int i = 0; i < ParkData::PARK_NUM; ++i) maxPar += ParkData::ParkGetPar[i][ParkData::COL_GET_PAR];
    }
    const int r = Rand::Range(0, maxPar);
    int sum = 0;
    for (int i = 0; i < ParkData::PARK_NUM; ++i) {
        sum += ParkData::ParkGetPar[i][ParkData::COL_GET_PAR];
        if (sum > r) return ParkData::ParkGetPar[i][ParkData::COL_GET_PARK_ID];
    }
    return -1;
}

int GetRearty() {
    const int r = Rand::Range(0, 100);
    if (r < 60) return 0;
    if (r < 85) return 1;
    if (r < 95) return 2;
    return 3;
}

std::array<int, 6> ParkGenerate() {
    const int k = GetParkID();
    const int q = GetRearty();
    // Only reachable with a table of zero weights; a record of zeros is a harmless perk.
    if (k < 0 || k >= ParkData::PARK_NUM) return {0, 0, 0, 0, 0, 0};

    const int b = ParkData::ParkDatas[k][ParkData::COL_PARK_BASE];
    const int s = ParkData::ParkDatas[k][ParkData::COL_PARK_STEP];
    int extra;
    if (s >= 0) {
        extra = Rand::Range(s * q, s * (q + 1));
    } else if (q >= 1) {
        extra = Rand::Range(s * (q + 1), s * q);
    } else {
        // A common perk of an effect that counts downwards always gets exactly one step.
        extra = -1;
    }
    const int buffID = ParkData::ParkDatas[k][ParkData::COL_PARK_ID];
    const int buffNum = b + extra;

    int row = Rand::Range(0, ParkData::NEGTIVE_PARK_NUM);
    while (ParkData::NegtiveParkDatas[row][ParkData::COL_NEG_PARK_ID] == k) {
        row = Rand::Range(0, ParkData::NEGTIVE_PARK_NUM);
    }
    const int c = ParkData::NegtiveParkDatas[row][ParkData::COL_NEG_BASE];
    const int t = ParkData::NegtiveParkDatas[row][ParkData::COL_NEG_STEP];
    const int h = t * (4 - q);
    // The draw is made even for an empty range (a step of 0) so the order of draws never shifts.
    const int drawn = t >= 0 ? Rand::Range(0, h) : Rand::Range(h, 0);
    const int debuffAmount = c + (h == 0 ? 0 : drawn);

    int debuffID = -1;
    int debuffNum = 0;
    if (Rand::Range(0, 100) >= 5) {
        debuffID = ParkData::NegtiveParkDatas[row][ParkData::COL_NEG_PARK_ID];
        debuffNum = debuffAmount;
    }
    return {q, k, buffID, buffNum, debuffID, debuffNum};
}

}  // namespace ParkDataGenerate
