/*
 * Checks volumes, the sound switch and the music by the events recorded in Sounds(), the stored
 * preferences and the controller's own fields. Effects are recorded as "se" with a number, music
 * as "bgm" with scene, number and volume. Music changes and fades take time, so the tests run two
 * seconds before they look at the outcome.
 */
#include "ServiceFixture.h"
#include "data/GameData.h"
#include "services/SettingWindow.h"

namespace {
class SoundSettingsTest : public ServiceFixture {
protected:
    SoundController& Sc() { return *Setting().soundController; }
    int Effects() {
        int n = 0;
        // rfind from position 0 tests for a prefix, and the bool adds 0 or 1.
        for (auto& e : Sounds().events) n += e.rfind("se ", 0) == 0;
        return n;
    }
    int MusicStarts() {
        int n = 0;
        // "bgm stop" has the same prefix but starts nothing, so it is left out.
        for (auto& e : Sounds().events) n += e.rfind("bgm ", 0) == 0 && e != "bgm stop";
        return n;
    }
};
}  // namespace

TEST_F(SoundSettingsTest, VolumeButtonsStepByTenWithinZeroAndHundred) {
    struct Step {
        const char* button;
        float bgm, se;
    };
    const Step steps[] = {
        {"bgm.plus", 100, 100}, {"bgm.plus", 100, 100}, {"se.minus", 100, 90},
        {"bgm.minus", 90, 90},  {"se.plus", 90, 100},   {"se.plus", 90, 100},
    };
    Load("Home");
    Tap("settings");
    Run(0.1);
    EXPECT_EQ(Text("bgmVol"), "90");
    EXPECT_EQ(Text("seVol"), "100");
    for (const Step& s : steps) {
        Tap(s.button);
        // Presses closer than 50 milliseconds would share one sound, and the count of 1 + 6 below
        // would fall short.
        Run(0.1);
        EXPECT_EQ(Prefs::GetFloat("BGMVol"), s.bgm) << s.button;
        EXPECT_EQ(Prefs::GetFloat("SEVol"), s.se) << s.button;
        EXPECT_EQ(Text("bgmVol"), std::to_string(static_cast<int>(s.bgm)));
        EXPECT_EQ(Text("seVol"), std::to_string(static_cast<int>(s.se)));
        // Applied at once to the sources.
        EXPECT_FLOAT_EQ(Sc().volume, s.bgm / 100);
        EXPECT_FLOAT_EQ(Sc().defaltSEVolum, s.se / 100);
    }
    EXPECT_EQ(SoundCount("se 0"), 1 + 6);  // opening the window, then each press
    // Nine presses take 90 to 0; the other three check that it stays there.
    for (int i = 0; i < 12; ++i) Tap("bgm.minus");
    EXPECT_EQ(Prefs::GetFloat("BGMVol"), 0.0f);
    EXPECT_EQ(Text("bgmVol"), "0");
    // A later change of music plays at the chosen volume.
    Sc().CallBGMChange(Music::Encounter);
    Run(2);
    // The new music is started even at volume zero.
    EXPECT_EQ(Sounds().events.back(), "bgm Home/1 0.00");
    Tap("settings.close");
    EXPECT_FALSE(Shown("settingsWindow"));
}

TEST_F(SoundSettingsTest, VolumeButtonsWaitWhileAWindowHoldsTheInput) {
    Prefs::SetFloat("BGMVol", 250);  // stored out of range: shown and kept within bounds
    Load("Home");
    Tap("settings");
    EXPECT_EQ(Text("bgmVol"), "100");
    GlobalParam.WindowOpenFlg = true;
    // Called directly while the flag is up: the stored 250 stays as it is, since showing it as 100
    // rewrites nothing. The first press that counts starts from the bounded value, so 250 becomes
    // 90 and not 240.
    Setting().settingWindow->BGMVolNuinas();
    Setting().settingWindow->SEVolNuinas();
    EXPECT_EQ(Prefs::GetFloat("BGMVol"), 250.0f);
    EXPECT_EQ(Prefs::GetFloat("SEVol"), 100.0f);
    GlobalParam.WindowOpenFlg = false;
    Tap("bgm.minus");
    EXPECT_EQ(Prefs::GetFloat("BGMVol"), 90.0f);
}

