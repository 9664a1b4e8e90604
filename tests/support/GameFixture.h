#pragma once
// The set-up every scene-level suite shares, and the ways they read the game: the memory store,
// a fixed seed, English, recorded sounds, 1/60 s frames, the text front-end's commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "app/TextCommands.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "platform/ui/Widgets.h"
#include "state/GlobalParam.h"

class GameFixture : public ::testing::Test {
protected:
    explicit GameFixture(uint64_t seed) : seed_(seed) {}

    void SetUp() override {
        Engine::Reset();
        Prefs::UseMemory();
        Rand::ClearScripted();
        Rand::Seed(seed_);
        GlobalParam = GlobalParamState{};
        GlobalParam.langage = 1;
        AudioSystem::Install(std::make_unique<RecordingAudio>());
    }
    // Also undoes what a suite may have fixed: the clock, the device language, the focus.
    void TearDown() override {
        Engine::Reset();
        Rand::ClearScripted();
        ui::SetFocus(nullptr);
        Device::UseSystemClock();
        Device::SetLanguageOverride("");
    }

    static void Run(double seconds) { TextCommands::AdvanceSeconds(seconds); }
    static void Frame() { Engine::Frame(Time::kFixedStep); }
    // Runs a text command and returns what it printed.
    static std::string Cmd(const std::string& line) {
        std::ostringstream out;
        TextCommands(out).Run(line);
        return out.str();
    }
    static std::string Screen() { return Cmd("screen"); }
    static bool Has(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }
    static bool Shows(const std::string& text) { return Has(Screen(), text); }

    static ui::Node* Node(const std::string& name) { return SceneManager::Current()->Root().Find(name); }
    static ui::Node* Target(const std::string& name) { return ui::FindTarget(SceneManager::Current()->Root(), name); }
    // Visible, tappable and enabled: what a player could press now.
    static bool Pressable(const std::string& name) {
        ui::Node* n = Target(name);
        return n && (n->Kind() != ui::NodeKind::Button || static_cast<ui::Button*>(n)->isEnabled);
    }
    static std::string LabelText(const std::string& name) {
        ui::Node* n = Node(name);
        return n && n->Kind() == ui::NodeKind::Label ? static_cast<ui::Label*>(n)->PlainText() : "<none>";
    }

    static RecordingAudio& Sounds() { return *AudioSystem::Recording(); }
    static int SoundCount(int se) {
        auto& ev = Sounds().events;
        return static_cast<int>(std::count(ev.begin(), ev.end(), "se " + std::to_string(se)));
    }
    static bool Played(int se) { return SoundCount(se) > 0; }

private:
    uint64_t seed_;
};
