// An upgrade level the check admits has a price that fits in an int when the altar shows it,
// and buying at any admitted level leaves a store the check still admits.
#include <climits>

#include "../home/HubFixture.h"
#include "data/ParkData.h"
#include "state/SaveKeys.h"

namespace {

std::map<std::string, Prefs::Value> Stored() {
    std::map<std::string, Prefs::Value> out;
    for (const std::string& k : SaveKeys::AllKeys())
        if (auto v = Prefs::Get(k)) out[k] = *v;
    return out;
}

}  // namespace

TEST_F(HubFixture, EveryAdmittedUpgradeLevelIsPricedExactlyAndBuyingStaysAdmitted) {
    for (int id = 0; id < ParkData::POWER_NUM; ++id) {
        const std::string key = "PlayerPower" + std::to_string(id);
        for (const Prefs::Value& level : SaveKeys::EdgeValues(key)) {
            for (int points : {0, INT_MAX}) {
                SCOPED_TRACE(key + " = " + std::to_string(level.i) + ", grow points " + std::to_string(points));
                Engine::Reset();
                Prefs::UseMemory();
                GlobalParam = GlobalParamState{};
                GlobalParam.langage = 1;
                StoreCharacter();
                Prefs::SetInt("ClreaAreaID5", 1);  // the extra levels of damage and LIFE are open
                Prefs::SetInt("ExtraDungenClearInfo", 1);
                Prefs::SetInt(key, level.i);
                Prefs::SetInt("GrowPoints", points);
                Prefs::SetInt("AbirtyPoints", SaveKeys::kMaxAbirtyPoints);  // the ability upgrade adds to them
                EnterQuietHome();
                ASSERT_EQ(Cmd("tap upgrades"), "");
                // The price of the next level; the unlimited reset's "maximum" (-1) costs as level 0.
                const long long price = ParkData::PlayerPowerDatas[id][ParkData::COL_POWER_COST] +
                                        static_cast<long long>(ParkData::PlayerPowerDatas[id][ParkData::COL_POWER_COST_STEP]) *
                                            std::max(level.i, 0);
                EXPECT_LE(price, INT_MAX);
                EXPECT_EQ(LabelText("power" + std::to_string(id) + ".price"), std::to_string(price));
                if (Pressable("power" + std::to_string(id)) && Cmd("tap power" + std::to_string(id)) == "") {
                    Cmd("tap yes");
                    TextCommands::AdvanceSeconds(0.5);
                }
                const bool buyable = points >= price && level.i < SaveKeys::MaxPowerLevel(id);
                EXPECT_EQ(Prefs::GetInt(key), buyable ? level.i + 1 : level.i);
                EXPECT_EQ(Prefs::GetInt("GrowPoints"), buyable ? points - price : points);
                const auto problems = SaveKeys::Validate(Stored());
                EXPECT_TRUE(problems.empty()) << SaveKeys::Describe(problems);
            }
        }
    }
}