TEST_F(SoundSettingsTest, SoundSwitchSilencesWithoutRestartingTheMusic) {
    Load("Home");
    EXPECT_EQ(Prefs::GetString("Sound"), "On");
    const int starts = MusicStarts();
    ASSERT_EQ(starts, 1);
    Tap("settings");
    Tap("sound");
    EXPECT_EQ(Prefs::GetString("Sound"), "Off");
    EXPECT_FALSE(GlobalParam.audioFlg);
    EXPECT_TRUE(Sounds().muted);
    EXPECT_EQ(static_cast<ui::Button*>(Node("sound"))->spriteName, "icon_sound_fx_off");
    const int effects = Effects();
    // Waiting past the 50 millisecond limit leaves the switch as the only reason for the silence.
    Run(0.1);
    Sc().SoundPlay(Sfx::UseItem);
    Tap("bgm.plus");
    EXPECT_EQ(Effects(), effects);
    Tap("sound");
    EXPECT_FALSE(Sounds().muted);
    EXPECT_EQ(static_cast<ui::Button*>(Node("sound"))->spriteName, "icon_sound_fx");
    // Switching off only mutes, so switching on again needs no new start of the music.
    EXPECT_EQ(MusicStarts(), starts);

    // Stored off: the next scene starts muted and silent.
    Tap("sound");
    Load("Home");
    EXPECT_TRUE(Sounds().muted);
    EXPECT_FALSE(GlobalParam.audioFlg);
    Sc().SoundPlay(Sfx::Confirm);
    EXPECT_EQ(SoundCount("se 1"), 0);
}

TEST_F(SoundSettingsTest, SameEffectWithinFiftyMillisecondsSoundsOnce) {
    Load("Home");
    Sc().SoundPlay(Sfx::Step);
    Sc().SoundPlay(Sfx::Step);
    // The limit is kept per effect, so a different one sounds at once.
    Sc().SoundPlay(Sfx::Step2);
    EXPECT_EQ(SoundCount("se 14"), 1);
    EXPECT_EQ(SoundCount("se 15"), 1);
    Run(0.1);
    Sc().SoundPlay(Sfx::Step);
    EXPECT_EQ(SoundCount("se 14"), 2);
    // Lifts the limit straight away: the next step sounds without any wait.
    Sc().SoundPlayFlgDown();
    Sc().SoundPlay(Sfx::Step);
    EXPECT_EQ(SoundCount("se 14"), 3);
}

TEST_F(SoundSettingsTest, MusicRequestsAndTheFader) {
    Load("Home");
    const int starts = MusicStarts();
    Sc().CallBGMChange(Music::Explore);  // already playing: nothing
    Run(2);
    EXPECT_EQ(MusicStarts(), starts);

    // The fade stops at or just below the requested 0.15. CallBGMStart then returns to the stored
    // 90, thus 0.9, and no fade starts the music anew.
    Sc().CallBGMDown(0.15f);
    Run(2);
    EXPECT_FALSE(Sc().bgmStopFlg);
    EXPECT_LE(Sc().volume, 0.15f);
    EXPECT_GT(Sc().volume, 0.1f);
    Sc().CallBGMStart();
    Run(2);
    EXPECT_FALSE(Sc().bgmStartFlg);
    EXPECT_FLOAT_EQ(Sc().volume, 0.9f);
    Sc().CallBGMStop();
    Run(2);
    EXPECT_FLOAT_EQ(Sc().volume, 0.0f);
    EXPECT_EQ(MusicStarts(), starts);
}

TEST_F(SoundSettingsTest, BossRoomReplacesTheMusicRequest) {
    struct Case {
        int area;
        int music;
    };
    const Case cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 3}, {4, 3}};
    for (const Case& c : cases) {
        Load("Main");
        GlobalParam.areaID = c.area;
        // In the room named first in the area's data, a request for the encounter music gives 2 in
        // areas 0 to 2 and 3 in areas 3 and 4. In room 1 below, the request stands.
        GlobalParam.nowRoomID = GameData::AreaData[c.area][0];
        Sc().CallBGMChange(Music::Encounter);
        EXPECT_EQ(Num(Sc().bgmType), c.music) << "area " << c.area;
        Run(2);
        EXPECT_EQ(Sounds().events.back(), "bgm Main/" + std::to_string(c.music) + " 0.90");
    }
    GlobalParam.nowRoomID = 1;
    Sc().CallBGMChange(Music::Encounter);
    EXPECT_EQ(Num(Sc().bgmType), 1);
}

TEST_F(SoundSettingsTest, OpeningPlaysEffectsAtSevenTenthsAndKeepsTheSwitch) {
    // The same scene under another name: effects play at 0.7 although 100 is stored, and the
    // stored "Off" is neither applied to audioFlg nor overwritten.
    SceneManager::Register("Opning", BuildTestScene);
    Prefs::SetString("Sound", "Off");
    GlobalParam.audioFlg = true;
    Load("Opning");
    EXPECT_FLOAT_EQ(Sc().defaltSEVolum, 0.7f);
    EXPECT_TRUE(GlobalParam.audioFlg);
    EXPECT_EQ(Prefs::GetString("Sound"), "Off");
}

TEST_F(SoundSettingsTest, ExtraSourceFollowsTheSwitch) {
    Prefs::SetFloat("SEVol", 40);
    Load("Home");
    auto* extra = Current().Add<SEControoler>();
    Frame();
    EXPECT_TRUE(extra->playing);
    EXPECT_FLOAT_EQ(extra->volume, 0.4f);
    GlobalParam.audioFlg = false;
    // The switch is read when a source starts, so this one stays silent.
    auto* silent = Current().Add<SEControoler>();
    Frame();
    EXPECT_FALSE(silent->playing);
}
