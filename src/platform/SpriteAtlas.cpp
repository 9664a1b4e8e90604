/*
 * Answers whether a sprite exists and how large it is, from the files under AssetDir()/sprites.
 * Size and Exists both go through Lookup, which reads a file's opening bytes once, has SvgSize
 * pick the numbers out with TagNumber, and keeps the outcome in a cache for the rest of the run.
 */
#include "platform/SpriteAtlas.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>

#ifndef VADEREZ_ASSET_DIR
#define VADEREZ_ASSET_DIR "assets"
#endif

namespace SpriteAtlas {
namespace {
struct Entry {
    bool found = false;
    // A PNG keeps this default too, since only an SVG's text is read for a size.
    ui::Vec2 size{480, 480};
};
std::map<std::string, Entry>& Cache() {
    static std::map<std::string, Entry> c;
    return c;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The number of `attr="N"` in the first <svg> tag that has one, preceded by white space; of
// several, the last (as the greedy pattern this scan replaced, without building a matcher).
bool TagNumber(const std::string& head, const char* attr, float& out) {
    const std::string key = std::string(attr) + "=\"";
    for (size_t tag = head.find("<svg"); tag != std::string::npos; tag = head.find("<svg", tag + 1)) {
        // With no '>' in the bytes read, find gives npos and the tag runs to the end of head.
        const size_t end = std::min(head.find('>', tag), head.size());
        bool found = false;
        for (size_t at = head.find(key, tag + 5); at != std::string::npos && at < end; at = head.find(key, at + 1)) {
            if (!IsSpace(head[at - 1])) continue;
            const size_t digits = at + key.size();
            size_t stop = digits;
            while (stop < head.size() && (std::isdigit(static_cast<unsigned char>(head[stop])) || head[stop] == '.')) ++stop;
            // Only a bare number counts: width="12.5" gives 12.5, while "100%" or "12px" stops on
            // a character that is not the closing quote and is passed over.
            if (stop == digits || stop >= head.size() || head[stop] != '"') continue;
            out = std::strtof(head.substr(digits, stop - digits).c_str(), nullptr);
            found = true;
        }
        if (found) return true;
    }
    return false;
}

const Entry& Lookup(const std::string& name) {
    auto& cache = Cache();
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    Entry e;
    std::ifstream f(AssetDir() + "/sprites/" + name + ".svg");
    if (f) {
        e.found = true;
        std::string head(512, '\0');
        f.read(&head[0], static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<size_t>(f.gcount()));
        e.size = SvgSize(head, e.size);
    } else if (std::ifstream(AssetDir() + "/sprites/" + name + ".png")) {
        e.found = true;
    }
    // A miss is stored as well, so a sprite file added later goes unnoticed. Map nodes do not
    // move, so the returned reference survives later lookups.
    return cache.emplace(name, e).first->second;
}
}  // namespace

ui::Vec2 SvgSize(const std::string& head, ui::Vec2 otherwise) {
    TagNumber(head, "width", otherwise.x);
    TagNumber(head, "height", otherwise.y);
    return otherwise;
}

std::string AssetDir() {
    const char* env = std::getenv("VADEREZ_ASSETS");
    return env && *env ? env : VADEREZ_ASSET_DIR;
}

ui::Vec2 Size(const std::string& name) { return Lookup(name).size; }
bool Exists(const std::string& name) { return Lookup(name).found; }
}  // namespace SpriteAtlas
