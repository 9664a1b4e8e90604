/*
 * Shows help as one flat run of pages, each tagged with the number of its topic. Opening a topic
 * searches for its first page, and ShowText then displays it and decides which paging buttons are
 * visible by looking at the neighbouring pages' topics. The next and back handlers repeat that
 * comparison before they move. The open topic and the current page are kept in nowID and
 * nowTextNum, so the topic must be set before a page is shown. Widgets that are null are skipped
 * throughout.
 */
#include "services/HelpControoler.h"

#include <cstdlib>

#include "platform/ui/Widgets.h"
#include "services/SoundController.h"
#include "services/ServiceSettings.h"
#include "state/GlobalParam.h"

// Indexed by topic number, in the same order as the English titles; moving a title in one list
// means moving it in the other.
const char* const HelpControoler::HelpTitleJP[kTopicNum] = {
    "このゲームの進め方", "各アビリティ能力について", "スタミナについて",         "アイテムBOXについて",
    "レベルについて",     "アイテム生成について",     "パークについて",           "索敵について",
    "探索者について",     "ゲームオーバーについて",   "サバイバルモードについて",
};
const char* const HelpControoler::HelpTitleEn[kTopicNum] = {
    "How to proceed with this game", "About abilities", "About stamina",   "About item BOX",     "About level",
    "About item creation",           "About perks",     "About searching", "About the explorer", "About gameover",
    "About Survival Mode",
};
// Pages of one topic must stay next to each other and in reading order: the search stops at the
// first match, and paging looks only one row ahead or behind. Rows 0 to 4 belong to topic 0, rows
// 5 to 10 to topic 1 and rows 11 to 13 to topic 2. A page placed away from its group could not be
// reached with the buttons.
const char* const HelpControoler::HelpTextJP[kPageNum][2] = {
    {"このゲームの目的は錬金城の最上階に潜む異世界の神を倒すことです", "0"},
    {"このゲームに出てくる敵は強く、簡単にはかてません", "0"},
    {"索敵を使いつつ無用な戦闘はなるべく避けながらダンジョンに落ちているアイテムを回収しましょう", "0"},
    {"アイテムが集まれば強力な武器や防具を生成することができるようになります", "0"},
    {"装備品が整うまではあまりダンジョンの奥までは行かず、こまめに隠れ家に戻るようにしましょう", "0"},
    {"[冷静さ]\n索敵の成功率が上がる\n隠れるの成功率が上がる\nやり過ごすの成功率が上がる\n逃げるの成功率が上がる", "1"},
    {"[生命力]\nLIFEの最大値が上がる\nスタミナの最大値が上がる", "1"},
    {"[筋力]\n物理攻撃のダメージが上がる", "1"},
    {"[錬金力]\n生成した武器と防具の耐久力が上がる", "1"},
    {"[器用さ]\n開錠の成功率が上がる\n全ての攻撃の命中率が上がる\nクリティカルの発生率が上がる", "1"},
    {"[運]\nアイテムの発見率が上がる\n攻撃の回避率が上がる\n敵のクリティカル発生率が下がる\nやり過ごすの成功率が上がる", "1"},
    {"スタミナはダンジョン内を進んだり索敵を行うことで減少します", "2"},
    {"スタミナがなくなるとLIFEが減少し始めるので注意が必要です", "2"},
    {"スタミナはアイテムで回復することができます", "2"},
    {"アイテムBOXに入れたアイテムはゲームオーバーになっても消えません", "3"},
    {"すぐに使わない貴重なアイテムはアイテムBOXに入れておきましょう", "3"},
    {"戦闘に勝利すると経験値が手に入ります", "4"},
    {"経験値がたまるとレベルアップし、成長ポイントを獲得します", "4"},
    {"レベルが上がると敵に与えるダメージや最大LIFE、最大スタミナ値も少しだけ増加します", "4"},
    {"ただし、ゲームオーバーになるとレベルは1に戻ります", "4"},
    {"素材を揃えることでアイテムを生成することができます", "5"},
    {"素材に使用したアイテムは消滅します", "5"},
    {"パークは装備することで特殊な効果をプレイヤーに付与してくれます", "6"},
    {"パークはパークガチャを引くことで手に入ります", "6"},
    {"ガチャから手に入るパークの効果値はランダムで決定されますが、レアリティが高い方が効果値は高くなります", "6"},
    {"装備できるパークの数は最大4つです", "6"},
    {"索敵が成功すると、先に何が潜んでいるのかを判別することができます", "7"},
    {"モンスターまたは探索者がいた場合は隠れることができるようになります", "7"},
    {"隠れることが成功すればそのままやり過ごしたり不意打ちをしたりすることができます", "7"},
    {"また、モンスターがいることがわかっている状態で先へ進むと先制攻撃を行うことができます", "7"},
    {"ダンジョン内にはモンスター以外にダンジョン内を物色している探索者に出会うことがあります", "8"},
    {"探索者はプレゼントをくれたりトレードをしてくれたりと友好的な場合が多いですが、稀に攻撃を仕掛けてくる探索者もいるので注意が必要です",
     "8"},
    {"探索中にLIFEが0になるとゲームオーバーになります", "9"},
    {"進行度に応じた成長ポイントを獲得できますが、持っていたアイテムはロストします", "9"},
    {"またレベルも1に戻ってしまいます", "9"},
    {"サバイバルモードは限界までダンジョンを進むモードです", "10"},
    {"サバイバルモードは所持アイテムとアイテムBOXが空の状態で始まります。", "10"},
    {"サバイバルモード中はスペシャルポイントでアイテムを交換することができなくなります", "10"},
    {"サバイバルモード中に手に入れたアイテムはサバイバルモード終了時に全て消滅します", "10"},
};
// Rows pair with the Japanese grid by index alone. PageTopic reads the topic column of the
// Japanese grid, so a page inserted, removed or moved here needs the same change there, or English
// text appears under the wrong topic.
const char* const HelpControoler::HelpTextEn[kPageNum][2] = {
    {"The goal of this game is to defeat the otherworldly god lying in wait on the top floor of Vaderez Evodiz. ", "0"},
    {"The monsters in this game are powerful and not easily defeated. ", "0"},
    {"Use scouting and progress carefully through the dungeon, avoiding reckless battles and collecting fallen items. ", "0"},
    {"Collect items and you can transmute powerful weapons and armor. ", "0"},
    {"Avoid going too deep into the dungeon until you have good equipment, and return to your hiding place frequently. ", "0"},
    {"[Composure]\nIncreases success rate of enemy detection.\nIncreases success rate of hiding.\nIncreases success rate of passing by undetected.\nIncreases success rate of running.",
     "1"},
    {"[Life force]\nIncreases maximum life points.\nIncreases maximum stamina points. ", "1"},
    {"[Strength]\nIncreases physical attack damage. ", "1"},
    {"[Alchemy ability]\nIncreases the durability of transmuted weapons and armor.", "1"},
    {"[Dexterity]\nIncreases success rate of lock picking.\nIncreases accuracy for all attacks.\nIncreases rate of critical hits.",
     "1"},
    {"[Luck]\nIncreases rate for finding items.\nIncreases chance to evade an attack.\nReduces enemies' rate of critical hits.\nIncreases success rate of passing by undetected.",
     "1"},
    {"Stamina points are expended when you go deeper into the dungeon or carry out scouting. ", "2"},
    {"If you run out of stamina, your life points will be expended instead, so be careful. ", "2"},
    {"Stamina can be recovered using items. ", "2"},
    {"Items placed inside an item box will not be lost even if you die. ", "3"},
    {"Put precious items that you won't be using into an item box for safety. ", "3"},
    {"If you win a battle, you will earn experience points. ", "4"},
    {"Build up enough experience points and you will level up, earning growth points. ", "4"},
    {"With each level, the damage you deal to enemies, as well as your maximum life points and stamina points, will increase a little. ",
     "4"},
    {"However, if you die, you will drop back down to level 1. ", "4"},
    {"Gather the right materials to transmute items. ", "5"},
    {"Materials used for transmutation will be lost.", "5"},
    {"Perks provide special bonuses to the player when equipped. ", "6"},
    {"Perks are acquired from the Perk Machine. ", "6"},
    {"The effect values of the perks are determined at random, with perks that have a higher rarity rating given higher values. ",
     "6"},
    {"The maximum number of perks you can equip at a time is 4. ", "6"},
    {"If your scouting is successful, you can figure out what lies ahead in the dungeon. ", "7"},
    {"If you discover monsters or explorers, you can hide from them. ", "7"},
    {"If your hiding is successful, you can either pass by or launch a surprise attack. ", "7"},
    {"Also, if you know a monster is ahead when you move forward, you will be able to attack with a pre-emptive strike. ", "7"},
    {"In addition to monsters, you will sometimes encounter explorers searching the dungeon for treasure. ", "8"},
    {"Although most explorers are friendly and give you presents or accept trades, some of them will attack you, so be careful. ",
     "8"},
    {"If your life points drop to 0 while you are exploring, you will die. ", "9"},
    {"Although you will be awarded growth points based on your progress level, all the items you were carrying will be lost. ",
     "9"},
    {"Also, your level will be reset to 1. ", "9"},
    {"In survival mode, you push yourself to the limits as you try to progress as far as possible in the dungeon.", "10"},
    {"In survival mode, you begin with no items in your possession and an empty item box.", "10"},
    {"You cannot exchange special points for items in survival mode.", "10"},
    {"Any items you collect while in survival mode will be lost at the end of the run.", "10"},
};

