/*
 * Drives the game by lines of text: a line is parsed into a command that moves game time, sends
 * input, prints what is shown, or reads and changes stored values. Run is the entry point; it
 * hands taps to Tap and advert commands to AdsCommand, and failures go through Error, which prints
 * the message and yields the result to return. Targets are looked up by name among the nodes shown
 * at that moment, so a listing goes stale once time moves or input is sent. Time moves through
 * AdvanceSeconds, by a fixed amount, or Settle, until WaitsForPlayer holds. The time-jump switch
 * and the frame observer are shared by all instances.
 */
#include "app/TextCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <unordered_map>

#include "app/PlayerText.h"
#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Recording.h"
#include "platform/Utf8.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Widgets.h"
#include "state/GlobalParamFields.h"

// A carriage return counts as blank, so lines from a file with CRLF endings work. A text of
// nothing but blanks gives an empty string.
std::string TextCommands::Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

namespace {

using ui::OneLine;

// %g keeps six significant digits, which hides the noise of widening to double: 0.1f prints as
// 0.1. Larger values are rounded, so 1234567 prints as 1.23457e+06.
std::string FormatFloat(float f) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}

// IsCommand knows just these words, while Run has its own chain of comparisons, so a new command
// needs an entry here, a branch there and a line in HelpText. The target numbers, ? and commands
// that the help lists are in neither, so the caller has to handle them before Run.
const char* kCommands[] = {"wait",  "settle", "tap",     "type",    "key",  "screen",    "log", "pref",
                           "state", "scene",  "setpref", "delpref", "quit", "backspace", "ads"};

// The listing itself is the platform's (ui/Screen.h): the keyboard focus and the browser's
// accessible layer read the same one.
using ui::CoverOf;
using ui::Seen;
using ui::SeenMap;
using ui::ShownNodes;
std::vector<ui::Node*> Modals(const std::vector<Seen>& all) { return ui::ModalsOf(all); }
void Walk(ui::Node& n, std::vector<Seen>& out) { out = ui::WalkShown(n); }
}  // namespace

std::vector<ui::Node*> ScreenNodes(ui::Node& root) { return ShownNodes(root); }

// Grids with something in front of them are left out. The cover is looked up in a map built from
// the same walk, so both describe the same moment.
std::vector<ui::Node*> ShownGrids(ui::Node& root) {
    std::vector<Seen> all;
    Walk(root, all);
    const auto seen = SeenMap(all);
    std::vector<ui::Node*> out;
    for (const Seen& s : all)
        if (s.node->Kind() == ui::NodeKind::Grid && !CoverOf(s.node, seen).by) out.push_back(s.node);
    return out;
}

// Searches from the end of the walk, so that of several nodes with one name the top-most is
// returned. Unlike ShownGrids it does not ask whether the node is covered. Null when nothing of
// that name is shown.
ui::Node* ShownNamed(ui::Node& root, const std::string& name) {
    std::vector<Seen> all;
    Walk(root, all);
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->node->name == name) return it->node;
    return nullptr;
}

std::vector<ui::Node*> ShownModals(ui::Node& root) {
    std::vector<Seen> all;
    Walk(root, all);
    return Modals(all);
}

// Busy means that a target could be tapped in principle but does not respond now. A disabled
// button is not busy, which lets DescribeNode mark it as disabled instead.
bool IsBusy(const ui::Node& n) {
    if (!n.tappable || n.RespondsNow()) return false;
    return n.Kind() != ui::NodeKind::Button || static_cast<const ui::Button&>(n).isEnabled;
}

// Text from a command line passes through here before a message repeats it, so a long argument is
// cut to maxChars characters.
std::string QuoteExcerpt(const std::string& s, size_t maxChars) {
    return utf8::Printable(s, utf8::kNoLimit, maxChars, false);
}

