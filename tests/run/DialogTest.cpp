#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "data/EnemyData.h"
#include "data/GameData.h"
#include "data/ItemData.h"
#include "rules/Chances.h"
#include "run/EventButtonControoler.h"
#include "run/ResultWindow.h"
#include "scenes/RunWindows.h"
#include "run/YesNoButtonControoler.h"
#include "state/GlobalParam.h"
#include "state/HomeHub.h"
#include "state/ParkState.h"
#include "state/SettingManerger.h"

namespace {
// Switches the global language just long enough for CurrentLang() to pick the wanted name, then
// puts it back. The name is copied into a string before the restore, so one table can hold names
// in both languages whatever language is current.
std::string AreaIn(int lang, int area) {
    const int keep = GlobalParam.langage;
    GlobalParam.langage = lang;
    std::string s = GameData::AreaName(area, CurrentLang());
    GlobalParam.langage = keep;
    return s;
}

// One expected question. A row that stops after the two texts expects plain YES and NO captions in
// both languages; only rows with other captions spell them out. For the upgrade rows p1 is the
// price and p2 the upgrade row, as in {6, 60, 1}.
struct QuestionCase {
    int type, p1, p2;
    std::string jp, en;
    std::string cap1jp = "YES", cap1en = "YES", cap2jp = "NO", cap2en = "NO";
};

// Records what the dialog asks of the safe house.
class HubDouble : public HomeHub {
public:
    void CloseYesNoWindow() override { calls.push_back("close"); }
    // The alert is recorded by its number, so expected strings read like "alert 3" and depend on
    // the numeric values of AlertType.
    void OpenArratWindow(AlertType type) override { calls.push_back("alert " + std::to_string(Num(type))); }
    void OpenGatyaWindow(int i) override { calls.push_back("gatya " + std::to_string(i)); }
    void PowerUpDo(int row) override { calls.push_back("power " + std::to_string(row)); }
    void BuildOKButtonDo() override { calls.push_back("build"); }
    void StartLoadingFade() override { calls.push_back("loading"); }
    void PlayBlackFade(bool forward) override { calls.push_back(forward ? "black" : "unblack"); }
    // Kept in call order, so an expected "build, close" also fails when the two calls come the
    // other way round.
    std::vector<std::string> calls;
};
}  // namespace

class DialogTest : public RunFixture {
protected:
    // Runs before a test and again for each row of the table tests. Emptying the slots here keeps
    // an item placed by one row from reaching the next; -1 marks an empty slot.
    void SetUp() override {
        RunFixture::SetUp();
        GlobalParam.maxHaveItemNum = 10;
        for (auto& slot : GlobalParam.itemData) slot[0] = slot[1] = -1;
        GlobalParam.playerParameta[1] = 5;  // stamina costs at their table values
    }
};

