/*
 * Tells a story page by page and opens the window that follows it. Start schedules the first page;
 * ShowText fades in the page at nowTextNum and lets taps through 1.25 seconds later; DoClick
 * advances the index, fades the text out and schedules ShowText again. Running past the last page,
 * or pressing skip, leads to EndOpning, which picks the build window or the closing message from
 * GlobalParam.endingFlg. The same flag selects the text table and its page count, so it must be
 * settled before the first page is looked up. Both ways out load Home through ChangeSean after a
 * fade.
 */
#include "story/OpningControoler.h"

#include <cstdlib>

#include "home/PlayerStateBuildWindow.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "rules/PlayerStats.h"
#include "run/YesNoButtonControoler.h"
#include "state/SaveData.h"
#include "services/SoundController.h"
#include "state/GlobalParam.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

// Column 0 the page, column 1 its chapter.
const char* const OpningControoler::TyutorealTextJP[14][2] = {
    {"はるか昔", "0"},
    {"錬金の術を得た男がいた", "0"},
    {"その男は錬金の術を駆使し\n\nやがて小さな国の王となった", "0"},
    {"「錬金王」と呼ばれたその男は\n\n自分の国がもっと大きくなることを望み\n\nある秘術に手を出した", "0"},
    {"- 異界の神を呼び出す秘術 -", "0"},
    {"術が成功すれば\n\n彼は絶大な力を得るはずだった", "0"},
    {"しかし術は失敗", "0"},
    {"呼び出された異界の神は\n\n錬金王を殺し\n\n彼の国を滅ぼし\n\nそして世界を闇に染めた", "0"},
    {"- 時は流れ -", "0"},
    {"一人の者が\n\n廃墟と化したrodirに\n\n足を踏み入れた", "0"},
    {"その者は錬金王の子であり\n\n彼の国が滅ぶとき\n\nただ一人\n\n死を免れた者であった", "0"},
    {"父である錬金王から\n\n錬金の術を受け継いでいたその者は\n\n父の仇を討つため", "0"},
    {"そして\n\n世界を覆う闇を払うため", "0"},
    {"異世界の神を葬るべく\n\n一人この場所へと来たのであった", "0"},
};

// Must match the Japanese table page for page: PageCount ignores the language, and the chapter
// checks in InstanceText and ShowText read the Japanese table even while the label shows this one.
const char* const OpningControoler::TyutorealTextEN[14][2] = {
    {"Long, long ago,", "0"},
    {"a man discovered alchemy. ", "0"},
    {"Using this art to improve his station,\n\nthe man became king of a small country. ", "0"},
    {"This man, known as 'the King of Alchemy,'\n\nhad ambitions to expand his country's territory,\n\nand carried out a "
     "ritual for this purpose. ",
     "0"},
    {"-Summoning a god from another world-", "0"},
    {"If the summoning had succeeded,\n\nhe would gain power beyond measure", "0"},
    {"But alas, it failed. ", "0"},
    {"The god he summoned\n\nkilled the King of Alchemy,\nLaid ruin to his kingdom,\n\nAnd brought darkness to the "
     "world. ",
     "0"},
    {"-Time passes-", "0"},
    {"One brave man\n\nentered the ruined castle\n\nOf the King of Alchemy. ", "0"},
    {"This man was\n\nThe King of Alchemy's son.\n\nWhen the kingdom was destroyed,\n\nHe was the sole survivor. ", "0"},
    {"His father, the King of Alchemy,\n\npassed the art on to him,\n\nAnd he returned to get his revenge,", "0"},
    {"and repel the darkness covering the world,", "0"},
    {"he set out to destroy the god once and for all. ", "0"},
};

// The ending has one page more than the opening, which is why the page count depends on endingFlg
// as well as the text.
const char* const OpningControoler::EndingTextJP[15][2] = {
    {"耳を切り裂くような断末魔と共に\n\n異世界の神はあなたの目の前から消えて失せた", "0"},
    {"そして先ほどまでの戦いが嘘のように\n\n部屋は静寂に包まれる", "0"},
    {"全ての力を使い切ったあなたは\n\nその場に崩れ落ちた", "0"},
    {"冷たい静寂の中\n\n小さくなっていく\n\nあなたの心臓の音だけが聞こえる", "0"},
    {"- これで世界の闇は晴れるのだろうか? -", "0"},
    {"その答えを\n\nあなたが知ることはできないだろう", "0"},
    {"しかし\n\n父の仇を討てたことが\n\nあなたの心を穏やかにした", "0"},
    {"もう痛みはない", "0"},
    {"怒りや恐怖もない", "0"},
    {"あなたはこの結末に満足だった", "0"},
    {"やがてあなたの目から光が消え\n\n完全なる静寂がこの部屋を包んだ", "0"},
    {"異界の神が消えたことにより\n\nやがて世界は光を取り戻すだろう", "0"},
    {"これは人知れず戦い\n\nそして人知れず死んでいった", "0"},
    {"英雄の物語である", "0"},
    {"END", "0"},
};

