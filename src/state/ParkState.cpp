#include "state/ParkState.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>

#include "data/ParkData.h"
#include "platform/Prefs.h"
#include "state/GlobalParam.h"
#include "state/SaveKeys.h"

ParkDataList::ParkDataList(int rearty, int parkID, int buffID, int buffNum, int debuffID, int debuffNum, int dataIndex)
    : rearty(rearty),
      parkID(parkID),
      buffID(buffID),
      buffNum(buffNum),
      debuffID(debuffID),
      debuffNum(debuffNum),
      dataIndex(dataIndex) {}

bool ParkDataList::CompareReartyAsc(const ParkDataList& a, const ParkDataList& b) { return a.rearty < b.rearty; }

bool ParkDataList::CompareReartyDesc(const ParkDataList& a, const ParkDataList& b) { return a.rearty > b.rearty; }

namespace GetState {

std::vector<ParkDataList> haveParkDataList;

namespace {

constexpr int kPlayerPowerNum = 45;
constexpr int kGatyaPriceStep = 25;
constexpr int kGatyaPriceCap = 2500;


// One value of the stored text: an optional sign and decimal digits that fit an int.
bool ParseValue(const std::string& part, int& value) {
    if (part.empty()) {
        value = -1;
        return true;
    }
    size_t i = 0;
    bool negative = false;
    if (part[0] == '-' || part[0] == '+') {
        negative = part[0] == '-';
        i = 1;
    }
    if (i == part.size()) return false;
    long long v = 0;
    for (; i < part.size(); ++i) {
        const char c = part[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace

namespace {

// A stored perk text read as its six values (see GetParkData).
std::array<int, 6> ParseParkText(const std::string& text) {
    const std::array<int, 6> none = {0, 0, 0, 0, 0, 0};
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t colon = text.find(':', start);
        if (colon == std::string::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, colon - start));
        start = colon + 1;
    }
    if (parts.size() != 7) return none;

    std::array<int, 6> data{};
    for (int i = 0; i < 6; ++i) {
        if (!ParseValue(parts[i], data[i])) return none;
    }
    return data;
}

// The store slots as last read: the lists and the power sums read every slot on each visit to
// a window and each room. Any write to a "ParkData" key, or a wipe or replaced store, moves the
// watch: each slot is looked at again on its next use, and its text parsed again only when it
// is not the text last parsed.
struct ParkSlotCache {
    const uint64_t* watch = Prefs::WatchPrefix("ParkData");
    uint64_t seen = 0;
    bool knownHas[PARK_STORE_NUM] = {};
    bool has[PARK_STORE_NUM] = {};
    bool knownData[PARK_STORE_NUM] = {};
    bool parsed[PARK_STORE_NUM] = {};  // text[n] holds the text data[n] was parsed from
    std::string text[PARK_STORE_NUM];
    std::array<int, 6> data[PARK_STORE_NUM];

    void Check() {
        if (*watch == seen) return;
        seen = *watch;
        std::fill(std::begin(knownHas), std::end(knownHas), false);
        std::fill(std::begin(knownData), std::end(knownData), false);
    }
    bool Has(int n) {
        if (!knownHas[n]) {
            has[n] = Keys::ParkData[n].Has();
            knownHas[n] = true;
        }
        return has[n];
    }
    const std::array<int, 6>& Data(int n) {
        if (!knownData[n]) {
            std::string now = Keys::ParkData[n].Get();
            if (!parsed[n] || now != text[n]) {
                data[n] = ParseParkText(now);
                text[n] = std::move(now);
                parsed[n] = true;
            }
            knownData[n] = true;
        }
        return data[n];
    }
};

ParkSlotCache& Slots() {
    static ParkSlotCache cache;
    cache.Check();
    return cache;
}

// Whether store slot n (0-49) holds a perk.
bool SlotHas(int n) { return Slots().Has(n); }

}  // namespace

std::array<int, 6> GetParkData(int parkDataIndex) {
    if (parkDataIndex < 0 || parkDataIndex >= PARK_STORE_NUM) return ParseParkText(Keys::ParkData[parkDataIndex].Get());
    return Slots().Data(parkDataIndex);
}

std::string ParkDataText(const std::array<int, 6>& parkData) {
    std::string text;
    for (int v : parkData) text += std::to_string(v) + ":";
    return text;
}

int SetGetItemData(const std::array<int, 6>& parkData, int parkDataIndex) {
    const int n = parkDataIndex == -1 ? GetParkIndex() : parkDataIndex;
    // A full store or a slot outside it would write a key no list ever reads: the perk is refused.
    if (n < 0 || n >= PARK_STORE_NUM) return -1;
    Keys::ParkData[n].Set(ParkDataText(parkData));
    return n;
}

int GetParkIndex() {
    for (int n = 0; n < PARK_STORE_NUM; ++n) {
        if (!SlotHas(n)) return n;
    }
    return -1;
}

void GetParkDataList() {
    haveParkDataList.clear();
    int equipped[PARK_EQUIP_NUM];
    for (int e = 0; e < PARK_EQUIP_NUM; ++e) equipped[e] = Keys::EquipPark[e].Get();
    for (int n = 0; n < PARK_STORE_NUM; ++n) {
        if (std::find(equipped, equipped + PARK_EQUIP_NUM, n) != equipped + PARK_EQUIP_NUM) continue;
        if (!SlotHas(n)) continue;
        const std::array<int, 6> d = GetParkData(n);
        haveParkDataList.emplace_back(d[0], d[1], d[2], d[3], d[4], d[5], n);
    }
}

void GetParkAbirtyData() {
    int* power = GlobalParam.playerPower;
    std::fill(power, power + kPlayerPowerNum, 0);
    const int slots = std::clamp(GlobalParam.maxParkNum, 0, PARK_EQUIP_NUM);
    for (int e = 0; e < slots; ++e) {
        const int n = Keys::EquipPark[e].Get();
        if (n == -1) continue;
        const std::array<int, 6> d = GetParkData(n);
        // A damaged record may name an effect that does not exist; it adds nothing.
        if (d[2] >= 0 && d[2] < kPlayerPowerNum) power[d[2]] += d[3];
        if (d[4] >= 0 && d[4] < kPlayerPowerNum) power[d[4]] += d[5];
    }
}

int GetGatyaPoint() {
    const long long price = static_cast<long long>(GlobalParam.parkGatyaPoint) +
                            static_cast<long long>(kGatyaPriceStep) * Keys::GatyaBuyNum.Get();
    return static_cast<int>(std::min<long long>(price, kGatyaPriceCap));
}

int GetPowerNeedPoint(int powerID) { return ParkData::GetPowerCost(powerID, Keys::PlayerPower[powerID].Get()); }

int GetPowerMaxLevel(int powerID) { return ParkData::GetPowerMaxLevel(powerID, Keys::ClreaAreaID[5].Get() == 1); }

}  // namespace GetState
