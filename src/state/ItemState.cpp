#include "state/ItemState.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Prefs.h"
#include "state/Bag.h"
#include "state/GlobalParam.h"
#include "state/SaveKeys.h"

namespace GetState {

bool alwaysStoreItems = false;

namespace {
// What the store holds of the kept state, as last stored or loaded. Valid only while the store
// it came from is the one in use: `wipes` moves when the store is wiped or replaced.
struct StoredRows {
    bool carriedValid = false, boxValid = false;
    // Loaded rows are stored once at the next commit, in the form a save writes them (a free box
    // row read from an absent key is stored as 0), and from then on only when they change.
    bool carriedLoaded = false, boxLoaded = false;
    uint64_t carriedWipes = 0, boxWipes = 0;
    int carried[30][2] = {};
    int box[20][2] = {};
    int boxLimit = 0;
    int weapon = -1, armour = -1, life = 0, stamina = 0;
    // The rows' keys as the last SaveHaveItems / SaveItemBoxData wrote them, and the revisions of
    // those keys then (their own writes included): while no such key moved since, a row equal to
    // the one written would be written again as it stands, which changes nothing.
    bool carriedWritten = false, boxWritten = false;
    uint64_t carriedKeys = 0, carriedRecipes = 0, boxKeys = 0, boxRecipes = 0;
    int boxWrittenRows = 0;
    bool bloodValid = false, blood = false;
    uint64_t bloodWipes = 0;
    int bloodPar = 0;
};
StoredRows stored;
// No stored key starts with a control character, so this moves only when the whole store is
// wiped or replaced.
const uint64_t* Wipes() {
    static const uint64_t* w = Prefs::WatchPrefix("\x01");
    return w;
}

const uint64_t* CarriedKeys() {
    static const uint64_t* w = Prefs::WatchPrefix("HaveItem");
    return w;
}
const uint64_t* BoxKeys() {
    static const uint64_t* w = Prefs::WatchPrefix("ItemBox_");
    return w;
}
const uint64_t* RecipeKeys() {
    static const uint64_t* w = Prefs::WatchPrefix("ItemResipi");
    return w;
}

// Runs at every commit (every frame): the library's vectorised compare of the rows' bytes.
template <size_t N>
bool SameRows(const int (&a)[N][2], const int (&b)[N][2]) {
    return std::memcmp(a, b, sizeof a) == 0;
}

static_assert(offsetof(StoredRows, box) == offsetof(StoredRows, carried) + sizeof(StoredRows::carried));
static_assert(offsetof(GlobalParamState, itemBoxData) ==
              offsetof(GlobalParamState, itemData) + sizeof(GlobalParamState::itemData));
static_assert(sizeof(StoredRows::carried) == sizeof(GlobalParamState::itemData) &&
              sizeof(StoredRows::box) == sizeof(GlobalParamState::itemBoxData));
bool SameCarriedAndBox(const StoredRows& s, const GlobalParamState& g) {
    const auto* a = reinterpret_cast<const unsigned char*>(&s) + offsetof(StoredRows, carried);
    const auto* b = reinterpret_cast<const unsigned char*>(&g) + offsetof(GlobalParamState, itemData);
    return std::memcmp(a, b, sizeof s.carried + sizeof s.box) == 0;
}

void StoreOnEveryCommit() {
    static const bool installed = [] {
        Prefs::BeforeCommit(SaveItemsIfChanged);
        return true;
    }();
    (void)installed;
}

// The carried rows now match the store. The equipped slots and vitals are taken as the store
// holds them, so a value read back capped (LIFE above a lowered maximum) is stored as read.
void CarriedMatchStore() {
    StoreOnEveryCommit();
    stored.weapon = Keys::MainWeaponID.Get();
    stored.armour = Keys::MainArmerID.Get();
    stored.life = Keys::PlayerHP.Get();
    stored.stamina = Keys::PlayerHangryNum.Get();
    stored.carriedValid = true;
    stored.carriedLoaded = false;
    stored.carriedWritten = false;
    stored.carriedWipes = *Wipes();
    std::memcpy(stored.carried, GlobalParam.itemData, sizeof stored.carried);
}

void BleedingMatchesStore() {
    StoreOnEveryCommit();
    stored.bloodValid = true;
    stored.bloodWipes = *Wipes();
    stored.blood = Keys::BloodStateFlg.Get() == 1;
    stored.bloodPar = Keys::BloodRecoverPar.Get();
}

void BoxMatchesStore() {
    StoreOnEveryCommit();
    stored.boxValid = true;
    stored.boxLoaded = false;
    stored.boxWritten = false;
    stored.boxWipes = *Wipes();
    stored.boxLimit = GlobalParam.maxItemBoxNum;
    std::memcpy(stored.box, GlobalParam.itemBoxData, sizeof stored.box);
}

constexpr int kCarriedRows = 30;
constexpr int kBoxRows = 20;

// Capacities come from stored power upgrades; never let them index past the grids.
int CarriedLimit() {
    int n = GlobalParam.maxHaveItemNum;
    return n < 0 ? 0 : (n > kCarriedRows ? kCarriedRows : n);
}

int BoxLimit() {
    int n = GlobalParam.maxItemBoxNum;
    return n < 0 ? 0 : (n > kBoxRows ? kBoxRows : n);
}

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type pos = text.find(sep, start);
        if (pos == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

// An empty part is -1; anything else must be a whole decimal int.
bool ParsePart(const std::string& part, int& out) {
    if (part.empty()) {
        out = -1;
        return true;
    }
    // strtol would skip leading blanks; a stored number never has them.
    const char c = part[0];
    if (!(c == '-' || c == '+' || (c >= '0' && c <= '9'))) return false;
    const char* begin = part.c_str();
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(begin, &end, 10);
    if (end == begin || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

void GetItem(int itemID, int useNum) { Bag::Add(itemID, useNum); }

std::array<int, 2> GetItemData(int itemIndex) {
    const std::vector<std::string> parts = Split(Keys::HaveItem[itemIndex].Get(), ':');
    if (parts.size() != 3) return {0, 0};
    int id = 0;
    int uses = 0;
    if (!ParsePart(parts[0], id) || !ParsePart(parts[1], uses)) return {0, 0};
    return {id, uses};
}

void SetItemData(int itemID, int useNum, int itemIndex) {
    Keys::HaveItem[itemIndex].Set(std::to_string(itemID) + ":" + std::to_string(useNum) + ":");
    Keys::ItemResipi[itemID].Set(1);
}

void SaveHaveItems() {
    const bool asWritten = stored.carriedWritten && stored.carriedWipes == *Wipes() &&
                           stored.carriedKeys == *CarriedKeys() && stored.carriedRecipes == *RecipeKeys();
    for (int i = 0; i < kCarriedRows; ++i) {
        const int id = GlobalParam.itemData[i][0];
        const int uses = GlobalParam.itemData[i][1];
        if (asWritten && id == stored.carried[i][0] && uses == stored.carried[i][1]) continue;
        if (uses < 0 || id <= 0) {
            Keys::HaveItem[i].Delete();
        } else {
            SetItemData(id, uses, i);
        }
    }
    CarriedMatchStore();
    stored.carriedWritten = true;
    stored.carriedKeys = *CarriedKeys();
    stored.carriedRecipes = *RecipeKeys();
}

bool LoadHaveItemRow(int i) {
    if (Keys::HaveItem[i].Has()) {
        const std::array<int, 2> slot = GetItemData(i);
        GlobalParam.itemData[i][0] = slot[0];
        GlobalParam.itemData[i][1] = slot[1];
        return true;
    }
    GlobalParam.itemData[i][0] = -1;
    GlobalParam.itemData[i][1] = -1;
    return false;
}

namespace {
void LoadItemBoxRow(int i) {
    const int id = Keys::ItemBox_ItemID[i].Get();
    GlobalParam.itemBoxData[i][0] = id;
    GlobalParam.itemBoxData[i][1] = id != 0 ? Keys::ItemBox_ItemUseNum[i].Get() : 0;
}
}  // namespace

void LoadhaveItemData() {
    GlobalParam.nowHaveItemNum = 0;
    const int limit = CarriedLimit();
    for (int i = 0; i < limit; ++i)
        if (LoadHaveItemRow(i)) GlobalParam.nowHaveItemNum += 1;
    CarriedMatchStore();
    stored.carriedLoaded = true;
}

void SetHaveItemCapacity(int num) {
    const int from = CarriedLimit();
    GlobalParam.maxHaveItemNum = num;
    for (int i = from; i < CarriedLimit(); ++i)
        if (LoadHaveItemRow(i)) GlobalParam.nowHaveItemNum += 1;
}

void SetItemBoxCapacity(int num) {
    const int from = BoxLimit();
    GlobalParam.maxItemBoxNum = num;
    for (int i = from; i < BoxLimit(); ++i) LoadItemBoxRow(i);
}

void DellethaveItemData() {
    const int limit = CarriedLimit();
    for (int i = 0; i < limit; ++i) Keys::HaveItem[i].Delete();
    Keys::MainWeaponID.Set(-1);
    Keys::MainArmerID.Set(-1);
    ForgetStoredItems();
}

void SaveItemBoxData() {
    const int limit = BoxLimit();
    const bool asWritten = stored.boxWritten && stored.boxWipes == *Wipes() && stored.boxKeys == *BoxKeys() &&
                           stored.boxRecipes == *RecipeKeys();
    for (int i = 0; i < limit; ++i) {
        const int id = GlobalParam.itemBoxData[i][0];
        if (asWritten && i < stored.boxWrittenRows && id == stored.box[i][0] &&
            GlobalParam.itemBoxData[i][1] == stored.box[i][1])
            continue;
        if (id != 0) {
            Keys::ItemBox_ItemID[i].Set(id);
            Keys::ItemBox_ItemUseNum[i].Set(GlobalParam.itemBoxData[i][1]);
            Keys::ItemResipi[id].Set(1);
        } else {
            Keys::ItemBox_ItemID[i].Set(0);
            Keys::ItemBox_ItemUseNum[i].Set(0);
        }
    }
    BoxMatchesStore();
    stored.boxWritten = true;
    stored.boxWrittenRows = limit;
    stored.boxKeys = *BoxKeys();
    stored.boxRecipes = *RecipeKeys();
}

void LoadItemBoxData() {
    const int limit = BoxLimit();
    for (int i = 0; i < limit; ++i) LoadItemBoxRow(i);
    BoxMatchesStore();
    stored.boxLoaded = true;
}

void SaveItemsIfChanged() {
    const GlobalParamState& g = GlobalParam;
    // Read once: nothing below wipes or replaces the store.
    const uint64_t wipes = *Wipes();
    const bool carriedLive = stored.carriedValid && stored.carriedWipes == wipes;
    const bool boxLive = stored.boxValid && stored.boxWipes == wipes;
    // Most commits find both lists as stored: one compare covers the two, which lie side by side
    // in both places. Nothing below writes the box rows before they are compared.
    const bool bothSame = carriedLive && boxLive && SameCarriedAndBox(stored, g);
    if (carriedLive) {
        if (alwaysStoreItems || stored.carriedLoaded || (!bothSame && !SameRows(stored.carried, g.itemData)))
            SaveHaveItems();
        if (alwaysStoreItems || g.mainWeaponID != stored.weapon || g.mainArmerID != stored.armour) {
            Keys::MainWeaponID.Set(g.mainWeaponID);
            Keys::MainArmerID.Set(g.mainArmerID);
            stored.weapon = g.mainWeaponID;
            stored.armour = g.mainArmerID;
        }
        if (g.PlayerHP >= 1 && (alwaysStoreItems || g.PlayerHP != stored.life || g.PlayerHangryNum != stored.stamina)) {
            Keys::PlayerHP.Set(g.PlayerHP);
            Keys::PlayerHangryNum.Set(g.PlayerHangryNum);
            stored.life = g.PlayerHP;
            stored.stamina = g.PlayerHangryNum;
        }
    }
    if (stored.bloodValid && stored.bloodWipes == wipes && g.PlayerHP >= 1 &&
        (alwaysStoreItems || g.bloodStateFlg != stored.blood || (g.bloodStateFlg && g.bloodRecoverPar != stored.bloodPar)))
        StoreBleeding();
    if (boxLive && (alwaysStoreItems || stored.boxLoaded || stored.boxLimit != g.maxItemBoxNum ||
                    (!bothSame && !SameRows(stored.box, g.itemBoxData))))
        SaveItemBoxData();
}

void ForgetStoredItems() { stored.carriedValid = false; }

void StoreBleeding() {
    if (GlobalParam.bloodStateFlg) {
        Keys::BloodStateFlg.Set(1);
        Keys::BloodRecoverPar.Set(GlobalParam.bloodRecoverPar);
    } else {
        Keys::BloodStateFlg.Set(0);
    }
    BleedingMatchesStore();
}

void LoadBleeding() {
    GlobalParam.bloodStateFlg = Keys::BloodStateFlg.Get() == 1;
    if (GlobalParam.bloodStateFlg) GlobalParam.bloodRecoverPar = Keys::BloodRecoverPar.Get();
    BleedingMatchesStore();
}

void ForgetStoredBleeding() { stored.bloodValid = false; }

}  // namespace GetState
