#ifndef MESHPROPS_MESH_IMPORT_PLAIN_DECIMAL_H
#define MESHPROPS_MESH_IMPORT_PLAIN_DECIMAL_H

// The fast path of the decimal conversion, inline so that the readers'
// fast lane converts numbers without a call: readPlainDoubleAhead, and the
// rounding of a 64-bit decimal significand under it, which
// decimal_to_double.cpp uses too.
//
// roundProduct(significand, e, bits)
//   significand * 10^e, significand > 0 and e within the power table,
//   rounded to the nearest double: true with its bits when the product's
//   error bound settles the rounding; false, with `bits` the nearest
//   double to the estimate, when it does not (halfway cases and their
//   neighbours, and the smallest subnormals).
// readPlainDoubleAhead(first, value)
//   For the readers' fast lane, a plain number read from memory that has
//   kReadAhead readable characters from first: a sign or none, at most 7
//   integer digits, a point and digits or none, an exponent of at most 4
//   digits or none, at most 19 significant digits (the zeros of "0.000..."
//   before the first other digit do not count). Returns the end of its text,
//   where the first character that cannot go on a plain number is; null,
//   value untouched, when the text there is not such a number (the caller
//   then reads it with readDoubleToken, which gives the same value for
//   every number this one reads). Whole words are loaded, and only the
//   number's characters count.
// exactMagnitudeBits(...)
//   the bits of the positive number whose integer and fraction digits are
//   the runs given and whose value is significand * 10^exponent (at most
//   19 digits): for what roundProduct leaves open, out of line.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "digit_words.h"
#include "powers_of_ten.h"
#include "wide_arithmetic.h"

