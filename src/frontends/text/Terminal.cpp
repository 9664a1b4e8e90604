#include "frontends/text/Terminal.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <utility>

#include "app/PlayerText.h"
#include "app/TextCommands.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"
#include "state/GlobalParam.h"

using PlayerText::Say;

namespace {
using Texts = std::vector<std::pair<std::string, std::string>>;

// Labels of one name (the same label on each plate of a list) are told apart by their place
// among those shown: "recipe.name", then "recipe.name\x1f1", ...
constexpr char kNth = '\x1f';
std::string NameOf(const std::string& key) { return key.substr(0, key.find(kNth)); }

// A text as the lines it is: markup gone, trailing blanks cut, runs of empty lines kept as one,
// none at either end.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        size_t end = line.find_last_not_of(" \t\r");
        line = end == std::string::npos ? "" : line.substr(0, end + 1);
        if (!line.empty() || (!out.empty() && !out.back().empty())) out.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

std::vector<std::string> PlainLines(const ui::Label* l) { return l ? Lines(l->PlainText()) : std::vector<std::string>{}; }

bool IsButton(const ui::Node& n) { return n.Kind() == ui::NodeKind::Button; }
bool Disabled(const ui::Node& n) { return IsButton(n) && !static_cast<const ui::Button&>(n).isEnabled; }

// How a target reads to a player: a button's caption and sub-caption, a text field's content,
// anything else its description.
std::vector<std::string> TargetLines(ui::Node& n) {
    if (n.Kind() == ui::NodeKind::TextInput) {
        auto& t = static_cast<ui::TextInput&>(n);
        return {Say("text input: ", "入力欄: ") + (t.text.empty() ? Say("(empty)", "（空）") : t.text)};
    }
    std::vector<std::string> out;
    if (IsButton(n)) {
        auto& b = static_cast<ui::Button&>(n);
        out = b.caption ? PlainLines(b.caption) : Lines(n.description);
        if (b.subCaption && b.subCaption->active)
            for (auto& l : PlainLines(b.subCaption)) out.push_back(l);
        return out;
    }
    return Lines(n.description.empty() ? n.name : n.description);
}

std::string Head(const ui::Node& n) {
    const bool bracket = IsButton(n) || n.Kind() == ui::NodeKind::TextInput;
    return (bracket ? "[" : "<") + n.name + (bracket ? "]" : ">");
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += (s.empty() ? "" : "\n") + l;
    return s;
}

// A grid is empty when nothing in it has content: no plate in it, or only blank disabled cells.
bool GridEmpty(ui::Node& grid) {
    std::vector<ui::Node*> stack{&grid};
    while (!stack.empty()) {
        ui::Node* n = stack.back();
        stack.pop_back();
        for (auto& c : n->Children()) {
            if (!c->active) continue;
            if (c->tappable && (!Disabled(*c) || !TargetLines(*c).empty())) return false;
            stack.push_back(c.get());
        }
    }
    return true;
}

// A target's head and first line, its other lines indented under it.
void PrintTarget(std::ostream& out, const std::string& head, const std::vector<std::string>& lines, const std::string& suffix) {
    out << "  " << head << (lines.empty() ? "" : " " + lines[0]) << suffix << "\n";
    for (size_t k = 1; k < lines.size(); ++k) out << (lines[k].empty() ? "" : "       " + lines[k]) << "\n";
}

bool IsActionButton(const std::string& name, int& key) {
    if (name.size() != 7 || name.rfind("action", 0) != 0 || name[6] < '0' || name[6] > '3') return false;
    key = name[6] - '0' + 1;
    return true;
}
}  // namespace

Terminal::Terminal(std::ostream& out) : out_(out) {
    TextCommands::SetFrameObserver([this] { ObserveFrame(); });
}

Terminal::~Terminal() { TextCommands::SetFrameObserver(nullptr); }

std::string Terminal::Greeting() {
    return Say("Vaderez (text). Type a number or a name to tap it, '?' for commands, 'quit' to leave.",
               "Vaderez（テキスト版）。番号か名前を入れると押せます。? でコマンドの一覧、quit で終了します。");
}

std::string Terminal::Vitals() {
    const auto& g = GlobalParam;
    std::string s = "LIFE " + std::to_string(g.PlayerHP) + "/" + std::to_string(g.PlayerMaxHP) +
                    Say("  stamina ", "  スタミナ ") + std::to_string(g.PlayerHangryNum) + "/" +
                    std::to_string(g.PlayerMaxHangryNum);
    if (SceneManager::CurrentName() == "Main") s += Say("  room ", "  部屋 ") + std::to_string(g.nowRoomID);
    return s;
}