// Every question and both captions of every type, in both languages, exactly as written.
TEST_F(DialogTest, EveryQuestionReadsAsWrittenInBothLanguages) {
    Prefs::SetInt("GrowPoints", 321);
    Prefs::SetInt("AreaID", 2);
    Prefs::SetInt("NowRoomID", 17);
    GlobalParam.itemData[3][0] = 5;  // the survivor wants slot 3
    GlobalParam.itemData[3][1] = 1;
    // The last enemy in the table is the one the trade question names; its English text calls it
    // "The explorer".
    GlobalParam.enemyID = EnemyData::ENEMY_NUM - 1;
    auto itemJp = [](int id) { return std::string(ItemData::ItemNameJp[id]); };
    auto itemEn = [](int id) { return std::string(ItemData::ItemNameEn[id]); };
    // Asked from the game after SetUp has fixed the parameters, so the expected caption follows
    // the rate rules instead of repeating a number that tuning would change.
    const std::string rate = EventButtonControoler::RateText(GetState::GetPicckingSuccesePar());
    const std::string gpJp = "\n\n[ffdd88]成長ポイント:321[-]", gpEn = "\n\n[ffdd88]Growth points : 321[-]";
    const std::string gatya = std::to_string(GetState::GetGatyaPoint());
    std::vector<QuestionCase> cases = {
        {0, 0, 0, "アイテムBOXを見つけた", "You found an item box.", "アイテムをしまう", "Put the item away",
         "アイテムを取り出す", "Take out the item"},
        {1, 0, 0, "宝箱には鍵がかかっている！", "The treasure chest is locked!", "開錠する\n成功率 " + rate + "%",
         "Open the lock\nsuccess rate : " + rate + "%", "何もしない", "Do nothing"},
        {2, 0, 0, "", "The explorer wants to trade for your [ffdd88]" + itemEn(5) + "[-] and [ffdd88]" + itemEn(41) + "[-].",
         "トレードする", "Trade", "トレードしない", "Don't trade"},
        {3, 1, 0, AreaIn(0, 1) + "の\n探索を開始しますか？", "Start exploring\nthe Vaderez Evodiz 2F?"},
        {3, 5, 0,
         AreaIn(0, 5) +
             "を開始しますか？\n\n[ff0000]サバイバルモードを開始すると所持アイテム及びアイテムBOXは空になり、レベルは1になります。\n"
             "アイテムやレベルはサバイバルモード終了時に戻りますがサバイバルモード中に手に入れたアイテムは全て消滅します[-]",
         "Begin in survival mode?\n\n[ff0000]When you start survival mode, your held items and any items in your item box will "
         "vanish, and your level will be set to 1.\nWhen you leave survival mode, your items and levels will be restored. "
         "However, any items collected in survival mode will be lost at that time.[-]"},
        {4, 0, 0, "成長ポイントを[ffdd88]" + gatya + "[-]使って\nパークガチャをしますか？" + gpJp,
         "Use [ffdd88]" + gatya + "[-] growth points for an item from the Perk Machine?" + gpEn},
        {5, 40, 0, "成長ポイントを[ffdd88]40[-]使って\nアビリティポイントを[ffdd88]5[-]獲得しますか？" + gpJp,
         "Use [ffdd88]40[-] growth points to acquire [ffdd88]5[-] ability points?" + gpEn},
        {6, 60, 1, "成長ポイントを[ffdd88]60[-]使って\n敵に与えるダメージを[ffdd88]5%[-]増加しますか？" + gpJp,
         "Use [ffdd88]60[-] growth points to increase damage to enemies by [ffdd88]5%[-]?" + gpEn},
        {7, 60, 2, "成長ポイントを[ffdd88]60[-]使って\n最大LIFEを[ffdd88]5%[-]増加しますか？" + gpJp,
         "Use [ffdd88]60[-] growth points to increase maximum life points by [ffdd88]5%[-]?" + gpEn},
        {8, 100, 3, "成長ポイントを[ffdd88]100[-]使って\n持てるアイテムの数を[ffdd88]1[-]増やしますか？" + gpJp,
         "Use [ffdd88]100[-] growth points to increase inventory size by [ffdd88]1[-] item?" + gpEn},
        {9, 100, 4, "成長ポイントを[ffdd88]100[-]使って\nアイテムBOXに入るアイテムの数を[ffdd88]1[-]増やしますか？" + gpJp,
         "Use [ffdd88]100[-] growth points to increase the number of items that each item box holds by [ffdd88]1[-]?" + gpEn},
        {10, 100, 5, "成長ポイントを[ffdd88]100[-]使って\n装備できるパークの数を[ffdd88]1[-]増やしますか？" + gpJp,
         "Use [ffdd88]100[-] growth points to increase the number of perks you can equip by [ffdd88]1[-]?" + gpEn},
        {11, 100, 6, "成長ポイントを[ffdd88]100[-]使って\nアビリティポイントを振り直しますか？" + gpJp,
         "Use [ffdd88]100[-] growth points to reset the ability points?" + gpEn},
        {12, 0, 0, "アビリティポイントの\n振り分けを実行しますか？", "Apply this distribution of ability points?"},
        {13, 0, 0, "アビリティポイントの\n振り分けを終了しますか？", "Apply this distribution of ability points?"},
        {14, 5, 0, itemJp(5) + "を解体しますか？", "Dismantle the " + itemEn(5) + "?"},
        {15, 0, 0, "スタミナを [ffdd88]10[-] 消費して\n傷の治療を行いますか？",
         "Spend [ffdd88]10[-] stamina to treat injuries?"},
        {16, 0, 0, AreaIn(0, 2) + "の進行度17から\n冒険を再開しますか？",
         "Restart your adventure from the Vaderez Evodiz 3F, progress level 17?"},
        {17, 0, 0,
         "休息を取りますか？\n\n※休息を取るとLIFEとスタミナは\n冒険開始値に戻りますが\n探索中のエリアの進行度が0に戻ります",
         "Take a break?\n\n* Life and stamina will revert to the levels at the start of your journey, but progress level will "
         "be 0 if you stop in the middle."},
        {18, 2, 0, "転送の指輪を使用して\n隠れ家に戻りますか？", "Use a Transfer Ring to return to your hiding place?"},
    };
    for (int lang = 0; lang < 2; ++lang) {
        GlobalParam.langage = lang;
        // The enemy's name depends on the current language, so this text can only be built once
        // the language is set. The pass with lang 0 fills it in before comparing; the second pass
        // overwrites it but compares only the English text.
        cases[2].jp = std::string(EnemyData::GetEnemyName(GlobalParam.enemyID, CurrentLang())) + "はあなたの持つ[ffdd88]" +
                      itemJp(5) + "[-]と[ffdd88]" + itemJp(41) + "[-]のトレードを申し出てきました";
        for (const auto& c : cases) {
            // The last two arguments matter to the trade question: 3 is an inventory slot, which
            // resolves to item 5 through itemData, while 41 is already an item ID.
            auto q = YesNoButtonControoler::QuestionText(static_cast<DialogType>(c.type), c.p1, c.p2, 3, 41);
            SCOPED_TRACE("type " + std::to_string(c.type) + " lang " + std::to_string(lang));
            EXPECT_EQ(q.text, lang ? c.en : c.jp);
            EXPECT_EQ(q.caption1, lang ? c.cap1en : c.cap1jp);
            EXPECT_EQ(q.caption2, lang ? c.cap2en : c.cap2jp);
        }
    }
}

