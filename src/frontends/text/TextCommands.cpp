/*
 * Turns one typed line into an action on the current scene or a query about it, and prints the
 * answer to out_. Run strips comments, splits off the first word and dispatches on it; Tap and the
 * ads subcommands have methods of their own. Whatever depends on sight or reach starts from Walk,
 * which flattens the node tree in draw order and marks what modals cover, and CoverOf then extends
 * a cover to the children of covered nodes. Game time moves in fixed steps through AdvanceSeconds
 * and Settle, which share the timeJumps switch. Run does not settle after a tap or a key:
 * SettleAfterInput is a separate call for that.
 */
#include "frontends/text/TextCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <unordered_map>

#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Recording.h"
#include "platform/Utf8.h"
#include "platform/ui/Widgets.h"
#include "state/GlobalParamFields.h"

// Strips blanks at both ends only; runs of blanks inside the text stay as typed, which matters for
// `type` and for string values.
std::string TextCommands::Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

namespace {

// Keeps each described node on one output line: "a\nb" reads "a / b".
std::string OneLine(const std::string& s) {
    std::string out;
    for (char c : s) out += (c == '\n') ? std::string(" / ") : std::string(1, c);
    return out;
}

// %g keeps six significant digits, so 0.5 prints as 0.5 but 1234567 as 1.23457e+06; the printed
// value may be less exact than the stored one.
std::string FormatFloat(float f) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}

// Only IsCommand reads this list. Run compares words in its own chain of ifs, so a new command has
// to be added here, there and in HelpText.
const char* kCommands[] = {"wait", "settle", "tap", "type", "key", "screen", "log", "pref", "state",
                           "scene", "setpref", "delpref", "quit", "backspace", "ads"};

// What lies behind a modal node drawn above it (its centre inside the modal's rect) is out of
// reach and out of sight.
bool Covers(const ui::Node& modal, const ui::Node& n) {
    // Only the centre counts, not the overlap. With a modal spanning x 100 to 300, a node at x 250
    // of width 80 has its centre at 290 and is covered; at width 120 the centre is 310 and it is
    // not.
    ui::Rect r = modal.WorldRect(), nr = n.WorldRect();
    return r.Contains(nr.x + nr.w / 2, nr.y + nr.h / 2);
}

struct Seen {
    ui::Node* node;
    ui::Node* coveredBy;  // the top-most modal in front of it, or null
    bool hidden;          // a modal in front of it hides it from sight
};

// Modals hide what lies behind them, except the tutorial hint: it holds every tap but leaves
// the room and the log in sight.
bool HidesWhatIsBehind(const ui::Node& modal) { return modal.name != "hint"; }

// Every visible node in draw order, each with the top-most modal drawn after it that covers it.
void Walk(ui::Node& n, std::vector<Seen>& out) {
    // An inactive or almost fully transparent node ends the walk for its whole subtree, so its
    // children are never listed or tapped, whatever their own flags say.
    if (!n.active || n.WorldAlpha() <= 0.004f) return;
    // Runs before n itself is added, so out holds only nodes drawn earlier: a modal never covers
    // itself or its own content, which is added after it.
    if (n.blocksInput)
        for (Seen& s : out) {
            // A modal's ancestors are drawn before it and may well have their centre inside it.
            // Were they marked as covered, CoverOf would pass that cover down to the modal's own
            // buttons and none of them could be tapped.
            bool ancestor = false;
            for (ui::Node* p = n.Parent(); p && !ancestor; p = p->Parent()) ancestor = p == s.node;
            if (!ancestor && Covers(n, *s.node)) {
                // Modals come in draw order, so the last one to cover a node overwrites the others
                // and the top-most remains. hidden is only ever set, never cleared: a node behind
                // a window that is itself behind the hint ends with the hint as coveredBy and
                // still counts as hidden.
                s.coveredBy = &n;
                if (HidesWhatIsBehind(n)) s.hidden = true;
            }
        }
    out.push_back({&n, nullptr, false});
    for (ui::Node* c : ui::DrawOrder(n)) Walk(*c, out);
}

// The search starts at the parent, so a button does not count as inside itself, only what it
// contains.
bool InsideButton(const ui::Node& n) {
    for (ui::Node* p = n.Parent(); p; p = p->Parent())
        if (p->Kind() == ui::NodeKind::Button) return true;
    return false;
}

