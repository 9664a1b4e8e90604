#include "frontends/shared/Synth.h"

#include <algorithm>
#include <cmath>

namespace frontend::synth {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

enum class Wave { Sine, Triangle, Soft, Saw };

// A float buffer that voices are mixed into. With `loop` set, sound past the end wraps to
// the start, so a loop's last notes ring on into its first bar without a seam.
struct Buf {
    std::vector<float> s;
    bool loop = false;
    explicit Buf(float seconds, bool looped = false)
        : s(static_cast<size_t>(std::max(1.0f, seconds * kRate))), loop(looped) {}
    float Seconds() const { return static_cast<float>(s.size()) / kRate; }
};

// Writes a voice sample by sample from a start time, wrapping or stopping at the end.
class Cursor {
public:
    Cursor(Buf& b, float start) : b_(b), n_(static_cast<long>(b.s.size())), i_(static_cast<long>(start * kRate)) {
        if (b_.loop) i_ %= n_;
    }
    bool Add(float v) {  // false once a one-shot buffer is full
        if (i_ >= n_) {
            if (!b_.loop) return false;
            i_ = 0;
        }
        b_.s[static_cast<size_t>(i_++)] += v;
        return true;
    }

private:
    Buf& b_;
    long n_, i_;
};

// Deterministic noise (xorshift), so every run sounds the same.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Sine by table: synthesis runs in milliseconds instead of a good part of a second.
constexpr int kTable = 4096;
struct SineTable {
    float v[kTable + 1];
    SineTable() {
        for (int i = 0; i <= kTable; ++i) v[i] = std::sin(kTwoPi * static_cast<float>(i) / kTable);
    }
};
const SineTable kSine;

// sin(2 pi cycles) for cycles in [0, 1).
inline float Sin01(float cycles) {
    float p = cycles * kTable;
    int i = static_cast<int>(p);
    float f = p - static_cast<float>(i);
    i &= kTable - 1;
    return kSine.v[i] + (kSine.v[i + 1] - kSine.v[i]) * f;
}
// Back into [0, 1) for phases in [0, 2) (no floor: it is a library call on plain x86-64).
inline float Wrap01(float c) { return c >= 1.0f ? c - 1.0f : c; }

// One sample of a wave at phase `ph` (in cycles); harmonics come from the recurrence
// sin(kx) = 2 cos(x) sin((k-1)x) - sin((k-2)x), so a rich tone costs two table reads.
float Shape(Wave w, float ph) {
    if (w == Wave::Triangle) return ph < 0.5f ? 4.0f * ph - 1.0f : 3.0f - 4.0f * ph;
    float s1 = Sin01(ph);
    if (w == Wave::Sine) return s1;
    float c2 = 2.0f * Sin01(Wrap01(ph + 0.25f));  // the cosine
    float prev = 0.0f, cur = s1, v = 0.0f;
    const int top = w == Wave::Soft ? 5 : 6;
    for (int k = 1; k <= top; ++k) {
        if (w == Wave::Saw)
            v += cur / k;
        else if (k % 2 == 1)  // a rounded square: odd harmonics 1, 3, 5
            v += cur / (k == 1 ? 1.0f : (k == 3 ? 3.0f : 6.0f));
        float next = c2 * cur - prev;
        prev = cur;
        cur = next;
    }
    return w == Wave::Saw ? v * 0.6f : v;
}

// Amplitude over a voice, stepped per sample: linear attack, then exponential decay with
// time constant `decay` (0 = none), and a short fade at the end so no voice stops with a
// click. Done() once the voice is inaudible.
class Envelope {
public:
    Envelope(float dur, float attack, float decay)
        : n_(static_cast<long>(dur * kRate)),
          attackN_(static_cast<long>(attack * kRate)),
          fadeN_(static_cast<long>(0.006f * kRate)),
          fall_(decay > 0 ? std::exp(-1.0f / (decay * kRate)) : 1.0f) {}
    long Length() const { return n_; }
    float Next() {
        float a;
        if (i_ < attackN_) {
            a = static_cast<float>(i_) / attackN_;
        } else {
            a = env_;
            env_ *= fall_;
        }
        if (n_ - i_ < fadeN_) a *= static_cast<float>(n_ - i_) / fadeN_;
        ++i_;
        return a;
    }
    bool Done() const { return i_ >= n_ || (i_ > attackN_ && env_ < 2e-3f); }

private:
    long n_, attackN_, fadeN_, i_ = 0;
    float fall_, env_ = 1.0f;
};

// A tone gliding exponentially from f0 to f1 under the envelope.
void Tone(Buf& b, float start, float dur, float f0, float f1, Wave w, float amp, float attack, float decay,
          float vibratoHz = 0, float vibratoDepth = 0) {
    Envelope env(dur, attack, decay);
    long n = env.Length();
    if (n <= 0) return;
    Cursor out(b, start);
    double f = f0 / static_cast<double>(kRate);  // cycles per sample
    const double glide = std::pow(static_cast<double>(f1) / f0, 1.0 / n);
    const float vib = vibratoHz / kRate;
    float ph = 0, vph = 0;
    while (!env.Done()) {
        float fi = static_cast<float>(f);
        if (vibratoDepth > 0) {
            fi *= 1.0f + vibratoDepth * Sin01(vph);
            vph = Wrap01(vph + vib);
        }
        if (!out.Add(amp * env.Next() * Shape(w, ph))) break;
        ph += fi;
        if (ph >= 1.0f) ph -= 1.0f;
        f *= glide;
    }
}

// Filtered noise: a one-pole low-pass whose cut-off glides from lp0 to lp1, then a one-pole
// high-pass at hp (0 = none).
void NoiseBurst(Buf& b, float start, float dur, float amp, float lp0, float lp1, float hp, float attack, float decay,
                uint32_t seed) {
    Noise rng(seed);
    Envelope env(dur, attack, decay);
    long n = env.Length();
    Cursor out(b, start);
    float low = 0, high = 0, a = 0;
    float hpA = hp > 0 ? 1.0f - std::exp(-kTwoPi * hp / kRate) : 0.0f;
    for (long i = 0; !env.Done(); ++i) {
        if ((i & 31) == 0) a = 1.0f - std::exp(-kTwoPi * (lp0 + (lp1 - lp0) * (static_cast<float>(i) / n)) / kRate);
        low += a * (rng.Next() - low);
        float v = low;
        if (hp > 0) {
            high += hpA * (v - high);
            v -= high;
        }
        if (!out.Add(amp * env.Next() * v * 2.0f)) break;
    }
}

// A struck metal or glass body: inharmonic partials, each decaying at its own rate.
void Bell(Buf& b, float start, float f, float amp, float decay, const std::vector<float>& partials) {
    float dur = decay * 5.0f;
    for (size_t k = 0; k < partials.size(); ++k) {
        float pf = f * partials[k];
        if (pf > kRate * 0.45f) continue;
        Tone(b, start, dur, pf, pf, Wave::Sine, amp / (1.0f + k), 0.002f, decay / (1.0f + 0.6f * k));
    }
}

// A plucked string: a few harmonics that die away faster the higher they are.
void Pluck(Buf& b, float start, float f, float amp, float decay) {
    for (int k = 1; k <= 4; ++k) {
        if (f * k > kRate * 0.45f) break;
        Tone(b, start, decay * 5.0f, f * k, f * k, Wave::Sine, amp / std::pow(static_cast<float>(k), 1.4f), 0.004f,
             decay / (0.6f + 0.5f * k));
    }
}

// A body blow: a low tone falling in pitch under a puff of dull noise.
void Thump(Buf& b, float start, float f0, float f1, float dur, float amp, uint32_t seed) {
    Tone(b, start, dur, f0, f1, Wave::Sine, amp, 0.002f, dur * 0.3f);
    NoiseBurst(b, start, dur * 0.6f, amp * 0.5f, 900, 200, 0, 0.001f, dur * 0.12f, seed);
}

std::vector<int16_t> ToPcm(const Buf& b, float peak) {
    float m = 0;
    for (float v : b.s) m = std::max(m, std::fabs(v));
    float g = m > 0 ? peak / m : 0.0f;
    std::vector<int16_t> out(b.s.size());
    for (size_t i = 0; i < b.s.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(b.s[i] * g, -1.0f, 1.0f) * 32767.0f));
    return out;
}