namespace meshread {

constexpr long kReadAhead = 64;

std::uint64_t exactMagnitudeBits(const char* integerDigits, int integerCount, const char* fractionDigits,
                                 int fractionCount, std::int64_t exponent, std::uint64_t significand);

namespace plain_detail {

constexpr std::uint64_t kInfinityBits = std::uint64_t{0x7FF} << 52;
// 10^19 - 1 < 2^64: up to this many digits make an exact 64-bit significand.
constexpr std::ptrdiff_t kWordDigits = 19;
constexpr std::uint64_t kDigitScales[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

}  // namespace plain_detail

// The bits of significand * 10^e rounded to the nearest double, for
// significand > 0; false when the product's error bound leaves the rounding
// open, with `bits` then the nearest double to the estimate. No branch
// depends on the digits but the rare ones at the ends of the range.
inline bool roundProduct(std::uint64_t significand, int e, std::uint64_t& bits) {
  const PowerOfTen& power = powerOfTen(e);
  const int shift = leadingZeros(significand);
  const std::uint64_t normalised = significand << shift;
  const WordPair upper = multiplyFull(normalised, power.high);
  // The exact product over 2^64 lies in [U, U + 2^64 + 1), U the product with
  // the power's high word (the low word's product and the power's
  // truncation add less than 2^64 each): at most one unit more in U's high
  // word, which is all that is used when that unit can change nothing.
  std::uint64_t zHigh = upper.high;
  std::uint64_t zLow = upper.low;
  const int topBit = 126 + static_cast<int>(zHigh >> 63);
  // The number is about Z * 2^(64 + binaryExponent - shift).
  const int leading = topBit + 64 + power.binaryExponent - shift;
  // The place in Z of the result's last significand bit: 52 below the
  // leading bit, or the place of 2^-1074 for a subnormal result.
  int place = topBit - 52;
  if (leading < -1022) place += -1022 - leading;
  if (leading >= 1024) {
    bits = plain_detail::kInfinityBits;
    return true;
  }
  if (place >= 128) {
    bits = 0;
    return place >= 130;  // below a quarter of the smallest subnormal it is zero
  }
  const int highPlace = place - 64;  // from 10 to 63
  const std::uint64_t half = std::uint64_t{1} << (highPlace - 1);
  std::uint64_t rest = zHigh & ((std::uint64_t{1} << highPlace) - 1);
  // The unit more can carry past the last significand bit only over nine
  // ones (highPlace is at least 10), and can cross the halfway point only
  // from just below it.
  const bool settledByHighWord = (zHigh & 0x1FFu) != 0x1FFu && rest - (half - 1) > 1;
  if (!settledByHighWord) {
    // Z, the top 128 bits of the 192-bit product: the exact product over
    // 2^64 lies in [Z, Z + 2), since the dropped low word and the power's
    // truncation each weigh less than 2^64. Its top bit is U's: nine ones
    // at the bottom of U's high word are not its top.
    const WordPair lower = multiplyFull(normalised, power.low);
    zLow = upper.low + lower.high;
    zHigh = upper.high + (zLow < upper.low ? 1 : 0);
    rest = zHigh & ((std::uint64_t{1} << highPlace) - 1);
  }
  // Adding half at the bit below the last rounds to nearest; a carry out of
  // the significand goes on into the exponent field, which is one less
  // than its value here since the significand's leading bit adds one.
  const std::uint64_t rounded = ((zHigh >> (highPlace - 1)) + 1) >> 1;
  bits = (static_cast<std::uint64_t>(std::max(leading + 1022, 0)) << 52) + rounded;
  if (settledByHighWord) return true;
  // Settled unless the rest below the last bit, R, lies within one of half
  // (then [Z, Z + 2) may hold the halfway point): R - (half - 1), worked
  // out in two words, is then 0 or 1.
  const std::uint64_t differenceLow = zLow + 1;
  const std::uint64_t differenceHigh = rest - (half - 1) - (zLow != ~std::uint64_t{0} ? 1 : 0);
  return (differenceHigh | (differenceLow >> 1)) != 0;
}

namespace plain_detail {

inline double doubleOfBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline bool isDigitCharacter(char c) { return static_cast<unsigned char>(c) - static_cast<unsigned>('0') < 10u; }

// The value of (-)significand * 10^exponent, whose digits are the runs
// given, for significand < 10^19.
inline double plainValue(bool minus, std::uint64_t significand, std::int64_t exponent, const char* integerDigits,
                         std::ptrdiff_t integerCount, const char* fractionDigits, std::ptrdiff_t fractionCount) {
  std::uint64_t bits = 0;
  if (significand == 0 || exponent < kLeastPowerOfTen || exponent > kGreatestPowerOfTen ||
      !roundProduct(significand, static_cast<int>(exponent), bits))
    bits = exactMagnitudeBits(integerDigits, static_cast<int>(integerCount), fractionDigits,
                              static_cast<int>(fractionCount), exponent, significand);
  return doubleOfBits(static_cast<std::uint64_t>(minus) << 63 | bits);
}

// digitValue for 0 to 8 digits: two shifts, since one by 64 is undefined.
inline std::uint64_t leadingDigitsValue(std::uint64_t offsets, int count) {
  const int unused = 4 * (8 - count);
  return digitValue((offsets << unused) << unused, 8);
}

}  // namespace plain_detail

// Integer digits from one word, the digits after the point eight at a time
// and the rest from one more word, so that no loop goes over single
// characters.
inline const char* readPlainDoubleAhead(const char* first, double& value) {
  const bool minus = *first == '-';
  const char* p = first + (minus | (*first == '+'));
  const char* const integerDigits = p;
  std::uint64_t offsets = digitOffsets(textWord(p));
  std::uint64_t stops = nonDigitBytes(offsets);
  if (stops == 0) return nullptr;  // eight integer digits or more: rare in coordinates
  const int integerCount = firstMarked(stops);
  // One integer digit, as coordinates below 10 have, needs no conversion.
  std::uint64_t significand =
      integerCount == 1 ? offsets & 0xFFu : plain_detail::leadingDigitsValue(offsets, integerCount);
  p += integerCount;
  const char* fractionDigits = p;
  if (*p == '.') {
    fractionDigits = ++p;
    for (;;) {
      offsets = digitOffsets(textWord(p));
      stops = nonDigitBytes(offsets);
      if (stops != 0) break;
      significand = significand * 100000000 + digitValue(offsets, 8);
      p += 8;
      if (p - fractionDigits > static_cast<std::ptrdiff_t>(plain_detail::kWordDigits)) return nullptr;
    }
    const int count = firstMarked(stops);
    significand = significand * plain_detail::kDigitScales[count] + plain_detail::leadingDigitsValue(offsets, count);
    p += count;
  }
  const std::ptrdiff_t fractionCount = p - fractionDigits;
  if (integerCount + fractionCount == 0) return nullptr;
  if (integerCount + fractionCount > plain_detail::kWordDigits) {
    // Zeros before the first significant digit ("0.000123...") add nothing
    // to the significand; more significant digits than a word holds have
    // wrapped it.
    if (integerCount != 1 || *integerDigits != '0') return nullptr;
    std::ptrdiff_t zeros = 0;
    while (zeros < fractionCount && fractionDigits[zeros] == '0') ++zeros;
    if (fractionCount - zeros > plain_detail::kWordDigits) return nullptr;
  }
  std::int64_t exponent = -fractionCount;
  if ((*p | 0x20) == 'e') {
    // A sign or none and at most four digits: any exponent a plain
    // number's digits need, within the read-ahead.
    ++p;
    const bool negative = *p == '-';
    p += negative | (*p == '+');
    std::int64_t written = 0;
    const char* const digits = p;
    for (; plain_detail::isDigitCharacter(*p) && p - digits < 4; ++p) written = written * 10 + (*p - '0');
    if (p == digits || plain_detail::isDigitCharacter(*p)) return nullptr;
    exponent += negative ? -written : written;
  }
  value = plain_detail::plainValue(minus, significand, exponent, integerDigits, integerCount, fractionDigits, fractionCount);
  return p;
}

}  // namespace meshread

#endif
