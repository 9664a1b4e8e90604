/*
 * Turns the current scene and the message log into JSON text for the page. ScreenJson reads the
 * scene afresh on every call and keeps nothing, while the log is pushed: ListenToLog has to run
 * first, then its listener cuts incoming text into numbered lines that LogSince hands out. The two
 * meet in a shared queue and the number of its first line, so a reader that passes back the last
 * "next" gets just the newer lines.
 */
#include "frontends/web/AccessTree.h"

#include <cstdio>
#include <deque>

#include "app/PlayerText.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Widgets.h"
#include "run/EventTextControoler.h"
#include "state/GlobalParam.h"

namespace access {
namespace {

void Quote(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

const char* RoleName(ui::TargetRole r) {
    switch (r) {
        case ui::TargetRole::Checkbox: return "checkbox";
        case ui::TargetRole::Tab: return "tab";
        case ui::TargetRole::TextField: return "textbox";
        // Object leaves the switch with Button, so both are announced as a button.
        case ui::TargetRole::Object:
        case ui::TargetRole::Button: break;
    }
    return "button";
}

// Climbs the parent chain from `n`; a node counts as under itself, and a null `n` gives false.
bool Under(const ui::Node* n, const ui::Node* top) {
    for (; n; n = n->Parent())
        if (n == top) return true;
    return false;
}

// The line at index i has number logFirst + i. While the queue is empty, logFirst is the number
// the next line will get.
std::deque<std::string> logLines;
int logFirst = 0;  // the number of logLines.front()
}  // namespace

// Gives for example "LIFE 8/10, stamina 50/100, room 3"; the room appears only in the scene named
// "Main".
std::string Vitals() {
    const bool ja = Device::IsJapanese();
    const auto& g = GlobalParam;
    if (g.PlayerMaxHP <= 0) return "";  // no character yet
    std::string s = "LIFE " + std::to_string(g.PlayerHP) + "/" + std::to_string(g.PlayerMaxHP) +
                    (ja ? "、スタミナ " : ", stamina ") + std::to_string(g.PlayerHangryNum) + "/" +
                    std::to_string(g.PlayerMaxHangryNum);
    if (SceneManager::CurrentName() == "Main") s += (ja ? "、部屋 " : ", room ") + std::to_string(g.nowRoomID);
    return s;
}

std::string ScreenJson(const std::function<ui::Rect(const ui::Rect&)>& toPage) {
    std::string out = "{\"lang\":";
    Quote(out, Device::IsJapanese() ? "ja" : "en");
    Scene* s = SceneManager::Current();
    // Without a scene the same keys are still written, so the reader needs no special case.
    if (!s) return out + ",\"window\":\"\",\"texts\":[],\"vitals\":\"\",\"targets\":[]}";
    ui::Node& root = s->Root();
    const std::vector<ui::Node*> modals = ui::ModalsInFront(root);
    // The window in front, named as a player sees it, and what it says; without a window the
    // story's page is the text to read.
    const ui::Node* top = modals.empty() ? nullptr : modals.back();
    out += ",\"window\":";
    Quote(out, top ? PlayerText::WindowName(modals) : "");
    out += ",\"texts\":[";
    bool first = true;
    for (ui::Node* n : ui::ShownNodes(root)) {
        if (n->Kind() != ui::NodeKind::Label || n->name == "log" || n->name == "logMore") continue;
        // With a window in front only labels inside the last modal count; otherwise only the one
        // named "story".
        if (top ? !Under(n, top) : n->name != "story") continue;
        if (!first) out += ',';
        first = false;
        Quote(out, ui::OneLine(static_cast<ui::Label*>(n)->PlainText()));
    }
    out += "],\"vitals\":";
    Quote(out, Vitals());
    out += ",\"targets\":[";
    // Taken before the loop, so the targets' "f" flags all compare against one focus node.
    const ui::Node* focus = ui::RefreshKeyFocus(root);
    first = true;
    for (const ui::TargetInfo& t : ui::ScreenTargets(root)) {
        if (!first) out += ',';
        first = false;
        const ui::Rect r = toPage(t.rect);
        char rect[120];
        // This piece also closes the target's object, so it has to be appended last.
        std::snprintf(rect, sizeof rect, ",\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f}", r.x, r.y, r.w, r.h);
        out += "{\"n\":";
        Quote(out, t.name);
        out += ",\"r\":";
        Quote(out, RoleName(t.role));
        out += ",\"c\":";
        Quote(out, t.caption);
        out += ",\"s\":";
        Quote(out, t.subCaption);
        out += t.enabled ? ",\"e\":1" : ",\"e\":0";
        out += t.checked ? ",\"k\":1" : ",\"k\":0";
        out += t.node == focus ? ",\"f\":1" : ",\"f\":0";
        out += rect;
    }
    return out + "]}";
}

void ListenToLog() {
    EventTextControoler::logListener = [](const std::string& text) {
        std::string plain = ui::StripMarkup(text);
        size_t start = 0;
        // One announcement per line the log receives.
        while (start <= plain.size()) {
            size_t end = plain.find('\n', start);
            // The last piece has no newline; taking the end of the text makes `start` pass the
            // size and stops the loop. Empty pieces are dropped: "\nA\n\nB" gives A and B.
            if (end == std::string::npos) end = plain.size();
            if (end > start) logLines.push_back(plain.substr(start, end - start));
            start = end + 1;
        }
        // Raising logFirst with each dropped line keeps the numbers of the others: after 203
        // lines, the front is number 3.
        while (logLines.size() > 200) {
            logLines.pop_front();
            ++logFirst;
        }
    };
}

// With logFirst 3 and 200 lines held, "next" is 203 and from = 201 returns two lines. A `from`
// older than the front starts at the oldest line held.
std::string LogSince(int from) {
    std::string out = "{\"next\":" + std::to_string(logFirst + static_cast<int>(logLines.size())) + ",\"lines\":[";
    bool first = true;
    for (size_t i = 0; i < logLines.size(); ++i) {
        if (logFirst + static_cast<int>(i) < from) continue;
        if (!first) out += ',';
        first = false;
        Quote(out, logLines[i]);
    }
    return out + "]}";
}

}  // namespace access
