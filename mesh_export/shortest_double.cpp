#include "shortest_double.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "decimal_digits.h"
#include "digit_texts.h"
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
// Value and the ends are compared in units of 10^k / 4, kept as their
// integer part with its lowest bit set when anything was dropped ("rounded
// to odd"). Against a multiple of 4 such a number compares as the exact one
// does: equal only if exact, and otherwise on the right side, since the
// parities differ. For the magnitudes of most coordinates they come exactly
// from one 64-bit multiplication (quartersExactly). Elsewhere each comes from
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
// (Written as a mask: compilers turn a plain ?: into a jump as often as not.)
template <typename Integer>
Integer pick(bool first, Integer a, Integer b) {
  using Bits = std::make_unsigned_t<Integer>;
  const auto mask = Bits{0} - static_cast<Bits>(first);
  return static_cast<Integer>(static_cast<Bits>(b) ^ ((static_cast<Bits>(a) ^ static_cast<Bits>(b)) & mask));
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
  const bool sOut = !aboveLower(s), nextIn = belowUpper(s + 1);
  const bool takeNext = sOut | (nextIn & nextNearer);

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
  // With c moved up 6 bits (still below 2^59) the product is the value in
  // quarters times 2^64: its high word the integer part, its low word the
  // bits below. R reaches scale / 2 over 2^60 either side, scale << 5 here.
  // The sums are kept in single words with their carries, which compilers
  // turn into better code than sums of 128-bit integers.
  const Uint128 product = Uint128{c << 6} * exact.scale;
  const auto high = static_cast<std::uint64_t>(product >> 64), low = static_cast<std::uint64_t>(product);
  const std::uint64_t reachHigh = exact.scale >> 59, reachLow = exact.scale << 5;
  const std::uint64_t upperLow = low + reachLow, lowerLow = low - reachLow;
  const std::uint64_t upperHigh = high + reachHigh + (upperLow < low);
  const std::uint64_t lowerHigh = high - reachHigh - (low < reachLow);
  return {lowerHigh | (lowerLow != 0), high | (low != 0), upperHigh | (upperLow != 0), exact.k};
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

// How the text of `count` significant digits whose first stands for
// 10^leading is laid out: whether it is plain, its length, and where the
// digits and the point go (see writeShortestText). Plain text is "0.00125"
// below 1, "125000" or "125.5" from 1 up, whichever of plain and exponent
// form is shorter, plain on a tie. Below 1 the digits follow "0." and the
// zeros and the point falls past the end; from 1 up the digits come first
// and the point after the integer ones (past the end of an integer); in
// exponent form the point follows the first digit.
//
// Packed into one word, so that the first stage stores two words per value
// and, in the common range, looks its layout up whole:
//   bits 0-15 leading (two's complement), 16-23 the first digit's character,
//   24-31 length (sign included), 32-39 digitsAt, 40-47 pointAt, 48-55 form,
//   56 negative.
enum class Form : std::uint64_t { plain, scientific, library };

constexpr std::uint64_t packLayout(int leading, int length, int digitsAt, int pointAt, Form form) {
  return (static_cast<std::uint64_t>(leading) & 0xFFFF) |
         static_cast<std::uint64_t>(length) << 24 | static_cast<std::uint64_t>(digitsAt) << 32 |
         static_cast<std::uint64_t>(pointAt) << 40 | static_cast<std::uint64_t>(form) << 48;
}
// A sign: one character more, and the flag.
constexpr std::uint64_t kNegativeLayout = std::uint64_t{1} << 24 | std::uint64_t{1} << 56;

inline Form formOf(std::uint64_t layout) { return static_cast<Form>((layout >> 48) & 0xFF); }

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

// The digits of a decimal exponent's magnitude: two at least.
constexpr int exponentDigitCount(int exponent) { return exponent <= -100 || exponent >= 100 ? 3 : 2; }

constexpr std::uint64_t layoutOf(int count, int leading) {
  const int exponentDigits = exponentDigitCount(leading);
  const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + exponentDigits;
  const bool belowOne = leading < 0;
  const int fromOneLength = count <= leading + 1 ? leading + 1 : count + 1;
  const int plainLength = belowOne ? count + 1 - leading : fromOneLength;
  if (plainLength > scientificLength) return packLayout(leading, scientificLength, 0, 1, Form::scientific);
  const int digitsAt = belowOne ? 1 - leading : 0;
  const int pointAt = belowOne ? digitsAt + kPaddedDigits : leading + 1;
  return packLayout(leading, plainLength, digitsAt, pointAt, Form::plain);
}

// The layouts for quartersExactly's range, looked up rather than worked
// out: the first digit there stands for 10^-4 to 10^15.
constexpr int kExactLeadingMin = -4, kExactLeadingMax = 15;
struct ExactLayoutTable {
  std::uint64_t entries[kExactLeadingMax - kExactLeadingMin + 1][kPaddedDigits + 1];
  constexpr ExactLayoutTable() : entries() {
    for (int leading = kExactLeadingMin; leading <= kExactLeadingMax; ++leading)
      for (int count = 1; count <= kPaddedDigits; ++count)
        entries[leading - kExactLeadingMin][count] = layoutOf(count, leading);
  }
};
constexpr ExactLayoutTable kExactLayouts{};

// The digits moved up to 17 places, so that the first is never zero and the
// places after `count` hold zeros: the first goes into the layout as a
// character, the sixteen after it stay as the number the second stage turns
// into text.
inline ShortestText textOf(std::uint64_t digits, int count, std::uint64_t layout, bool negative) {
  const std::uint64_t aligned = digits * kPowersOfTen[kPaddedDigits - count];
  const std::uint64_t first = aligned / kPowersOfTen[16];
  return {aligned - first * kPowersOfTen[16],
          layout + ((first + '0') << 16) + (negative ? kNegativeLayout : 0)};
}

ShortestText libraryText(std::uint64_t bits) { return {bits, packLayout(0, 0, 0, 0, Form::library)}; }

// Zero, subnormals, the values outside quartersExactly's range, infinities
// and NaNs: not inlined, so that the common path stays short.
__attribute__((noinline)) ShortestText uncommonShortestText(std::uint64_t bits) {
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
  const Decimal decimal = shortestIn(r, c % 2 == 0);
  const int count = decimalDigitCount(decimal.digits);
  const int leading = decimal.exponent + count - 1;
  const std::uint64_t layout = layoutOf(count, leading);
  // Plain numbers from 10^15 up may be integers beyond 2^53, which take their
  // exact digits, the closest text of their length, not the shortest digits
  // followed by zeros. (Below 2^53 no other integer lies within half a unit
  // in the last place, so the shortest digits and the zeros are the value.)
  if (formOf(layout) == Form::plain && leading >= 15) return libraryText(bits);
  return textOf(decimal.digits, count, layout, negative);
}

inline ShortestText findShortestText(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const int e = 1075 - static_cast<int>((bits >> 52) & 0x7FF);
  if ((static_cast<unsigned>(e - 1) >= 63) | (fraction == 0)) return uncommonShortestText(bits);
  const std::uint64_t c = fraction | (std::uint64_t{1} << 52);
  const Decimal decimal = shortestIn(quartersExactly(c, e), c % 2 == 0);
  const int count = decimalDigitCount(decimal.digits);
  const int leading = decimal.exponent + count - 1;
  return textOf(decimal.digits, count, kExactLayouts.entries[leading - kExactLeadingMin][count], (bits >> 63) != 0);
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

}  // namespace

ShortestText shortestTextOf(double value) { return findShortestText(value); }

void shortestTextsOf(const double* values, std::size_t count, ShortestText* texts) {
  for (std::size_t i = 0; i < count; ++i) texts[i] = findShortestText(values[i]);
}

// The sixteen digits after the first, in two halves of eight for
// eightDigitTextsOf; a value left to the standard library gets zeros.
inline void followingHalves(const ShortestText& text, std::uint32_t halves[2]) {
  const std::uint64_t following = formOf(text) == Form::library ? 0 : text.digits;
  halves[0] = static_cast<std::uint32_t>(following / kPowersOfTen[8]);
  halves[1] = static_cast<std::uint32_t>(following % kPowersOfTen[8]);
}

void followingDigitTextsOf(const ShortestText* texts, std::size_t count, std::uint64_t* following) {
  constexpr std::size_t kChunk = 256;
  std::uint32_t halves[2 * kChunk];
  for (std::size_t first = 0; first < count; first += kChunk) {
    const std::size_t n = std::min(kChunk, count - first);
    for (std::size_t i = 0; i < n; ++i) followingHalves(texts[first + i], halves + 2 * i);
    eightDigitTextsOf(halves, 2 * n, following + 2 * first);
  }
}

char* writeShortestText(char* out, const ShortestText& text, const std::uint64_t* following) {
  const Form form = formOf(text);
  if (form == Form::library) {
    double value;
    std::memcpy(&value, &text.digits, sizeof value);
    return std::to_chars(out, out + kShortestDoubleRoom, value).ptr;
  }
  // Read before any text is stored, which might alias them.
  const char first = firstDigitOf(text);
  const int digitsAt = digitsAtOf(text), pointAt = pointAtOf(text);
  const int leading = leadingOf(text);
  Uint128 digits;
  std::memcpy(&digits, following, sizeof digits);
  char* const end = out + lengthOf(text);
  // The sign goes in place and the pointer moves past it only if it is one.
  *out = '-';
  out += negativeOf(text);
  // One layout serves every form: "0.000000", overwritten from digitsAt by
  // the digits, then a point at pointAt with the digits after it moved one
  // place on. Below 1 the point falls past the end, as it does for an
  // integer; no jump depends on the form, except for the exponent. The
  // text is assembled from stores of words, never reading back what was
  // just stored.
  std::memcpy(out, "0.000000", 8);
  out[digitsAt] = first;
  store16(out + digitsAt + 1, digits);
  out[pointAt] = '.';
  store16(out + pointAt + 1, digits >> (8 * std::min(pointAt - digitsAt - 1, 15)));
  if (form == Form::scientific)
    writeExponent(end - 2 - exponentDigitCount(leading), leading);
  return end;
}

char* writeShortestDouble(char* out, double value) {
  const ShortestText text = shortestTextOf(value);
  std::uint32_t halves[2];
  followingHalves(text, halves);
  const std::uint64_t following[2] = {eightDigitText(halves[0]), eightDigitText(halves[1])};
  return writeShortestText(out, text, following);
}

}  // namespace meshtext