// The form tells the kind of node: a label reads name: text, a button [name] caption /
// sub-caption, a text input [name] text input: content, another target <name> description. An
// enabled button buy with caption Buy and sub-caption 100 gives [buy] Buy / 100. An empty result
// means there is nothing to list, and the screen command skips it.
std::string DescribeNode(ui::Node& n) {
    using ui::NodeKind;
    if (n.Kind() == NodeKind::Label) {
        auto& l = static_cast<ui::Label&>(n);
        return n.name + ": " + OneLine(l.PlainText());
    }
    if (n.Kind() == NodeKind::Button) {
        auto& b = static_cast<ui::Button&>(n);
        std::string s = "[" + n.name + "]";
        std::string cap = b.caption ? OneLine(b.caption->PlainText()) : n.description;
        if (cap.empty())
            cap = OneLine(n.description);  // a blank caption (an empty slot): its description, as the accessible layer names it
        if (!cap.empty()) s += " " + cap;
        if (b.subCaption && b.subCaption->active && !b.subCaption->Text().empty())
            s += " / " + OneLine(b.subCaption->PlainText());
        if (!b.isEnabled)
            s += " (disabled)";
        else if (IsBusy(n))
            s += " (busy)";
        return s;
    }
    if (n.Kind() == NodeKind::TextInput) {
        auto& t = static_cast<ui::TextInput&>(n);
        return "[" + n.name + "] text input: " + (t.text.empty() ? "(empty)" : t.text);
    }
    if (n.tappable)
        return "<" + n.name + "> " + (n.description.empty() ? n.name : OneLine(n.description)) + (IsBusy(n) ? " (busy)" : "");
    return "";
}

// The log is the label named log in the current scene; the kind is tested before the cast. Without
// a scene or such a label the text is empty, which callers cannot tell from an empty log. The raw
// form is the label's text as set, not its plain text.
std::string CurrentLogText(bool raw) {
    Scene* s = SceneManager::Current();
    if (!s) return "";
    ui::Node* n = s->Root().Find("log");
    if (!n || n->Kind() != ui::NodeKind::Label) return "";
    auto& l = static_cast<ui::Label&>(*n);
    return raw ? l.Text() : l.PlainText();
}

bool TextCommands::IsCommand(const std::string& word) {
    for (const char* c : kCommands)
        if (word == c) return true;
    return false;
}

std::string TextCommands::HelpText(bool testerCommands) {
    const bool ja = PlayerText::Japanese();
    auto line = [ja](const char* usage, const char* en, const char* jp) {
        std::string u = usage;
        const char* what = ja ? jp : en;
        // Usages are padded to 23 bytes to line the descriptions up: wait S gets 17 spaces.
        // Counting bytes works because the usages are ASCII. A longer usage gets no padding, so
        // its description has to bring its own leading spaces, and an empty description adds
        // nothing.
        if (*what && u.size() < 23) u.resize(23, ' ');
        return "  " + u + what + "\n";
    };
    std::string s = ja ? "コマンド:\n" : "commands:\n";
    s += line("N, NAME", "tap the target listed as N, or by its name", "番号 N か名前で、そのものを押す");
    s += line("?, commands", "this list", "この一覧");
    s += line("wait S", "advance S seconds of game time", "ゲームの時間を S 秒進める");
    s += line("settle [S]", "advance until the game waits for the player (at most S s, default 30)",
              "プレイヤーの番になるまで進める（最長 S 秒、既定 30）");
    s += line("tap NAME", "tap a visible target", "見えているものを押す");
    s += line("type TEXT", "type into the focused text input", "選ばれた入力欄に文字を入れる");
    s += line("key K", "a key: escape, enter, space, tab, shift+tab, 1-4, i",
              "キー: escape, enter, space, tab, shift+tab, 1-4, i");
    s += line("screen", "what is shown and what can be tapped", "画面の文字と押せるもの");
    s += line("log [raw]", "the message log", "メッセージログ");
    s += line("pref KEY", "a stored value", "保存された値");
    s += line("state FIELD", "a field of the game state", "ゲームの状態の項目");
    s += line("scene", "the current scene", "今のシーン");
    s += line("backspace", "delete the last character of the focused text input", "入力欄の最後の一文字を消す");
    if (testerCommands) {
        s += line("setpref KEY int|float|string VALUE, delpref KEY", "", "");
        s += line("ads scripted|local", "choose the advert stand-in (scripted: tests decide)",
                  "動画の代役を選ぶ（scripted: テストが結末を決める）");
        s += line("ads ready on|off, ads fail, ads complete, ads close", "  drive the scripted stand-in",
                  "  台本の代役を動かす");
    }
    s += line("quit", "", "");
    return s;
}

// A script gets English whatever the game's language, so the messages it compares stay the same;
// just the player's voice is translated.
std::string TextCommands::Say(const char* en, const char* ja) const {
    return voice_ == Voice::Player ? PlayerText::Say(en, ja) : en;
}

// Returns the error result so that callers can report and leave in one statement. The message goes
// to the same stream as ordinary output.
TextCommands::Result TextCommands::Error(const std::string& message) {
    out_ << Say("error: ", "エラー: ") << message << "\n";
    return Result::Error;
}

