#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "frontends/Options.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Rand.h"

TEST(Rand, SeedsRepeatAndRangesHold) {
    Rand::ClearScripted();
    Rand::Seed(42);
    int first[8];
    for (int& v : first) v = Rand::Range(0, 1000);
    Rand::Seed(42);
    for (int v : first) EXPECT_EQ(Rand::Range(0, 1000), v);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Rand::Range(-3, 4);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 4);
        seen.insert(v);
        float f = Rand::Range(0.5f, 1.5f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(Rand::Range(5, 5), 5);
    EXPECT_EQ(Rand::Range(5, 2), 5);
}

TEST(Rand, ScriptedDrawsComeFirstByKind) {
    Rand::ClearScripted();
    Rand::PushInt(95);
    Rand::PushFloat(0.25f);
    Rand::PushInt(3);
    EXPECT_EQ(Rand::PendingInts(), 2);
    EXPECT_FLOAT_EQ(Rand::Range(0.0f, 1.0f), 0.25f);
    EXPECT_EQ(Rand::Range(0, 100), 95);
    EXPECT_EQ(Rand::Range(0, 100), 3);
    EXPECT_EQ(Rand::PendingInts(), 0);
}

TEST(Device, FixedClockGivesTicksAndAdvancesWithGameTime) {
    ASSERT_TRUE(Device::FixClock("2026-12-22T10:00:00"));
    Device::DateTime d = Device::Now();
    EXPECT_EQ(d.year, 2026);
    EXPECT_EQ(d.month, 12);
    EXPECT_EQ(d.day, 22);
    EXPECT_EQ(d.hour, 10);
    // 0001-01-01 to 2026-12-22 10:00 in 100 ns ticks.
    EXPECT_EQ(Device::Ticks(), 639335304000000000LL);
    Engine::Reset();
    for (int i = 0; i < 60 * 90; ++i) Engine::Frame(Time::kFixedStep);
    EXPECT_EQ(Device::NowText(), "2026/12/22 10:01:30");
    const char* bad[] = {"2026-13-01T00:00:00", "2026-02-30T00:00:00", "yesterday", "2026-12-22T25:00:00"};
    for (const char* b : bad) EXPECT_FALSE(Device::FixClock(b)) << b;
    Device::DateTime leap;
    EXPECT_TRUE(Device::ParseDateTime("2024/02/29 23:59:59", leap));
    Device::UseSystemClock();
}

TEST(Device, LanguageFromOverrideThenEnvironment) {
    Device::SetLanguageOverride("en");
    EXPECT_FALSE(Device::IsJapanese());
    Device::SetLanguageOverride("");
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_TRUE(Device::IsJapanese());
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "C", 1);
    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_FALSE(Device::IsJapanese()) << "the first variable that is set decides";
    unsetenv("LC_MESSAGES");
    EXPECT_TRUE(Device::IsJapanese());
    unsetenv("LANG");
    unsetenv("LC_ALL");
}

TEST(Device, OnlyWebAddressesAreOpened) {
    EXPECT_FALSE(Device::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Device::OpenURL("javascript:alert(1)"));
    EXPECT_FALSE(Device::OpenURL("https://example.org/a b"));
}

TEST(Options, ParsesKnownOptionsAndNamesBadOnes) {
    Options o;
    std::string err;
    ASSERT_TRUE(ParseOptions({"--script", "-", "--memory", "--seed", "1", "--lang", "en", "--scene", "Main", "--area", "0"}, o, err)) << err;
    EXPECT_EQ(o.mode, Options::Mode::Script);
    EXPECT_EQ(o.seed, 1u);
    EXPECT_EQ(o.area, 0);
    struct Bad {
        std::vector<std::string> args;
        const char* message;
    } bad[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"--seed"}, "option --seed needs a value"},
        {{"--seed", "-4"}, "--seed wants a non-negative integer, not '-4'"},
        {{"--lang", "fr"}, "--lang wants ja or en, not 'fr'"},
        {{"--scene", "Main", "--area", "9"}, "--area wants 0-5, not '9'"},
        {{"--area", "1"}, "--area only applies with --scene Main"},
        {{"--window", "big"}, "--window wants WIDTHxHEIGHT (e.g. 450x800), not 'big'"},
        {{"--renderer", "gpu"}, "--renderer wants software or accelerated, not 'gpu'"},
        {{"--screenshot", "a.png"}, "--screenshot needs --script"},
    };
    for (auto& b : bad) {
        Options x;
        std::string e;
        EXPECT_FALSE(ParseOptions(b.args, x, e));
        EXPECT_EQ(e, b.message);
    }
}