// The rows whose text depends on what the player holds or the mode of the run.
TEST_F(DialogTest, QuestionsFollowKeysTicketsAndSurvivalMode) {
    struct Case {
        const char* what;
        int type;
        std::function<void()> arrange;
        const char* en;  // text, or caption 1 for the lock
    };
    // The two key rows differ only in the uses left, itemData[4][1]: with 1 the caption offers the
    // master key, with 0 it falls back to the lock-picking text. A null en stands for that
    // fallback.
    const Case cases[] = {
        {"a master key with uses", 1, [] { GlobalParam.itemData[4][0] = 22, GlobalParam.itemData[4][1] = 1; },
         "Use a master key to open it"},
        {"a used-up master key does not count", 1, [] { GlobalParam.itemData[4][0] = 22, GlobalParam.itemData[4][1] = 0; },
         nullptr},
        {"a perk ticket", 4, [] { Prefs::SetInt("ParkGatyaTcikets", 2); },
         "Use a Perk Machine ticket to get a perk item?\n\n[ffdd88]Perk Machine ticket : 2[-]"},
        {"survival mode rest", 17, [] { Prefs::SetInt("SuvevleMode", 1); }, "Leave survival mode?"},
    };
    for (const auto& c : cases) {
        // Must come before arrange, since it empties the slots that the key rows fill.
        SetUp();
        c.arrange();
        auto q = YesNoButtonControoler::QuestionText(static_cast<DialogType>(c.type), 0, 0, -1, -1);
        SCOPED_TRACE(c.what);
        if (c.type == 1) {
            // For the lock the answer's caption changes, not the question. Without a usable key
            // only the start of the caption is compared: rfind with position 0 returns 0 exactly
            // when the string begins with that text, so the rate after it is left open.
            if (c.en)
                EXPECT_EQ(q.caption1, c.en);
            else
                EXPECT_EQ(q.caption1.rfind("Open the lock\nsuccess rate : ", 0), 0u);
        } else {
            EXPECT_EQ(q.text, c.en);
        }
    }
    GlobalParam.langage = 0;
    Prefs::SetInt("SuvevleMode", 1);
    EXPECT_EQ(YesNoButtonControoler::QuestionText(DialogType::Rest, 0, 0, -1, -1).text,
              "サバイバルモードを終了しますか？\n\n[ff0000]※サバイバルモード中に手に入れたアイテムは全て失われます[-]");
}