// The nodes `screen` shows: labels with text and tappable nodes not hidden by a modal, top to
// bottom, then left to right.
// The modal in front of a node or of any of its ancestors, or null; and whether one of them
// hides it.
struct Cover {
    ui::Node* by = nullptr;
    bool hidden = false;
};

// Climbs from the node to the root. The nearest covered node on the way supplies `by`, while a
// hidden one at any level hides the node. The climb is needed because Walk judges each node by its
// own centre: a child that sticks out beyond a modal still goes out of reach with its covered
// parent.
Cover CoverOf(ui::Node* n, const std::unordered_map<ui::Node*, const Seen*>& seen) {
    Cover c;
    for (; n; n = n->Parent()) {
        auto it = seen.find(n);
        if (it == seen.end()) continue;
        if (!c.by) c.by = it->second->coveredBy;
        c.hidden = c.hidden || it->second->hidden;
    }
    return c;
}

// The map points into `all`, so that vector must outlive it and must not grow while the map is in
// use.
std::unordered_map<ui::Node*, const Seen*> SeenMap(const std::vector<Seen>& all) {
    std::unordered_map<ui::Node*, const Seen*> m;
    m.reserve(all.size());
    for (const Seen& s : all) m[s.node] = &s;
    return m;
}

std::vector<ui::Node*> ShownNodes(ui::Node& root) {
    std::vector<Seen> all;
    Walk(root, all);
    const auto seen = SeenMap(all);
    std::vector<ui::Node*> out;
    for (Seen& s : all) {
        // A button's caption and sub-caption are told by DescribeNode as part of the button;
        // listed here too, they would appear twice.
        if (InsideButton(*s.node)) continue;
        const bool label = s.node->Kind() == ui::NodeKind::Label && !static_cast<ui::Label*>(s.node)->Text().empty();
        if (!label && !s.node->tappable) continue;
        // Behind the hint `by` is set but hidden is not, so a text label stays while a plain
        // button drops out. Behind any other modal both drop out.
        const Cover cover = CoverOf(s.node, seen);
        // Out of reach is out of the list; out of sight is out of the text too.
        if (cover.hidden || (cover.by && !label)) continue;
        out.push_back(s.node);
    }
    std::stable_sort(out.begin(), out.end(), [](ui::Node* a, ui::Node* b) {
        ui::Rect ra = a->WorldRect(), rb = b->WorldRect();
        if (std::fabs(ra.y - rb.y) > 0.5f) return ra.y < rb.y;
        return ra.x < rb.x;
    });
    return out;
}
}  // namespace

std::string QuoteExcerpt(const std::string& s, size_t maxChars) {
    return utf8::Printable(s, utf8::kNoLimit, maxChars, false);
}

// The label test comes first, so a tappable label reads as "name: text" and not in the <name>
// form. A node that is neither a known kind nor tappable gives "", which `screen` skips.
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
        if (!cap.empty()) s += " " + cap;
        // A sub-caption that is switched off keeps its text, so the active flag is checked as well
        // as the text.
        if (b.subCaption && b.subCaption->active && !b.subCaption->Text().empty())
            s += " / " + OneLine(b.subCaption->PlainText());
        if (!b.isEnabled) s += " (disabled)";
        return s;
    }
    if (n.Kind() == NodeKind::TextInput) {
        auto& t = static_cast<ui::TextInput&>(n);
        return "[" + n.name + "] text input: " + (t.text.empty() ? "(empty)" : t.text);
    }
    if (n.tappable) return "<" + n.name + "> " + (n.description.empty() ? n.name : OneLine(n.description));
    return "";
}

// Looks the log up by name and asks nothing about covers, so it can be read while a window lies
// over it. No scene, no such node, or a node that is not a label all give "".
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

const char* TextCommands::HelpText() {
    return "commands:\n"
           "  wait S                 advance S seconds of game time\n"
           "  settle [S]             advance until the game waits for the player (at most S s, default 30)\n"
           "  tap NAME               tap a visible target\n"
           "  type TEXT              type into the focused text input\n"
           "  key K                  a key: escape, enter, 1-4, i\n"
           "  screen                 what is shown and what can be tapped\n"
           "  log [raw]              the message log\n"
           "  pref KEY               a stored value\n"
           "  state FIELD            a field of the game state\n"
           "  scene                  the current scene\n"
           "  backspace              delete the last character of the focused text input\n"
           "  setpref KEY int|float|string VALUE, delpref KEY\n"
           "  ads scripted|local     choose the advert stand-in (scripted: tests decide)\n"
           "  ads ready on|off, ads fail, ads complete, ads close   drive the scripted stand-in\n"
           "  quit\n";
}