namespace {
bool timeJumps = true;
std::function<void()> frameObserver;
// A delayed call further off than this is not staging the answer to the last input (idle
// hints, reminders); the game waits for the player before it.
constexpr double kSettleHorizon = 5.0;
}  // namespace

void TextCommands::SetTimeJumps(bool on) { timeJumps = on; }
void TextCommands::SetFrameObserver(std::function<void()> observer) { frameObserver = std::move(observer); }
bool TextCommands::TimeJumps() { return timeJumps; }

void TextCommands::AdvanceSeconds(double seconds) {
    Engine::Advance(Time::kFixedStep, std::lround(seconds * 60.0), timeJumps);
}

// Three things must hold: the engine is idle, no staged timer falls due within the horizon, and
// some reachable target can be used. A timer 4 s away still counts as the game's turn, one 6 s
// away does not. Disabled buttons do not count as usable, and without a scene the answer is no.
bool TextCommands::WaitsForPlayer() {
    if (Engine::Busy() || Engine::SecondsUntilNextStagedTimer() <= kSettleHorizon) return false;
    Scene* s = SceneManager::Current();
    if (!s) return false;
    return ui::AnyReachableTarget(s->Root(), [](const ui::Node& n) {
        return n.Kind() != ui::NodeKind::Button || static_cast<const ui::Button&>(n).isEnabled;
    });
}

// Returns true as soon as the game waits for the player, without running a frame if it already
// does, and false when the time is used up. The limit is counted in frames, so 30 s is 1800.
bool TextCommands::Settle(double maxSeconds) {
    int64_t frames = std::lround(maxSeconds * 60.0);
    while (!WaitsForPlayer()) {
        // Tested after WaitsForPlayer, so the state left by the very last frame is still looked at
        // before giving up.
        if (frames <= 0) return false;
        if (timeJumps) {
            // Idle frames cannot make the game wait (the next call only comes closer), so the
            // check after the jump sees what it would have seen after each of them.
            frames -= Engine::SkipIdleFrames(Time::kFixedStep, frames);
            if (frames <= 0) return false;
        }
        // Skipping passes over idle frames only, so the frame in which something may happen is run
        // in full here. The observer therefore sees the frames that are run, not the skipped ones.
        Engine::Frame(Time::kFixedStep);
        if (frameObserver) frameObserver();
        --frames;
    }
    return true;
}

