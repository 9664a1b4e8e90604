/*
 * Builds a small scene for item tests, with shortcuts to fill the bag and box, tap through text
 * commands and reach the windows. SetUp puts the bag and the player's values into a known state
 * and registers one builder under two scene names; Load then creates the scene, so it has to come
 * after SetUp. The item helpers write straight to GlobalParam.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "../support/GameFixture.h"
#include "app/TextCommands.h"
#include "items/ArratWindow.h"
#include "items/ItemDetealWindow.h"
#include "items/ItemWindow.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "platform/ui/Widgets.h"
#include "run/EventTextControoler.h"
#include "run/UIView.h"
#include "scenes/ItemWindows.h"
#include "scenes/RunWindows.h"
#include "services/SoundController.h"
#include "state/GlobalParam.h"
#include "state/SettingManerger.h"

// A scene with only the HUD, the log and the item windows, under the name of a run ("Main")
// or of the safe house ("Home"), on the memory store; English unless a test switches.
class ItemsFixture : public GameFixture {
protected:
    ItemsFixture() : GameFixture(11) {}
    void SetUp() override {
        GameFixture::SetUp();
        // A negative use count marks a slot as free for Give and FillBag, so each row starts at
        // -1.
        for (auto& row : GlobalParam.itemData) row[0] = row[1] = -1;
        GlobalParam.maxHaveItemNum = 20;
        GlobalParam.maxItemBoxNum = 10;
        GlobalParam.PlayerMaxHP = 200;
        // Health and hunger start at half their maximum (100 of 200, 50 of 100), so a change in
        // either direction can show.
        GlobalParam.PlayerHP = 100;
        GlobalParam.PlayerMaxHangryNum = 100;
        GlobalParam.PlayerHangryNum = 50;
        auto build = [](Scene& scene) {
            auto* setting = scene.Add<SettingManerger>();
            setting->color = {ui::Color::Rgb(0xe8dcc0), ui::Color::Rgb(0x7a6e5c)};
            auto* sound = scene.Add<SoundController>();
            auto* hud = scene.Add<UIView>();
            auto* text = scene.Add<EventTextControoler>();
            setting->soundController = sound;
            setting->uIView = hud;
            setting->eventTextControoler = text;
            hud->setting = text->setting = setting;
            auto* log = scene.Root().AddChild<ui::Label>("log");
            text->messegeText = log;
            auto* gameOver = scene.Root().AddChild<ui::Node>("gameOver");
            setting->gameOverWindow = gameOver;
            BuildYesNoDialog(scene, scene.Root(), setting);
            BuildItemWindows(scene, scene.Root(), setting);
            // Dereferences setting->itemDetealWindow, which no line above assigns directly, so
            // this stays after BuildItemWindows.
            setting->itemDetealWindow->homeRoom = scene.Root().AddChild<ui::Node>("room");
        };
        SceneManager::Register("Main", build);
        SceneManager::Register("Home", build);
    }
    void Load(const char* scene = "Main") {
        // A failed ASSERT leaves only Load; the calling test still runs on.
        ASSERT_TRUE(SceneManager::LoadScene(scene));
        Engine::Frame(Time::kFixedStep);
        // Set after the first frame, so that nothing start-up did to these flags or to the sound
        // log carries into the test.
        GlobalParam.buttonActiveFlg = true;
        GlobalParam.WindowOpenFlg = false;
        Sounds().events.clear();
    }
    static SettingManerger* Setting() { return SceneManager::Current()->Find<SettingManerger>(); }
    static ItemWindow* List() { return Setting()->itemWindow; }
    static ItemDetealWindow* Page() { return Setting()->itemDetealWindow; }
    static ArratWindow* Alert() { return Setting()->arratWindow; }
    static UIView* Hud() { return Setting()->uIView; }

    static void Give(int slot, int id, int uses) {
        // Counts a slot only when it was free: a second Give to slot 0 replaces the item and
        // leaves the count alone.
        if (GlobalParam.itemData[slot][1] < 0) ++GlobalParam.nowHaveItemNum;
        GlobalParam.itemData[slot][0] = id;
        GlobalParam.itemData[slot][1] = uses;
    }
    static void Box(int slot, int id, int uses) {
        GlobalParam.itemBoxData[slot][0] = id;
        GlobalParam.itemBoxData[slot][1] = uses;
    }
    static void FillBag(int id) {
        // Held slots keep their item: with 20 slots and one taken, 19 are filled.
        for (int i = 0; i < GlobalParam.maxHaveItemNum; ++i)
            if (GlobalParam.itemData[i][1] < 0) Give(i, id, 1);
    }
    // A tap through the text front-end; returns what it printed.
    static std::string Tap(const std::string& name) { return Cmd("tap " + name); }
    static bool Shown(ui::Node* n) { return n && n->ActiveInHierarchy(); }
};
