#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "../support/GameFixture.h"
#include "app/TextCommands.h"
#include "home/HomeControoler.h"
#include "platform/Ads.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"
#include "state/GlobalParam.h"
#include "state/SaveData.h"

// The safe house on the memory store: English, a fixed seed and clock, recorded sounds,
// 1/60 s frames.
constexpr long long kHourTicks = 36000000000LL;

class HubFixture : public GameFixture {
protected:
    HubFixture() : GameFixture(5) {}
    void SetUp() override {
        GameFixture::SetUp();
        Device::SetLanguageOverride("en");
        Device::FixClock("2026-12-22T10:00:00");
        Ads::Reset();
        Scenes::RegisterAll();
    }
    // A character as the build window leaves it, at full strength, tutorial seen.
    static void StoreCharacter() {
        GetState::GameDataInstance();
        Prefs::SetInt("PlayerDataInstance", 1);
        Prefs::SetInt("PlayerHP", 110);
        Prefs::SetInt("PlayerHangryNum", 100);
        Prefs::SetInt("Tyutoreal0", 1);
    }
    // Loads the hub and lets the title (and the login check) pass.
    static void EnterHome(double seconds = 4.0) {
        ASSERT_TRUE(SceneManager::LoadScene("Home"));
        SceneManager::ApplyPending();
        Run(seconds);
    }
    // Enters the hub with no login bonus due and the input free.
    void EnterQuietHome() {
        Prefs::SetString("GetLoginBunasTime", std::to_string(Device::Ticks()));
        EnterHome();
        ASSERT_FALSE(GlobalParam.yesNoWindowShowFlg);
    }
    static HomeControoler* Hub() { return SceneManager::Current()->Find<HomeControoler>(); }
    static bool Visible(const std::string& name) {
        ui::Node* n = Node(name);
        return n && n->ActiveInHierarchy();
    }
    static void Tap(const std::string& name) { ASSERT_EQ(Cmd("tap " + name), "") << name; }
    static void ClearSounds() { Sounds().events.clear(); }
    // Stores item `id` with `uses` in carried slot `slot` / item-box slot `slot`.
    static void Carry(int slot, int id, int uses) {
        Prefs::SetString("HaveItem" + std::to_string(slot), std::to_string(id) + ":" + std::to_string(uses) + ":");
    }
    static void Box(int slot, int id, int uses) {
        Prefs::SetInt("ItemBox_ItemID" + std::to_string(slot), id);
        Prefs::SetInt("ItemBox_ItemUseNum" + std::to_string(slot), uses);
    }
};