// Blank lines and pure comments count as success. Each branch checks its own arguments and
// returns, so what reaches the end is an unknown command.
TextCommands::Result TextCommands::Run(const std::string& rawLine) {
    std::string line = rawLine;
    size_t hash = line.find('#');
    // '#' starts a comment, except inside the text of `type` and `setpref ... string`.
    std::string head = TextCommands::Trim(line);
    // Decided on the trimmed line, so indentation does not matter. tap door # note becomes tap
    // door, while type a#b keeps its text whole. For setpref every type is exempt, so a comment
    // after an int value makes it fail as a number.
    bool textCommand = head.rfind("type ", 0) == 0 || head.rfind("setpref ", 0) == 0;
    if (hash != std::string::npos && !textCommand) line = line.substr(0, hash);
    line = TextCommands::Trim(line);
    if (line.empty()) return Result::Ok;
    std::istringstream ss(line);
    std::string cmd;
    ss >> cmd;
    // Blanks inside the argument are kept, those around it are lost: type followed by a  b types
    // both inner spaces, but a trailing one is never typed.
    std::string rest = TextCommands::Trim(line.substr(cmd.size()));

    // Checked for the commands that send input only, so reading the screen or letting time pass
    // still works while input is refused.
    if ((cmd == "tap" || cmd == "key" || cmd == "type" || cmd == "backspace") && !Input::Refusal().empty())
        return Error(Input::Refusal());
    if (cmd == "wait") {
        char* end = nullptr;
        double s = std::strtod(rest.c_str(), &end);
        // Written as !(s >= 0) so that nan, which strtod accepts, is refused along with negative
        // numbers. The test on end refuses trailing text such as 5x, and the upper limit is ten
        // hours.
        if (rest.empty() || !end || *end != '\0' || !(s >= 0) || s > 36000)
            return Error(Say("wait wants seconds, e.g. wait 1.5", "wait には秒数を書きます（例: wait 1.5）"));
        AdvanceSeconds(s);
        return Result::Ok;
    }
    if (cmd == "settle") {
        double s = 30;
        if (!rest.empty()) {
            char* end = nullptr;
            s = std::strtod(rest.c_str(), &end);
            if (!end || *end != '\0' || !(s >= 0) || s > 36000)
                return Error(
                    Say("settle wants at most seconds, e.g. settle 10", "settle には最長の秒数を書きます（例: settle 10）"));
        }
        // Running out of time is not an error: the command succeeds whether or not the game came
        // to wait.
        Settle(s);
        return Result::Ok;
    }
    if (cmd == "tap") {
        if (rest.empty()) return Error(Say("tap wants a target name", "tap には押すものの名前を書きます"));
        return Tap(rest);
    }
    if (cmd == "ads") return AdsCommand(rest);
    if (cmd == "type") {
        ui::TextRefusal why = ui::TextRefusal::None;
        // A false return means that no field has the focus; a text the field did not fully take is
        // told through why.
        if (!Input::TypeText(rest, &why))
            return Error(Say("no text input has the focus", "文字を入れる欄が選ばれていません"));
        switch (why) {
            case ui::TextRefusal::None: return Result::Ok;
            case ui::TextRefusal::NotUtf8:
                return Error(Say("nothing typed: '" + QuoteExcerpt(rest) + "' is not valid UTF-8",
                                 "入力されませんでした: '" + QuoteExcerpt(rest) + "' は正しい UTF-8 ではありません"));
            case ui::TextRefusal::Control:
                return Error(Say("nothing typed: '" + QuoteExcerpt(rest) + "' holds a control character",
                                 "入力されませんでした: '" + QuoteExcerpt(rest) + "' に制御文字があります"));
            case ui::TextRefusal::TooLong: break;
        }
        // For a text that is too long, the part that fits has gone in, so the field is read back
        // to show what it holds now.
        const ui::TextInput* in = ui::FocusedInput();
        const std::string max = std::to_string(in ? in->maxChars : 0), held = QuoteExcerpt(in ? in->text : "");
        return Error(Say("the field takes at most " + max + " characters: it holds '" + held + "', the rest was not typed",
                         "この欄は " + max + " 文字までです: '" + held + "' までが入り、残りは入りませんでした"));
    }
    if (cmd == "backspace") {
        if (!Input::Backspace()) return Error(Say("no text input has the focus", "文字を入れる欄が選ばれていません"));
        return Result::Ok;
    }
    if (cmd == "key") {
        // Names are checked before the key is sent, so that a misspelt key and a known key that
        // nothing answers get different messages. backtab is accepted besides shift+tab.
        if (rest != "escape" && rest != "enter" && rest != "i" && rest != "tab" && rest != "shift+tab" &&
            rest != "backtab" && rest != "space" && !(rest.size() == 1 && rest[0] >= '1' && rest[0] <= '4'))
            return Error(Say("unknown key '", "キー '") + QuoteExcerpt(rest) +
                         Say("' (keys: escape, enter, space, tab, shift+tab, 1-4, i)",
                             "' はありません（キー: escape, enter, space, tab, shift+tab, 1-4, i）"));
        if (!Input::Key(rest)) return Error(Say("nothing answers the key ", "キーに応えるものがありません: ") + rest);
        return Result::Ok;
    }
    if (cmd == "screen") {
        if (!rest.empty()) return Error(Say("screen takes no argument", "screen には何も付けません"));
        Scene* s = SceneManager::Current();
        out_ << "scene " << SceneManager::CurrentName() << "\n";
        // Printed before the test for a scene, so a problem with the save shows even when there is
        // none.
        if (!Prefs::SaveProblem().empty()) out_ << "notice: " << Prefs::SaveProblem() << "\n";
        if (!s) return Result::Ok;
        // The focus is refreshed before the nodes are listed, so that the mark goes to the node
        // that holds it now.
        const ui::Node* focus = ui::RefreshKeyFocus(s->Root());
        for (ui::Node* n : ShownNodes(s->Root())) {
            std::string d = DescribeNode(*n);
            if (!d.empty() && n == focus) d += " (focused)";
            if (!d.empty()) out_ << d << "\n";
        }
        return Result::Ok;
    }
    if (cmd == "log") {
        if (!rest.empty() && rest != "raw")
            return Error(Say("log takes nothing or 'raw'", "log に付けられるのは 'raw' だけです"));
        std::string t = CurrentLogText(rest == "raw");
        out_ << t;
        // A line break is added only if the text lacks one, and an empty log prints nothing at
        // all.
        if (!t.empty() && t.back() != '\n') out_ << "\n";
        return Result::Ok;
    }
    if (cmd == "pref") {
        if (rest.empty() || rest.find(' ') != std::string::npos)
            return Error(Say("pref wants one key", "pref にはキーを一つ書きます"));
        auto v = Prefs::Get(rest);
        // A missing key is an answer, not an error, so a script can check that something was never
        // stored.
        if (!v) {
            out_ << rest << " absent\n";
        } else if (v->type == Prefs::Type::Int) {
            out_ << rest << " = " << v->i << " (int)\n";
        } else if (v->type == Prefs::Type::Float) {
            out_ << rest << " = " << FormatFloat(v->f) << " (float)\n";
        } else {
            out_ << rest << " = " << v->s << " (string)\n";
        }
        return Result::Ok;
    }
    if (cmd == "state") {
        if (rest.empty()) return Error(Say("state wants a field name", "state には項目の名前を書きます"));
        auto v = GlobalParamField(rest);
        if (!v) return Error(Say("no such field ", "その項目はありません: ") + QuoteExcerpt(rest));
        out_ << rest << " = " << *v << "\n";
        return Result::Ok;
    }
    if (cmd == "scene") {
        if (!rest.empty()) return Error(Say("scene takes no argument", "scene には何も付けません"));
        out_ << "scene " << SceneManager::CurrentName() << "\n";
        return Result::Ok;
    }
    if (cmd == "setpref") {
        std::istringstream rs(rest);
        std::string key, type;
        rs >> key >> type;
        std::string value;
        std::getline(rs, value);
        // getline leaves the blank that ends the type, so exactly one is removed and further ones
        // belong to the value. With two blanks before a, the stored string is one blank and a. A
        // string with nothing after its type is stored empty.
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        if (key.empty() || type.empty())
            return Error(
                Say("setpref wants KEY int|float|string VALUE", "setpref は KEY int|float|string VALUE の形で書きます"));
        char* end = nullptr;
        if (type == "int") {
            long long n = std::strtoll(value.c_str(), &end, 10);
            // Parsed in 64 bits and then held to the 32-bit range, so 3000000000 is refused
            // instead of wrapping. strtoll clamps still larger numbers to its own limits, which
            // fail the same test.
            if (value.empty() || *end != '\0' || n < INT32_MIN || n > INT32_MAX)
                return Error(Say("not an int: '", "整数ではありません: '") + QuoteExcerpt(value) + "'");
            Prefs::SetInt(key, static_cast<int>(n));
        } else if (type == "float") {
            float f = std::strtof(value.c_str(), &end);
            if (value.empty() || *end != '\0')
                return Error(Say("not a float: '", "小数ではありません: '") + QuoteExcerpt(value) + "'");
            Prefs::SetFloat(key, f);
        } else if (type == "string") {
            Prefs::SetString(key, value);
        } else {
            return Error(Say("setpref type must be int, float or string, not '",
                             "setpref の型は int, float, string のどれかです（'") +
                         QuoteExcerpt(type) + Say("'", "' ではありません）"));
        }
        // A write from outside the game is input to it.
        auto written = Prefs::Get(key);
        // The value is read back instead of passed on, so the recording gets what the store holds
        // after the write.
        Recording::OnStoreWrite(key, written ? &*written : nullptr);
        return Result::Ok;
    }
    if (cmd == "delpref") {
        if (rest.empty() || rest.find(' ') != std::string::npos)
            return Error(Say("delpref wants one key", "delpref にはキーを一つ書きます"));
        Prefs::DeleteKey(rest);
        // A null value reports a deletion, the counterpart of the not-present value that a replay
        // turns into DeleteKey. It is reported even if the key did not exist.
        Recording::OnStoreWrite(rest, nullptr);
        return Result::Ok;
    }
    // Nothing is shut down here; the caller acts on the result.
    if (cmd == "quit") return Result::Quit;
    return Error(Say("unknown command '", "コマンド '") + QuoteExcerpt(cmd) + Say("'", "' はありません（一覧は ?）"));
}

