#include "exact_decimal.h"

#include <algorithm>

namespace meshread {
namespace {

// Natural numbers of up to kWords 32-bit words, least significant first.
//
// With a candidate near the number, the two sides of a comparison stay
// near each other and below 2^2700: kExactDigits + 1 digits take 2661 bits,
// a 54-bit halfway significand times 5^1124 takes 2664. An operation whose
// result would not fit in kWords * 32 = 4160 bits marks the number as
// overflowed, and an overflowed number compares above every other: that
// happens only for a candidate far from the number, where it is the larger
// side, and it keeps any input from writing out of bounds.
class ExactNatural {
 public:
  static constexpr int kWords = 130;

  explicit ExactNatural(std::uint64_t value) {
    words_[0] = static_cast<std::uint32_t>(value);
    words_[1] = static_cast<std::uint32_t>(value >> 32);
    size_ = words_[1] != 0 ? 2 : (words_[0] != 0 ? 1 : 0);
  }

  // this = this * factor + addend
  void multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (int i = 0; i < size_; ++i) {
      carry += std::uint64_t{words_[i]} * factor;
      words_[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) append(static_cast<std::uint32_t>(carry));
  }

  void multiplyByPowerOfFive(std::int64_t exponent) {
    constexpr std::uint32_t kFiveToThe13 = 1220703125;  // the largest power of 5 below 2^32
    for (; exponent >= 13 && !overflowed_; exponent -= 13) multiplyAdd(kFiveToThe13, 0);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent) rest *= 5;
    multiplyAdd(rest, 0);
  }

  void shiftLeft(std::int64_t bits) {
    if (size_ == 0 || bits == 0 || overflowed_) return;
    if (bits > 32 * kWords - bitLength()) {
      overflowed_ = true;
      return;
    }
    const int wordShift = static_cast<int>(bits / 32);
    const int bitShift = static_cast<int>(bits % 32);
    const int oldSize = size_;
    size_ = (bitLength() + static_cast<int>(bits) + 31) / 32;
    for (int i = size_ - 1; i >= 0; --i) {
      const int source = i - wordShift;
      const std::uint32_t upper = source >= 0 && source < oldSize ? words_[source] : 0;
      const std::uint32_t lower = source >= 1 && source - 1 < oldSize ? words_[source - 1] : 0;
      words_[i] = bitShift == 0 ? upper
                                : static_cast<std::uint32_t>((upper << bitShift) | (lower >> (32 - bitShift)));
    }
  }

  friend int compare(const ExactNatural& a, const ExactNatural& b) {
    if (a.overflowed_ || b.overflowed_) return static_cast<int>(a.overflowed_) - static_cast<int>(b.overflowed_);
    if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
    for (int i = a.size_ - 1; i >= 0; --i)
      if (a.words_[i] != b.words_[i]) return a.words_[i] < b.words_[i] ? -1 : 1;
    return 0;
  }

 private:
  void append(std::uint32_t word) {
    if (size_ == kWords) {
      overflowed_ = true;
      return;
    }
    words_[size_++] = word;
  }

  int bitLength() const {
    if (size_ == 0) return 0;
    int bits = 32 * size_;
    for (std::uint32_t top = words_[size_ - 1]; (top & 0x80000000u) == 0; top <<= 1) --bits;
    return bits;
  }

