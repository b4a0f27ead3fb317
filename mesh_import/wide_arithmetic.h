#ifndef MESHPROPS_MESH_IMPORT_WIDE_ARITHMETIC_H
#define MESHPROPS_MESH_IMPORT_WIDE_ARITHMETIC_H

// The few operations on 64-bit words that the number conversion needs beyond
// standard C++: the full 128-bit product and the counts of leading and
// trailing zero bits. Each uses the compiler's own operation where it has one
// and MESHPROPS_PORTABLE is not defined, and otherwise standard C++ that
// gives the same results.
//
// multiplyFull(a, b)   a * b as a high and a low word
// leadingZeros(v)      zero bits above the highest set bit; v must not be 0
// trailingZeros(v)     zero bits below the lowest set bit; v must not be 0

#include <cstdint>

namespace meshread {

struct WordPair {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
};

inline WordPair multiplyFull(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__) && !defined(MESHPROPS_PORTABLE)
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  // Four products of 32-bit halves; the middle sum cannot overflow, since
  // (2^32 - 1)^2 + 2 (2^32 - 1) < 2^64.
  const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
  const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t highLow = aHigh * bLow;
  const std::uint64_t lowHigh = aLow * bHigh;
  const std::uint64_t highHigh = aHigh * bHigh;
  const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xFFFFFFFFu) + (lowHigh & 0xFFFFFFFFu);
  return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & 0xFFFFFFFFu)};
#endif
}

inline int leadingZeros(std::uint64_t v) {
#if (defined(__GNUC__) || defined(__clang__)) && !defined(MESHPROPS_PORTABLE)
  return __builtin_clzll(v);
#else
  int count = 0;
  for (int step = 32; step > 0; step /= 2)
    if ((v >> (64 - step)) == 0) {
      count += step;
      v <<= step;
    }
  return count;
#endif
}

inline int trailingZeros(std::uint64_t v) {
#if (defined(__GNUC__) || defined(__clang__)) && !defined(MESHPROPS_PORTABLE)
  return __builtin_ctzll(v);
#else
  int count = 0;
  for (int step = 32; step > 0; step /= 2)
    if ((v << (64 - step)) == 0) {
      count += step;
      v >>= step;
    }
  return count;
#endif
}

}  // namespace meshread

#endif
