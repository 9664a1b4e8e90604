/*
 * Checks the chat tables both directly and through the two lookup functions, GetChatLine and
 * GetEnemyChatLine. One list pairs each chat kind with its Japanese and English arrays, and the
 * size, quote and lookup tests all walk it, so a kind added there is covered by all three.
 * Separate literal cases pin the wording of chosen lines, because the walking tests would accept a
 * changed sentence.
 */
#include "data/TextData.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>


namespace {

using namespace TextData;

// The arrays are held as plain pointers, which carry no length, so their sizes are stored beside
// them.
struct Situation {
    const char* name;
    ChatKind kind;
    const char* const* jp;
    const char* const* en;
    std::size_t jpSize;
    std::size_t enSize;
};

// The stem is both quoted as the name and pasted into the array names: SITUATION(DeadChatData,
// Dead) uses DeadChatDataJp and DeadChatDataEn. std::size has to be taken here, while the arrays
// are still named directly, since it does not accept the pointers kept in the struct.
#define SITUATION(stem, kind) \
    { #stem, ChatKind::kind, stem##Jp, stem##En, std::size(stem##Jp), std::size(stem##En) }

const Situation kSituations[] = {
    SITUATION(NormalChatData, Normal),
    SITUATION(PlezentChatData, Plezent),
    SITUATION(AsuultChatData, Asuult),
    SITUATION(DeadChatData, Dead),
    SITUATION(HumanAsuultChatData, HumanAsuult),
    SITUATION(HumanRevengeChatData, HumanRevenge),
    SITUATION(HumanTreadOKData, HumanTreadOK),
    SITUATION(HumanTreadNGData, HumanTreadNG),
    SITUATION(HumanWantTreadData, HumanWantTread),
};

#undef SITUATION

bool StartsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }
// The length test must come first: for a shorter s the unsigned subtraction would wrap and compare
// would throw std::out_of_range.
bool EndsWith(const std::string& s, const std::string& p) {
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

TEST(TextDataTest, EverySituationHasSixLinesInBothLanguages) {
    for (const auto& s : kSituations) {
        EXPECT_EQ(s.jpSize, 6u) << s.name;
        EXPECT_EQ(s.enSize, s.jpSize) << s.name;
    }
}

// Japanese lines are bracketed in 「」; English lines open with a double quote and all but the
// present line of character 1 close with one.
TEST(TextDataTest, LinesCarryTheirQuotes) {
    int unclosed = 0;
    for (const auto& s : kSituations) {
        for (int i = 0; i < CHAT_CHARACTER_NUM; ++i) {
            SCOPED_TRACE(std::string(s.name) + " " + std::to_string(i));
            // ASSERT rather than EXPECT, because building a std::string from a null pointer below
            // is undefined.
            ASSERT_NE(s.jp[i], nullptr);
            ASSERT_NE(s.en[i], nullptr);
            const std::string jp = s.jp[i];
            const std::string en = s.en[i];
            EXPECT_TRUE(StartsWith(jp, "「")) << jp;
            EXPECT_TRUE(EndsWith(jp, "」")) << jp;
            EXPECT_TRUE(StartsWith(en, "\"")) << en;
            if (!EndsWith(en, "\"")) ++unclosed;
        }
    }
    // The count and the exact text below work together: one line in total lacks its closing quote,
    // and it has to be this one.
    EXPECT_EQ(unclosed, 1);
    EXPECT_STREQ(PlezentChatDataEn[1], "\"I'll give you this. ");
}

TEST(TextDataTest, SpotLines) {
    struct Case {
        const char* actual;
        const char* expected;
    };
    const Case cases[] = {
        {NormalChatDataJp[0], "「この城は不気味ね・・・長居はしないようにしないと・・・」"},
        {NormalChatDataJp[3], "「・・・・」"},
        {NormalChatDataEn[5], "\"Hey, you... do you know anything about alchemy?\""},
        {PlezentChatDataJp[4], "「こんなもんでよければ持っていきな」"},
        {AsuultChatDataEn[0], "\"Wh-What do you think you're doing?!\""},
        {DeadChatDataJp[1], "「わ・・・私の魂は・・・騎士団と・・共に・・・」"},
        {DeadChatDataEn[4], "\"You scum... why do I have to die in a place like this...?\""},
        {HumanAsuultChatDataJp[5], "「錬金の術、・・・貴様何か知っているな！？」"},
        {HumanRevengeChatDataEn[2], "\"I sense wickedness in you. This is the end of the line.\""},
        {HumanTreadOKDataJp[3], "「さて、何が欲しいのか」"},
        {HumanTreadNGDataEn[3], "\"Don't depend on others.\""},
        {HumanWantTreadDataJp[2], "「少しものがいるのだ。どうだ、お前の持ち物を見せてくれないか？」"},
        {HumanWantTreadDataEn[4], "\"Heheh... won't you let me have a look at what you've got?\""},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.actual, c.expected);
    // Character 3's wordless plain line has a wordless English counterpart.
    EXPECT_STREQ(NormalChatDataEn[3], "\"...\"");
}

TEST(ChatLineTest, EachKindReadsItsOwnArrayInTheAskedLanguage) {
    for (const auto& s : kSituations) {
        for (int lang = 0; lang < 2; ++lang) {
            for (int i = 0; i < CHAT_CHARACTER_NUM; ++i) {
                // This compares pointers, not text, so the lookup must hand back the table's own
                // entry and not a copy.
                EXPECT_EQ(GetChatLine(s.kind, i, data::LangOf(lang)), lang == 1 ? s.en[i] : s.jp[i]) << s.name << " " << i;
            }
        }
    }
}

TEST(ChatLineTest, OutOfRangeChatNumberReadsEmpty) {
    // -1 and 6 lie just outside the valid 0 to 5. EXPECT_STREQ tells a null pointer from "", so
    // the result must be a real empty string.
    for (int chat : {-1, 6}) EXPECT_STREQ(GetChatLine(ChatKind::Normal, chat, data::Lang::Jp), "") << chat;
}

TEST(ChatLineTest, AnOpponentSpeaksWithItsChatCharacter) {
    struct Case {
        int enemyID;
        int langage;
        const char* line;
    };
    const Case cases[] = {
        {23, 0, "「な、なんのつもり！？」"},
        {24, 1, "\"Picking a fight with me? You fool...\""},
        {28, 0, "「愚か者め。返り討ちにしてやろう」"},
        {0, 0, ""},  // a monster has no lines
        {-1, 1, ""},  // no opponent
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(GetEnemyChatLine(ChatKind::Asuult, c.enemyID, data::LangOf(c.langage)), c.line) << c.enemyID;
    }
}

}  // namespace