// Prints and returns in one step, so that a handler can refuse with a single return statement.
TextCommands::Result TextCommands::Error(const std::string& message) {
    out_ << "error: " << message << "\n";
    return Result::Error;
}

namespace {
// One switch for the whole process, read by both AdvanceSeconds and Settle; turning it off makes
// Settle run every frame one by one.
bool timeJumps = true;
// A delayed call further off than this is not staging the answer to the last input (idle
// hints, reminders); the game waits for the player before it.
constexpr double kSettleHorizon = 5.0;
}  // namespace

void TextCommands::SetTimeJumps(bool on) { timeJumps = on; }
bool TextCommands::TimeJumps() { return timeJumps; }

// Sixty frames make a second and the count is rounded: 1.5 s is 90 frames, while 0.005 s is 0.3 of
// a frame and advances nothing.
void TextCommands::AdvanceSeconds(double seconds) {
    Engine::Advance(Time::kFixedStep, std::lround(seconds * 60.0), timeJumps);
}

// Three things must hold: the engine is not busy, no staged timer is due within the horizon
// (exactly 5 s still counts as due), and at least one target can be reached that is not a disabled
// button. Without a scene the answer is false, so Settle runs out its budget.
bool TextCommands::WaitsForPlayer() {
    if (Engine::Busy() || Engine::SecondsUntilNextStagedTimer() <= kSettleHorizon) return false;
    Scene* s = SceneManager::Current();
    if (!s) return false;
    return ui::AnyReachableTarget(s->Root(), [](const ui::Node& n) {
        return n.Kind() != ui::NodeKind::Button || static_cast<const ui::Button&>(n).isEnabled;
    });
}

// Returns true once the game waits, false when the budget of frames is spent. The check comes
// before the first frame, so a game that already waits loses no time, even with a budget of 0.
bool TextCommands::Settle(double maxSeconds) {
    int64_t frames = std::lround(maxSeconds * 60.0);
    while (!WaitsForPlayer()) {
        if (frames <= 0) return false;
        if (timeJumps) {
            // Idle frames cannot make the game wait (the next call only comes closer), so the
            // check after the jump sees what it would have seen after each of them.
            frames -= Engine::SkipIdleFrames(Time::kFixedStep, frames);
            // Skipped frames count against the budget like played ones, so the limit is in game
            // time whether jumps are on or off.
            if (frames <= 0) return false;
        }
        Engine::Frame(Time::kFixedStep);
        --frames;
    }
    return true;
}