// The safe-house answers, against a double of the hub.
class HubDialogTest : public DialogTest {
protected:
    // Each call replaces the scene, which destroys the previous components, so setting and dialog
    // have to be fetched again. The hub must be connected before a button is pressed, because the
    // answers are reported through it.
    void SetUp() override {
        DialogTest::SetUp();
        hub.calls.clear();
        home = std::make_unique<Scene>("Home");
        setting = home->Add<SettingManerger>();
        dialog = home->Add<YesNoButtonControoler>();
        setting->homeHub = &hub;
        dialog->setting = setting;
    }
    // The record is cleared before the question is shown, so Calls() covers both the showing and
    // the answer.
    void Ask(int type, int p1, int p2) {
        hub.calls.clear();
        dialog->ShowYesNoWindow(static_cast<DialogType>(type), p1, p2);
    }
    // Joins the record for comparison: "build" then "close" gives "build, close", and no calls
    // give an empty string.
    std::string Calls() const {
        std::string s;
        for (auto& c : hub.calls) s += (s.empty() ? "" : ", ") + c;
        return s;
    }
    // Declared before home so that it is destroyed after it: the scene's components hold a pointer
    // to this hub.
    HubDouble hub;
    std::unique_ptr<Scene> home;
    SettingManerger* setting = nullptr;
    YesNoButtonControoler* dialog = nullptr;
};

// A price of 40 is refused with 39 points, which leaves points and level alone, and accepted with
// 40, which leaves 0 and raises the level to 1. The double's PowerUpDo only records its call, so
// the charge and the new level cannot come from the hub.
TEST_F(HubDialogTest, UpgradesPayOrSayThePointsAreShort) {
    struct Case {
        int type, cost, row, points;
        const char* calls;
        int pointsAfter, levelAfter;
    };
    const Case cases[] = {
        {5, 40, 0, 39, "alert 3", 39, 0},  // one point short: the dialog stays
        {5, 40, 0, 40, "power 0", 0, 1},  // exactly enough
        {6, 60, 1, 100, "power 1", 40, 1},
        {10, 100, 5, 250, "power 5", 150, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        Prefs::SetInt("GrowPoints", c.points);
        Prefs::SetInt("AbirtyPoints", 7);
        Ask(c.type, c.cost, c.row);
        dialog->Button1();
        SCOPED_TRACE("type " + std::to_string(c.type) + " points " + std::to_string(c.points));
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(Prefs::GetInt("GrowPoints"), c.pointsAfter);
        EXPECT_EQ(Prefs::GetInt("PlayerPower" + std::to_string(c.row)), c.levelAfter);
        // Only type 5 sells ability points: the 7 stored above become 12 after a purchase and stay
        // 7 after a refusal.
        if (c.type == 5) {
            EXPECT_EQ(Prefs::GetInt("AbirtyPoints"), c.levelAfter ? 12 : 7);
        }
    }
}

// Level 3 of row 0 stands for three purchases of 5 points, so the reset returns the starting
// points plus 15. The price of 100 is taken from 500, and two of the spent-point keys are sampled
// to show that they return to 0.
TEST_F(HubDialogTest, ResetGivesBackTheStartingPointsAndClearsTheSpentOnes) {
    Prefs::SetInt("GrowPoints", 500);
    Prefs::SetInt("PlayerPower0", 3);
    Prefs::SetInt("PlayerAddAbirtyPoints2", 9);
    Prefs::SetInt("PlayerAddAbirtyPoints8", 4);
    Ask(11, 100, 6);
    dialog->Button1();
    EXPECT_EQ(Calls(), "power 6");
    EXPECT_EQ(Prefs::GetInt("AbirtyPoints"), GlobalParam.startAbirtyPoints + 5 * 3);
    EXPECT_EQ(Prefs::GetInt("PlayerAddAbirtyPoints2"), 0);
    EXPECT_EQ(Prefs::GetInt("PlayerAddAbirtyPoints8"), 0);
    EXPECT_EQ(Prefs::GetInt("GrowPoints"), 400);
}

TEST_F(HubDialogTest, EachSafeHouseAnswerCallsTheHub) {
    struct Case {
        const char* what;
        int type, p1;
        std::function<void()> arrange;
        bool first;  // Button1 or Button2
        const char* calls;
    };
    // The stamina rows sit at the limit: treating costs 10, so 9 raises an alert and 10 goes
    // through. The 2 in the ticket row comes back in "gatya 2", which shows that p1 is handed on
    // to the hub.
    const Case cases[] = {
        {"draw without points", 4, 2, [] { Prefs::SetInt("GrowPoints", 0); }, true, "alert 3"},
        {"draw with a ticket", 4, 2, [] { Prefs::SetInt("ParkGatyaTcikets", 1); }, true, "close, gatya 2"},
        {"build, later mode", 12, 0, [] {}, true, "build, close"},
        {"build, first character", 13, 0, [] {}, true, "build, close"},
        {"dismantle too tired", 14, 5, [] { GlobalParam.PlayerHangryNum = 4; }, true, "alert 7"},
        {"treat too tired", 15, 0, [] { GlobalParam.PlayerHangryNum = 9; }, true, "alert 5"},
        {"treat", 15, 0, [] { GlobalParam.PlayerHangryNum = 10; }, true, "close"},
        {"start an area", 3, 2, [] {}, true, "loading"},
        {"resume", 16, 2, [] {}, true, "loading"},
        {"rest", 17, 0, [] {}, true, "close, black"},
        {"no to a safe-house question", 7, 0, [] {}, false, "close"},
    };
    for (const auto& c : cases) {
        SetUp();
        c.arrange();
        Ask(c.type, c.p1, 0);
        if (c.first)
            dialog->Button1();
        else
            dialog->Button2();
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Calls(), c.calls);
    }
}

