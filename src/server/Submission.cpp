/*
 * Decides from the text of a history alone whether it may go on to a replay. The bytes are parsed
 * into entries, the entries are split into sessions, and the sessions are checked in order; the
 * first failure returns through Refuse. Input that cannot be read as a history ends as Malformed,
 * while a readable one with the wrong version, start or entries ends as Refused. The save's id is
 * computed last, so it stays empty unless the verdict is Ok.
 */
#include "server/Submission.h"

#include <cstdio>

#include "platform/Recording.h"

namespace Server {
namespace {
// A missing option and an empty one look the same to the caller, so a session without a version
// fails the comparison like a wrong one.
std::string Opt(const Recording::Session& s, const char* key) {
    auto it = s.options.find(key);
    return it == s.options.end() ? std::string() : it->second;
}

// Zero-padded to 16 digits, so 255 gives 00000000000000ff and two joined values keep a fixed
// split.
std::string Hex16(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

Submission Refuse(Submission s, Submission::Verdict v, std::string why) {
    s.verdict = v;
    s.reason = std::move(why);
    return s;
}
}  // namespace

Submission ParseSubmission(const std::string& bytes, const std::string& version) {
    using V = Submission::Verdict;
    Submission out;
    Recording::Parsed parsed;
    std::string error;
    if (!Recording::Parse(bytes, parsed, error)) return Refuse(out, V::Malformed, "not a recording: " + error);
    // An exported history is written whole; a cut-off tail means the body was damaged on the way.
    if (parsed.tornTail) return Refuse(out, V::Malformed, "the history's last entry is cut short or damaged");
    std::vector<Recording::Session> sessions;
    if (!Recording::SplitSessions(parsed.entries, sessions, error))
        return Refuse(out, V::Malformed, "not a history: " + error);
    if (sessions.empty()) return Refuse(out, V::Malformed, "the history holds no session");
    out.sessions = sessions.size();

    for (size_t i = 0; i < sessions.size(); ++i) {
        const Recording::Session& s = sessions[i];
        const std::string where = "session " + std::to_string(i + 1) + " (line " + std::to_string(s.line) + ")";
        const std::string v = Opt(s, "version");
        if (v != version)
            return Refuse(out, V::Refused,
                          where + " was recorded by version " + (v.empty() ? std::string("(none)") : v) +
                              "; this server replays version " + version);
        const std::string start = Opt(s, "start");
        // The start values must form a chain: new, continued, continued passes, while new, new
        // fails at the second session.
        if (i == 0 && start != "new")
            return Refuse(out, V::Refused,
                          start == "dump" ? "the history starts from a copy of an existing store, not from the save's creation"
                                          : "the history does not start with the save's creation (start=" + start + ")");
        if (i > 0 && start != "continued")
            return Refuse(out, V::Refused,
                          where + " does not continue the store the sessions before it left (start=" + start + ")");
        if (Opt(s, "debug") == "1") return Refuse(out, V::Refused, where + " was played with the debug panel");
        // Both paths return, so the first setup entry already refuses the history; its kind just
        // picks the message.
        for (const Recording::Entry& e : s.setup) {
            if (e.kind == "repair")
                return Refuse(out, V::Refused,
                              where + " repaired the save: its stored values had been changed outside the game");
            return Refuse(out, V::Refused, where + " writes the store before it starts (line " + std::to_string(e.line) + ")");
        }
        long long last = 0;
        for (const Recording::Entry& e : s.play) {
            if (e.kind == "w") {
                std::string key;
                Recording::Unescape(e.args.empty() ? std::string() : e.args[0], key);
                return Refuse(out, V::Refused,
                              where + " changes the store outside play at frame " + std::to_string(e.frame) + " (" +
                                  (key.size() > 40 ? key.substr(0, 40) + "..." : key) + ", line " + std::to_string(e.line) +
                                  ")");
            }
            if (e.kind == "repair") return Refuse(out, V::Refused, where + " repaired the save during play");
            if (e.frame > last) last = e.frame;
        }
        // A maximum, not a sum: sessions ending at frames 100, 300 and 200 give 300.
        if (last > out.lastFrame) out.lastFrame = last;
    }
    // The save is named by its creation: the first session's header and its first entries, which
    // later exports of the same save repeat unchanged.
    const Recording::Session& first = sessions[0];
    std::string basis;
    for (const auto& [k, v] : first.options) basis += k + "=" + v + "\n";
    size_t n = 0;
    for (const Recording::Entry& e : first.play) {
        basis += Recording::EntryPayload(e) + "\n";
        // The entry is added before this test, so a check entry is hashed too. A check in third
        // place gives three payloads; with no check, the 64th entry is the last. Whatever follows
        // the stop cannot change the id, but changing the stop or the payload format renames
        // existing saves.
        if (e.kind == "check" || ++n >= 64) break;
    }
    // Two hashes of the same basis, differing in the second argument, make an id of 32 hex digits.
    out.saveId = Hex16(Recording::Fnv(basis)) + Hex16(Recording::Fnv(basis, 0x84222325cbf29ce4ull));
    out.verdict = V::Ok;
    return out;
}

}  // namespace Server
