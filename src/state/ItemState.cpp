#include "state/ItemState.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Prefs.h"
#include "state/GlobalParam.h"

namespace GetState {

bool alwaysStoreItems = false;

namespace {
// What SaveHaveItems / SaveItemBoxData last wrote, and the revisions of the keys they write
// right after: a later write by anyone else moves a revision.
struct StoredRows {
    bool carriedValid = false, boxValid = false;
    uint64_t carriedRevision = 0, carriedRecipes = 0, boxRevision = 0, boxRecipes = 0;
    int carried[30][2] = {};
    int box[20][2] = {};
    int boxLimit = 0;
};
StoredRows stored;
struct Watches {
    const uint64_t* carried = Prefs::WatchPrefix("HaveItem");
    const uint64_t* box = Prefs::WatchPrefix("ItemBox_");
    const uint64_t* recipes = Prefs::WatchPrefix("ItemResipi");
};
const Watches& Watched() {
    static const Watches w;
    return w;
}


constexpr int kCarriedRows = 30;
constexpr int kBoxRows = 20;

std::string Key(const char* name, int n) { return std::string(name) + std::to_string(n); }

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

void GetItem(int itemID, int useNum) {
    for (int i = 0; i < kCarriedRows; ++i) {
        if (GlobalParam.itemData[i][1] == -1) {
            GlobalParam.itemData[i][0] = itemID;
            GlobalParam.itemData[i][1] = useNum;
            GlobalParam.nowHaveItemNum += 1;
            return;
        }
    }
}

std::array<int, 2> GetItemData(int itemIndex) {
    const std::vector<std::string> parts = Split(Prefs::GetString(Key("HaveItem", itemIndex)), ':');
    if (parts.size() != 3) return {0, 0};
    int id = 0;
    int uses = 0;
    if (!ParsePart(parts[0], id) || !ParsePart(parts[1], uses)) return {0, 0};
    return {id, uses};
}

void SetItemData(int itemID, int useNum, int itemIndex) {
    Prefs::SetString(Key("HaveItem", itemIndex), std::to_string(itemID) + ":" + std::to_string(useNum) + ":");
    Prefs::SetInt(Key("ItemResipi", itemID), 1);
}

void SaveHaveItems() {
    for (int i = 0; i < kCarriedRows; ++i) {
        const int id = GlobalParam.itemData[i][0];
        const int uses = GlobalParam.itemData[i][1];
        if (uses < 0 || id <= 0) {
            Prefs::DeleteKey(Key("HaveItem", i));
        } else {
            SetItemData(id, uses, i);
        }
    }
    stored.carriedValid = true;
    stored.carriedRevision = *Watched().carried;
    stored.carriedRecipes = *Watched().recipes;
    std::memcpy(stored.carried, GlobalParam.itemData, sizeof stored.carried);
}

void LoadhaveItemData() {
    GlobalParam.nowHaveItemNum = 0;
    const int limit = CarriedLimit();
    for (int i = 0; i < limit; ++i) {
        if (Prefs::HasKey(Key("HaveItem", i))) {
            const std::array<int, 2> slot = GetItemData(i);
            GlobalParam.itemData[i][0] = slot[0];
            GlobalParam.itemData[i][1] = slot[1];
            GlobalParam.nowHaveItemNum += 1;
        } else {
            GlobalParam.itemData[i][0] = -1;
            GlobalParam.itemData[i][1] = -1;
        }
    }
}

void DellethaveItemData() {
    const int limit = CarriedLimit();
    for (int i = 0; i < limit; ++i) Prefs::DeleteKey(Key("HaveItem", i));
    Prefs::SetInt("MainWeaponID", -1);
    Prefs::SetInt("MainArmerID", -1);
}

void SaveItemBoxData() {
    const int limit = BoxLimit();
    for (int i = 0; i < limit; ++i) {
        const int id = GlobalParam.itemBoxData[i][0];
        if (id != 0) {
            Prefs::SetInt(Key("ItemBox_ItemID", i), id);
            Prefs::SetInt(Key("ItemBox_ItemUseNum", i), GlobalParam.itemBoxData[i][1]);
            Prefs::SetInt(Key("ItemResipi", id), 1);
        } else {
            Prefs::SetInt(Key("ItemBox_ItemID", i), 0);
            Prefs::SetInt(Key("ItemBox_ItemUseNum", i), 0);
        }
    }
    stored.boxValid = true;
    stored.boxRevision = *Watched().box;
    stored.boxRecipes = *Watched().recipes;
    stored.boxLimit = GlobalParam.maxItemBoxNum;
    std::memcpy(stored.box, GlobalParam.itemBoxData, sizeof stored.box);
}

void LoadItemBoxData() {
    const int limit = BoxLimit();
    for (int i = 0; i < limit; ++i) {
        const int id = Prefs::GetInt(Key("ItemBox_ItemID", i));
        if (id != 0) {
            GlobalParam.itemBoxData[i][0] = id;
            GlobalParam.itemBoxData[i][1] = Prefs::GetInt(Key("ItemBox_ItemUseNum", i));
        } else {
            GlobalParam.itemBoxData[i][0] = 0;
            GlobalParam.itemBoxData[i][1] = 0;
        }
    }
}

void SaveItemsIfChanged() {
    const GlobalParamState& g = GlobalParam;
    const bool carriedSame = stored.carriedValid && stored.carriedRevision == *Watched().carried &&
                             stored.carriedRecipes == *Watched().recipes &&
                             std::memcmp(stored.carried, g.itemData, sizeof stored.carried) == 0;
    const bool boxSame = stored.boxValid && stored.boxRevision == *Watched().box && stored.boxRecipes == *Watched().recipes &&
                         stored.boxLimit == g.maxItemBoxNum &&
                         std::memcmp(stored.box, g.itemBoxData, sizeof stored.box) == 0;
    if (!carriedSame || alwaysStoreItems) SaveHaveItems();
    if (!boxSame || alwaysStoreItems) SaveItemBoxData();
}

}  // namespace GetState
