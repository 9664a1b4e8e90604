#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Our own sounds, made in code: the game ships no recordings. Everything is mono 16-bit at
// kRate and deterministic (the same samples on every run).
namespace frontend::synth {

constexpr int kRate = 22050;
constexpr int kEffectCount = 51;  // effect numbers 0..50

// The clip for an effect number (empty outside 0..kEffectCount-1).
std::vector<int16_t> Effect(int number);
// A seamless loop for a music track ("Main/0" .. "Main/3", "Home/0", "Opning/0"); empty when
// the track is unknown.
std::vector<int16_t> Music(const std::string& track);
bool IsKnownTrack(const std::string& track);

}  // namespace frontend::synth
