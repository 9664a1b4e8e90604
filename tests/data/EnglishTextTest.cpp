// The English texts a player reads everywhere: articles before names, the opening's pages and
// the help titles as corrected. The Japanese texts stand as they are.
#include <gtest/gtest.h>

#include <string>

#include "data/EnemyData.h"
#include "data/GameData.h"
#include "data/TextData.h"
#include "services/HelpControoler.h"
#include "story/OpningControoler.h"

TEST(EnglishText, ANameTakesTheArticleItsFirstSoundWants) {
    struct Case {
        const char* name;
        bool capital;
        const char* expected;
    };
    // The first letter does not settle the article: Unicorn Horn and One-eyed Ghoul start with a
    // consonant sound and take "a", while the silent h of Hourglass takes "an". UNKNOWN and
    // Unicorn both start with U and want different articles, so a rule on that letter alone breaks
    // one of them.
    const Case cases[] = {
        {"Explorer", false, "an Explorer"},
        {"Ogre", false, "an Ogre"},
        {"Iron Sword", false, "an Iron Sword"},
        {"UNKNOWN", true, "An UNKNOWN"},
        {"Elemental Stone", false, "an Elemental Stone"},
        {"Wererat", true, "A Wererat"},
        {"Club", false, "a Club"},
        {"Book of Fire", false, "a Book of Fire"},
        {"Unicorn Horn", false, "a Unicorn Horn"},
        {"One-eyed Ghoul", false, "a One-eyed Ghoul"},
        {"Hourglass", false, "an Hourglass"},
        {"", false, "a "},
    };
    for (const Case& c : cases) EXPECT_EQ(TextData::WithA(c.name, c.capital), c.expected) << c.name;
    // AOrAn gives the bare article, whereas WithA adds the space and the name, which is why an
    // empty name yields "a " above.
    EXPECT_STREQ(TextData::AOrAn("Iron Sword"), "an");
    EXPECT_STREQ(TextData::AOrAn("Potion"), "a");
}

TEST(EnglishText, AnAreaNameIsNotGivenASecondThe) {
    // Every English area name, as the floor questions put it into their sentences.
    const char* const expected[] = {"the Vaderez Evodiz 1F", "the Vaderez Evodiz 2F", "the Vaderez Evodiz 3F",
                                    "the Vaderez Evodiz 4F", "the Extra Dungeon",     "the Survival Mode"};
    for (int area = 0; area < 6; ++area) EXPECT_EQ(TextData::WithThe(GameData::areaNameEn[area]), expected[area]) << area;
    // The name already opens with "The", so none is added; the flag asks for the capital that
    // starts a sentence.
    EXPECT_EQ(TextData::WithThe("The Vaderez Evodiz 1F", true), "The Vaderez Evodiz 1F");
}

TEST(EnglishText, CorrectedStoryAndHelpTexts) {
    struct Case {
        const char* where;
        // Held as a std::string so that EXPECT_EQ compares the characters and not two pointers.
        std::string text;
        const char* expected;
    };
    // Pages are labelled from 1, so page 8 is index 7; help titles are labelled by their index.
    const Case cases[] = {
        {"opening page 8", OpningControoler::TyutorealTextEN[7][0],
         "The god he summoned\n\nkilled the King of Alchemy,\nLaid ruin to his kingdom,\n\nAnd brought darkness to the world. "},
        {"opening page 12", OpningControoler::TyutorealTextEN[11][0],
         "His father, the King of Alchemy,\n\npassed the art on to him,\n\nAnd he returned to get his revenge,"},
        {"help title 1", HelpControoler::HelpTitleEn[1], "About abilities"},
        {"help title 6", HelpControoler::HelpTitleEn[6], "About perks"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected) << c.where;
}
