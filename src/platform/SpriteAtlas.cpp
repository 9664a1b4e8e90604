#include "platform/SpriteAtlas.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>

#ifndef VADEREZ_ASSET_DIR
#define VADEREZ_ASSET_DIR "assets"
#endif

namespace SpriteAtlas {
namespace {
struct Entry {
    bool found = false;
    ui::Vec2 size{480, 480};
};
std::map<std::string, Entry>& Cache() {
    static std::map<std::string, Entry> c;
    return c;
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
        std::smatch m;
        static const std::regex w("<svg[^>]*\\swidth=\"([0-9.]+)\"");
        static const std::regex h("<svg[^>]*\\sheight=\"([0-9.]+)\"");
        if (std::regex_search(head, m, w)) e.size.x = std::strtof(m[1].str().c_str(), nullptr);
        if (std::regex_search(head, m, h)) e.size.y = std::strtof(m[1].str().c_str(), nullptr);
    } else if (std::ifstream(AssetDir() + "/sprites/" + name + ".png")) {
        e.found = true;
    }
    return cache.emplace(name, e).first->second;
}
}  // namespace

std::string AssetDir() {
    const char* env = std::getenv("VADEREZ_ASSETS");
    return env && *env ? env : VADEREZ_ASSET_DIR;
}

ui::Vec2 Size(const std::string& name) { return Lookup(name).size; }
bool Exists(const std::string& name) { return Lookup(name).found; }
}  // namespace SpriteAtlas
