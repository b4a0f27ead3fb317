#include "shortest_double.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "decimal_digits.h"
#include "digit_texts.h"
#include "exact_range_texts.h"
#include "inlining.h"
#include "reciprocal_powers_of_ten.h"
#include "shortest_candidate.h"
#include "shortest_layout.h"

// How a finite, nonzero |value| = c * 2^q (c < 2^53 an integer) is converted.
//
// Every real in its rounding interval R, from the midpoint towards its lower
// neighbour to the midpoint towards its upper one, reads back as value; the
// two ends do too when c is even, since reading rounds ties to even. Measured
// in units of 10^k, with k chosen so that R is at least one and less than ten
// units wide, R holds at most one multiple of ten and at least one integer.
// A multiple of ten in R is the unique candidate with the fewest digits;
// failing one, the integers in R are, and the nearest of them to value is
// s = floor(value / 10^k) or s + 1. Only these few integers near value are
// ever compared with R's ends and with value.
//
// Value and the ends are compared in units of 10^k / 4, kept as their
// integer part with its lowest bit set when anything was dropped ("rounded
// to odd"). Against a multiple of 4 such a number compares as the exact one
// does: equal only if exact, and otherwise on the right side, since the
// parities differ. For the magnitudes of most coordinates they come exactly
// from one 64-bit multiplication (exact_range_texts.h), with no jump, so that
// the same code serves one value at a time and eight in AVX-512. Elsewhere
// each comes from
// a multiplication by a 124-bit significand of 10^-k (quartersFromTable).
// Where that significand is exact the products are. Where it is rounded down
// they fall short of the true ones by less than 2^62 in units of 2^-126, so
// the integer part is certain, and the true value no multiple of 1/4, unless
// the 62 bits below it are all ones. Such values are left to the standard
// library, which keeps the output identical. 10^-k is rounded for k > 0 and
// k < -53; a true value on a quarter needs k > 0, a large integer with
// factors 5, and otherwise the bits fall so about once in 10^18.