// Handles exactly one line. A blank line or one that is only a comment does nothing and is Ok.
TextCommands::Result TextCommands::Run(const std::string& rawLine) {
    std::string line = rawLine;
    size_t hash = line.find('#');
    // '#' starts a comment, except inside the text of `type` and `setpref ... string`.
    std::string head = TextCommands::Trim(line);
    // Tested on the trimmed line, so leading blanks do not matter. "tap ok # go" is cut to "tap
    // ok", while "type a#b" keeps its whole text.
    bool textCommand = head.rfind("type ", 0) == 0 || head.rfind("setpref ", 0) == 0;
    if (hash != std::string::npos && !textCommand) line = line.substr(0, hash);
    line = TextCommands::Trim(line);
    if (line.empty()) return Result::Ok;
    std::istringstream ss(line);
    std::string cmd;
    ss >> cmd;
    // The trimmed line begins with the command, so the length of that word is where its argument
    // starts.
    std::string rest = TextCommands::Trim(line.substr(cmd.size()));

    if (cmd == "wait") {
        char* end = nullptr;
        double s = std::strtod(rest.c_str(), &end);
        // strtod stops at the first character it cannot use, so "1.5s" leaves end on the "s" and
        // is refused. !(s >= 0) also catches NaN, which s < 0 would let through, and the upper
        // bound of ten hours stops infinity.
        if (rest.empty() || !end || *end != '\0' || !(s >= 0) || s > 36000) return Error("wait wants seconds, e.g. wait 1.5");
        AdvanceSeconds(s);
        return Result::Ok;
    }
    if (cmd == "settle") {
        double s = 30;
        if (!rest.empty()) {
            char* end = nullptr;
            s = std::strtod(rest.c_str(), &end);
            if (!end || *end != '\0' || !(s >= 0) || s > 36000) return Error("settle wants at most seconds, e.g. settle 10");
        }
        // The result is dropped: `settle` answers Ok even when the time ran out before the game
        // waited.
        Settle(s);
        return Result::Ok;
    }
    if (cmd == "tap") {
        if (rest.empty()) return Error("tap wants a target name");
        return Tap(rest);
    }
    if (cmd == "ads") return AdsCommand(rest);
    if (cmd == "type") {
        if (!Input::TypeText(rest)) return Error("no text input has the focus");
        return Result::Ok;
    }
    if (cmd == "backspace") {
        if (!Input::Backspace()) return Error("no text input has the focus");
        return Result::Ok;
    }
    if (cmd == "key") {
        // Checked before the key is sent, so that a mistyped key and a valid key that nothing
        // answers give different errors.
        if (rest != "escape" && rest != "enter" && rest != "i" && !(rest.size() == 1 && rest[0] >= '1' && rest[0] <= '4'))
            return Error("unknown key '" + QuoteExcerpt(rest) + "' (keys: escape, enter, 1-4, i)");
        if (!Input::Key(rest)) return Error("nothing answers the key " + rest);
        return Result::Ok;
    }
    if (cmd == "screen") {
        if (!rest.empty()) return Error("screen takes no argument");
        Scene* s = SceneManager::Current();
        out_ << "scene " << SceneManager::CurrentName() << "\n";
        if (!Prefs::SaveProblem().empty()) out_ << "notice: " << Prefs::SaveProblem() << "\n";
        if (!s) return Result::Ok;
        for (ui::Node* n : ShownNodes(s->Root())) {
            std::string d = DescribeNode(*n);
            if (!d.empty()) out_ << d << "\n";
        }
        return Result::Ok;
    }
    if (cmd == "log") {
        if (!rest.empty() && rest != "raw") return Error("log takes nothing or 'raw'");
        std::string t = CurrentLogText(rest == "raw");
        out_ << t;
        if (!t.empty() && t.back() != '\n') out_ << "\n";
        return Result::Ok;
    }
    if (cmd == "pref") {
        if (rest.empty() || rest.find(' ') != std::string::npos) return Error("pref wants one key");
        // An absent key is a valid answer and gives Ok, unlike an unknown field in `state`, which
        // is an error.
        auto v = Prefs::Get(rest);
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
        if (rest.empty()) return Error("state wants a field name");
        auto v = GlobalParamField(rest);
        if (!v) return Error("no such field " + QuoteExcerpt(rest));
        out_ << rest << " = " << *v << "\n";
        return Result::Ok;
    }
    if (cmd == "scene") {
        if (!rest.empty()) return Error("scene takes no argument");
        out_ << "scene " << SceneManager::CurrentName() << "\n";
        return Result::Ok;
    }
    if (cmd == "setpref") {
        std::istringstream rs(rest);
        std::string key, type;
        rs >> key >> type;
        std::string value;
        // The remainder still begins with the blank that ended the type. Only that one is removed
        // below, so a string value can itself begin with blanks.
        std::getline(rs, value);
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        if (key.empty() || type.empty()) return Error("setpref wants KEY int|float|string VALUE");
        char* end = nullptr;
        if (type == "int") {
            long long n = std::strtoll(value.c_str(), &end, 10);
            // An empty value needs its own test, since strtoll would stop at once on the
            // terminator and pass it as 0. The range is checked in the wider type before the cast;
            // a number too long even for that is clamped by strtoll and fails the same check.
            if (value.empty() || *end != '\0' || n < INT32_MIN || n > INT32_MAX) return Error("not an int: '" + QuoteExcerpt(value) + "'");
            Prefs::SetInt(key, static_cast<int>(n));
        } else if (type == "float") {
            float f = std::strtof(value.c_str(), &end);
            if (value.empty() || *end != '\0') return Error("not a float: '" + QuoteExcerpt(value) + "'");
            Prefs::SetFloat(key, f);
        } else if (type == "string") {
            Prefs::SetString(key, value);
        } else {
            return Error("setpref type must be int, float or string, not '" + QuoteExcerpt(type) + "'");
        }
        // A write from outside the game is input to it.
        auto written = Prefs::Get(key);
        // The value was read back from the store, so what is reported is what the store now holds
        // and not the typed text. Null stands for a key without a value, as `delpref` passes it.
        Recording::OnStoreWrite(key, written ? &*written : nullptr);
        return Result::Ok;
    }
    if (cmd == "delpref") {
        if (rest.empty() || rest.find(' ') != std::string::npos) return Error("delpref wants one key");
        Prefs::DeleteKey(rest);
        Recording::OnStoreWrite(rest, nullptr);
        return Result::Ok;
    }
    if (cmd == "quit") return Result::Quit;
    return Error("unknown command '" + QuoteExcerpt(cmd) + "'");
}