const char* const OpningControoler::EndingTextEN[15][2] = {
    {"With a bloodcurdling shriek of agony,\n\nthe god from another world disappears\n\nbefore your eyes.", "0"},
    {"The room becomes so quiet and still\n\nthat the battle that raged up\n\nuntil now seems like a lie.", "0"},
    {"You put everything you had into the fight,\n\nand you collapse from exhaustion\n\non the spot.", "0"},
    {"The cold silence of the space\n\nis broken only by your heartbeat\n\nGradually slowing down. ", "0"},
    {"\"Has the shroud of darkness been cleared\n\naway from the world?\"", "0"},
    {"There's no way for you\n\nto know the answer.", "0"},
    {"However, \n\ngetting revenge for your father's death\n\nmakes you feel at ease. ", "0"},
    {"The pain is gone. ", "0"},
    {"The rage and terror as well. ", "0"},
    {"This is the conclusion you longed for. ", "0"},
    {"The light gradually fades from your eyes,\n\nand the stillness in the room is now \n\nComplete. ", "0"},
    {"Now that the god from another world is gone,\n\nwill the light come back to this one? ", "0"},
    {"You fought without knowing the answer,\n\nand now you die without knowing. ", "0"},
    {"This is the story of a hero. ", "0"},
    {"END", "0"},
};

// These numbers repeat the array sizes in the header. Cell uses them as its row limit, so a count
// larger than the table would let it read past the end.
int OpningControoler::PageCount() const { return GlobalParam.endingFlg ? 15 : 14; }

const char* OpningControoler::Cell(bool japanese, int row, int column) const {
    if (row < 0 || row >= PageCount() || column < 0 || column > 1) return "";
    // A language other than English falls back to Japanese; the japanese argument forces that
    // table whatever the setting is.
    const bool jp = japanese || !IsEnglish();
    if (GlobalParam.endingFlg) return jp ? EndingTextJP[row][column] : EndingTextEN[row][column];
    return jp ? TyutorealTextJP[row][column] : TyutorealTextEN[row][column];
}

const char* OpningControoler::PageText(int n) const { return Cell(false, n, 0); }

void OpningControoler::Sound(Sfx n) {
    if (setting && setting->soundController) setting->soundController->SoundPlay(n);
}

// Keeps the flag and the button in step. DoClick tests the flag itself, so taps are refused even
// where no pageButton is set.
void OpningControoler::SetClickActive(bool on) {
    clickActive = on;
    if (pageButton) pageButton->SetEnabled(on);
}

void OpningControoler::Start() {
    // Entered straight from the command line, the scene decides as the safe house would
    // whether the ending is due.
    if (!Keys::EndingFlg.Has() && Keys::ClreaAreaID[4].Get() == 1) GlobalParam.endingFlg = true;
    // Entered straight from the command line on an empty save, the opening still needs the
    // new game's values to build a character from.
    if (!GlobalParam.endingFlg && !Keys::PlayerDataInstance.Has() && !Keys::AbirtyPoints.Has()) GetState::GameDataInstance();
    SetClickActive(false);
    Invoke("InstanceText", 1.0f, [this] { InstanceText(); });
    Invoke("ClickActiveFlgOn", 1.0f, [this] { ClickActiveFlgOn(); });
}

// Shows nothing unless some page belongs to chapter nowID. When none does, the label stays as it
// was and ShowText is not called.
void OpningControoler::InstanceText() {
    bool found = false;
    for (int row = 0; row < PageCount(); ++row)
        if (std::atoi(Cell(true, row, 1)) == nowID) found = true;
    if (!found) return;
    SetClickActive(false);
    if (TextLabel) TextLabel->active = true;
    ShowText();
}

void OpningControoler::ShowText() {
    // The range test comes first, so the end of the story is decided by the index alone. With 14
    // pages, a tap on page 13 makes the index 14 and the next call goes to EndOpning.
    if (nowTextNum >= 0 && nowTextNum < PageCount() && std::atoi(Cell(true, nowTextNum, 1)) == nowID) {
        if (TextLabel) {
            if (ui::Tween* fade = TextLabel->GetTween(ui::TweenKind::Alpha)) fade->PlayForward();
            // The text is swapped here and not in DoClick, because the old page is still fading
            // out during the second in between.
            TextLabel->SetText(PageText(nowTextNum));
        }
        Invoke("ClickActiveFlgOn", 1.25f, [this] { ClickActiveFlgOn(); });
    } else {
        EndOpning();
    }
}

