/*
 * Holds the survivors' spoken lines and the small helpers that put an English article before a
 * name. A chat lookup starts at GetEnemyChatLine, which turns an opponent into a speaker number,
 * or directly at GetChatLine, which checks that number, lets Table choose the array for the
 * situation and language, and indexes it. The article helpers are separate from the chat lines:
 * AOrAn and WithA share the vowel test in VowelSound, while WithThe only looks for an article
 * already present. The functions keep no state between calls, so they can be called in any order.
 */
#include "data/TextData.h"

#include <cctype>

#include "data/EnemyData.h"

namespace TextData {

// clang-format off
const char* const NormalChatDataJp[CHAT_CHARACTER_NUM] = {
    "「この城は不気味ね・・・長居はしないようにしないと・・・」",  // 0
    "「私は皇帝の命令でこの城を調査しているのだ」",  // 1
    "「この城は危険だ・・・立ち去られよ」",  // 2
    "「・・・・」",  // 3
    "「へへ・・・、あんたもこの城に金目の物を物色しにきたクチかい？」",  // 4
    "「お主・・・錬金の術について何か知らぬか？」",  // 5
};

// Keep six entries in this and the sibling arrays. The size is fixed by CHAT_CHARACTER_NUM, so a
// dropped entry still compiles and leaves a null pointer in the last place, which GetChatLine
// would return as it is.
const char* const PlezentChatDataJp[CHAT_CHARACTER_NUM] = {
    "「困っているようね、これを持っていくといいわ」",  // 0
    "「これをそなたにやろう」",  // 1
    "「困ったときに使うがいい」",  // 2
    "「・・・持っていけ」",  // 3
    "「こんなもんでよければ持っていきな」",  // 4
    "「これはもう要らぬ。お主にやろう」",  // 5
};

const char* const AsuultChatDataJp[CHAT_CHARACTER_NUM] = {
    "「な、なんのつもり！？」",  // 0
    "「私に戦いを挑むとは愚かな・・・」",  // 1
    "「お前もあの者の手下か！？」",  // 2
    "「愚かな・・・」",  // 3
    "「テメェ！俺の見つけた物はやらねぇぞ！」",  // 4
    "「愚か者め。返り討ちにしてやろう」",  // 5
};

const char* const DeadChatDataJp[CHAT_CHARACTER_NUM] = {
    "「やだ・・・死にたく・・・な・・い・・・」",  // 0
    "「わ・・・私の魂は・・・騎士団と・・共に・・・」",  // 1
    "「やはり私では闇は拭えぬのか・・・」",  // 2
    "「・・・お前もまた鬼となったか・・・」",  // 3
    "「畜生・・・なんで俺がこんなところで・・・」",  // 4
    "「貴様・・・錬金の術を使えるのか・・・！」",  // 5
};

const char* const HumanAsuultChatDataJp[CHAT_CHARACTER_NUM] = {
    "「悪いんだけど、あなたにはここで死んでもらうわ」",  // 0
    "「皇帝の命により、貴様にはここで死んでもらうぞ！」",  // 1
    "「お前・・・さてはあの者の手下だな！？」",  // 2
    "「このワシを倒してみせよ」",  // 3
    "「へへへ！金目の物はここに置いていきな！」",  // 4
    "「錬金の術、・・・貴様何か知っているな！？」",  // 5
};

const char* const HumanRevengeChatDataJp[CHAT_CHARACTER_NUM] = {
    "「あなたは生かしておくと危険な人のようね」",  // 0
    "「貴様のような人殺しは生かしておけんな！」",  // 1
    "「お前からは邪悪な気配がする。ここで滅させてもらう」",  // 2
    "「己の罪、報いてもらうぞ」",  // 3
    "「テメェからは血の臭いがするぜ！この人殺しが！」",  // 4
    "「お主・・・殺気が隠しきれておらぬぞ？」",  // 5
};

const char* const HumanTreadOKDataJp[CHAT_CHARACTER_NUM] = {
    "「お気に召すものがあるかしら？」",  // 0
    "「ではまずはお前の持ち物を見せてくれ」",  // 1
    "「何か役に立つものがあれば良いが・・・」",  // 2
    "「さて、何が欲しいのか」",  // 3
    "「へへへ、あんたいいもの持ってんのかい？」",  // 4
    "「どれ、何を持っているのか見せてみよ」",  // 5
};

const char* const HumanTreadNGDataJp[CHAT_CHARACTER_NUM] = {
    "「悪いけどあなたをあまり信用できないの」",  // 0
    "「悪いが素性のわからぬ者は信用できないのでな」",  // 1
    "「悪いがお前に渡せるようなものは持ち合わせていない」",  // 2
    "「甘えるでない」",  // 3
    "「俺の見つけたものは誰にもやらねぇ！」",  // 4
    "「お主は信用ならんな」",  // 5
};

const char* const HumanWantTreadDataJp[CHAT_CHARACTER_NUM] = {
    "「ねぇ、私の持ってるものと何か交換しない？」",  // 0
    "「そなた、もしよければ私とトレードをしないか？」",  // 1
    "「少しものがいるのだ。どうだ、お前の持ち物を見せてくれないか？」",  // 2
    "「一つこのワシと取引せぬか？」",  // 3
    "「へへへ・・・なぁ、あんたの持ってるものちょっと見せてくれないか？」",  // 4
    "「お主、何か面白いものを持っているのではないか？」",  // 5
};

// Row n must be the same speaker as row n of the Japanese arrays, because GetChatLine applies one
// chatNum to either language. Row 1, for example, speaks of the emperor in both.
const char* const NormalChatDataEn[CHAT_CHARACTER_NUM] = {
    "\"This castle is so creepy... Better not stay inside too long...\"",  // 0
    "\"I'm investigating this castle on the emperor's orders.\"",  // 1
    "\"This castle is dangerous... Get out while you can...\"",  // 2
    "\"...\"",  // 3
    "\"Hehe... Are you another one here hoping to strike it rich?\"",  // 4
    "\"Hey, you... do you know anything about alchemy?\"",  // 5
};

const char* const PlezentChatDataEn[CHAT_CHARACTER_NUM] = {
    "\"You seem to be having trouble. Here, take this.\"",  // 0
    "\"I'll give you this. ",  // 1
    "\"If you're in a tight spot, use this.\"",  // 2
    "\"...Take this.\"",  // 3
    "\"I'm not sure if this will be helpful, but you're welcome to it.\"",  // 4
    "\"I don't need this anymore. It's yours.\"",  // 5
};

const char* const AsuultChatDataEn[CHAT_CHARACTER_NUM] = {
    "\"Wh-What do you think you're doing?!\"",  // 0
    "\"Picking a fight with me? You fool...\"",  // 1
    "\"Are you another one of his minions?!\"",  // 2
    "\"Foolish...\"",  // 3
    "\"How dare you! I'm not giving you what I found!\"",  // 4
    "\"Foolish boy. I'll get you for that.\"",  // 5
};

const char* const DeadChatDataEn[CHAT_CHARACTER_NUM] = {
    "\"No... I'm not ready to... die...\"",  // 0
    "\"M-My soul... together with... the knights...\"",  // 1
    "\"I guess I'm not strong enough to clear away this darkness...\"",  // 2
    "\"You've become some kind of demon...\"",  // 3
    "\"You scum... why do I have to die in a place like this...?\"",  // 4
    "\"You... can use alchemy...?!\"",  // 5
};

const char* const HumanAsuultChatDataEn[CHAT_CHARACTER_NUM] = {
    "\"Sorry, but you're going to have to die right here.\"",  // 0
    "\"You're not going one step further. Die on the emperor's orders!\"",  // 1
    "\"You... you're one of his minions, aren't you?!\"",  // 2
    "\"Show me what you're made of.\"",  // 3
    "\"Heheh! Drop all your gold right here!\"",  // 4
    "\"Alchemy... you know something about it, don't you?!\"",  // 5
};

const char* const HumanRevengeChatDataEn[CHAT_CHARACTER_NUM] = {
    "\"You don't seem like a man it's safe to leave standing.\"",  // 0
    "\"You murderer! This is the end for you!\"",  // 1
    "\"I sense wickedness in you. This is the end of the line.\"",  // 2
    "\"Pay for your sins.\"",  // 3
    "\"I smell blood on your hands! You murderer!\"",  // 4
    "\"You... if you think you've hidden your bloodlust, you're wrong!\"",  // 5
};

const char* const HumanTreadOKDataEn[CHAT_CHARACTER_NUM] = {
    "\"See anything you like?\"",  // 0
    "\"First, show me what you've got.\"",  // 1
    "\"I hope there's something useful...\"",  // 2
    "\"Anyway, what do you want?\"",  // 3
    "\"Heheh, you have some good stuff?\"",  // 4
    "\"A trade? Show me what you have to offer.\"",  // 5
};

const char* const HumanTreadNGDataEn[CHAT_CHARACTER_NUM] = {
    "\"Sorry, but I don't feel like I can trust you.\"",  // 0
    "\"Sorry, but I can't trust someone I don't know.\"",  // 1
    "\"Sorry, but I don't have anything to offer you.\"",  // 2
    "\"Don't depend on others.\"",  // 3
    "\"I'm not giving the stuff I found to anyone!\"",  // 4
    "\"You rub me the wrong way.\"",  // 5
};

const char* const HumanWantTreadDataEn[CHAT_CHARACTER_NUM] = {
    "\"Hey, would you trade for some of my items?\"",  // 0
    "\"Hey, how about a trade?\"",  // 1
    "\"There's something I need. How about it? Will you show me what you're carrying?\"",  // 2
    "\"How about we do some business?\"",  // 3
    "\"Heheh... won't you let me have a look at what you've got?\"",  // 4
    "\"Do you happen to be carrying anything interesting?\"",  // 5
};

// clang-format on

namespace {

// Picks one of the 18 arrays. The result is a bare pointer that has lost the array's length, so
// the caller must have checked the index against CHAT_CHARACTER_NUM. The switch has no default,
// which lets a compiler warn when a new ChatKind has no case here.
const char* const* Table(ChatKind kind, bool english) {
    switch (kind) {
        case ChatKind::Normal: return english ? NormalChatDataEn : NormalChatDataJp;
        case ChatKind::Plezent: return english ? PlezentChatDataEn : PlezentChatDataJp;
        case ChatKind::Asuult: return english ? AsuultChatDataEn : AsuultChatDataJp;
        case ChatKind::Dead: return english ? DeadChatDataEn : DeadChatDataJp;
        case ChatKind::HumanAsuult: return english ? HumanAsuultChatDataEn : HumanAsuultChatDataJp;
        case ChatKind::HumanRevenge: return english ? HumanRevengeChatDataEn : HumanRevengeChatDataJp;
        case ChatKind::HumanTreadOK: return english ? HumanTreadOKDataEn : HumanTreadOKDataJp;
        case ChatKind::HumanTreadNG: return english ? HumanTreadNGDataEn : HumanTreadNGDataJp;
        case ChatKind::HumanWantTread: return english ? HumanWantTreadDataEn : HumanWantTreadDataJp;
    }
    // Reached only by a value that is none of the enumerators, for instance one cast from an
    // integer.
    return nullptr;
}

}  // namespace

const char* GetChatLine(ChatKind kind, int chatNum, data::Lang lang) {
    if (chatNum < 0 || chatNum >= CHAT_CHARACTER_NUM) return "";
    // Every language other than Lang::En reads the Japanese arrays.
    const char* const* table = Table(kind, lang == data::Lang::En);
    return table ? table[chatNum] : "";
}

// Two range checks work in turn: this one guards the read of the EnemyDatas row, and GetChatLine
// then checks the chat number found there, which is how a row holding -1 ends as "". A row holding
// 3, asked for Dead in English, gives the line about having become some kind of demon.
const char* GetEnemyChatLine(ChatKind kind, int enemyID, data::Lang lang) {
    if (enemyID < 0 || enemyID >= EnemyData::ENEMY_NUM) return "";
    return GetChatLine(kind, EnemyData::EnemyDatas[enemyID][EnemyData::COL_CHAT], lang);
}

namespace {
// The prefix must be written in lower case, since only the characters of s are lowered. A name
// shorter than the prefix fails at the size check: "On" against "one" stops at i = 2. The cast to
// unsigned char is needed because std::tolower is undefined for negative char values.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Whether a name is said with a vowel sound first.
bool VowelSound(const std::string& name) {
    // An empty name gets "a", and name[0] below always has a character to read.
    if (name.empty()) return false;
    // Written vowels said as a consonant ("you", "won") and a silent h.
    for (const char* p : {"uni", "use", "usu", "uti", "ure", "eu", "ewe", "one", "once"})
        if (StartsWithNoCase(name, p)) return false;
    // Both prefix lists have to run before the plain letter test, as they are its exceptions.
    // "Unicorn" stops at "uni" and takes "a"; "UNKNOWN" matches no prefix, falls through to its
    // first letter u and takes "an"; "Honor" would take "a" by its h if this list did not catch
    // it.
    for (const char* p : {"hour", "honest", "honou", "honor", "heir"})
        if (StartsWithNoCase(name, p)) return true;
    // Only the first byte counts, so a name that opens with a digit, a bracket or a multi-byte
    // character takes "a".
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}
}  // namespace

const char* AOrAn(const std::string& name) { return VowelSound(name) ? "an" : "a"; }

// The article comes with its trailing space, unlike the one from AOrAn, where the caller places
// the space itself.
std::string WithA(const std::string& name, bool capital) {
    const char* article = VowelSound(name) ? (capital ? "An " : "an ") : (capital ? "A " : "a ");
    return article + name;
}

std::string WithThe(const std::string& name, bool capital) {
    std::string rest = name;
    // rfind with position 0 can match only at the very start, so this is a prefix test that does
    // not search the whole name. The space in the pattern keeps a name like "Theodore" whole, and
    // 4 is the length of "The " including that space. The old article is dropped even when its
    // case already fits, so `capital` alone decides how the result begins.
    if (rest.rfind("The ", 0) == 0 || rest.rfind("the ", 0) == 0) rest = rest.substr(4);
    return (capital ? "The " : "the ") + rest;
}

}  // namespace TextData