bool Terminal::IsTargetName(const std::string& word) {
    Scene* s = SceneManager::Current();
    // In sight, though maybe behind a window (the tap then says so).
    ui::Node* n = s ? ShownNamed(s->Root(), word) : nullptr;
    return n && n->tappable;
}

std::vector<std::pair<std::string, std::string>> Terminal::ShownTexts() {
    Texts out;
    Scene* s = SceneManager::Current();
    if (!s) return out;
    std::map<std::string, int> seen;
    for (ui::Node* n : ScreenNodes(s->Root())) {
        // The log is printed line by line as it receives them, its scroll mark with it.
        if (n->Kind() != ui::NodeKind::Label || n->name == "log" || n->name == "logMore") continue;
        const int nth = seen[n->name]++;
        out.emplace_back(nth == 0 ? n->name : n->name + kNth + std::to_string(nth), static_cast<ui::Label*>(n)->PlainText());
    }
    for (ui::Node* g : ShownGrids(s->Root()))
        if (GridEmpty(*g)) out.emplace_back(g->name, Say("(empty)", "（空）"));
    return out;
}

void Terminal::PrintText(const std::string& name, const std::string& text) {
    const auto lines = Lines(text);
    if (lines.empty()) return;
    const std::string head = PlayerText::LabelHead(name);
    if (head.empty()) {
        for (auto& l : lines) out_ << (l.empty() ? "" : "  " + l) << "\n";
        return;
    }
    if (lines.size() == 1) {
        out_ << "  " << head << ": " << lines[0] << "\n";
        return;
    }
    out_ << "  " << head << ":\n";
    for (auto& l : lines) out_ << (l.empty() ? "" : "    " + l) << "\n";
}

void Terminal::ObserveFrame() {
    // A text shown only while the game answered (a note, a banner) is told as it goes.
    Texts now = ShownTexts();
    for (const auto& shown : lastFrame_) {
        const std::string& name = shown.first;
        const std::string& text = shown.second;
        const bool stays = std::any_of(now.begin(), now.end(), [&name](const auto& t) { return t.first == name; });
        if (stays) continue;
        auto it = printed_.find(name);
        if (it == printed_.end() || it->second != text) PrintText(NameOf(name), text);
        // Told: unchanged when it comes back before the prompt, it is not told again.
        printed_[name] = text;
    }
    lastFrame_ = std::move(now);
}

Terminal::Numbering& Terminal::CurrentNumbering(ui::Node& root) {
    std::vector<std::string> chain{""};
    for (ui::Node* m : ShownModals(root)) chain.push_back(m->name);
    // Screens whose window closed are forgotten; the ones still open keep their numbers.
    open_.erase(std::remove_if(open_.begin(), open_.end(),
                               [&](const Numbering& n) { return std::find(chain.begin(), chain.end(), n.key) == chain.end(); }),
                open_.end());
    const std::string& front = chain.back();
    auto it = std::find_if(open_.begin(), open_.end(), [&](const Numbering& n) { return n.key == front; });
    if (it != open_.end()) return *it;
    Numbering fresh;
    fresh.key = front;
    for (auto& n : open_) fresh.next = std::max(fresh.next, n.next);
    open_.push_back(std::move(fresh));
    return open_.back();
}

void Terminal::PrintChanges() {
    Scene* s = SceneManager::Current();
    if (!s) return;
    ui::Node& root = s->Root();
    // The target just tapped, when how it reads changed and it left the choices (a searched
    // object); one still listed reads its new state there (a switch).
    if (!tapped_.empty()) {
        if (ui::Node* n = ShownNamed(root, tapped_); n && n->Kind() != ui::NodeKind::Label && (!n->tappable || IsBusy(*n))) {
            const auto lines = TargetLines(*n);
            if (Joined(lines) != tappedReads_ && !lines.empty()) PrintTarget(out_, Head(*n), lines, "");
        }
        tapped_.clear();
    }
    // A text that a listed catch reads as (the tutorial hint's) is read with the choices.
    std::vector<std::string> targetTexts;
    for (ui::Node* n : ScreenNodes(root))
        if (n->tappable && n->blocksInput) targetTexts.push_back(Joined(TargetLines(*n)));
    Texts now = ShownTexts();
    for (auto& [name, text] : now) {
        auto it = printed_.find(name);
        if (it != printed_.end() && it->second == text) continue;
        const std::string lines = Joined(Lines(text));
        if (std::find(targetTexts.begin(), targetTexts.end(), lines) == targetTexts.end()) PrintText(NameOf(name), text);
    }
    printed_.clear();
    for (auto& t : now) printed_[t.first] = t.second;
    lastFrame_ = std::move(now);
}

