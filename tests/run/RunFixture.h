#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

#include "../support/GameFixture.h"
#include "app/TextCommands.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "platform/ui/Widgets.h"
#include "rules/PlayerStats.h"
#include "run/GameControoler.h"
#include "scenes/Scenes.h"
#include "state/GlobalParam.h"
#include "state/SaveData.h"

// A run scene on the memory store with a fixed seed, driven in 1/60 s frames.
class RunFixture : public GameFixture {
protected:
    RunFixture() : GameFixture(7) {}
    void SetUp() override {
        GameFixture::SetUp();
        // The safe house stores the time (login bonus, videos): a fixed clock keeps runs repeatable.
        Device::FixClock("2026-12-22T10:00:00");
        Scenes::RegisterAll();
    }
    // A stored character at full strength, as character creation leaves it.
    void StoreCharacter() {
        Prefs::SetInt("PlayerDataInstance", 1);
        for (int n = 2; n <= 7; ++n) Prefs::SetInt("PlayerBaseAbirtyPoints" + std::to_string(n), 30);
        Prefs::SetInt("PlayerBaseAbirtyPoints1", 5);
        Prefs::SetInt("PlayerBaseAbirtyPoints8", 5);
        Prefs::SetInt("MainWeaponID", -1);
        Prefs::SetInt("MainArmerID", -1);
        for (int n = 0; n < 4; ++n) Prefs::SetInt("EquipPark" + std::to_string(n), -1);
        Prefs::SetInt("PlayerHP", 110);
        Prefs::SetInt("PlayerHangryNum", 100);
    }
    void EquipFirstAid(int percent) {
        Prefs::SetString("ParkData0", "0:38:38:" + std::to_string(percent) + ":-1:0:");
        Prefs::SetInt("EquipPark0", 0);
    }
    void StartRun(int area) {
        GlobalParam.areaID = area;
        // Choosing survival mode at the safe house sets the belongings aside first.
        if (area == 5 && Prefs::GetInt("SuvevleMode") != 1) {
            GetState::GetPlayerStasts();
            GetState::TmpItemDataIn();
            Prefs::SetInt("SuvevleMode", 1);
        }
        ASSERT_TRUE(SceneManager::LoadScene("Main"));
    }
    // A stored character in the first area, tutorials seen, waiting for the first move.
    void EnterFirstArea() {
        StoreCharacter();
        SkipTutorials();
        StartRun(0);
        ASSERT_TRUE(RunUntilPlayerCanAct());
    }
    static GameControoler* Game() { return SceneManager::Current()->Find<GameControoler>(); }
    // Runs until the player may act, at most `limit` seconds.
    static bool RunUntilPlayerCanAct(double limit = 10) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (GlobalParam.nowStep == STEP::PLAYERWAIT && GlobalParam.buttonActiveFlg) return true;
            Frame();
        }
        return false;
    }
    static void SkipTutorials() {
        for (int n = 0; n <= 4; ++n) Prefs::SetInt("Tyutoreal" + std::to_string(n), 1);
    }
    static void Push(std::initializer_list<int> draws) {
        for (int d : draws) Rand::PushInt(d);
    }
    // The message log with its markup.
    static std::string Log() { return CurrentLogText(true); }
    static void ClearLog() { static_cast<ui::Label*>(SceneManager::Current()->Root().Find("log"))->SetText(""); }
    static bool LogHas(const std::string& s) { return Log().find(s) != std::string::npos; }
    static int Count(const std::string& hay, const std::string& needle) {
        int n = 0;
        for (size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + needle.size())) ++n;
        return n;
    }
};
