#pragma once

// The generator every roll draws from, its seeds, and the seam that fixes it in
// tests: after seedRandom(7) the values repeat, run after run.

#include <cstdint>

namespace kestro {

// The process-wide random generator behind every roll: srandom/random semantics,
// values uniform on 0 to 2^31 - 1.
//
//   seedRandom(7);
//   const long first = nextRandom();  // the same value after every seedRandom(7)

// Seeds the generator from the system up-time, with seedForUpTime of its count in
// milliseconds. Call once at start-up, before anything is rolled.
void seedRandomFromUpTime();
// The seed for an up-time count in milliseconds: |count| modulo 3667679.
std::int64_t seedForUpTime(std::int32_t durationCount);

void seedRandom(unsigned seed);
long nextRandom();
// Replaces the generator behind nextRandom() so that tests can fix the draws
// (a source returning 1 << 30 gives u = 0.5); nullptr restores the real generator.
void setRandomSourceForTesting(long (*source)());

}  // namespace kestro
