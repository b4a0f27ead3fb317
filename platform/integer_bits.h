#ifndef MESHPROPS_PLATFORM_INTEGER_BITS_H
#define MESHPROPS_PLATFORM_INTEGER_BITS_H

// Integer operations that compilers offer as extensions, with standard-C++
// versions that give the same results where the extensions are missing
// (MSVC) or turned off (MESHPROPS_PORTABLE):
//
//   Uint128                   an unsigned 128-bit integer with the operations
//                             the text writers use; stored as its low word,
//                             then its high word, as the compilers' own type
//                             is on the little-endian processors the writers
//                             are built for
//   leadingZeros(x), trailingZeros(x)
//                             of a nonzero 64-bit word

#include <cstdint>

#if defined(__SIZEOF_INT128__) && defined(__GNUC__) && !defined(MESHPROPS_PORTABLE)
#define MESHPROPS_NATIVE_INT128 1
#endif

namespace bitops {

#if defined(MESHPROPS_NATIVE_INT128)

using Uint128 = unsigned __int128;

#else

// Public words, like the built-in integer's bytes, so that it may be copied
// to and from memory as a whole.
struct Uint128 {
  std::uint64_t low, high;

  Uint128() = default;
  constexpr Uint128(std::uint64_t lowWord) : low(lowWord), high(0) {}
  constexpr Uint128(std::uint64_t lowWord, std::uint64_t highWord) : low(lowWord), high(highWord) {}

  explicit constexpr operator std::uint64_t() const { return low; }

  friend constexpr Uint128 operator*(Uint128 a, Uint128 b) {
    Uint128 product = fullProduct(a.low, b.low);
    product.high += a.low * b.high + a.high * b.low;
    return product;
  }
  friend constexpr Uint128 operator|(Uint128 a, Uint128 b) { return {a.low | b.low, a.high | b.high}; }
  friend constexpr Uint128 operator>>(Uint128 a, int shift) {
    if (shift == 0) return a;
    if (shift >= 64) return {a.high >> (shift - 64), 0};
    return {(a.low >> shift) | (a.high << (64 - shift)), a.high >> shift};
  }
  friend constexpr Uint128 operator<<(Uint128 a, int shift) {
    if (shift == 0) return a;
    if (shift >= 64) return {0, a.low << (shift - 64)};
    return {a.low << shift, (a.high << shift) | (a.low >> (64 - shift))};
  }

  // a b in full, from the four products of 32-bit halves.
  static constexpr Uint128 fullProduct(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow, highHigh = aHigh * bHigh;
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
    return {(middle << 32) | (lowLow & 0xFFFFFFFFu), highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32)};
  }
};

#endif

inline int leadingZeros(std::uint64_t nonzero) {
#if defined(__GNUC__) && !defined(MESHPROPS_PORTABLE)
  return __builtin_clzll(nonzero);
#else
  int count = 0;
  for (std::uint64_t bit = std::uint64_t{1} << 63; (nonzero & bit) == 0; bit >>= 1) ++count;
  return count;
#endif
}

inline int trailingZeros(std::uint64_t nonzero) {
#if defined(__GNUC__) && !defined(MESHPROPS_PORTABLE)
  return __builtin_ctzll(nonzero);
#else
  int count = 0;
  for (std::uint64_t bit = 1; (nonzero & bit) == 0; bit <<= 1) ++count;
  return count;
#endif
}

}  // namespace bitops

#endif
