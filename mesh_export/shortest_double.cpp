#include "shortest_double.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "decimal_digits.h"
#include "reciprocal_powers_of_ten.h"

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
// Value and the ends, in units of 10^k / 4, come from one multiplication each
// by a 124-bit significand of 10^-k, kept as their integer part with its
// lowest bit set when anything was dropped ("rounded to odd"). Against a
// multiple of 4 such a number compares as the exact one does: equal only if
// exact, and otherwise on the right side, since the parities differ. Where
// the significand is exact the products are. Where it is rounded down they
// fall short of the true ones by less than 2^62 in units of 2^-126, so the
// integer part is certain, and the true value no multiple of 1/4, unless the
// 62 bits below it are all ones; such values (about one random double in
// 10^18) are left to the standard library, which keeps the output identical.

namespace meshtext {
namespace {

// The most significant digits a shortest text can have.
constexpr int kPaddedDigits = 17;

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

// a when `first`, else b, without a jump that would go either way at random.
template <typename Integer>
Integer pick(bool first, Integer a, Integer b) {
  using Bits = std::make_unsigned_t<Integer>;
  const auto mask = Bits{0} - static_cast<Bits>(first);
  return static_cast<Integer>(static_cast<Bits>(b) ^ ((static_cast<Bits>(a) ^ static_cast<Bits>(b)) & mask));
}

char* pickPointer(bool first, char* a, char* b) {
  return reinterpret_cast<char*>(
      pick(first, reinterpret_cast<std::uintptr_t>(a), reinterpret_cast<std::uintptr_t>(b)));
}

// |value| = digits * 10^exponent.
struct Decimal {
  std::uint64_t digits;
  int exponent;
};

// A value and the ends of its rounding interval R in quarters of 10^k,
// rounded to odd.
struct QuarterInterval {
  std::uint64_t lower, middle, upper;
  int k;
};

// The shortest decimal in R, nearest to the value; `endsIncluded` when c is
// even.
//
// The tests combine with & and | rather than && and ||: jumps that go
// either way at random cost more than evaluating every term.
inline Decimal shortestIn(const QuarterInterval& r, bool endsIncluded) {
  // n lies in R when lower <= 4n <= upper, or strictly so when c is odd.
  // R reaches more than one quarter either side of value (at least 4/3
  // below, 2 above), so a candidate at or below value is tested against the
  // lower end only, one above against the upper end only.
  const std::uint64_t out = !endsIncluded;
  const auto aboveLower = [&](std::uint64_t n) { return r.lower + out <= 4 * n; };
  const auto belowUpper = [&](std::uint64_t n) { return 4 * n + out <= r.upper; };

  // The multiples of ten on either side of value; at most one lies in R.
  const std::uint64_t s = r.middle >> 2;
  const std::uint64_t tensBelow = s / 10;
  const bool tenBelowIn = aboveLower(10 * tensBelow);
  const bool tenAboveIn = belowUpper(10 * tensBelow + 10);

  // Of s and s + 1, at least one lies in R; where both do, the nearer to
  // value, and on a tie the even one. (A rounded value is odd in quarters,
  // never equal to the even 4s + 2.)
  const bool nextNearer = (r.middle > 4 * s + 2) | ((r.middle == 4 * s + 2) & (s % 2 == 1));
  const bool takeNext = (!aboveLower(s)) | (belowUpper(s + 1) & nextNearer);

  const bool tenIn = tenBelowIn | tenAboveIn;
  Decimal result = {pick(tenIn, tensBelow + tenAboveIn, s + takeNext), r.k + tenIn};
  // Only a multiple of ten can end in zeros.
  while (result.digits % 10 == 0) {
    result.digits /= 10;
    ++result.exponent;
  }
  return result;
}

// Doubles from 2^-11 to 2^52 with c not a power of two, most coordinates
// one meets, have q = -e with e from 1 to 63. For them
//   value * 10^-k * 2^60 = c * scale,  scale = 10^-k * 2^(60-e),
// and scale is an integer from 2^60 to 10 * 2^60 (10^-k = 2^-k 5^-k holds
// enough factors 2 where 60 - e < 0), so one exact 64-bit multiplication
// gives the value and, adding and subtracting scale / 2, the ends of R, all
// over 2^60.
struct ExactScale {
  std::uint64_t scale = 0;
  int k = 0;
};

struct ExactScaleTable {
  ExactScale entries[64];
  constexpr ExactScaleTable() : entries() {
    for (int e = 1; e <= 63; ++e) {
      const int k = (-e * 315653) >> 20;  // floor(q log10(2)), as below
      std::uint64_t scale = 1;
      for (int j = 0; j < -k; ++j) scale *= 10;
      entries[e].scale = e <= 60 ? scale << (60 - e) : scale >> (e - 60);
      entries[e].k = k;
    }
  }
};
constexpr ExactScaleTable kExactScales{};

inline QuarterInterval quartersExactly(std::uint64_t c, int e) {
  const ExactScale& exact = kExactScales.entries[e];
  const Uint128 middle = Uint128{c} * exact.scale;
  const Uint128 halfWidth = exact.scale / 2;
  // Over 2^60 in units of 10^k is over 2^58 in quarters: the integer part
  // from bit 58 up, with the bits below as the sticky bit.
  constexpr std::uint64_t kBelow = (std::uint64_t{1} << 58) - 1;
  const auto toOdd = [](Uint128 x) {
    return static_cast<std::uint64_t>(x >> 58) | ((static_cast<std::uint64_t>(x) & kBelow) != 0);
  };
  return {toOdd(middle - halfWidth), toOdd(middle), toOdd(middle + halfWidth), exact.k};
}

// Every other finite, nonzero value, through the table of 10^-k; false when
// its rounded significand leaves a decision uncertain. `lowerIsCloser` when
// the lower neighbour lies half as far as the upper one (c = 2^52 above the
// smallest normal exponent).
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

// The text's parts from its decimal. False, when `largeIntegersPossible`,
// for plain numbers from 10^15 up: an integer beyond 2^53 takes its exact
// digits, the closest text of its length, not the shortest digits followed
// by zeros. (Below 2^53 no other integer lies within half a unit in the last
// place, so the shortest digits and the zeros are the exact value.)
inline bool textOfDecimal(const Decimal& decimal, bool negative, bool largeIntegersPossible, ShortestText& text) {
  const int count = decimalDigitCount(decimal.digits);
  const int leading = decimal.exponent + count - 1;
  const int exponentDigits = pick(leading <= -100 || leading >= 100, 3, 2);
  const int scientificLength = count + (count > 1) + 2 + exponentDigits;
  // Plain: "0.00125" below 1; "125000" or "125.5" from 1 up.
  const int fromOneLength = pick(count <= leading + 1, leading + 1, count + 1);
  const int plainLength = pick(leading < 0, count + 1 - leading, fromOneLength);
  const bool plain = plainLength <= scientificLength;
  if (largeIntegersPossible & plain & (leading >= 15)) return false;
  text.digits = decimal.digits;
  text.leading = static_cast<std::int16_t>(leading);
  text.count = static_cast<std::uint8_t>(count);
  text.length = static_cast<std::uint8_t>(negative + pick(plain, plainLength, scientificLength));
  text.form = plain ? ShortestForm::plain : ShortestForm::scientific;
  text.negative = negative;
  return true;
}

ShortestText libraryText(std::uint64_t bits) {
  ShortestText text;
  text.digits = bits;
  text.form = ShortestForm::library;
  return text;
}

// Zero, subnormals, the values outside quartersExactly's range, infinities
// and NaNs: not inlined, so that the common path stays short.
__attribute__((noinline)) ShortestText uncommonShortestText(std::uint64_t bits) {
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const int biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
  const bool negative = (bits >> 63) != 0;
  ShortestText text;
  if ((biasedExponent == 0) & (fraction == 0)) {
    // Zero is the one-digit integer 0.
    text.count = 1;
    text.length = static_cast<std::uint8_t>(negative + 1);
    text.negative = negative;
    return text;
  }
  if (biasedExponent == 0x7FF) return libraryText(bits);
  const bool subnormal = biasedExponent == 0;
  const std::uint64_t c = fraction | (std::uint64_t{!subnormal} << 52);
  const int q = biasedExponent + subnormal - 1075;
  QuarterInterval r;
  if (!quartersFromTable(c, q, (fraction == 0) & (biasedExponent > 1), r) ||
      !textOfDecimal(shortestIn(r, c % 2 == 0), negative, true, text))
    return libraryText(bits);
  return text;
}

// Built in a local and returned whole: stores into a caller's ShortestText,
// whose byte-sized members may alias anything, would make the compiler
// reload every value after them.
inline ShortestText findShortestText(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const int e = 1075 - static_cast<int>((bits >> 52) & 0x7FF);
  if ((e < 1) | (e > 63) | (fraction == 0)) return uncommonShortestText(bits);
  const std::uint64_t c = fraction | (std::uint64_t{1} << 52);
  ShortestText text;
  textOfDecimal(shortestIn(quartersExactly(c, e), c % 2 == 0), (bits >> 63) != 0, false, text);
  return text;
}

// "e+08", "e-324": the sign always, two digits at least.
void writeExponent(char* out, int exponent) {
  out[0] = 'e';
  out[1] = exponent < 0 ? '-' : '+';
  const auto magnitude = static_cast<std::uint32_t>(exponent < 0 ? -exponent : exponent);
  const int count = magnitude >= 100 ? 3 : 2;
  const std::uint64_t text = eightDigitText(magnitude) >> (8 * (8 - count));
  std::memcpy(out + 2, &text, 8);
}

void store16(char* out, Uint128 text) { std::memcpy(out, &text, 16); }

}  // namespace

ShortestText shortestTextOf(double value) { return findShortestText(value); }

void shortestTextsOf(const double* values, std::size_t count, ShortestText* texts) {
  for (std::size_t i = 0; i < count; ++i) texts[i] = findShortestText(values[i]);
}

char* writeShortestText(char* out, const ShortestText& parts) {
  // A local copy: the stores below could otherwise alias `parts`.
  const ShortestText text = parts;
  if (text.form == ShortestForm::library) {
    double value;
    std::memcpy(&value, &text.digits, sizeof value);
    return std::to_chars(out, out + kShortestDoubleRoom, value).ptr;
  }
  char* const end = out + text.length;
  // The sign goes in place and the pointer moves past it only if it is one.
  *out = '-';
  out += text.negative;
  // The digits moved up to 17 places, so that the first is never zero and
  // the places after `count` hold zeros: the first digit as a character and
  // the other sixteen as text in a 128-bit word. The text is assembled from
  // stores of these, never reading back what was just stored.
  const int count = text.count;
  const std::uint64_t aligned = text.digits * kPowersOfTen[kPaddedDigits - count];
  const auto first = static_cast<char>('0' + aligned / kPowersOfTen[16]);
  const std::uint64_t others = aligned % kPowersOfTen[16];
  const Uint128 following = eightDigitTexts(static_cast<std::uint32_t>(others / kPowersOfTen[8]),
                                            static_cast<std::uint32_t>(others % kPowersOfTen[8]));

  if (text.form == ShortestForm::scientific) {
    out[0] = first;
    out[1] = '.';
    store16(out + 2, following);
    // With one digit the exponent goes where the point was.
    writeExponent(out + count + (count > 1), text.leading);
    return end;
  }
  // Plain text below 1 is "0.", up to three zeros, then the digits; from 1
  // up it is the digits with a point after the integer ones, where the
  // point of an integer falls past its end. Both layouts are written, the
  // one not wanted to scratch space: cheaper than a jump that goes either
  // way at random.
  char scratch[kShortestDoubleRoom];
  const bool belowOne = text.leading < 0;
  char* const fraction = pickPointer(belowOne, out, scratch);
  char* const fromOne = pickPointer(belowOne, scratch, out);

  std::memcpy(fraction, "0.000000", 8);
  char* const digits = fraction + pick(belowOne, 1 - text.leading, 2);
  digits[0] = first;
  store16(digits + 1, following);

  const int point = pick(belowOne, 1, text.leading + 1);
  fromOne[0] = first;
  store16(fromOne + 1, following);
  fromOne[point] = '.';
  store16(fromOne + point + 1, following >> (8 * (point - 1)));
  return end;
}

char* writeShortestDouble(char* out, double value) { return writeShortestText(out, shortestTextOf(value)); }

}  // namespace meshtext
