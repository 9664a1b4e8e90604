// The stored texts the game parses — carried items, the item box, perk records and the
// survival stash — read back through every routine that loads them, with the check first.
#include "FuzzInput.h"
#include "platform/Prefs.h"
#include "rules/PlayerStats.h"
#include "state/GlobalParam.h"
#include "state/ItemState.h"
#include "state/ParkState.h"
#include "state/SaveData.h"
#include "state/SaveKeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    Prefs::UseMemory();
    GlobalParam = GlobalParamState{};
    const int slot = in.Byte();
    const std::string text = in.Text(200);
    switch (in.Byte() % 4) {
        case 0: Prefs::SetString("HaveItem" + std::to_string(slot % 30), text); break;
        case 1: Prefs::SetString("ParkData" + std::to_string(slot % 50), text); break;
        case 2: Prefs::SetString("TmpHaveItem" + std::to_string(slot % 30), text); break;
        default:
            Prefs::SetInt("ItemBox_ItemID" + std::to_string(slot % 20), in.Int());
            Prefs::SetInt("ItemBox_ItemUseNum" + std::to_string(slot % 20), in.Int());
            break;
    }
    Prefs::SetInt("EquipPark" + std::to_string(in.Byte() % 4), slot % 50);

    std::map<std::string, Prefs::Value> contents;
    for (const std::string& k : SaveKeys::AllKeys())
        if (auto v = Prefs::Get(k)) contents[k] = *v;
    const bool usable = SaveKeys::Validate(contents).empty();

    // The parsers must take anything; the rules only what the check admits.
    GetState::GetItemData(slot % 30);
    GetState::GetParkData(slot % 50);
    if (!usable) return 0;
    GetState::GetPlayerStasts();
    GetState::LoadhaveItemData();
    GetState::LoadItemBoxData();
    GetState::GetParkDataList();
    GetState::GetParkAbirtyData();
    GetState::TmpItemDataOut();
    GetState::SaveHaveItems();
    GetState::SaveItemBoxData();
    return 0;
}
