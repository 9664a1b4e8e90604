/*
 * Chooses the words for the player by the game's language flag and finds a name for the window in
 * front. The names come from one fixed table that maps a panel's name to its kind and its two
 * texts. WindowName and IsTransition both look panels up there, so a new modal panel needs a row
 * for its own name.
 */
#include "app/PlayerText.h"

#include <cstring>

#include "platform/ui/Widgets.h"
#include "state/GlobalParam.h"

namespace PlayerText {

// StartGame sets the flag to 0 for Japanese and 1 for English; any value but 0 reads as English
// here.
bool Japanese() { return GlobalParam.langage == 0; }

std::string Say(const char* en, const char* ja) { return Japanese() ? ja : en; }

namespace {
// The kind decides how WindowName treats a panel: a Window gives its name, a Backdrop is a
// fallback, and a Transition on top hides whatever lies below.
enum class Kind { Window, Backdrop, Transition };
struct Modal {
    // Compared whole, so "tutorial" and "tutorial.panel" each need a row.
    const char* name;
    Kind kind;
    // Empty for transitions, whose rows are not used for text: WindowName has its own wording for
    // them.
    const char* en;
    const char* ja;
};
// Every modal panel the scenes build, by the name the scene gives it.
const Modal kModals[] = {
    {"windowPanel", Kind::Backdrop, "the dimmed screen", "暗くなった画面"},
    {"windowPlate", Kind::Backdrop, "the dimmed screen", "暗くなった画面"},
    {"sceneFade", Kind::Transition, "", ""},
    {"fade", Kind::Transition, "", ""},
    {"homeFlash", Kind::Transition, "", ""},
    {"homeBlack", Kind::Transition, "", ""},
    {"developEffect", Kind::Transition, "", ""},
    {"hint", Kind::Window, "the hint", "ヒント"},
    {"tutorial.hint", Kind::Window, "the hint", "ヒント"},
    {"tutorial", Kind::Window, "the tutorial", "チュートリアル"},
    {"tutorial.panel", Kind::Window, "the tutorial", "チュートリアル"},
    {"loginBonus", Kind::Window, "the login bonus", "ログインボーナス"},
    {"loginBonus.panel", Kind::Window, "the login bonus", "ログインボーナス"},
    {"title", Kind::Window, "the title screen", "タイトル画面"},
    {"itemList", Kind::Window, "the item list", "所持アイテムの一覧"},
    {"itemBoxList", Kind::Window, "the item box", "アイテムBOX"},
    {"itemPage", Kind::Window, "the item page", "アイテムの詳細"},
    {"alert", Kind::Window, "the message", "お知らせ"},
    {"dialog", Kind::Window, "the question", "確認"},
    {"result", Kind::Window, "the result", "結果"},
    {"gameOver", Kind::Window, "the game over panel", "ゲームオーバー"},
    {"videoBreak", Kind::Window, "the video", "動画"},
    {"developWindow", Kind::Window, "alchemy", "錬金"},
    {"developDeteal", Kind::Window, "the recipe", "レシピ"},
    {"parkGatyaWindow", Kind::Window, "the perk machine", "パークガチャ"},
    {"parkWindow", Kind::Window, "the perk list", "パーク"},
    {"unitDetealWindow", Kind::Window, "the character window", "ステータス"},
    {"build", Kind::Window, "the character build", "能力の割り振り"},
    {"buildHelp", Kind::Window, "the abilities' help", "能力の説明"},
    {"floors", Kind::Window, "the floor list", "フロアの選択"},
    {"power", Kind::Window, "the upgrades", "強化"},
    {"helpWindow", Kind::Window, "help", "ヘルプ"},
    {"shopWindow", Kind::Window, "the shop", "ショップ"},
    {"rankingWindow", Kind::Window, "the ranking", "ランキング"},
    {"reviewWindow", Kind::Window, "the review request", "レビューのお願い"},
    {"settingsWindow", Kind::Window, "the settings", "設定"},
    {"debugPanel", Kind::Window, "the debug panel", "デバッグ画面"},
    {"ending", Kind::Window, "the ending", "エンディング"},
};

// Returns a pointer into the static table, or null for a panel it does not list; both callers test
// for that.
const Modal* Find(const ui::Node& n) {
    for (const Modal& m : kModals)
        if (n.name == m.name) return &m;
    return nullptr;
}
}  // namespace

std::string LabelHead(const std::string& labelName) {
    if (!Japanese()) return labelName;
    // The status bars show these figures beside an icon, not a word.
    if (labelName == "life") return "LIFE";
    if (labelName == "stamina") return "スタミナ";
    return "";
}

bool IsTransition(const ui::Node& modal) {
    // A panel missing from the table counts as a window, not a screen change.
    const Modal* m = Find(modal);
    return m && m->kind == Kind::Transition;
}

std::string WindowName(const std::vector<ui::Node*>& modals) {
    // The top-most window decides; a backdrop names the screen only when no window is above it.
    if (!modals.empty() && IsTransition(*modals.back())) return Say("the changing screen", "切り替わり中の画面");
    const Modal* backdrop = nullptr;
    // Goes from the top panel down. With "itemList" below "windowPanel", the backdrop is
    // remembered and the search goes on to give "the item list".
    for (auto it = modals.rbegin(); it != modals.rend(); ++it) {
        const Modal* m = Find(**it);
        // An unlisted panel ends the search with a general name, so a listed window beneath it is
        // not named by mistake.
        if (!m) return Say("an open window", "開いているウィンドウ");
        if (m->kind == Kind::Window) return Say(m->en, m->ja);
        if (m->kind == Kind::Backdrop && !backdrop) backdrop = m;
    }
    if (backdrop) return Say(backdrop->en, backdrop->ja);
    // Reached only with an empty list, as a top panel of any kind has led to a return by now.
    return Say("the changing screen", "切り替わり中の画面");
}

}  // namespace PlayerText
