#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "../support/GameFixture.h"
#include "app/TextCommands.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"
#include "state/GlobalParam.h"
#include "state/SaveData.h"

// The memory store, a fixed seed, English, a recording audio backend, 1/60 s frames.
class StoryFixture : public GameFixture {
protected:
    StoryFixture() : GameFixture(11) {}
    void SetUp() override {
        GameFixture::SetUp();
        Scenes::RegisterAll();
    }
    // A new game as the safe house leaves it before the opening.
    static void NewGame() { GetState::GameDataInstance(); }
    static void Load(const std::string& scene) {
        ASSERT_TRUE(SceneManager::LoadScene(scene));
        SceneManager::ApplyPending();
    }
    static ui::Button* Btn(const std::string& name) {
        ui::Node* n = Node(name);
        return n && n->Kind() == ui::NodeKind::Button ? static_cast<ui::Button*>(n) : nullptr;
    }
    static void Tap(const std::string& name) { ASSERT_EQ(Cmd("tap " + name), "") << name; }
};
