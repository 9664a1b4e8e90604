#pragma once
// Helpers of the suites that look at the save store from outside: whole files and stored values.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Prefs.h"

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The names in a folder, sorted: what a save left beside itself.
inline std::vector<std::string> FileNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline Prefs::Value Int(int i) {
    Prefs::Value v;
    v.type = Prefs::Type::Int;
    v.i = i;
    return v;
}

inline Prefs::Value Float(float f) {
    Prefs::Value v;
    v.type = Prefs::Type::Float;
    v.f = f;
    return v;
}

inline Prefs::Value Text(const std::string& s) {
    Prefs::Value v;
    v.type = Prefs::Type::String;
    v.s = s;
    return v;
}
