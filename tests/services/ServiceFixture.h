/*
 * Gives the service tests a running scene that they drive by node name. SetUp resets state held
 * outside the scenes, registers one builder under two scene names and seeds a character; Load then
 * starts a scene, where the windows reach the hub and the sound through SettingManerger. Tests act
 * with Tap and read back with Shown, Text and SoundCount, or from the alerts and addresses
 * recorded on the way.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "app/TextCommands.h"
#include "platform/Ads.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Leaderboard.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "platform/ui/Widgets.h"
#include "rules/PlayerStats.h"
#include "scenes/ServiceWindows.h"
#include "services/DebugScript.h"
#include "services/ServiceSettings.h"
#include "services/SoundController.h"
#include "state/GlobalParam.h"
#include "state/HomeHub.h"
#include "state/ItemState.h"
#include "state/SettingManerger.h"

// Stands in for the safe house around the service windows: loads the character like the hub
// and records the alerts it is asked to show.
class TestHub : public Component, public HomeHub {
public:
    void Start() override {
        GetState::GetPlayerStasts();
        GetState::LoadhaveItemData();
        GetState::LoadItemBoxData();
    }
    void CloseYesNoWindow() override {}
    // Raises the input flag with each alert and never lowers it here, so a test clears the flag
    // itself before the next press that should count.
    void OpenArratWindow(AlertType type) override {
        alerts.push_back(Num(type));
        GlobalParam.WindowOpenFlg = true;
    }
    void OpenGatyaWindow(int) override {}
    void PowerUpDo(int) override {}
    void BuildOKButtonDo() override {}
    void StartLoadingFade() override {}
    void PlayBlackFade(bool) override {}
    std::vector<int> alerts;
};

// The hub and the sound controller are set on the setting before it is handed to
// BuildServiceWindows.
inline void BuildTestScene(Scene& scene) {
    auto* setting = scene.Add<SettingManerger>();
    setting->color = {ui::Color::Rgb(0xffffff), ui::Color::Rgb(0x808080)};
    auto* hub = scene.Add<TestHub>();
    setting->homeHub = hub;
    setting->soundController = scene.Add<SoundController>();
    auto* layer = scene.Root().AddChild<ui::Node>("windows");
    layer->pivot = {0, 0};
    layer->size = {ui::kDesignWidth, ui::kDesignHeight};
    BuildServiceWindows(scene, *layer, setting);
}

// The service windows on a stand-in safe house ("Home") and a run ("Main"), on the memory
// store with a fixed clock, the scripted video service and a recording web opener.
class ServiceFixture : public GameFixture {
protected:
    ServiceFixture() : GameFixture(11) {}
    void SetUp() override {
        GameFixture::SetUp();
        Device::SetLanguageOverride("en");
        ASSERT_TRUE(Device::FixClock("2026-12-22T10:00:00"));
        Ads::Reset();
        Ads::UseScripted();
        Leaderboard::Reset();
        DebugMode::Enable(false);
        opened.clear();
        WebAddresses::UseOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        SceneManager::Register("Home", BuildTestScene);
        SceneManager::Register("Main", BuildTestScene);
        // Comes after the base set-up, because seeds written before the store is replaced would be
        // lost.
        StoreCharacter();
    }
    void TearDown() override {
        GameFixture::TearDown();
        Ads::Reset();
        Leaderboard::Reset();
        DebugMode::Enable(false);
        // The opener set in SetUp captures this fixture, so it must not outlive it.
        WebAddresses::UseOpener(nullptr);
    }
    // Static and free of scene access, so a test that switches to a fresh store can seed it again
    // before loading.
    static void StoreCharacter() {
        Prefs::SetInt("PlayerDataInstance", 1);
        for (int n = 1; n <= 8; ++n) Prefs::SetInt("PlayerBaseAbirtyPoints" + std::to_string(n), 10);
        Prefs::SetInt("MainWeaponID", -1);
        Prefs::SetInt("MainArmerID", -1);
        Prefs::SetFloat("BGMVol", 90);
        Prefs::SetFloat("SEVol", 100);
    }
    void Load(const std::string& scene) {
        // A failed assertion leaves only this helper; the test itself carries on.
        ASSERT_TRUE(SceneManager::LoadScene(scene));
        Frame();
    }
    static Scene& Current() { return *SceneManager::Current(); }
    static SettingManerger& Setting() { return *Current().Find<SettingManerger>(); }
    static TestHub& Hub() { return *Current().Find<TestHub>(); }
    static bool Shown(const std::string& name) {
        ui::Node* n = Node(name);
        return n && n->Visible();
    }
    // Taps a visible, enabled target; fails the test otherwise.
    static void Tap(const std::string& name) {
        ui::Node* n = Target(name);
        ASSERT_NE(n, nullptr) << name << " is not tappable";
        // Only buttons have the enabled check; another kind of node is tapped as soon as it is a
        // target.
        if (n->Kind() == ui::NodeKind::Button) {
            ASSERT_TRUE(static_cast<ui::Button*>(n)->isEnabled) << name;
        }
        Input::TapNamed(name);
    }
    static std::string Text(const std::string& name) {
        ui::Node* n = Node(name);
        // The returned marker holds the name, so a failed comparison tells which label was
        // missing.
        if (!n || n->Kind() != ui::NodeKind::Label) return "<no label " + name + ">";
        return static_cast<ui::Label*>(n)->Text();
    }
    static int SoundCount(const std::string& ev) {
        auto& v = Sounds().events;
        // Compares whole events, so "se 1" does not count "se 14".
        return static_cast<int>(std::count(v.begin(), v.end(), ev));
    }
    std::vector<std::string> opened;
};