// Searches everything Walk found and not just ShownNodes, so that a covered target is reported as
// behind its modal and not as missing. No game time passes here.
TextCommands::Result TextCommands::Tap(const std::string& name) {
    Scene* s = SceneManager::Current();
    if (!s) return Error("no such target " + QuoteExcerpt(name));
    std::vector<Seen> all;
    Walk(s->Root(), all);
    ui::Node* found = nullptr;
    // The top-most node of that name decides (names are unique among what is shown).
    for (auto it = all.rbegin(); it != all.rend() && !found; ++it)
        if (it->node->name == name && it->node->tappable) found = it->node;
    // Any cover blocks a tap, the hint's too, even though the hint leaves labels behind it in
    // sight.
    ui::Node* cover = found ? CoverOf(found, SeenMap(all)).by : nullptr;
    if (!found) return Error("no such target " + QuoteExcerpt(name));
    if (cover) return Error(QuoteExcerpt(name) + " is behind " + cover->name);
    if (found->Kind() == ui::NodeKind::Button && !static_cast<ui::Button*>(found)->isEnabled)
        return Error(name + " is disabled");
    if (!Input::Click(*found)) return Error(name + " does not respond now");
    return Result::Ok;
}

// The words are compared as a whole, so "ready  on" with two blanks is refused.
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
        // Only these two act on a video under way, so only they need one pending.
        if (!Ads::Scripted::Pending()) return Error("no scripted video is playing");
        if (rest == "complete")
            Ads::Scripted::Complete();
        else
            Ads::Scripted::CloseEarly();
    } else {
        return Error("ads wants scripted, local, ready on|off, fail, complete or close");
    }
    return Result::Ok;
}

// The tappable part of what `screen` shows, without disabled buttons. The first of each pair is
// the name that Tap takes, the second the line `screen` prints for it.
std::vector<std::pair<std::string, std::string>> TextCommands::ListTargets() {
    std::vector<std::pair<std::string, std::string>> out;
    Scene* s = SceneManager::Current();
    if (!s) return out;
    for (ui::Node* n : ShownNodes(s->Root())) {
        if (!n->tappable) continue;
        if (n->Kind() == ui::NodeKind::Button && !static_cast<ui::Button*>(n)->isEnabled) continue;
        out.emplace_back(n->name, DescribeNode(*n));
    }
    return out;
}

// Captions inside buttons are absent, as ShownNodes leaves them out; labels behind the hint are
// present.
std::vector<std::pair<std::string, std::string>> TextCommands::ShownLabels() {
    std::vector<std::pair<std::string, std::string>> out;
    Scene* s = SceneManager::Current();
    if (!s) return out;
    for (ui::Node* n : ShownNodes(s->Root()))
        if (n->Kind() == ui::NodeKind::Label) out.emplace_back(n->name, DescribeNode(*n));
    return out;
}

// `shown` is the caller's memory between calls and ends up equal to the current log. When the log
// only grew, just the new tail is printed: "a\n" followed by "a\nb\n" prints "b\n". When its
// beginning changed, the whole log is printed again. A log that was emptied prints nothing but
// still resets the memory.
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

// Allows 60 s of game time, twice the default of `settle`, and stops as soon as the game waits.
// Running out of time is not reported.
void TextCommands::SettleAfterInput() { Settle(60); }