void Terminal::PrintChoices() {
    Scene* s = SceneManager::Current();
    if (!s) return;
    if (SceneManager::Serial() != sceneSerial_) {
        sceneSerial_ = SceneManager::Serial();
        open_.clear();
    }
    ui::Node& root = s->Root();
    // What a tap acts on now, and the disabled ones with their numbers.
    Numbering& num = CurrentNumbering(root);
    struct Choice {
        int number;
        ui::Node* node;
        std::vector<std::string> lines;
    };
    std::vector<Choice> choices;
    for (ui::Node* n : ScreenNodes(root)) {
        if (!n->tappable || IsBusy(*n)) continue;
        int key = 0;
        auto found = num.numbers.find(n->name);
        int number = IsActionButton(n->name, key) ? key : found != num.numbers.end() ? found->second : num.next++;
        num.numbers[n->name] = number;
        choices.push_back({number, n, TargetLines(*n)});
    }
    // By number, so that the list never reorders between two prints.
    std::stable_sort(choices.begin(), choices.end(), [](const Choice& a, const Choice& b) { return a.number < b.number; });
    // In Japanese a target reads by what it shows (its caption, else what it is) where that names
    // it alone on this screen; the widget's name stays for the rest (the "-10" of each ability
    // row) and for typing.
    std::vector<std::string> heads;
    std::map<std::string, int> shownAs;
    for (const Choice& c : choices) ++shownAs[c.lines.empty() ? std::string() : c.lines[0]];
    for (Choice& c : choices) {
        const bool own = PlayerText::Japanese() && !c.lines.empty() && !c.lines[0].empty() && shownAs[c.lines[0]] == 1;
        if (!own) {
            heads.push_back(Head(*c.node));
            continue;
        }
        const bool bracket = IsButton(*c.node) || c.node->Kind() == ui::NodeKind::TextInput;
        heads.push_back((bracket ? "[" : "<") + c.lines[0] + (bracket ? "]" : ">"));
        c.lines.erase(c.lines.begin());
    }
    const std::string disabled = Say(" (disabled)", "（押せません）");
    for (size_t i = 0; i < choices.size(); ++i) {
        const Choice& c = choices[i];
        // A run of blank disabled targets (the empty slots of a list) reads as one line.
        size_t j = i;
        while (j + 1 < choices.size() && Disabled(*c.node) && c.lines.empty() && Disabled(*choices[j + 1].node) &&
               choices[j + 1].lines.empty() && choices[j + 1].number == choices[j].number + 1)
            ++j;
        if (j > i) {
            out_ << "  " << c.number << "-" << choices[j].number << ") " << Head(*c.node) << "…" << Head(*choices[j].node)
                 << Say(" (empty, disabled)", "（空き・押せません）") << "\n";
            i = j;
            continue;
        }
        PrintTarget(out_, std::to_string(c.number) + ") " + heads[i], c.lines, Disabled(*c.node) ? disabled : "");
    }
}

std::string Terminal::TargetOfNumber(long n) {
    Scene* s = SceneManager::Current();
    // The screen in front first, then the ones under it: a number read there is told as behind.
    for (auto it = open_.rbegin(); s && it != open_.rend(); ++it)
        for (auto& [name, number] : it->numbers) {
            if (number != n) continue;
            if (!IsTargetName(name)) {
                out_ << Say("error: ", "エラー: ") << n << ") " << name
                     << Say(" can no longer be tapped", " はもう押せません") << "\n";
                return "";
            }
            return name;
        }
    // The action buttons keep their keys' numbers on every screen.
    const std::string action = "action" + std::to_string(n - 1);
    if (n >= 1 && n <= 4 && IsTargetName(action)) return action;
    out_ << Say("error: no choice ", "エラー: その番号の選択肢はありません: ") << n << "\n";
    return "";
}

void Terminal::WillTap(const std::string& name) {
    tapped_ = name;
    tappedReads_.clear();
    Scene* s = SceneManager::Current();
    if (ui::Node* n = s ? ShownNamed(s->Root(), name) : nullptr) tappedReads_ = Joined(TargetLines(*n));
}
