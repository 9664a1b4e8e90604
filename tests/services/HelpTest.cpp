/*
 * Checks the help window's texts in both languages, its paging inside one topic, the privacy link,
 * and the check that decides which web addresses get opened. Two tables hold the expected titles
 * and pages; the first test walks them once per language, calling the window's methods directly,
 * while the paging test reaches them through taps. The fixture tests load "Home" before anything
 * else, because the help window and the tapped nodes belong to that scene. The last test needs no
 * scene and puts in an opener of its own.
 */
#include "ServiceFixture.h"
#include "services/HelpControoler.h"

namespace {
// The topic number picks the label in titleLabel that must carry this title, so it has to match
// the window's own numbering.
struct TitleCase {
    int topic;
    const char* jp;
    const char* en;
};
// Rows stand in topic order, because the first test also takes kTitles[3] by position as the title
// of HelpTopic::ItemBox. A row put in ahead of it would make that check compare with the wrong
// title.
const TitleCase kTitles[] = {
    {0, "このゲームの進め方", "How to proceed with this game"},
    {1, "各アビリティ能力について", "About abilities"},
    {2, "スタミナについて", "About stamina"},
    {3, "アイテムBOXについて", "About item BOX"},
    {4, "レベルについて", "About level"},
    {5, "アイテム生成について", "About item creation"},
    {6, "パークについて", "About perks"},
    {7, "索敵について", "About searching"},
    {8, "探索者について", "About the explorer"},
    {9, "ゲームオーバーについて", "About gameover"},
    {10, "サバイバルモードについて", "About Survival Mode"},
};

// Page numbers run on through the topics instead of restarting at 0, so a page alone decides its
// topic. The pair is spelled out here to check that mapping: page 20, for instance, belongs to
// topic 5.
struct PageCase {
    int page;
    int topic;
    const char* jp;
    const char* en;
};
// The texts are compared exactly, so line breaks and the space that ends many English rows count.
// The number of rows per topic must also agree with the page counts in the paging test: topic 0
// has pages 0 to 4, which makes 5, and topic 1 has pages 5 to 10, which makes 6.
const PageCase kPages[] = {
    {0, 0, "このゲームの目的は錬金城の最上階に潜む異世界の神を倒すことです",
     "The goal of this game is to defeat the otherworldly god lying in wait on the top floor of Vaderez Evodiz. "},
    {1, 0, "このゲームに出てくる敵は強く、簡単にはかてません",
     "The monsters in this game are powerful and not easily defeated. "},
    {2, 0, "索敵を使いつつ無用な戦闘はなるべく避けながらダンジョンに落ちているアイテムを回収しましょう",
     "Use scouting and progress carefully through the dungeon, avoiding reckless battles and collecting fallen items. "},
    {3, 0, "アイテムが集まれば強力な武器や防具を生成することができるようになります",
     "Collect items and you can transmute powerful weapons and armor. "},
    {4, 0, "装備品が整うまではあまりダンジョンの奥までは行かず、こまめに隠れ家に戻るようにしましょう",
     "Avoid going too deep into the dungeon until you have good equipment, and return to your hiding place frequently. "},
    {5, 1, "[冷静さ]\n索敵の成功率が上がる\n隠れるの成功率が上がる\nやり過ごすの成功率が上がる\n逃げるの成功率が上がる",
     "[Composure]\nIncreases success rate of enemy detection.\nIncreases success rate of hiding.\nIncreases success rate of passing by undetected.\nIncreases success rate of running."},
    {6, 1, "[生命力]\nLIFEの最大値が上がる\nスタミナの最大値が上がる",
     "[Life force]\nIncreases maximum life points.\nIncreases maximum stamina points. "},
    {7, 1, "[筋力]\n物理攻撃のダメージが上がる", "[Strength]\nIncreases physical attack damage. "},
    {8, 1, "[錬金力]\n生成した武器と防具の耐久力が上がる",
     "[Alchemy ability]\nIncreases the durability of transmuted weapons and armor."},
    {9, 1, "[器用さ]\n開錠の成功率が上がる\n全ての攻撃の命中率が上がる\nクリティカルの発生率が上がる",
     "[Dexterity]\nIncreases success rate of lock picking.\nIncreases accuracy for all attacks.\nIncreases rate of critical hits."},
    {10, 1, "[運]\nアイテムの発見率が上がる\n攻撃の回避率が上がる\n敵のクリティカル発生率が下がる\nやり過ごすの成功率が上がる",
     "[Luck]\nIncreases rate for finding items.\nIncreases chance to evade an attack.\nReduces enemies' rate of critical hits.\nIncreases success rate of passing by undetected."},
    {11, 2, "スタミナはダンジョン内を進んだり索敵を行うことで減少します",
     "Stamina points are expended when you go deeper into the dungeon or carry out scouting. "},
    {12, 2, "スタミナがなくなるとLIFEが減少し始めるので注意が必要です",
     "If you run out of stamina, your life points will be expended instead, so be careful. "},
    {13, 2, "スタミナはアイテムで回復することができます", "Stamina can be recovered using items. "},
    {14, 3, "アイテムBOXに入れたアイテムはゲームオーバーになっても消えません",
     "Items placed inside an item box will not be lost even if you die. "},
    {15, 3, "すぐに使わない貴重なアイテムはアイテムBOXに入れておきましょう",
     "Put precious items that you won't be using into an item box for safety. "},
    {16, 4, "戦闘に勝利すると経験値が手に入ります", "If you win a battle, you will earn experience points. "},
    {17, 4, "経験値がたまるとレベルアップし、成長ポイントを獲得します",
     "Build up enough experience points and you will level up, earning growth points. "},
    {18, 4, "レベルが上がると敵に与えるダメージや最大LIFE、最大スタミナ値も少しだけ増加します",
     "With each level, the damage you deal to enemies, as well as your maximum life points and stamina points, will increase a little. "},
    {19, 4, "ただし、ゲームオーバーになるとレベルは1に戻ります", "However, if you die, you will drop back down to level 1. "},
    {20, 5, "素材を揃えることでアイテムを生成することができます", "Gather the right materials to transmute items. "},
    {21, 5, "素材に使用したアイテムは消滅します", "Materials used for transmutation will be lost."},
    {22, 6, "パークは装備することで特殊な効果をプレイヤーに付与してくれます",
     "Perks provide special bonuses to the player when equipped. "},
    {23, 6, "パークはパークガチャを引くことで手に入ります", "Perks are acquired from the Perk Machine. "},
    {24, 6, "ガチャから手に入るパークの効果値はランダムで決定されますが、レアリティが高い方が効果値は高くなります",
     "The effect values of the perks are determined at random, with perks that have a higher rarity rating given higher values. "},
    {25, 6, "装備できるパークの数は最大4つです", "The maximum number of perks you can equip at a time is 4. "},
    {26, 7, "索敵が成功すると、先に何が潜んでいるのかを判別することができます",
     "If your scouting is successful, you can figure out what lies ahead in the dungeon. "},
    {27, 7, "モンスターまたは探索者がいた場合は隠れることができるようになります",
     "If you discover monsters or explorers, you can hide from them. "},
    {28, 7, "隠れることが成功すればそのままやり過ごしたり不意打ちをしたりすることができます",
     "If your hiding is successful, you can either pass by or launch a surprise attack. "},
    {29, 7, "また、モンスターがいることがわかっている状態で先へ進むと先制攻撃を行うことができます",
     "Also, if you know a monster is ahead when you move forward, you will be able to attack with a pre-emptive strike. "},
    {30, 8, "ダンジョン内にはモンスター以外にダンジョン内を物色している探索者に出会うことがあります",
     "In addition to monsters, you will sometimes encounter explorers searching the dungeon for treasure. "},
    {31, 8,
     "探索者はプレゼントをくれたりトレードをしてくれたりと友好的な場合が多いですが、稀に攻撃を仕掛けてくる探索者もいるので注意が必要です",
     "Although most explorers are friendly and give you presents or accept trades, some of them will attack you, so be careful. "},
    {32, 9, "探索中にLIFEが0になるとゲームオーバーになります",
     "If your life points drop to 0 while you are exploring, you will die. "},
    {33, 9, "進行度に応じた成長ポイントを獲得できますが、持っていたアイテムはロストします",
     "Although you will be awarded growth points based on your progress level, all the items you were carrying will be lost. "},
    {34, 9, "またレベルも1に戻ってしまいます", "Also, your level will be reset to 1. "},
    {35, 10, "サバイバルモードは限界までダンジョンを進むモードです",
     "In survival mode, you push yourself to the limits as you try to progress as far as possible in the dungeon."},
    {36, 10, "サバイバルモードは所持アイテムとアイテムBOXが空の状態で始まります。",
     "In survival mode, you begin with no items in your possession and an empty item box."},
    {37, 10, "サバイバルモード中はスペシャルポイントでアイテムを交換することができなくなります",
     "You cannot exchange special points for items in survival mode."},
    {38, 10, "サバイバルモード中に手に入れたアイテムはサバイバルモード終了時に全て消滅します",
     "Any items you collect while in survival mode will be lost at the end of the run."},
};
}  // namespace

