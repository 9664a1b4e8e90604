#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Reads a fuzzer's bytes as a stream of small values; past the end everything reads as 0.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : p_(data), n_(size) {}
    bool Empty() const { return i_ >= n_; }
    uint8_t Byte() { return i_ < n_ ? p_[i_++] : 0; }
    int32_t Int() {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) v = (v << 8) | Byte();
        int32_t out;
        std::memcpy(&out, &v, sizeof out);
        return out;
    }
    float Float() {
        uint32_t v = static_cast<uint32_t>(Int());
        float f;
        std::memcpy(&f, &v, sizeof f);
        return f;
    }
    // A string of up to maxLen bytes, its length first.
    std::string Text(size_t maxLen = 64) {
        size_t len = Byte() % (maxLen + 1);
        std::string s;
        while (len-- && !Empty()) s += static_cast<char>(Byte());
        return s;
    }
    // The rest, up to the next '\n' (or the end).
    std::string Line() {
        std::string s;
        while (!Empty()) {
            char c = static_cast<char>(Byte());
            if (c == '\n') break;
            s += c;
        }
        return s;
    }

private:
    const uint8_t* p_;
    size_t n_;
    size_t i_ = 0;
};
