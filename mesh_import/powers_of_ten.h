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

#include <array>
#include <cstddef>
#include <cstdint>

namespace meshread {

constexpr int kLeastPowerOfTen = -342;
constexpr int kGreatestPowerOfTen = 308;

struct PowerOfTen {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  int binaryExponent = 0;
};

namespace powers_detail {

// Natural numbers of up to 34 * 32 = 1088 bits, for the compiler to work
// the table out with: 5^308 takes 716 bits and 2^1024 takes 1025.
class TableNatural {
 public:
  static constexpr int kWords = 34;

  constexpr explicit TableNatural(std::uint32_t value) : words_{} { words_[0] = value; }

  static constexpr TableNatural powerOfTwo(int exponent) {
    TableNatural n(0);
    n.words_[exponent / 32] = std::uint32_t{1} << (exponent % 32);
    return n;
  }

  constexpr void multiplyBy5() {
    std::uint64_t carry = 0;
    for (int i = 0; i < kWords; ++i) {
      carry += std::uint64_t{words_[i]} * 5;
      words_[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
  }

  // floor(n / 5): floor(floor(x / 5^k) / 5) = floor(x / 5^(k+1)).
  constexpr void divideBy5() {
    std::uint64_t remainder = 0;
    for (int i = kWords - 1; i >= 0; --i) {
      const std::uint64_t part = (remainder << 32) | words_[i];
      words_[i] = static_cast<std::uint32_t>(part / 5);
      remainder = part % 5;
    }
  }

  constexpr int bitLength() const {
    for (int i = kWords - 1; i >= 0; --i)
      if (words_[i] != 0) {
        int bits = 32;
        while ((words_[i] >> (bits - 1)) == 0) --bits;
        return 32 * i + bits;
      }
    return 0;
  }

  // Bit k of the number; 0 below bit 0.
  constexpr std::uint64_t bit(int k) const {
    if (k < 0) return 0;
    return (words_[k / 32] >> (k % 32)) & 1u;
  }

  // floor(n * 2^(128 - bitLength())): the leading 128 bits, zeros after the
  // number's last bit when it is shorter.
  constexpr void leadingBits(std::uint64_t& high, std::uint64_t& low) const {
    const int top = bitLength() - 1;
    high = 0;
    low = 0;
    for (int k = 0; k < 64; ++k) high = (high << 1) | bit(top - k);
    for (int k = 64; k < 128; ++k) low = (low << 1) | bit(top - k);
  }

 private:
  std::uint32_t words_[kWords];
};

constexpr int kTableSize = kGreatestPowerOfTen - kLeastPowerOfTen + 1;
// 2^kReciprocalBits / 5^342 still has 229 bits, more than the 128 kept.
constexpr int kReciprocalBits = 1024;

constexpr std::array<PowerOfTen, kTableSize> makeTable() {
  std::array<PowerOfTen, kTableSize> table{};
  // 10^e = 5^e * 2^e: the leading bits of 5^e, scaled.
  TableNatural power(1);
  for (int e = 0; e <= kGreatestPowerOfTen; ++e) {
    PowerOfTen& entry = table[static_cast<std::size_t>(e - kLeastPowerOfTen)];
    power.leadingBits(entry.high, entry.low);
    entry.binaryExponent = e + power.bitLength() - 128;
    power.multiplyBy5();
  }
  // 10^-n = 2^-n * 2^-K * (2^K / 5^n): the leading bits of floor(2^K / 5^n).
  TableNatural reciprocal = TableNatural::powerOfTwo(kReciprocalBits);
  for (int n = 1; n <= -kLeastPowerOfTen; ++n) {
    reciprocal.divideBy5();
    PowerOfTen& entry = table[static_cast<std::size_t>(-n - kLeastPowerOfTen)];
    reciprocal.leadingBits(entry.high, entry.low);
    entry.binaryExponent = reciprocal.bitLength() - 128 - kReciprocalBits - n;
  }
  return table;
}

inline constexpr std::array<PowerOfTen, kTableSize> kTable = makeTable();

// 10^0 = 2^127 * 2^-127, 10^1 = (10 * 2^124) * 2^-124, and 10^-1 just below
// 0xCCCC...CCCD * 2^-131.
static_assert(kTable[0 - kLeastPowerOfTen].high == 0x8000000000000000u &&
              kTable[0 - kLeastPowerOfTen].low == 0 && kTable[0 - kLeastPowerOfTen].binaryExponent == -127);
static_assert(kTable[1 - kLeastPowerOfTen].high == 0xA000000000000000u &&
              kTable[1 - kLeastPowerOfTen].binaryExponent == -124);
static_assert(kTable[-1 - kLeastPowerOfTen].high == 0xCCCCCCCCCCCCCCCCu &&
              kTable[-1 - kLeastPowerOfTen].low == 0xCCCCCCCCCCCCCCCCu &&
              kTable[-1 - kLeastPowerOfTen].binaryExponent == -131);

}  // namespace powers_detail

// e must lie in [kLeastPowerOfTen, kGreatestPowerOfTen].
inline const PowerOfTen& powerOfTen(int e) {
  return powers_detail::kTable[static_cast<std::size_t>(e - kLeastPowerOfTen)];
}

}  // namespace meshread

#endif
