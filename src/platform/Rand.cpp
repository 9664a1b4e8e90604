/*
 * Serves random draws from one generator state shared by the whole program, which a static object
 * seeds at start-up so that draws work without a call to Seed. An unscripted draw advances that
 * state, while a queued test value is handed out first and leaves it untouched.
 */
#include "platform/Rand.h"

#include <deque>

namespace {
uint64_t s[4];
std::deque<int> scriptedInts;
std::deque<float> scriptedFloats;

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t Next() {
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

struct AutoSeed {
    // Seed spreads one number over the four state words, since xoshiro would yield zeros forever
    // from an all-zero state.
    AutoSeed() { Rand::Seed(0x5EEDu); }
} autoSeed;
}  // namespace

namespace Rand {
void Seed(uint64_t seed) {
    uint64_t x = seed;
    for (auto& v : s) v = SplitMix(x);
}

int Range(int min, int max) {
    if (!scriptedInts.empty()) {
        // A scripted value is returned as it stands, without a look at min and max.
        int v = scriptedInts.front();
        scriptedInts.pop_front();
        return v;
    }
    if (max <= min) return min;
    // Subtracted in 64 bits, since INT_MIN to INT_MAX would overflow an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    // limit is a multiple of span: for span 10, draws from 18446744073709551610 up are thrown
    // away.
    do r = Next();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Range(float min, float max) {
    if (!scriptedFloats.empty()) {
        float v = scriptedFloats.front();
        scriptedFloats.pop_front();
        return v;
    }
    // 24 random bits over 2^24 - 1 reach both bounds.
    const float u = static_cast<float>(Next() >> 40) / 16777215.0f;
    return min + (max - min) * u;
}

void PushInt(int value) { scriptedInts.push_back(value); }
void PushFloat(float value) { scriptedFloats.push_back(value); }
void ClearScripted() {
    scriptedInts.clear();
    scriptedFloats.clear();
}
int PendingInts() { return static_cast<int>(scriptedInts.size()); }
int PendingFloats() { return static_cast<int>(scriptedFloats.size()); }
uint64_t StateDigest() { return s[0] ^ Rotl(s[1], 16) ^ Rotl(s[2], 32) ^ Rotl(s[3], 48); }
}  // namespace Rand
