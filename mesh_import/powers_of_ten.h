#ifndef MESHPROPS_MESH_IMPORT_POWERS_OF_TEN_H
#define MESHPROPS_MESH_IMPORT_POWERS_OF_TEN_H

// 10^e for every e from kLeastPowerOfTen to kGreatestPowerOfTen as a 128-bit
// significand and a power of two, truncated:
//
//   powerOfTen(e) = { high, low, binaryExponent } with
//   S = high * 2^64 + low,  2^127 <= S < 2^128,
//   S * 2^binaryExponent <= 10^e < (S + 1) * 2^binaryExponent.
//
// S is exact (10^e is S * 2^binaryExponent) for e from 0 to 55, where 5^e fits
// in 128 bits. The range is what a decimal significand below 2^64 can need:
// below 10^-342 every such number rounds to zero, above 10^308 to infinity.
// The table is worked out exactly by the compiler from 5^e and 2^1024 / 5^-e.

#include <cstdint>

namespace meshread {

constexpr int kLeastPowerOfTen = -342;
constexpr int kGreatestPowerOfTen = 308;

struct PowerOfTen {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  int binaryExponent = 0;
};

// e must lie in [kLeastPowerOfTen, kGreatestPowerOfTen].
const PowerOfTen& powerOfTen(int e);

}  // namespace meshread

#endif