// 150 + 80 would be 230, so the maximum of 200 decides the result, and stamina falls from 30 to
// 20. The double's CloseYesNoWindow only records, so the window flag has to be down without the
// hub's help.
TEST_F(HubDialogTest, TreatingHealsAndCostsStamina) {
    GlobalParam.PlayerMaxHP = 200;
    GlobalParam.PlayerHP = 150;
    GlobalParam.PlayerHangryNum = 30;
    Ask(15, 0, 0);
    dialog->Button1();
    EXPECT_EQ(GlobalParam.PlayerHP, 200) << "LIFE + 80, capped";
    EXPECT_EQ(GlobalParam.PlayerHangryNum, 20);
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
}

// The result shown at the safe house (after a rest that ends a left run) only closes; after a
// survival result it fades and reloads the safe house to show the belongings given back.
TEST_F(HubDialogTest, TheResultAtTheSafeHouseClosesOrReloads) {
    for (bool survival : {false, true}) {
        SetUp();
        // Fills setting->resultWindow, which is read on the next line, and puts the continue
        // button under the scene's root. It is repeated per pass because SetUp has just replaced
        // the scene.
        BuildResultWindows(*home, home->Root(), setting);
        ResultWindow* w = setting->resultWindow;
        GlobalParam.sabaibalModeFlg = survival;
        w->ShowResult(false);
        // Raised by hand so that finding it lowered afterwards proves the click did it.
        GlobalParam.yesNoWindowShowFlg = true;
        ASSERT_TRUE(home->Root().Find("result.continue")->Click());
        SCOPED_TRACE(survival ? "survival" : "plain");
        EXPECT_FALSE(w->window->active);
        EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
        EXPECT_EQ(Prefs::GetInt("ADCount"), 1);
        EXPECT_EQ(Calls(), survival ? "loading" : "");
        // The scene change is only scheduled at this point; no frame runs in this test, so the
        // pending call can still be seen.
        EXPECT_EQ(w->IsInvoking("ChangeSean"), survival);
    }
}
