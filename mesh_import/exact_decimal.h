#ifndef MESHPROPS_MESH_IMPORT_EXACT_DECIMAL_H
#define MESHPROPS_MESH_IMPORT_EXACT_DECIMAL_H

// The exact rounding decision for decimal numbers that the fast conversion
// cannot settle: halfway cases and numbers very close to them, and digit
// strings too long for 64 bits that straddle a rounding boundary.
//
// nearestDoubleBits(digits, candidate)
//   digits     the significant digits of a positive decimal number and its
//              decimal exponent (see SignificantDigits)
//   candidate  the bits of a positive double at most a few units in the last
//              place from the number (the fast conversion's estimate)
//   returns    the bits of the double nearest to the number, ties to the
//              even significand; infinity's bits above the largest finite
//              double's halfway point, +0.0's below the smallest
//              subnormal's.
//
// The number is compared exactly with the halfway points around the
// candidate, in integers of at most 4160 bits on the stack: the first
// kExactDigits significant digits, then one more digit 1 when any digit
// after them is not zero. That keeps every decision: a halfway point between
// two doubles has at most 768 significant digits, so no digits beyond the
// 769th can move a number across one. Nothing is allocated.

#include <cstddef>
#include <cstdint>

namespace meshread {

constexpr std::size_t kExactDigits = 800;

// The number (d_1 d_2 ... d_n as an integer) * 10^exponent, its digits d_i
// the characters of runs[0] followed by those of runs[1] ('0' to '9' only;
// either run may be empty). The first digit need not be significant.
struct SignificantDigits {
  const char* runs[2] = {nullptr, nullptr};
  std::size_t lengths[2] = {0, 0};
  std::int64_t exponent = 0;
};

std::uint64_t nearestDoubleBits(const SignificantDigits& digits, std::uint64_t candidate);

}  // namespace meshread

#endif