int HelpControoler::PageTopic(int num) {
    // Callers may ask for the page before the first or after the last. The -1 they get matches no
    // real topic, which is what stops paging at both ends of the grid.
    if (num < 0 || num >= kPageNum) return -1;
    const char* s = HelpTextJP[num][1];
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    // The whole string has to be a number: text without digits leaves end at the start, and
    // something like "7a" leaves it on the letter. Both give -1, while "10" is consumed completely
    // and gives 10.
    return (end == s || *end != '\0') ? -1 : static_cast<int>(v);
}

void HelpControoler::ShowHelpList() {
    // Comes first because the pointers used below belong to widgets that are made on the first
    // opening.
    buildWidgets();
    if (helpListWindow) helpListWindow->active = true;
    if (textWindow) textWindow->active = false;
    // Titles are set on every opening, so a language changed in the meantime shows up here.
    // Language 1 selects English and any other value Japanese.
    for (int k = 0; k < kTopicNum; ++k)
        if (titleLabel[k]) titleLabel[k]->SetText(GlobalParam.langage == 1 ? HelpTitleEn[k] : HelpTitleJP[k]);
}

// Opens a topic at its first page. For topic 3, pages 0 to 13 do not match and page 14 does, so
// startNum becomes 14. ShowText(14) then hides the back button, because page 13 belongs to topic
// 2, and shows the next button, because page 15 is still topic 3.
void HelpControoler::InstanceText(HelpTopic ID) {
    startNum = 0;
    // Has to be set before ShowText runs, which compares the neighbouring pages with it.
    nowID = ID;
    if (helpListWindow) helpListWindow->active = false;
    if (textWindow) textWindow->active = true;
    const int topic = Num(ID);
    // Keeps an out-of-range topic from indexing past the title arrays; it gets an empty title
    // instead.
    const bool known = topic >= 0 && topic < kTopicNum;
    if (TitleLabel) TitleLabel->SetText(known ? (GlobalParam.langage == 1 ? HelpTitleEn[topic] : HelpTitleJP[topic]) : "");
    for (int num = 0; num < kPageNum; ++num) {
        if (PageTopic(num) == topic) {
            startNum = num;
            ShowText(num);
            return;
        }
    }
    // A topic without pages keeps its title alone.
    if (TextLabel) TextLabel->SetText("");
    // Both buttons may still be visible from the topic read before, so they are hidden explicitly.
    if (nextButton) nextButton->active = false;
    if (backButton) backButton->active = false;
}