namespace meshtext {
namespace {

constexpr std::uint64_t kLow62 = (std::uint64_t{1} << 62) - 1;

// x * significand / 2^126, rounded to odd; `unsure` when a rounded-down
// significand may have moved its integer part.
struct Quarters {
  std::uint64_t rounded;
  bool unsure;
};

Quarters quarters(std::uint64_t x, const ScaledPowerOfTen& power) {
  // The 192-bit product in 64-bit words; the sums are kept in single words
  // with their carries, which compilers turn into better code than sums of
  // 128-bit integers.
  const Uint128 low = Uint128{x} * power.low;
  const Uint128 high = Uint128{x} * power.high;
  const auto lowWord = static_cast<std::uint64_t>(low);
  const auto lowCarry = static_cast<std::uint64_t>(low >> 64);
  const std::uint64_t middleWord = lowCarry + static_cast<std::uint64_t>(high);
  const std::uint64_t topWord = static_cast<std::uint64_t>(high >> 64) + (middleWord < lowCarry);
  const std::uint64_t below = middleWord & kLow62;
  const bool dropped = !power.exact | (below != 0) | (lowWord != 0);
  return {(topWord << 2) | (middleWord >> 62) | dropped, !power.exact && below == kLow62};
}

// A value and the ends of its rounding interval R in quarters of 10^k,
// rounded to odd.
struct QuarterInterval {
  std::uint64_t lower, middle, upper;
  int k;
};

// Every finite, nonzero value outside the exact range, through the table of
// 10^-k; false when its rounded significand leaves a decision uncertain.
// `lowerIsCloser` when the lower neighbour lies half as far as the upper one
// (c = 2^52 above the smallest normal exponent).
bool quartersFromTable(std::uint64_t c, int q, bool lowerIsCloser, QuarterInterval& r) {
  // k = floor(log10(width of R)): the width is 2^q, or 3/4 of it when the
  // lower neighbour is closer. 315653 / 2^20 is log10(2) and 131007 / 2^20 is
  // log10(4/3), both close enough to give the floor for every q a double has.
  const int k = lowerIsCloser ? (q * 315653 - 131007) >> 20 : (q * 315653) >> 20;
  const ScaledPowerOfTen& power = reciprocalPowerOfTen(k);
  // value = 4c * 2^(q-2), and R reaches 2 * 2^(q-2) above it and 2 (or 1)
  // times 2^(q-2) below. x * 2^(q-2) * 10^-k * 4 = (x << shift) *
  // significand / 2^126, with a shift of 3 to 7 for every q, so that
  // (4c + 2) << shift stays below 2^64.
  const int shift = q - 2 + power.binaryExponent + 128;
  const Quarters lower = quarters((4 * c - 2 + lowerIsCloser) << shift, power);
  const Quarters middle = quarters((4 * c) << shift, power);
  const Quarters upper = quarters((4 * c + 2) << shift, power);
  r = {lower.rounded, middle.rounded, upper.rounded, k};
  return !(lower.unsure | middle.unsure | upper.unsure);
}

// The second stage reads the fields straight from the stored word, a byte
// load each (the word's bytes lie in memory in little-endian order).
inline int layoutByte(const ShortestText& text, int byte) {
  return reinterpret_cast<const unsigned char*>(&text.layout)[byte];
}
inline int leadingOf(const ShortestText& text) { return static_cast<std::int16_t>(text.layout & 0xFFFF); }
inline char firstDigitOf(const ShortestText& text) { return static_cast<char>(layoutByte(text, 2)); }
inline int lengthOf(const ShortestText& text) { return layoutByte(text, 3); }
inline int digitsAtOf(const ShortestText& text) { return layoutByte(text, 4); }
inline int pointAtOf(const ShortestText& text) { return layoutByte(text, 5); }
inline Form formOf(const ShortestText& text) { return static_cast<Form>(layoutByte(text, 6)); }
inline bool negativeOf(const ShortestText& text) { return layoutByte(text, 7) != 0; }

// `count` significant digits moved up to 17 places, so that the first is
// never zero and the places after `count` hold zeros: the first goes into
// the layout as a character, the sixteen after it into the words as text.
ShortestText textOf(std::uint64_t digits, int count, std::uint64_t layout, bool negative) {
  std::uint64_t first, firstEight, secondEight;
  splitDigits(digits * kPowersOfTen[kPaddedDigits - count], first, firstEight, secondEight);
  const std::uint64_t firstHalf = eightDigitText(static_cast<std::uint32_t>(firstEight));
  const std::uint64_t secondHalf = eightDigitText(static_cast<std::uint32_t>(secondEight));
  ShortestText text;
  text.layout = layout + ((first + '0') << 16) + (negative ? kNegativeLayout : 0);
  text.words[0] = firstHalf;
  text.words[1] = secondHalf;
  return text;
}

ShortestText libraryText(std::uint64_t bits) {
  ShortestText text;
  text.words[0] = bits;
  text.layout = packLayout(0, 0, 0, 0, Form::library);
  return text;
}

// Zero, subnormals, the values outside the exact range, infinities and NaNs:
// not inlined, so that the common path stays short.
MESHTEXT_NEVER_INLINE ShortestText uncommonShortestText(std::uint64_t bits) {
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const int biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
  const bool negative = (bits >> 63) != 0;
  // Zero is the one-digit integer 0.
  if ((biasedExponent == 0) & (fraction == 0)) return textOf(0, 1, layoutOf(1, 0), negative);
  if (biasedExponent == 0x7FF) return libraryText(bits);
  const bool subnormal = biasedExponent == 0;
  const std::uint64_t c = fraction | (std::uint64_t{!subnormal} << 52);
  const int q = biasedExponent + subnormal - 1075;
  QuarterInterval r;
  if (!quartersFromTable(c, q, (fraction == 0) & (biasedExponent > 1), r)) return libraryText(bits);
  std::uint64_t digits = shortestCandidate<std::uint64_t>(r.lower, r.middle, r.upper, c & 1);
  int exponent = r.k;
  // Only a multiple of ten can end in zeros.
  while (digits % 10 == 0) {
    digits /= 10;
    ++exponent;
  }
  const int count = decimalDigitCount(digits);
  const int leading = exponent + count - 1;
  const std::uint64_t layout = layoutOf(count, leading);
  // Plain numbers from 10^15 up may be integers beyond 2^53, which take their
  // exact digits, the closest text of their length, not the shortest digits
  // followed by zeros. (Below 2^53 no other integer lies within half a unit
  // in the last place, so the shortest digits and the zeros are the value.)
  if (layoutForm(layout) == Form::plain && leading >= 15) return libraryText(bits);
  return textOf(digits, count, layout, negative);
}

// "e+08", "e-324": the sign always, two digits at least.
void writeExponent(char* out, int exponent) {
  out[0] = 'e';
  out[1] = exponent < 0 ? '-' : '+';
  const auto magnitude = static_cast<std::uint32_t>(exponent < 0 ? -exponent : exponent);
  const int count = exponentDigitCount(exponent);
  const std::uint64_t text = eightDigitText(magnitude) >> (8 * (8 - count));
  std::memcpy(out + 2, &text, 8);
}

void store16(char* out, Uint128 text) { std::memcpy(out, &text, 16); }

inline std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace

ShortestText shortestTextOf(double value) {
  const std::uint64_t bits = bitsOf(value);
  if (!inExactRange(bits)) return uncommonShortestText(bits);
  std::uint64_t aligned, row, first, firstEight, secondEight;
  exactRangeDigits(bits, aligned, row);
  splitDigits(aligned, first, firstEight, secondEight);
  ShortestText text;
  exactRangeText(bits, row, first, eightDigitText(static_cast<std::uint32_t>(firstEight)),
                 eightDigitText(static_cast<std::uint32_t>(secondEight)), text.layout, text.words);
  return text;
}

void shortestTextsOneByOne(const double* values, std::size_t count, ShortestText* texts) {
  // Each block in passes with short chains of arithmetic: the digits; the
  // digits split; their text, eight digits at a time, through the widest
  // path of eightDigitTextsOf; the layouts.
  std::uint64_t aligned[kShortestPassBlock], rows[kShortestPassBlock], firsts[kShortestPassBlock];
  std::uint32_t eights[2 * kShortestPassBlock];
  std::uint64_t halves[2 * kShortestPassBlock];
  for (std::size_t start = 0; start < count; start += kShortestPassBlock) {
    const std::size_t n = std::min(kShortestPassBlock, count - start);
    const double* const blockValues = values + start;
    ShortestText* const blockTexts = texts + start;
    for (std::size_t i = 0; i < n; ++i) exactRangeDigits(bitsOf(blockValues[i]), aligned[i], rows[i]);
    for (std::size_t i = 0; i < n; ++i) {
      std::uint64_t firstEight, secondEight;
      splitDigits(aligned[i], firsts[i], firstEight, secondEight);
      // Both below 10^8 where the value lies in the exact range; kept so
      // elsewhere, for eightDigitTextsOf.
      eights[2 * i] = static_cast<std::uint32_t>(std::min<std::uint64_t>(firstEight, kPowersOfTen[8] - 1));
      eights[2 * i + 1] = static_cast<std::uint32_t>(std::min<std::uint64_t>(secondEight, kPowersOfTen[8] - 1));
    }
    eightDigitTextsOf(eights, 2 * n, halves);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint64_t bits = bitsOf(blockValues[i]);
      ShortestText& text = blockTexts[i];
      if (inExactRange(bits))
        exactRangeText(bits, rows[i], firsts[i], halves[2 * i], halves[2 * i + 1], text.layout, text.words);
      else
        text = uncommonShortestText(bits);
    }
  }
}

void shortestTextsOf(const double* values, std::size_t count, ShortestText* texts) {
  const ShortestTextsPath& path = cpu::fastestOf(kShortestTextsPaths);
  path.convert(values, count, texts);
  for (std::size_t i = count - count % path.step; i < count; ++i) texts[i] = shortestTextOf(values[i]);
}

char* writeShortestTextOtherwise(char* out, const ShortestText& text) {
  const Form form = formOf(text);
  if (form == Form::library) {
    double value;
    std::memcpy(&value, &text.words[0], sizeof value);
    return std::to_chars(out, out + kShortestDoubleRoom, value).ptr;
  }
  // Read before any text is stored, which might alias them.
  const char first = firstDigitOf(text);
  const int digitsAt = digitsAtOf(text), pointAt = pointAtOf(text);
  const int leading = leadingOf(text);
  Uint128 digits;
  std::memcpy(&digits, text.words, sizeof digits);
  char* const end = out + lengthOf(text);
  // The sign goes in place and the pointer moves past it only if it is one.
  *out = '-';
  out += negativeOf(text);
  // One layout serves both forms: "0.000000", overwritten from digitsAt by
  // the digits, then a point at pointAt with the digits after it moved one
  // place on. Below 1 the point falls past the end, as it does for an
  // integer; no jump depends on the form, except for the exponent. The text
  // is assembled from stores of words, never reading back what was just
  // stored.
  std::memcpy(out, "0.000000", 8);
  out[digitsAt] = first;
  store16(out + digitsAt + 1, digits);
  out[pointAt] = '.';
  store16(out + pointAt + 1, digits >> (8 * std::min(pointAt - digitsAt - 1, 15)));
  if (form == Form::scientific) writeExponent(end - 2 - exponentDigitCount(leading), leading);
  return end;
}

char* writeShortestDouble(char* out, double value) { return writeShortestText(out, shortestTextOf(value)); }

}  // namespace meshtext