void OpningControoler::DoClick() {
    // Without this test a second tap during the page change would advance the index twice and lose
    // a page.
    if (!clickActive) return;
    ++nowTextNum;
    Invoke("ShowText", 1.0f, [this] { ShowText(); });
    if (TextLabel)
        if (ui::Tween* fade = TextLabel->GetTween(ui::TweenKind::Alpha)) fade->PlayBackward();
    SetClickActive(false);
}

void OpningControoler::ClickActiveFlgOn() {
    // Start and ShowText both schedule a call under this name, so one that runs drops what is
    // still pending.
    CancelInvoke("ClickActiveFlgOn");
    SetClickActive(true);
}

void OpningControoler::SkipButton() {
    // Nothing of the story may run after a skip: a page pending would otherwise come back and
    // end the story a second time.
    CancelInvoke("InstanceText");
    CancelInvoke("ShowText");
    CancelInvoke("ClickActiveFlgOn");
    SetClickActive(false);
    if (TextLabel) TextLabel->active = false;
    EndOpning();
}

void OpningControoler::EndOpning() {
    // ShowText and SkipButton can both arrive here; the flag lets the follow-up window be
    // scheduled once only.
    if (ended_) return;
    ended_ = true;
    SetClickActive(false);
    if (pageButton) pageButton->active = false;
    if (skipButton) skipButton->active = false;
    if (GlobalParam.endingFlg)
        Invoke("OpenEndingWindow", 2.0f, [this] { OpenEndingWindow(); });
    else
        Invoke("OpenPlayerBuildWindow", 2.0f, [this] { OpenPlayerBuildWindow(); });
}

void OpningControoler::OpenPlayerBuildWindow() {
    if (TextLabel) TextLabel->active = false;
    // A character with no points left to spend (the opening replayed from the command line)
    // could never confirm the window: it goes home instead.
    if (Keys::PlayerDataInstance.Has() && Keys::AbirtyPoints.Get() < 1) {
        StartGame();
        return;
    }
    if (playerStateBuildWindow) playerStateBuildWindow->ShowWindow(BuildMode::Creation);
}

void OpningControoler::OpenEndingWindow() {
    if (TextLabel) TextLabel->active = false;
    // The ending flag stays set while the message is up; EndingButton is what clears it.
    if (endingWindow) endingWindow->active = true;
    if (endingLabel)
        endingLabel->SetText(ByLangage(
            "ここまでゲームをプレイしてくださり\n本当にありがとうございました！\n\nエクストラダンジョンが\n追加されましたので\n引き続き遊んでいただければ幸いです",
            "Thank you for playing the game up to this point!\n\nAnd an extra dungeon has been added!"));
}

void OpningControoler::StartGame() {
    GetState::GetPlayerStasts();
    if (bloackEff) {
        bloackEff->active = true;
        if (ui::Tween* fade = bloackEff->GetTween(ui::TweenKind::Alpha)) {
            // The tween is rewound first so that the fade runs its full length even if it has
            // played before.
            fade->ResetToBeginning();
            fade->PlayForward();
        }
    }
    if (playerStateBuildWindow && playerStateBuildWindow->window) playerStateBuildWindow->window->active = false;
    Invoke("ChangeSean", 3.0f, [this] { ChangeSean(); });
}

void OpningControoler::EndingButton() {
    // A press during the three-second fade is ignored; otherwise it would restart the fade and
    // schedule a second scene load.
    if (IsInvoking("ChangeSean")) return;
    if (bloackEff) {
        bloackEff->active = true;
        if (ui::Tween* fade = bloackEff->GetTween(ui::TweenKind::Alpha)) {
            fade->ResetToBeginning();
            fade->PlayForward();
        }
    }
    if (endingWindow) endingWindow->active = false;
    Invoke("ChangeSean", 3.0f, [this] { ChangeSean(); });
    GlobalParam.endingFlg = false;
    // Start looks at whether this key exists, so once it is stored the finished castle no longer
    // sets off the ending by itself.
    Keys::EndingFlg.Set(1);
}

void OpningControoler::ChangeSean() { SceneManager::LoadScene("Home"); }

void OpningControoler::OpenYesNoWindow(DialogType type, int param1, int param2) {
    Sound(Sfx::Tap);
    if (windowPanel) windowPanel->active = true;
    ModalOf(setting).Open(yesNoWindow, ui::Hold::Layer);
    if (setting && setting->yesNoButtonControoler) setting->yesNoButtonControoler->ShowYesNoWindow(type, param1, param2);
}

void OpningControoler::CloseYesNoWindow() {
    Sound(Sfx::Close);
    // Must name the same window and the same kind of hold as the Open call in OpenYesNoWindow, so
    // that the input held there is released.
    ModalOf(setting).Close(yesNoWindow, ui::Hold::Layer);
    if (windowPanel) windowPanel->active = false;
}

void OpningControoler::OpenArratWindow(AlertType) {}

void OpningControoler::BuildOKButtonDo() {
    if (playerStateBuildWindow) playerStateBuildWindow->OKButtonDo();
}