// The checks run from the general to the particular: not shown, covered, disabled, not responding.
// The first that applies gives the message, so a disabled button behind a window is reported as
// being behind it.
TextCommands::Result TextCommands::Tap(const std::string& name) {
    Scene* s = SceneManager::Current();
    const std::string shown = QuoteExcerpt(name);
    auto noSuchTarget = [&] { return Error(Say("no such target ", "画面にありません: ") + shown); };
    if (!s) return noSuchTarget();
    std::vector<Seen> all;
    Walk(s->Root(), all);
    ui::Node* found = nullptr;
    // The top-most node of that name decides (names are unique among what is shown).
    for (auto it = all.rbegin(); it != all.rend() && !found; ++it)
        if (it->node->name == name && it->node->tappable) found = it->node;
    ui::Node* cover = found ? CoverOf(found, SeenMap(all)).by : nullptr;
    if (!found) return noSuchTarget();
    if (cover) {
        // A script reads the panel's own name; a player the window as it is seen.
        if (voice_ == Voice::Script) return Error(shown + " is behind " + cover->name);
        const std::string window = PlayerText::WindowName(Modals(all));
        return Error(PlayerText::Japanese() ? "「" + window + "」の奥にあるため押せません: " + shown
                                            : shown + " is behind " + window);
    }
    // The two half-empty pairs put the name where each language wants it: English gives buy is
    // disabled, with the name first, while Japanese puts it last.
    if (found->Kind() == ui::NodeKind::Button && !static_cast<ui::Button*>(found)->isEnabled)
        return Error(Say("", "今は押せません（無効）: ") + shown + Say(" is disabled", ""));
    // Input::Click has the last word, as an enabled target may still turn the tap down.
    if (!Input::Click(*found)) return Error(Say("", "今は反応しません: ") + shown + Say(" does not respond now", ""));
    return Result::Ok;
}