// Every page change ends here, including the first page of a newly opened topic, so the tap sound
// is heard then too. An out-of-range number returns before the sound and leaves the current page
// as it was.
void HelpControoler::ShowText(int num) {
    if (num < 0 || num >= kPageNum) return;
    if (soundController) soundController->SoundPlay(Sfx::Tap);
    nowTextNum = num;
    if (TextLabel) TextLabel->SetText(GlobalParam.langage == 1 ? HelpTextEn[num][0] : HelpTextJP[num][0]);
    // A button is visible only if the page on its side has the same topic. On page 15, the last of
    // topic 3, page 16 belongs to topic 4, so next is hidden and back stays.
    if (backButton) backButton->active = num > 0 && PageTopic(num - 1) == Num(nowID);
    if (nextButton) nextButton->active = num + 1 < kPageNum && PageTopic(num + 1) == Num(nowID);
}

void HelpControoler::NextButton() {
    // The button is hidden on a topic's last page; a stray call stays inside the topic too.
    if (PageTopic(nowTextNum + 1) == Num(nowID)) ShowText(nowTextNum + 1);
}

void HelpControoler::BackButton() {
    // On page 0 this asks for page -1, whose topic is -1, so nothing moves.
    if (PageTopic(nowTextNum - 1) == Num(nowID)) ShowText(nowTextNum - 1);
}

// Goes back from the page view to the topic list rather than closing help altogether. nowID and
// nowTextNum keep their values until another topic is opened.
void HelpControoler::CloseHelpWindow() {
    if (soundController) soundController->SoundPlay(Sfx::Alert);
    if (helpListWindow) helpListWindow->active = true;
    if (textWindow) textWindow->active = false;
}

// The result of Open is dropped, so a failure to open the page gives the player no message.
void HelpControoler::PrivacyPolicyJump() { WebAddresses::Open(WebAddresses::PrivacyPolicy); }

void HelpButton::Button() {
    // The entry only passes on its own topic; until it is linked to a help window, pressing it
    // does nothing.
    if (helpControoler) helpControoler->InstanceText(helpID);
}
