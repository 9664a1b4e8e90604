#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "frontends/text/TextCommands.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"
#include "state/GlobalParam.h"
#include "state/SaveData.h"

// The memory store, a fixed seed, English, a recording audio backend, 1/60 s frames.
class StoryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Prefs::UseMemory();
        Rand::ClearScripted();
        Rand::Seed(11);
        GlobalParam = GlobalParamState{};
        GlobalParam.langage = 1;
        AudioSystem::Install(std::make_unique<RecordingAudio>());
        Scenes::RegisterAll();
    }
    void TearDown() override {
        Engine::Reset();
        ui::SetFocus(nullptr);
    }
    // A new game as the safe house leaves it before the opening.
    static void NewGame() { GetState::GameDataInstance(); }
    static void Load(const std::string& scene) {
        ASSERT_TRUE(SceneManager::LoadScene(scene));
        SceneManager::ApplyPending();
    }
    static void Run(double seconds) { TextCommands::AdvanceSeconds(seconds); }
    static void Frame() { Engine::Frame(Time::kFixedStep); }
    // Runs a text command and returns what it printed.
    static std::string Cmd(const std::string& line) {
        std::ostringstream out;
        TextCommands cmd(out);
        cmd.Run(line);
        return out.str();
    }
    static std::string Screen() { return Cmd("screen"); }
    static bool Shows(const std::string& text) { return Screen().find(text) != std::string::npos; }
    static ui::Node* Node(const std::string& name) { return SceneManager::Current()->Root().Find(name); }
    static ui::Button* Btn(const std::string& name) {
        ui::Node* n = Node(name);
        return n && n->Kind() == ui::NodeKind::Button ? static_cast<ui::Button*>(n) : nullptr;
    }
    // Visible, tappable and enabled: what a player could press now.
    static bool Pressable(const std::string& name) {
        ui::Node* n = ui::FindTarget(SceneManager::Current()->Root(), name);
        if (!n) return false;
        return n->Kind() != ui::NodeKind::Button || static_cast<ui::Button*>(n)->isEnabled;
    }
    static std::string LabelText(const std::string& name) {
        ui::Node* n = Node(name);
        return n && n->Kind() == ui::NodeKind::Label ? static_cast<ui::Label*>(n)->PlainText() : "<none>";
    }
    static void Tap(const std::string& name) { ASSERT_EQ(Cmd("tap " + name), "") << name; }
    static int SoundCount(int se) {
        auto& ev = AudioSystem::Recording()->events;
        return static_cast<int>(std::count(ev.begin(), ev.end(), "se " + std::to_string(se)));
    }
};