// Every title and page, in both languages, as the help window shows them.
TEST_F(ServiceFixture, HelpTextsInBothLanguages) {
    // Language 0 expects the Japanese column and 1 the English one; the conditional expressions
    // below rely on these two values.
    for (int lang = 0; lang <= 1; ++lang) {
        // The language is set before the scene loads and the window opens, so the titles read
        // below come from a window set up under it.
        GlobalParam.langage = lang;
        Load("Home");
        ServiceWindows::OpenHelp(&Setting());
        HelpControoler& help = *Setting().helpControoler;
        for (const TitleCase& t : kTitles) EXPECT_EQ(help.titleLabel[t.topic]->Text(), lang ? t.en : t.jp) << t.topic;
        for (const PageCase& p : kPages) {
            // ShowText is called here without opening the topic first, so the current topic is set
            // by hand to match the page.
            help.nowID = static_cast<HelpTopic>(p.topic);
            help.ShowText(p.page);
            EXPECT_EQ(Text("help.text"), lang ? p.en : p.jp) << "page " << p.page;
            EXPECT_EQ(HelpControoler::PageTopic(p.page), p.topic);
        }
        // This goes through the call that opens a topic by its id, and so checks the page window's
        // title rather than the label in the list.
        help.InstanceText(HelpTopic::ItemBox);
        EXPECT_EQ(Text("help.title"), lang ? kTitles[3].en : kTitles[3].jp);
    }
}