float Midi(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

// ------------------------------------------------------------------ effects by kind

std::vector<int16_t> UiEffect(int n) {
    Buf b(0.35f);
    switch (n) {
        case 0:  // tap
            Tone(b, 0, 0.05f, 1900, 1500, Wave::Sine, 1.0f, 0.001f, 0.012f);
            NoiseBurst(b, 0, 0.01f, 0.2f, 6000, 3000, 1500, 0.0005f, 0.003f, 7);
            return ToPcm(b, 0.45f);
        case 1:  // confirm: up
            Tone(b, 0, 0.07f, 880, 880, Wave::Triangle, 0.8f, 0.002f, 0.03f);
            Tone(b, 0.06f, 0.12f, 1320, 1320, Wave::Triangle, 0.8f, 0.002f, 0.04f);
            return ToPcm(b, 0.5f);
        case 2:  // close: down
            Tone(b, 0, 0.06f, 990, 990, Wave::Triangle, 0.8f, 0.002f, 0.025f);
            Tone(b, 0.05f, 0.10f, 660, 620, Wave::Triangle, 0.8f, 0.002f, 0.035f);
            return ToPcm(b, 0.45f);
        case 24:
        case 48: Tone(b, 0, 0.08f, 1200, 1000, Wave::Sine, 1.0f, 0.001f, 0.02f); return ToPcm(b, 0.4f);
        default:  // 49, 50: soft blips
            Tone(b, 0, 0.1f, n == 49 ? 700.0f : 520.0f, n == 49 ? 760.0f : 480.0f, Wave::Triangle, 1.0f, 0.002f, 0.03f);
            return ToPcm(b, 0.4f);
    }
}

std::vector<int16_t> ChimeEffect(int n) {
    Buf b(1.4f);
    const std::vector<float> bell{1.0f, 2.0f, 2.76f, 4.07f};
    switch (n) {
        case 3:  // alert; closing help
            Bell(b, 0, 740, 0.8f, 0.12f, bell);
            return ToPcm(b, 0.5f);
        case 7:  // alert variant; common perk
            Bell(b, 0, 880, 0.7f, 0.1f, bell);
            Bell(b, 0.1f, 1175, 0.7f, 0.14f, bell);
            return ToPcm(b, 0.55f);
        case 8:  // rare perk: a bright triad and sparkle
            Bell(b, 0, 1047, 0.6f, 0.14f, bell);
            Bell(b, 0.08f, 1319, 0.6f, 0.14f, bell);
            Bell(b, 0.16f, 1568, 0.6f, 0.2f, bell);
            for (int i = 0; i < 6; ++i)
                Tone(b, 0.25f + i * 0.05f, 0.08f, 2600.0f + i * 180, 2800.0f + i * 180, Wave::Sine, 0.2f, 0.002f, 0.02f);
            return ToPcm(b, 0.65f);
        case 10:  // crafting: two clinks of metal
            Bell(b, 0, 1240, 0.8f, 0.06f, {1.0f, 2.76f, 5.4f, 8.93f});
            Bell(b, 0.16f, 1320, 0.8f, 0.08f, {1.0f, 2.76f, 5.4f, 8.93f});
            NoiseBurst(b, 0, 0.02f, 0.3f, 8000, 5000, 2000, 0.0005f, 0.005f, 11);
            NoiseBurst(b, 0.16f, 0.02f, 0.3f, 8000, 5000, 2000, 0.0005f, 0.005f, 12);
            return ToPcm(b, 0.6f);
        case 23:  // lock opened: a click, then a ding
            NoiseBurst(b, 0, 0.015f, 0.6f, 7000, 4000, 1500, 0.0005f, 0.004f, 23);
            Bell(b, 0.06f, 1568, 0.7f, 0.12f, bell);
            return ToPcm(b, 0.6f);
        case 38:  // leaving the result; the transfer ring: a shimmering chime
            for (int i = 0; i < 4; ++i) Bell(b, i * 0.07f, Midi(79 + i * 4), 0.5f, 0.16f, bell);
            Tone(b, 0, 0.9f, 2093, 2093, Wave::Sine, 0.12f, 0.2f, 0.3f, 6, 0.01f);
            return ToPcm(b, 0.55f);
        case 41:  // equipping a perk
            Bell(b, 0, 988, 0.7f, 0.06f, bell);
            Bell(b, 0.08f, 1480, 0.7f, 0.08f, bell);
            return ToPcm(b, 0.5f);
        case 43:  // picking a lock: small ticks
            NoiseBurst(b, 0, 0.012f, 0.8f, 9000, 6000, 2500, 0.0005f, 0.003f, 43);
            NoiseBurst(b, 0.07f, 0.012f, 0.6f, 9000, 6000, 2500, 0.0005f, 0.003f, 44);
            Tone(b, 0, 0.03f, 3200, 3000, Wave::Sine, 0.2f, 0.0005f, 0.008f);
            return ToPcm(b, 0.45f);
        default: Bell(b, 0, 880, 0.7f, 0.1f, bell); return ToPcm(b, 0.5f);
    }
}

std::vector<int16_t> FanfareEffect(int n) {
    switch (n) {
        case 5: {  // level-up: a rising arpeggio that rings on
            Buf b(1.3f);
            const int notes[] = {72, 76, 79, 84};
            for (int i = 0; i < 4; ++i)
                Tone(b, i * 0.09f, i == 3 ? 0.9f : 0.2f, Midi(notes[i]), Midi(notes[i]), Wave::Soft, 0.5f, 0.004f,
                     i == 3 ? 0.3f : 0.08f);
            Tone(b, 0.27f, 0.9f, Midi(91), Midi(91), Wave::Sine, 0.15f, 0.01f, 0.25f, 5, 0.01f);
            return ToPcm(b, 0.6f);
        }
        case 6: {  // power upgrade: a rising sweep into a chord
            Buf b(1.2f);
            Tone(b, 0, 0.35f, 300, 1200, Wave::Triangle, 0.4f, 0.02f, 0.0f);
            for (int note : {67, 71, 74, 79}) Tone(b, 0.33f, 0.8f, Midi(note), Midi(note), Wave::Soft, 0.25f, 0.01f, 0.25f);
            return ToPcm(b, 0.6f);
        }
        case 18: {  // area cleared: a short fanfare
            Buf b(2.2f);
            const int melody[] = {67, 67, 67, 72};
            const float at[] = {0.0f, 0.14f, 0.28f, 0.42f};
            for (int i = 0; i < 4; ++i)
                Tone(b, at[i], i == 3 ? 1.4f : 0.13f, Midi(melody[i]), Midi(melody[i]), Wave::Soft, 0.5f, 0.005f,
                     i == 3 ? 0.5f : 0.06f);
            for (int note : {48, 55, 60, 64})
                Tone(b, 0.42f, 1.6f, Midi(note), Midi(note), Wave::Triangle, 0.2f, 0.02f, 0.6f);
            return ToPcm(b, 0.7f);
        }
        case 46: {  // items given back: an ascending sparkle
            Buf b(1.3f);
            for (int i = 0; i < 10; ++i)
                Tone(b, i * 0.06f, 0.4f, Midi(76 + i * 2), Midi(76 + i * 2), Wave::Sine, 0.35f, 0.003f, 0.1f);
            Tone(b, 0, 1.2f, 600, 2400, Wave::Sine, 0.1f, 0.4f, 0.0f);
            return ToPcm(b, 0.6f);
        }
        case 9: {  // sleeping: a slow falling lullaby
            Buf b(2.4f);
            const int notes[] = {76, 72, 69, 64};
            for (int i = 0; i < 4; ++i) Pluck(b, i * 0.38f, Midi(notes[i]), 0.6f, 0.35f);
            return ToPcm(b, 0.45f);
        }
        default: {  // 37 recovery and repair: a gentle glide up with two soft notes
            Buf b(0.9f);
            Tone(b, 0, 0.5f, 500, 1000, Wave::Sine, 0.5f, 0.05f, 0.15f);
            Pluck(b, 0.12f, Midi(84), 0.4f, 0.12f);
            Pluck(b, 0.24f, Midi(88), 0.4f, 0.15f);
            return ToPcm(b, 0.5f);
        }
    }
}

std::vector<int16_t> ConsumeEffect(int n) {
    Buf b(0.6f);
    switch (n) {
        case 4:  // using an item: a quick rising sparkle
            Tone(b, 0, 0.22f, 600, 1300, Wave::Triangle, 0.6f, 0.01f, 0.08f);
            Tone(b, 0.08f, 0.2f, 1800, 2200, Wave::Sine, 0.2f, 0.005f, 0.05f);
            return ToPcm(b, 0.5f);
        case 11:  // drinking: three gulps
            for (int i = 0; i < 3; ++i) Tone(b, i * 0.15f, 0.1f, 220, 420, Wave::Sine, 0.7f, 0.01f, 0.04f);
            return ToPcm(b, 0.55f);
        case 12:  // eating: crunches
            for (int i = 0; i < 3; ++i) NoiseBurst(b, i * 0.14f, 0.09f, 0.8f, 3500, 1500, 400, 0.002f, 0.025f, 120 + i);
            return ToPcm(b, 0.5f);
        default:  // 13 medicine: a hiss and a soft glassy tone
            NoiseBurst(b, 0, 0.3f, 0.3f, 7000, 5000, 2500, 0.05f, 0.1f, 13);
            Tone(b, 0.02f, 0.4f, 1400, 1700, Wave::Sine, 0.4f, 0.04f, 0.12f);
            return ToPcm(b, 0.45f);
    }
}

std::vector<int16_t> StepEffect(int n) {
    // Footsteps alternate feet: the second is a touch lower and duller.
    Buf b(0.2f);
    bool second = n == 15;
    Tone(b, 0, 0.12f, second ? 95.0f : 110.0f, 55, Wave::Sine, 0.8f, 0.002f, 0.03f);
    NoiseBurst(b, 0, 0.1f, 0.6f, second ? 1000.0f : 1400.0f, 300, 60, 0.001f, 0.02f, second ? 15 : 14);
    return ToPcm(b, 0.5f);
}

std::vector<int16_t> BlowEffect(int n) {
    Buf b(0.7f);
    switch (n) {
        case 26:  // blunt weapon
            NoiseBurst(b, 0, 0.08f, 0.3f, 1200, 2500, 300, 0.04f, 0.0f, 26);
            Thump(b, 0.07f, 130, 45, 0.25f, 1.0f, 261);
            return ToPcm(b, 0.8f);
        case 27:  // blade: swish and a ring of steel
            NoiseBurst(b, 0, 0.14f, 0.6f, 1500, 7000, 800, 0.08f, 0.0f, 27);
            Bell(b, 0.12f, 2350, 0.35f, 0.05f, {1.0f, 1.52f, 2.7f});
            NoiseBurst(b, 0.12f, 0.05f, 0.5f, 5000, 2000, 500, 0.001f, 0.015f, 271);
            return ToPcm(b, 0.75f);
        case 28:  // thrust: a short sharp stab
            NoiseBurst(b, 0, 0.06f, 0.6f, 3000, 6000, 600, 0.03f, 0.0f, 28);
            Tone(b, 0.05f, 0.12f, 420, 180, Wave::Triangle, 0.7f, 0.001f, 0.03f);
            NoiseBurst(b, 0.05f, 0.06f, 0.6f, 4000, 1000, 300, 0.001f, 0.015f, 281);
            return ToPcm(b, 0.75f);
        case 20:  // an enemy's attack: a heavy whoosh, then the impact
            NoiseBurst(b, 0, 0.18f, 0.6f, 500, 2500, 150, 0.12f, 0.0f, 20);
            Thump(b, 0.16f, 90, 40, 0.3f, 1.0f, 201);
            return ToPcm(b, 0.8f);
        case 21:
        case 25:  // the player's swing
            NoiseBurst(b, 0, 0.16f, 0.8f, n == 21 ? 2000.0f : 1400.0f, n == 21 ? 8000.0f : 5000.0f, 700, 0.1f, 0.0f,
                       static_cast<uint32_t>(n));
            return ToPcm(b, 0.6f);
        case 35:  // a hit lands
            Thump(b, 0, 160, 60, 0.18f, 1.0f, 35);
            NoiseBurst(b, 0, 0.04f, 0.5f, 5000, 2000, 800, 0.0005f, 0.01f, 351);
            return ToPcm(b, 0.8f);
        case 29:
        case 17:
        default: Thump(b, 0, 140, 60, 0.2f, 1.0f, static_cast<uint32_t>(n) + 1); return ToPcm(b, 0.7f);
    }
}

std::vector<int16_t> SpellEffect(int n) {
    Buf b(1.1f);
    switch (n) {
        case 30:  // fire: a roar with crackles
            NoiseBurst(b, 0, 0.9f, 0.8f, 400, 1800, 80, 0.08f, 0.3f, 30);
            {
                Noise rng(301);
                for (int i = 0; i < 14; ++i) {
                    float t = 0.05f + (rng.Next() * 0.5f + 0.5f) * 0.7f;
                    NoiseBurst(b, t, 0.012f, 0.5f, 6000, 3000, 1500, 0.0005f, 0.003f, 310 + i);
                }
            }
            return ToPcm(b, 0.75f);
        case 31:  // ice: glassy shimmer and a crack
            for (int i = 0; i < 5; ++i) Bell(b, i * 0.05f, 1800.0f + i * 370, 0.3f, 0.12f, {1.0f, 2.32f, 4.25f});
            NoiseBurst(b, 0.3f, 0.05f, 0.7f, 8000, 4000, 2000, 0.0005f, 0.015f, 31);
            return ToPcm(b, 0.7f);
        case 32:  // thunder: a bright crack into a rumble
            NoiseBurst(b, 0, 0.12f, 1.0f, 9000, 3000, 500, 0.001f, 0.04f, 32);
            NoiseBurst(b, 0.05f, 1.0f, 0.9f, 300, 120, 30, 0.05f, 0.35f, 321);
            Tone(b, 0.05f, 0.9f, 60, 40, Wave::Saw, 0.3f, 0.05f, 0.3f);
            return ToPcm(b, 0.85f);
        case 33:  // wind: a swelling gust whose pitch sweeps
            NoiseBurst(b, 0, 1.0f, 0.9f, 600, 2600, 400, 0.35f, 0.0f, 33);
            Tone(b, 0, 1.0f, 300, 700, Wave::Sine, 0.1f, 0.35f, 0.0f, 3, 0.05f);
            return ToPcm(b, 0.65f);
        default:  // 34 gravity: a deep falling drone with a wobble
            Tone(b, 0, 1.0f, 220, 38, Wave::Saw, 0.7f, 0.02f, 0.5f, 7, 0.06f);
            NoiseBurst(b, 0, 0.8f, 0.3f, 250, 80, 20, 0.1f, 0.3f, 34);
            return ToPcm(b, 0.8f);
    }
}

std::vector<int16_t> DramaEffect(int n) {
    switch (n) {
        case 16: {  // a surprise: a dissonant stab
            Buf b(1.0f);
            Tone(b, 0, 0.8f, Midi(45), Midi(45), Wave::Saw, 0.5f, 0.003f, 0.25f);
            Tone(b, 0, 0.8f, Midi(51), Midi(51), Wave::Saw, 0.5f, 0.003f, 0.25f);
            Tone(b, 0, 0.6f, Midi(70), Midi(69), Wave::Soft, 0.25f, 0.003f, 0.15f);
            NoiseBurst(b, 0, 0.15f, 0.6f, 3000, 500, 100, 0.001f, 0.05f, 16);
            return ToPcm(b, 0.8f);
        }
        case 19: {  // death: a long fall into the dark
            Buf b(2.2f);
            Tone(b, 0, 2.0f, 196, 49, Wave::Saw, 0.6f, 0.01f, 0.7f);
            Tone(b, 0, 2.0f, 233, 58, Wave::Saw, 0.4f, 0.01f, 0.7f);
            NoiseBurst(b, 0, 1.6f, 0.4f, 600, 100, 30, 0.01f, 0.5f, 19);
            return ToPcm(b, 0.8f);
        }
        case 36: {  // an enemy dies: a growl that sinks
            Buf b(1.0f);
            Tone(b, 0, 0.8f, 300, 55, Wave::Saw, 0.7f, 0.01f, 0.3f, 18, 0.08f);
            NoiseBurst(b, 0, 0.6f, 0.4f, 1500, 200, 60, 0.01f, 0.2f, 36);
            return ToPcm(b, 0.75f);
        }
        case 42: {  // heartbeat: lub-dub
            Buf b(0.7f);
            Tone(b, 0, 0.16f, 70, 45, Wave::Sine, 1.0f, 0.005f, 0.05f);
            Tone(b, 0.2f, 0.16f, 62, 40, Wave::Sine, 0.75f, 0.005f, 0.05f);
            NoiseBurst(b, 0, 0.06f, 0.15f, 300, 150, 20, 0.003f, 0.02f, 42);
            return ToPcm(b, 0.75f);
        }
        case 22: {  // a dropped item bounces
            Buf b(0.6f);
            const float at[] = {0.0f, 0.16f, 0.27f};
            for (int i = 0; i < 3; ++i) Bell(b, at[i], 1480, 0.6f / (1 + i), 0.05f, {1.0f, 2.76f, 5.4f});
            return ToPcm(b, 0.55f);
        }
        case 39: {  // hiding: a soft rustle
            Buf b(0.6f);
            NoiseBurst(b, 0, 0.45f, 0.8f, 1800, 900, 300, 0.12f, 0.12f, 39);
            return ToPcm(b, 0.4f);
        }
        default: {  // 44 a lock breaks: a snap and a falling buzz
            Buf b(0.7f);
            NoiseBurst(b, 0, 0.04f, 0.9f, 7000, 2000, 800, 0.0005f, 0.012f, 44);
            Tone(b, 0.03f, 0.4f, 320, 110, Wave::Saw, 0.5f, 0.003f, 0.12f);
            return ToPcm(b, 0.65f);
        }
    }
}

std::vector<int16_t> ObjectEffect(int n) {
    switch (n) {
        case 45: {  // a door or chest lid: a creak, then the knock of wood
            Buf b(0.9f);
            Tone(b, 0, 0.55f, 150, 230, Wave::Saw, 0.35f, 0.05f, 0.0f, 23, 0.12f);
            Thump(b, 0.55f, 120, 70, 0.2f, 0.8f, 45);
            return ToPcm(b, 0.6f);
        }
        case 40: {  // something shatters
            Buf b(0.9f);
            NoiseBurst(b, 0, 0.6f, 1.0f, 8000, 2500, 600, 0.001f, 0.12f, 40);
            for (int i = 0; i < 5; ++i) Bell(b, 0.02f + i * 0.04f, 2100.0f + i * 530, 0.25f, 0.04f, {1.0f, 2.3f, 3.9f});
            Thump(b, 0, 140, 60, 0.2f, 0.7f, 401);
            return ToPcm(b, 0.75f);
        }
        default: {  // 47 a wooden thing breaks: cracks and knocks
            Buf b(0.7f);
            const float at[] = {0.0f, 0.05f, 0.13f};
            for (int i = 0; i < 3; ++i) {
                NoiseBurst(b, at[i], 0.05f, 0.9f, 3500, 1200, 250, 0.0005f, 0.015f, 470 + i);
                Tone(b, at[i], 0.08f, 320.0f - i * 40, 220.0f - i * 30, Wave::Triangle, 0.4f, 0.001f, 0.02f);
            }
            Thump(b, 0.2f, 110, 60, 0.22f, 0.6f, 477);
            return ToPcm(b, 0.7f);
        }
    }
}

// ------------------------------------------------------------------ music

// A pad chord whose partials complete whole cycles over the loop, so the loop joins cleanly.
void Drone(Buf& b, float f, float amp, float swellHz) {
    float len = b.Seconds();
    double cycles = std::max(1.0f, std::round(f * len));
    double lfoCycles = std::max(1.0f, std::round(swellHz * len));
    const double n = static_cast<double>(b.s.size());
    // Whole cycles over the buffer: the last sample leads exactly into the first.
    const double step = cycles / n, lfoStep = lfoCycles / n;
    double ph = 0, lf = 0;
    for (size_t i = 0; i < b.s.size(); ++i) {
        float p = static_cast<float>(ph);
        float swell = 0.75f + 0.25f * Sin01(static_cast<float>(lf));
        float p2 = Wrap01(p + p), p3 = Wrap01(Wrap01(p2 + p));
        b.s[i] += amp * swell * (Sin01(p) + 0.3f * Sin01(p2) + 0.12f * Sin01(p3));
        ph += step;
        if (ph >= 1.0) ph -= 1.0;
        lf += lfoStep;
        if (lf >= 1.0) lf -= 1.0;
    }
}

struct Note {
    float beat;
    int midi;
    float beats;
};

std::vector<int16_t> MusicExploration() {
    // Slow and sparse: a low A-minor drone with a few plucked notes, 16 s.
    Buf b(16.0f, true);
    Drone(b, Midi(45), 0.25f, 0.125f);
    Drone(b, Midi(52), 0.12f, 0.1875f);
    const Note notes[] = {{0, 69, 2},  {3, 72, 1},  {4, 71, 2},  {6, 67, 2},  {8, 64, 3},  {11.5f, 67, 1}, {12, 69, 2},
                          {14, 76, 1}, {15, 74, 1}, {16, 72, 4}, {22, 64, 2}, {24, 69, 3}, {27, 67, 1},    {28, 64, 4}};
    const float beat = 0.5f;
    for (const Note& n : notes) Pluck(b, n.beat * beat, Midi(n.midi), 0.35f, 0.5f);
    return ToPcm(b, 0.28f);
}

std::vector<int16_t> MusicBattle() {
    // A driving D-minor ostinato at 120 bpm, 8 s.
    Buf b(8.0f, true);
    const float beat = 0.5f;
    const int bass[] = {38, 38, 50, 38, 41, 38, 48, 38};
    for (int bar = 0; bar < 4; ++bar)
        for (int e = 0; e < 8; ++e) {
            int root = bar == 2 ? 3 : (bar == 3 ? -2 : 0);
            Tone(b, (bar * 4 + e * 0.5f) * beat, 0.24f, Midi(bass[e] + root), Midi(bass[e] + root), Wave::Saw, 0.35f, 0.004f,
                 0.08f);
        }
    for (int i = 0; i < 16; ++i) {
        Thump(b, i * beat, 90, 45, 0.2f, 0.5f, 900 + static_cast<uint32_t>(i));
        NoiseBurst(b, (i + 0.5f) * beat, 0.05f, 0.15f, 8000, 6000, 3000, 0.001f, 0.015f, 950 + static_cast<uint32_t>(i));
    }
    const Note lead[] = {{0, 62, 1.5f}, {1.5f, 65, 0.5f}, {2, 69, 2},  {4, 70, 1.5f},  {5.5f, 69, 0.5f},  {6, 65, 2},
                         {8, 67, 1},    {9, 65, 1},       {10, 64, 2}, {12, 62, 1.5f}, {13.5f, 61, 0.5f}, {14, 62, 2}};
    for (const Note& n : lead)
        Tone(b, n.beat * beat, n.beats * beat, Midi(n.midi), Midi(n.midi), Wave::Soft, 0.16f, 0.02f, n.beats * beat * 0.6f,
             5, 0.006f);
    return ToPcm(b, 0.3f);
}

std::vector<int16_t> MusicBoss(bool topFloor) {
    // Boss rooms: heavier. The castle floors' boss pulses on a tritone at 132 bpm; the top
    // floor's is a slower, darker organ progression.
    if (!topFloor) {
        float beat = 60.0f / 132.0f;
        Buf b(beat * 16, true);
        for (int i = 0; i < 32; ++i) {
            int note = (i / 8) % 2 ? 46 : 40;
            if (i % 8 == 7) note += 6;
            Tone(b, i * beat * 0.5f, beat * 0.45f, Midi(note), Midi(note), Wave::Saw, 0.4f, 0.003f, 0.07f);
        }
        for (int i = 0; i < 16; ++i)
            Thump(b, i * beat, i % 4 == 0 ? 70.0f : 100.0f, 40, 0.22f, i % 4 == 0 ? 0.8f : 0.4f,
                  700 + static_cast<uint32_t>(i));
        const Note stabs[] = {{0, 64, 1}, {3, 70, 1}, {4, 71, 2}, {8, 64, 1}, {11, 70, 1}, {12, 67, 2}, {14, 66, 2}};
        for (const Note& n : stabs)
            Tone(b, n.beat * beat, n.beats * beat, Midi(n.midi), Midi(n.midi), Wave::Soft, 0.18f, 0.01f,
                 n.beats * beat * 0.5f);
        return ToPcm(b, 0.32f);
    }
    float beat = 60.0f / 100.0f;
    Buf b(beat * 16, true);
    const int chords[4][3] = {{50, 53, 57}, {46, 50, 53}, {43, 46, 50}, {45, 49, 52}};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 3; ++k)
            Tone(b, c * 4 * beat, 4 * beat, Midi(chords[c][k]), Midi(chords[c][k]), Wave::Saw, 0.18f, 0.15f, 0.0f, 4.5f,
                 0.004f);
    for (int c = 0; c < 4; ++c)
        Tone(b, c * 4 * beat, 4 * beat, Midi(chords[c][0] - 12), Midi(chords[c][0] - 12), Wave::Sine, 0.4f, 0.05f, 2.0f);
    for (int i = 0; i < 8; ++i) Thump(b, i * 2 * beat, 60, 35, 0.4f, 0.6f, 800 + static_cast<uint32_t>(i));
    return ToPcm(b, 0.32f);
}