// The whole argument is compared, so ready on needs exactly one blank between its words. Readiness
// and failure can be set ahead of time, but complete and close act on a video that is playing and
// are refused without one.
TextCommands::Result TextCommands::AdsCommand(const std::string& rest) {
    if (rest == "scripted") {
        Ads::UseScripted();
    } else if (rest == "local") {
        Ads::UseLocal();
    } else if (rest == "ready on" || rest == "ready off") {
        Ads::Scripted::SetReady(rest == "ready on");
    } else if (rest == "fail") {
        Ads::Scripted::FailNext();
    } else if (rest == "complete" || rest == "close") {
        if (!Ads::Scripted::Pending()) return Error(Say("no scripted video is playing", "台本の動画は再生されていません"));
        if (rest == "complete")
            Ads::Scripted::Complete();
        else
            Ads::Scripted::CloseEarly();
    } else {
        return Error(Say("ads wants scripted, local, ready on|off, fail, complete or close",
                         "ads に付けられるのは scripted, local, ready on|off, fail, complete, close です"));
    }
    return Result::Ok;
}

// Pairs of the name that Tap takes and the description to show. Stricter than the screen command,
// which also lists disabled and busy targets with a mark.
std::vector<std::pair<std::string, std::string>> TextCommands::ListTargets() {
    std::vector<std::pair<std::string, std::string>> out;
    Scene* s = SceneManager::Current();
    if (!s) return out;
    for (ui::Node* n : ShownNodes(s->Root())) {
        if (!n->tappable) continue;
        // Disabled or busy: a tap would do nothing now.
        if (!n->RespondsNow()) continue;
        out.emplace_back(n->name, DescribeNode(*n));
    }
    return out;
}

// The same pairs for labels; the description already starts with the label's name, so printing
// both would show it twice.
std::vector<std::pair<std::string, std::string>> TextCommands::ShownLabels() {
    std::vector<std::pair<std::string, std::string>> out;
    Scene* s = SceneManager::Current();
    if (!s) return out;
    for (ui::Node* n : ShownNodes(s->Root()))
        if (n->Kind() == ui::NodeKind::Label) out.emplace_back(n->name, DescribeNode(*n));
    return out;
}

// shown is the caller's copy of the log as last printed, and is updated here. If the log has grown
// from A to AB, just B is printed; if it no longer begins with the old text, it is printed whole.
// A log that was emptied prints nothing but still resets the copy.
void TextCommands::PrintChangedLog(std::string& shown) {
    std::string now = CurrentLogText(false);
    if (now == shown) return;
    if (now.rfind(shown, 0) == 0 && !shown.empty())
        out_ << now.substr(shown.size());
    else
        out_ << now;
    if (!now.empty() && now.back() != '\n') out_ << "\n";
    shown = now;
}

// Allows up to 60 s of game time, 3600 frames, twice the default of the settle command. The result
// is dropped, so a game that never comes to wait is simply left where it stands.
void TextCommands::SettleAfterInput() { Settle(60); }