// Paging through one topic with the window's own buttons: never into a neighbouring topic.
TEST_F(ServiceFixture, HelpPagingStaysInsideTheTopic) {
    struct Case {
        int topic;
        int pages;
    };
    // These include the first and the last topic. After topic 10 there is no page left at all,
    // while after topic 0 the next page exists but belongs to topic 1, so the two ends test
    // different limits.
    const Case cases[] = {{0, 5}, {1, 6}, {5, 2}, {8, 2}, {10, 4}};
    Load("Home");
    Tap("help");
    // A fatal check, since the loop below can only pick topics from the open list.
    ASSERT_TRUE(Shown("help.list"));
    for (const Case& c : cases) {
        Tap("help.topic" + std::to_string(c.topic));
        EXPECT_FALSE(Shown("help.list"));
        EXPECT_EQ(Target("help.back"), nullptr) << "topic " << c.topic << " opens on its first page";
        // Counting starts at 1 because the first page is already on screen. Topic 5 has two pages,
        // so one tap on next must end the loop with 2.
        int shown = 1;
        // The loop runs for as long as a next button is on offer. Checking the topic after each
        // tap catches a step into a neighbour at the page where it happens, where the final count
        // would only show that something was off.
        while (Target("help.next")) {
            Tap("help.next");
            ++shown;
            EXPECT_EQ(HelpControoler::PageTopic(Setting().helpControoler->nowTextNum), c.topic);
        }
        EXPECT_EQ(shown, c.pages) << "topic " << c.topic;
        // Back to the first page, then no further.
        for (int k = 1; k < c.pages; ++k) Tap("help.back");
        EXPECT_EQ(Target("help.back"), nullptr);
        // With no back button left to tap, the handler is called directly. It has to hold the
        // limit itself: the page number must stay at startNum, the first page of the topic.
        Setting().helpControoler->BackButton();
        EXPECT_EQ(Setting().helpControoler->nowTextNum, Setting().helpControoler->startNum);
        // Closing the page returns to the list, which the next case needs in order to tap its own
        // topic.
        Tap("help.page.close");
        EXPECT_TRUE(Shown("help.list"));
    }
    Tap("help.close");
    EXPECT_FALSE(Shown("helpWindow"));
}

TEST_F(ServiceFixture, HelpTopicWithoutPagesShowsItsTitleAlone) {
    Load("Home");
    Tap("help");
    HelpControoler& help = *Setting().helpControoler;
    // Topic 11 has no row in the tables above. The page must still open, with an empty text and
    // neither button, instead of showing a page of another topic.
    help.InstanceText(static_cast<HelpTopic>(11));  // a number past the last topic
    EXPECT_TRUE(Shown("help.page"));
    EXPECT_EQ(Target("help.next"), nullptr);
    EXPECT_EQ(Target("help.back"), nullptr);
    EXPECT_EQ(Text("help.text"), "");
}

TEST_F(ServiceFixture, PrivacyPolicyOpensTheConfiguredWebPage) {
    Load("Home");
    Tap("help");
    Tap("privacy");
    // Fatal, because the next line reads element 0. The count also shows that one tap opens one
    // page and not two.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], WebAddresses::PrivacyPolicy);
}

TEST(WebAddressTest, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {{"https://example.org/privacy", true},
                          {"http://example.org", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"https://", false},
                          {"https://a b", false},
                          {"https://x/;rm$(id)`id`", true},
                          {"https://x\n", false},
                          {"", false},
                          {"HTTPS//x", false}};
    for (const Case& c : cases) EXPECT_EQ(WebAddresses::IsWebAddress(c.url), c.ok) << c.url;
    std::vector<std::string> got;
    // The opener records addresses instead of showing them. It holds a reference to the local
    // vector, so it must be taken out again before this test returns.
    WebAddresses::UseOpener([&got](const std::string& u) {
        got.push_back(u);
        return true;
    });
    // A refused address must not reach the opener at all, which the count of 1 further down
    // confirms after both calls.
    EXPECT_FALSE(WebAddresses::Open("ftp://example.org"));
    EXPECT_TRUE(WebAddresses::Open(WebAddresses::StorePage));
    // Without this the opener would stay installed with a reference to a vector that no longer
    // exists.
    WebAddresses::UseOpener(nullptr);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], WebAddresses::StorePage);
}