std::vector<int16_t> MusicHome() {
    // The safe house: a warm F-major music box, 12 s.
    float beat = 0.5f;
    Buf b(beat * 24, true);
    Drone(b, Midi(41), 0.15f, 0.0833f);
    const int arp[4][4] = {{65, 69, 72, 77}, {62, 65, 69, 74}, {58, 62, 65, 70}, {60, 64, 67, 72}};
    for (int bar = 0; bar < 4; ++bar)
        for (int i = 0; i < 6; ++i) Pluck(b, (bar * 6 + i) * beat, Midi(arp[bar][i % 4] + 12), 0.25f, 0.3f);
    return ToPcm(b, 0.25f);
}

std::vector<int16_t> MusicOpening() {
    // The story: solemn D-minor pads under a slow melody, 16 s.
    Buf b(16.0f, true);
    const int chords[4][3] = {{50, 57, 62}, {46, 53, 58}, {48, 55, 60}, {45, 52, 61}};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 3; ++k)
            Tone(b, c * 4.0f, 4.2f, Midi(chords[c][k]), Midi(chords[c][k]), Wave::Triangle, 0.15f, 0.8f, 0.0f, 5, 0.003f);
    const Note melody[] = {{0, 74, 3}, {3, 72, 1}, {4, 70, 4}, {8, 69, 2}, {10, 67, 2}, {12, 69, 4}};
    for (const Note& n : melody)
        Tone(b, n.beat, n.beats, Midi(n.midi), Midi(n.midi), Wave::Sine, 0.22f, 0.1f, n.beats * 0.7f, 5, 0.005f);
    return ToPcm(b, 0.26f);
}

}  // namespace

