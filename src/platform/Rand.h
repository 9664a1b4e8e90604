#pragma once
#include <cstdint>

// Random draws. Integer draws are in [min, max), float draws in [min, max].
// The generator is our own (xoshiro256**) so a seed gives the same run on every
// standard library; tests queue exact results with PushInt / PushFloat.
namespace Rand {
void Seed(uint64_t seed);
int Range(int min, int max);
float Range(float min, float max);
void PushInt(int value);
void PushFloat(float value);
// Drop any queued scripted values.
void ClearScripted();
// Number of scripted values not consumed yet (tests use it to check draw counts).
int PendingInts();
int PendingFloats();
// A digest of the generator's state (recordings check that a replay draws the same).
uint64_t StateDigest();
}  // namespace Rand
