// The table of 10^-k: every entry checked exactly against its contract,
//   significand * 2^binaryExponent <= 10^-k < (significand + 1) * 2^binaryExponent,
// with equality on the left exactly for the entries marked exact. The
// formatter's certainty argument rests on every entry being rounded down.

#include "reciprocal_powers_of_ten.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Natural numbers in little-endian 32-bit words, with the few operations the
// check needs.
using Natural = std::vector<std::uint32_t>;

void multiply(Natural& n, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& word : n) {
    carry += std::uint64_t{word} * factor;
    word = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  if (carry != 0) n.push_back(static_cast<std::uint32_t>(carry));
}

Natural product(const Natural& a, const Natural& b) {
  Natural result(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      carry += std::uint64_t{a[i]} * b[j] + result[i + j];
      result[i + j] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    result[i + b.size()] = static_cast<std::uint32_t>(carry);
  }
  return result;
}

void shiftLeft(Natural& n, int bits) {
  for (; bits > 0; --bits) multiply(n, 2);
}

int compare(Natural a, Natural b) {
  while (a.size() < b.size()) a.push_back(0);
  while (b.size() < a.size()) b.push_back(0);
  for (std::size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

Natural naturalOf(std::uint64_t high, std::uint64_t low) {
  return {static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(low >> 32),
          static_cast<std::uint32_t>(high), static_cast<std::uint32_t>(high >> 32)};
}

Natural plusOne(std::uint64_t high, std::uint64_t low) {
  return low == ~std::uint64_t{0} ? naturalOf(high + 1, 0) : naturalOf(high, low + 1);
}

TEST(ReciprocalPowersOfTen, EveryEntryIsTenToMinusKRoundedDown) {
  for (int k = meshtext::kMinDecimalExponent; k <= meshtext::kMaxDecimalExponent; ++k) {
    const meshtext::ScaledPowerOfTen& power = meshtext::reciprocalPowerOfTen(k);
    const Natural significand = naturalOf(power.high, power.low);
    const Natural next = plusOne(power.high, power.low);
    ASSERT_EQ(power.high >> 59, 1u) << "k = " << k << ": not a 124-bit significand";

    // With j = |k| and t = binaryExponent + k, the contract in integers:
    //   k <= 0:  s * 2^t <= 5^j < (s + 1) * 2^t
    //   k > 0:   s * 5^j * 2^t <= 1 < (s + 1) * 5^j * 2^t
    Natural five(1, 1);
    for (int i = 0; i < (k < 0 ? -k : k); ++i) multiply(five, 5);
    Natural left = significand, right = next, target = five;
    if (k > 0) {
      left = product(left, five);
      right = product(right, five);
      target = Natural(1, 1);
    }
    const int twos = power.binaryExponent + k;
    if (twos >= 0) {
      shiftLeft(left, twos);
      shiftLeft(right, twos);
    } else {
      shiftLeft(target, -twos);
    }
    const int low = compare(left, target);
    EXPECT_LE(low, 0) << "k = " << k << ": above 10^-k";
    EXPECT_EQ(low == 0, power.exact) << "k = " << k;
    EXPECT_GT(compare(right, target), 0) << "k = " << k << ": more than one unit below 10^-k";
  }
}

}  // namespace