std::vector<int16_t> Effect(int n) {
    if (n < 0 || n >= kEffectCount) return {};
    switch (n) {
        case 0:
        case 1:
        case 2:
        case 24:
        case 48:
        case 49:
        case 50: return UiEffect(n);
        case 3:
        case 7:
        case 8:
        case 10:
        case 23:
        case 38:
        case 41:
        case 43: return ChimeEffect(n);
        case 5:
        case 6:
        case 9:
        case 18:
        case 37:
        case 46: return FanfareEffect(n);
        case 4:
        case 11:
        case 12:
        case 13: return ConsumeEffect(n);
        case 14:
        case 15: return StepEffect(n);
        case 17:
        case 20:
        case 21:
        case 25:
        case 26:
        case 27:
        case 28:
        case 29:
        case 35: return BlowEffect(n);
        case 30:
        case 31:
        case 32:
        case 33:
        case 34: return SpellEffect(n);
        case 16:
        case 19:
        case 22:
        case 36:
        case 39:
        case 42:
        case 44: return DramaEffect(n);
        case 40:
        case 45:
        case 47: return ObjectEffect(n);
        default: return UiEffect(n);
    }
}

bool IsKnownTrack(const std::string& t) {
    return t == "Main/0" || t == "Main/1" || t == "Main/2" || t == "Main/3" || t == "Home/0" || t == "Opning/0";
}

std::vector<int16_t> Music(const std::string& t) {
    if (t == "Main/0") return MusicExploration();
    if (t == "Main/1") return MusicBattle();
    if (t == "Main/2") return MusicBoss(false);
    if (t == "Main/3") return MusicBoss(true);
    if (t == "Home/0") return MusicHome();
    if (t == "Opning/0") return MusicOpening();
    return {};
}

}  // namespace frontend::synth
