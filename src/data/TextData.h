#pragma once
#include <string>

#include "data/Lang.h"

// The spoken lines of the six survivor characters, one array per situation and language, indexed
// by the speaker's chat character (EnemyData column COL_CHAT). Fixed data; never written.
// Japanese lines carry their 「」 brackets, English lines their opening double quote.

namespace TextData {

constexpr int CHAT_CHARACTER_NUM = 6;

extern const char* const NormalChatDataJp[CHAT_CHARACTER_NUM];  // talked to, nothing happens
extern const char* const PlezentChatDataJp[CHAT_CHARACTER_NUM];  // gives a present
extern const char* const AsuultChatDataJp[CHAT_CHARACTER_NUM];  // attacked by the player
extern const char* const DeadChatDataJp[CHAT_CHARACTER_NUM];  // killed
extern const char* const HumanAsuultChatDataJp[CHAT_CHARACTER_NUM];  // attacks the player
extern const char* const HumanRevengeChatDataJp[CHAT_CHARACTER_NUM];  // attacks in revenge for killed survivors
extern const char* const HumanTreadOKDataJp[CHAT_CHARACTER_NUM];  // accepts a trade
extern const char* const HumanTreadNGDataJp[CHAT_CHARACTER_NUM];  // refuses a trade
extern const char* const HumanWantTreadDataJp[CHAT_CHARACTER_NUM];  // asks for a trade

extern const char* const NormalChatDataEn[CHAT_CHARACTER_NUM];
extern const char* const PlezentChatDataEn[CHAT_CHARACTER_NUM];
extern const char* const AsuultChatDataEn[CHAT_CHARACTER_NUM];
extern const char* const DeadChatDataEn[CHAT_CHARACTER_NUM];
extern const char* const HumanAsuultChatDataEn[CHAT_CHARACTER_NUM];
extern const char* const HumanRevengeChatDataEn[CHAT_CHARACTER_NUM];
extern const char* const HumanTreadOKDataEn[CHAT_CHARACTER_NUM];
extern const char* const HumanTreadNGDataEn[CHAT_CHARACTER_NUM];
extern const char* const HumanWantTreadDataEn[CHAT_CHARACTER_NUM];

// The nine situations, in the order of the arrays above.
enum class ChatKind {
    Normal,
    Plezent,
    Asuult,
    Dead,
    HumanAsuult,
    HumanRevenge,
    HumanTreadOK,
    HumanTreadNG,
    HumanWantTread,
};

// The line of chat character chatNum for a situation; "" for a chat number outside 0..5 (a
// monster's -1).
const char* GetChatLine(ChatKind kind, int chatNum, data::Lang lang);
// The same for an opponent (the chat character of enemyID); "" for a monster.
const char* GetEnemyChatLine(ChatKind kind, int enemyID, data::Lang lang);

// English articles before a name put into a sentence: "a Goblin", "an Ogre", "an Iron Sword",
// "an UNKNOWN" (by the sound of its first letter; "a Unicorn", "a One-eyed ..." and "an hour"
// are told apart by their first letters too). `capital` starts a sentence.
std::string WithA(const std::string& name, bool capital = false);
// Only the article ("a" or "an"), for a name that colour markup sets apart.
const char* AOrAn(const std::string& name);
// "the " before a name that does not carry its own article: "the Extra Dungeon", and "The
// Vaderez Evodiz 1F" becomes "the Vaderez Evodiz 1F" inside a sentence.
std::string WithThe(const std::string& name, bool capital = false);

}  // namespace TextData
