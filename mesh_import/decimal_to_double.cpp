#include "decimal_to_double.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "digit_words.h"
#include "exact_decimal.h"
#include "powers_of_ten.h"
#include "wide_arithmetic.h"

// The rarer paths are kept out of the fast lane's function, whose few
// registers they would otherwise take.
#if defined(__GNUC__) || defined(__clang__)
#define MESHREAD_OUT_OF_LINE __attribute__((noinline))
#elif defined(_MSC_VER)
#define MESHREAD_OUT_OF_LINE __declspec(noinline)
#else
#define MESHREAD_OUT_OF_LINE
#endif

namespace meshread {
namespace {

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kInfinityBits = std::uint64_t{0x7FF} << 52;
constexpr std::uint64_t kQuietNanBits = std::uint64_t{0xFFF} << 51;
// 10^19 - 1 < 2^64: up to this many digits make an exact 64-bit significand.
constexpr std::size_t kWordDigits = 19;
// Exponents are read up to this size and no further: far beyond what any
// number of digits a text can hold can bring back into range.
constexpr std::int64_t kExponentCeiling = 1000000000000;

constexpr std::uint64_t kDigitScales[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
constexpr std::uint64_t kPowersOfTenInWords[20] = {1u,
                                                   10u,
                                                   100u,
                                                   1000u,
                                                   10000u,
                                                   100000u,
                                                   1000000u,
                                                   10000000u,
                                                   100000000u,
                                                   1000000000u,
                                                   10000000000u,
                                                   100000000000u,
                                                   1000000000000u,
                                                   10000000000000u,
                                                   100000000000000u,
                                                   1000000000000000u,
                                                   10000000000000000u,
                                                   100000000000000000u,
                                                   1000000000000000000u,
                                                   10000000000000000000u};
// Every power of ten up to 10^22 is a double exactly.
constexpr double kExactPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double doubleOf(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

bool isDigit(char c) { return static_cast<unsigned char>(c) - static_cast<unsigned>('0') < 10u; }
bool isLetter(char c) { return static_cast<unsigned char>((c | 0x20) - 'a') < 26u; }
char lowerCase(char c) { return isLetter(c) ? static_cast<char>(c | 0x20) : c; }

// The end of the run of digits that starts at p.
const char* skipDigits(const char* p, const char* last) {
  while (last - p >= 8) {
    const std::uint64_t nonDigits = nonDigitBytes(digitOffsets(textWord(p)));
    if (nonDigits != 0) return p + trailingZeros(nonDigits) / 8;
    p += 8;
  }
  while (p != last && isDigit(*p)) ++p;
  return p;
}

// value * 10^count plus the value of the count digits at p; the caller
// keeps the result below 2^64.
std::uint64_t appendDigits(std::uint64_t value, const char* p, std::size_t count, const char* last) {
  for (; count >= 8; count -= 8, p += 8) value = value * 100000000 + digitValue(digitOffsets(textWord(p)), 8);
  if (count == 0) return value;
  if (last - p >= 8)
    return value * kDigitScales[count] + digitValue(digitOffsets(textWord(p)), static_cast<int>(count));
  for (; count > 0; --count, ++p) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
  return value;
}

bool holdsNonzeroDigit(const char* p, std::size_t count) {
  for (; count >= 8; count -= 8, p += 8)
    if (textWord(p) != kEachByte * '0') return true;
  for (; count > 0; --count, ++p)
    if (*p != '0') return true;
  return false;
}

// Whether the text at p starts with `word` (lower case), in any case.
bool startsWithWord(const char* p, const char* last, const char* word) {
  const std::size_t length = std::strlen(word);
  if (static_cast<std::size_t>(last - p) < length) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (lowerCase(p[i]) != word[i]) return false;
  return true;
}

// The exponent's sign and digits after the e; null when there are no digits.
const char* readExponent(const char* p, const char* last, std::int64_t& exponent) {
  bool negative = false;
  if (p != last && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  const char* const digits = p;
  std::int64_t value = 0;
  for (; p != last && isDigit(*p); ++p)
    if (value < kExponentCeiling) value = value * 10 + (*p - '0');
  if (p == digits) return nullptr;
  exponent = negative ? -value : value;
  return p;
}

// inf, infinity, nan and nan(...) after the sign; null when none is there.
const char* readNamedValue(const char* p, const char* last, std::uint64_t sign, double& value) {
  if (startsWithWord(p, last, "inf")) {
    p += 3;
    if (startsWithWord(p, last, "inity")) p += 5;
    value = doubleOf(sign | kInfinityBits);
    return p;
  }
  if (!startsWithWord(p, last, "nan")) return nullptr;
  p += 3;
  if (p != last && *p == '(') {
    const char* q = p + 1;
    while (q != last && (isDigit(*q) || isLetter(*q) || *q == '_')) ++q;
    if (q != last && *q == ')') p = q + 1;
  }
  value = doubleOf(sign | kQuietNanBits);
  return p;
}

// #INF, #IND, #QNAN or #SNAN and digits after "1."; null when none is there.
const char* readOlderNamedValue(const char* p, const char* last, std::uint64_t sign, double& value) {
  struct OlderForm {
    const char* word;
    std::uint64_t bits;
  };
  for (const OlderForm& form : {OlderForm{"#inf", kInfinityBits}, OlderForm{"#ind", kQuietNanBits},
                                OlderForm{"#qnan", kQuietNanBits}, OlderForm{"#snan", kQuietNanBits}})
    if (startsWithWord(p, last, form.word)) {
      value = doubleOf(sign | form.bits);
      return skipDigits(p + std::strlen(form.word), last);
    }
  return nullptr;
}

// The leading kWordDigits significant digits as a number, the decimal
// exponent of the last of them, and whether a later digit is not zero.
void leadingDigits(const SignificantDigits& digits, const char* last, std::uint64_t& significand,
                   std::int64_t& exponent, bool& inexact) {
  const char* run[2] = {digits.runs[0], digits.runs[1]};
  std::size_t length[2] = {digits.lengths[0], digits.lengths[1]};
  for (int r = 0; r < 2 && (r == 0 || length[0] == 0); ++r)
    while (length[r] != 0 && *run[r] == '0') {
      ++run[r];
      --length[r];
    }
  const std::size_t total = length[0] + length[1];
  const std::size_t taken = std::min(total, kWordDigits);
  const std::size_t fromFirst = std::min(length[0], taken);
  significand = appendDigits(appendDigits(0, run[0], fromFirst, last), run[1], taken - fromFirst, last);
  exponent = digits.exponent + static_cast<std::int64_t>(total - taken);
  inexact = holdsNonzeroDigit(run[0] + fromFirst, length[0] - fromFirst) ||
            holdsNonzeroDigit(run[1] + (taken - fromFirst), length[1] - (taken - fromFirst));
}

// The bits of significand * 10^e rounded to the nearest double, for
// significand > 0; false when the product's error bound leaves the rounding
// open, with `bits` then the nearest double to the estimate.
bool roundProduct(std::uint64_t significand, int e, std::uint64_t& bits) {
  const PowerOfTen& power = powerOfTen(e);
  const int shift = leadingZeros(significand);
  const std::uint64_t normalised = significand << shift;
  const WordPair upper = multiplyFull(normalised, power.high);
  const WordPair lower = multiplyFull(normalised, power.low);
  // Z, the top 128 bits of the 192-bit product: the exact product over 2^64
  // lies in [Z, Z + 2), since the dropped low word and the power's
  // truncation each weigh less than 2^64.
  const std::uint64_t zLow = upper.low + lower.high;
  const std::uint64_t zHigh = upper.high + (zLow < upper.low ? 1 : 0);
  const int topBit = 126 + static_cast<int>(zHigh >> 63);
  // The number is about Z * 2^(64 + binaryExponent - shift).
  const int leading = topBit + 64 + power.binaryExponent - shift;
  if (leading >= 1024) {
    bits = kInfinityBits;
    return true;
  }
  // The place in Z of the result's last significand bit: 52 below the
  // leading bit, or the place of 2^-1074 for a subnormal result.
  int place = topBit - 52;
  if (leading < -1022) place += -1022 - leading;
  if (place >= 130) {
    bits = 0;  // below a quarter of the smallest subnormal
    return true;
  }
  if (place >= 128) {
    bits = 0;
    return false;
  }
  const int highPlace = place - 64;  // from 10 to 63
  const std::uint64_t kept = zHigh >> highPlace;
  const std::uint64_t restHigh = zHigh & ((std::uint64_t{1} << highPlace) - 1);
  const std::uint64_t halfHigh = std::uint64_t{1} << (highPlace - 1);
  const bool up = restHigh > halfHigh || (restHigh == halfHigh && zLow != 0);
  // The exponent field less one, since the significand's leading bit adds
  // one to it; a carry out of the significand adds one more.
  const int field = std::max(leading + 1023, 1) - 1;
  bits = (static_cast<std::uint64_t>(field) << 52) + kept + (up ? 1 : 0);
  // With the rest at half or just below, [Z, Z + 2) holds a halfway point.
  const bool nearHalf = (restHigh == halfHigh && zLow == 0) || (restHigh == halfHigh - 1 && zLow == ~std::uint64_t{0});
  return !nearHalf;
}

// The number text's shape the fast lane takes: a sign or none, at most 7
// integer digits, a point and at most 23 digits after it or none, an
// exponent or none; at most kWordDigits digits in all. It loads whole words
// up to this far past the start.
constexpr std::ptrdiff_t kFastLaneRoom = 40;

// Bit i set where byte i of `stops` (bit 7 of each byte, as nonDigitBytes
// gives) is set: every byte's bit lands in the top byte at its own place,
// and no two products meet, so nothing carries.
inline unsigned stopBits(std::uint64_t stops) {
  return static_cast<unsigned>(((stops >> 7) * 0x0102040810204080u) >> 56);
}

// digitValue for 0 to 8 digits: two shifts, since one by 64 is undefined.
inline std::uint64_t leadingDigitsValue(std::uint64_t offsets, int count) {
  const int unused = 4 * (8 - count);
  return digitValue((offsets << unused) << unused, 8);
}

// The bits of the positive number significand * 10^e (inexact: plus a
// fraction of 10^e less than one), whose full digits are `digits`.
MESHREAD_OUT_OF_LINE std::uint64_t magnitudeBits(std::uint64_t significand, std::int64_t e, bool inexact,
                                                 const SignificantDigits& digits) {
  if (significand == 0) return 0;
  if (!inexact && significand <= (std::uint64_t{1} << 53) && e >= -22 && e <= 22) {
    // Both factors exact, so the one operation rounds correctly.
    const double exact = static_cast<double>(significand);
    return bitsOf(e < 0 ? exact / kExactPowersOfTen[-e] : exact * kExactPowersOfTen[e]);
  }
  // significand + 1 <= 10^19, so below 10^-343 the number is below 10^-324,
  // under half the smallest subnormal; above 10^308 it is at least 10^309.
  if (e < kLeastPowerOfTen) return 0;
  if (e > kGreatestPowerOfTen) return kInfinityBits;
  std::uint64_t bits = 0;
  bool settled = roundProduct(significand, static_cast<int>(e), bits);
  if (settled && inexact) {
    // Everything between the two ends rounds alike when both ends do.
    std::uint64_t upperBits = 0;
    settled = roundProduct(significand + 1, static_cast<int>(e), upperBits) && upperBits == bits;
  }
  return settled ? bits : nearestDoubleBits(digits, bits);
}

// The bits of the double nearest to the text's number, from its full
// digits, for what the fast lane leaves open.
MESHREAD_OUT_OF_LINE std::uint64_t settledBits(const char* integerDigits, int integerCount, const char* fractionDigits,
                          int fractionCount, std::int64_t exponent, std::uint64_t significand) {
  SignificantDigits digits;
  digits.runs[0] = integerDigits;
  digits.lengths[0] = static_cast<std::size_t>(integerCount);
  digits.runs[1] = fractionDigits;
  digits.lengths[1] = static_cast<std::size_t>(fractionCount);
  digits.exponent = exponent;
  return magnitudeBits(significand, exponent, false, digits);
}

// The number at `first` when its text has the fast lane's shape, else null;
// last - first >= kFastLaneRoom. The digits' counts come from masks rather
// than loops, so that numbers of varying length cost no mispredicted
// branches, and only the 64 x 128-bit product is tried before the rest.
const char* readCommonDecimal(const char* first, const char* last, double& value) {
  const bool minus = *first == '-';
  const char* const integerDigits = first + (minus | (*first == '+'));
  const std::uint64_t integerOffsets = digitOffsets(textWord(integerDigits));
  const std::uint64_t integerStops = nonDigitBytes(integerOffsets);
  if (integerStops == 0) return nullptr;
  const int integerCount = trailingZeros(integerStops) / 8;
  std::uint64_t significand = leadingDigitsValue(integerOffsets, integerCount);
  const char* p = integerDigits + integerCount;
  const char* const fractionDigits = p + 1;
  int fractionCount = 0;
  if (*p == '.') {
    const std::uint64_t offsets[3] = {digitOffsets(textWord(fractionDigits)),
                                      digitOffsets(textWord(fractionDigits + 8)),
                                      digitOffsets(textWord(fractionDigits + 16))};
    const unsigned stops = stopBits(nonDigitBytes(offsets[0])) | stopBits(nonDigitBytes(offsets[1])) << 8 |
                           stopBits(nonDigitBytes(offsets[2])) << 16 | 1u << 23;
    fractionCount = trailingZeros(stops);
    if (integerCount + fractionCount > static_cast<int>(kWordDigits)) return nullptr;  // also 23 digits on
    // The first eight, the next eight and the rest, each its own count.
    const int second = std::min(std::max(fractionCount - 8, 0), 8);
    const int third = std::max(fractionCount - 16, 0);
    const std::uint64_t fraction =
        (leadingDigitsValue(offsets[0], fractionCount - second - third) * kDigitScales[second] +
         leadingDigitsValue(offsets[1], second)) *
            kDigitScales[third] +
        leadingDigitsValue(offsets[2], third);
    significand = significand * kPowersOfTenInWords[fractionCount] + fraction;
    p = fractionDigits + fractionCount;
  }
  std::int64_t exponent = -fractionCount;
  if ((*p | 0x20) == 'e') {
    std::int64_t written = 0;
    const char* end = readExponent(p + 1, last, written);
    if (end != nullptr) {
      p = end;
      exponent += written;
    }
  } else if (*p == '#' || integerCount + fractionCount == 0) {
    return nullptr;  // "1.#INF" perhaps, or no digits
  }
  std::uint64_t bits = 0;
  if (significand == 0 || exponent < kLeastPowerOfTen || exponent > kGreatestPowerOfTen ||
      !roundProduct(significand, static_cast<int>(exponent), bits))
    bits = settledBits(integerDigits, integerCount, fractionDigits, fractionCount, exponent, significand);
  value = doubleOf(static_cast<std::uint64_t>(minus) << 63 | bits);
  return p;
}


// Any number text, with every check on the bounds.
MESHREAD_OUT_OF_LINE const char* readAnyDouble(const char* first, const char* last, double& value) {
  const char* p = first;
  std::uint64_t sign = 0;
  if (p != last && (*p == '+' || *p == '-')) {
    sign = *p == '-' ? kSignBit : 0;
    ++p;
  }
  const char* const integerDigits = p;
  p = skipDigits(p, last);
  const std::size_t integerCount = static_cast<std::size_t>(p - integerDigits);
  const char* fractionDigits = p;
  std::size_t fractionCount = 0;
  const bool point = p != last && *p == '.';
  if (point) {
    fractionDigits = p + 1;
    p = skipDigits(fractionDigits, last);
    fractionCount = static_cast<std::size_t>(p - fractionDigits);
  }
  if (integerCount + fractionCount == 0) {
    const char* end = readNamedValue(integerDigits, last, sign, value);
    return end != nullptr ? end : first;
  }

  std::int64_t exponent = 0;
  if (p != last && (*p | 0x20) == 'e') {
    const char* end = readExponent(p + 1, last, exponent);
    if (end != nullptr) p = end;
  } else if (p != last && *p == '#' && point && fractionCount == 0 && integerCount == 1 && *integerDigits == '1') {
    const char* end = readOlderNamedValue(p, last, sign, value);
    if (end != nullptr) return end;
  }

  SignificantDigits digits;
  digits.runs[0] = integerDigits;
  digits.lengths[0] = integerCount;
  digits.runs[1] = fractionDigits;
  digits.lengths[1] = fractionCount;
  digits.exponent = exponent - static_cast<std::int64_t>(fractionCount);
  std::uint64_t significand = 0;
  std::int64_t e = digits.exponent;
  bool inexact = false;
  if (integerCount + fractionCount <= kWordDigits) {
    significand = appendDigits(appendDigits(0, integerDigits, integerCount, last), fractionDigits, fractionCount, last);
  } else {
    leadingDigits(digits, last, significand, e, inexact);
  }
  value = doubleOf(sign | magnitudeBits(significand, e, inexact, digits));
  return p;
}

}  // namespace

const char* readDouble(const char* first, const char* last, double& value) {
  if (last - first >= kFastLaneRoom) {
    const char* end = readCommonDecimal(first, last, value);
    if (end != nullptr) return end;
  }
  return readAnyDouble(first, last, value);
}

}  // namespace meshread