  std::uint32_t words_[kWords] = {};
  int size_ = 0;
  bool overflowed_ = false;
};

// The integer of the digits' first kExactDigits significant digits, one
// digit 1 after them when a later digit is not zero, and the decimal
// exponent of the last digit kept.
ExactNatural exactSignificand(const SignificantDigits& digits, std::int64_t& exponent) {
  ExactNatural value(0);
  std::int64_t kept = 0, dropped = 0;
  bool droppedNonzero = false;
  std::uint32_t chunk = 0;
  std::uint32_t chunkScale = 1;
  for (int r = 0; r < 2; ++r)
    for (std::size_t i = 0; i < digits.lengths[r]; ++i) {
      const std::uint32_t digit = static_cast<std::uint32_t>(digits.runs[r][i] - '0');
      if (kept == 0 && digit == 0) {
        continue;  // a leading zero
      }
      if (kept == static_cast<std::int64_t>(kExactDigits)) {
        ++dropped;
        droppedNonzero |= digit != 0;
      } else {
        chunk = chunk * 10 + digit;
        chunkScale *= 10;
        ++kept;
        if (chunkScale == 1000000000) {
          value.multiplyAdd(chunkScale, chunk);
          chunk = 0;
          chunkScale = 1;
        }
      }
    }
  if (droppedNonzero) {
    chunk = chunk * 10 + 1;
    chunkScale *= 10;
  }
  if (chunkScale != 1) value.multiplyAdd(chunkScale, chunk);
  // The dropped digits stand for as many powers of ten; the digit 1 put in
  // their place takes one of them.
  exponent = digits.exponent + dropped - (droppedNonzero ? 1 : 0);
  return value;
}

// A positive double as significand * 2^exponent: normal ones with the
// significand in [2^52, 2^53), subnormal ones (and zero) with exponent
// -1074. Infinity is 2^52 * 2^972, the power of two after the largest
// finite double.
struct BinaryValue {
  std::uint64_t significand = 0;
  int exponent = 0;
};

constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
constexpr int kLeastExponent = -1074;
constexpr int kInfinityExponent = 972;

BinaryValue binaryValueOf(std::uint64_t bits) {
  const int biased = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & (kHiddenBit - 1);
  if (biased == 0) return {fraction, kLeastExponent};
  return {fraction | kHiddenBit, biased - 1075};
}

std::uint64_t bitsOf(const BinaryValue& value) {
  if (value.exponent >= kInfinityExponent) return std::uint64_t{0x7FF} << 52;
  if (value.significand < kHiddenBit) return value.significand;  // subnormal or zero
  return (static_cast<std::uint64_t>(value.exponent + 1075) << 52) | (value.significand - kHiddenBit);
}

BinaryValue following(const BinaryValue& value) {
  if (value.significand + 1 == 2 * kHiddenBit) return {kHiddenBit, value.exponent + 1};
  return {value.significand + 1, value.exponent};
}

// Not called on zero.
BinaryValue preceding(const BinaryValue& value) {
  if (value.significand == kHiddenBit && value.exponent > kLeastExponent)
    return {2 * kHiddenBit - 1, value.exponent - 1};
  return {value.significand - 1, value.exponent};
}

// The sign of significand * 10^exponent minus the halfway point between
// `below` and the double after it, (2m + 1) * 2^(e - 1).
int compareWithHalfwayAbove(const ExactNatural& significand, std::int64_t exponent, const BinaryValue& below) {
  ExactNatural number = significand;
  ExactNatural halfway(2 * below.significand + 1);
  // number * 5^exponent * 2^exponent against halfway * 2^(e - 1), both
  // multiplied by whatever powers of 5 and 2 make them integers.
  if (exponent >= 0) {
    number.multiplyByPowerOfFive(exponent);
  } else {
    halfway.multiplyByPowerOfFive(-exponent);
  }
  const std::int64_t twos = exponent - (below.exponent - 1);
  if (twos >= 0) {
    number.shiftLeft(twos);
  } else {
    halfway.shiftLeft(-twos);
  }
  return compare(number, halfway);
}

}  // namespace

std::uint64_t nearestDoubleBits(const SignificantDigits& digits, std::uint64_t candidate) {
  std::int64_t exponent = 0;
  const ExactNatural significand = exactSignificand(digits, exponent);
  if (compare(significand, ExactNatural(0)) == 0) return 0;
  // Far outside the range the decision is plain; inside it the numbers stay
  // within the bounds of ExactNatural (see there).
  if (exponent > 310) return bitsOf({kHiddenBit, kInfinityExponent});
  if (exponent < -1124) return 0;

  BinaryValue value = binaryValueOf(candidate);
  // Each round moves one double towards the number; the candidate is a few
  // away at most, and the bound keeps any candidate from looping long.
  for (int round = 0; round < 64; ++round) {
    if (value.exponent >= kInfinityExponent) {
      const BinaryValue largest = preceding(value);
      if (compareWithHalfwayAbove(significand, exponent, largest) >= 0) return bitsOf(value);
      value = largest;
      continue;
    }
    const int above = compareWithHalfwayAbove(significand, exponent, value);
    if (above > 0) {
      value = following(value);
      continue;
    }
    if (above == 0) return bitsOf(value.significand % 2 == 0 ? value : following(value));
    if (value.significand == 0) return 0;
    const BinaryValue lower = preceding(value);
    const int below = compareWithHalfwayAbove(significand, exponent, lower);
    if (below < 0) {
      value = lower;
      continue;
    }
    if (below == 0) return bitsOf(lower.significand % 2 == 0 ? lower : value);
    return bitsOf(value);
  }
  return bitsOf(value);
}

}  // namespace meshread
