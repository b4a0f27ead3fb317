#include "decimal_to_double.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "digit_words.h"
#include "exact_decimal.h"
#include "plain_decimal.h"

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

using plain_detail::kDigitScales;
using plain_detail::kInfinityBits;

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietNanBits = std::uint64_t{0xFFF} << 51;
constexpr std::size_t kWordDigits = static_cast<std::size_t>(plain_detail::kWordDigits);
// Exponents are read up to this size and no further: far beyond what any
// number of digits a text can hold can bring back into range.
constexpr std::int64_t kExponentCeiling = 1000000000000;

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


// The value of the token [first, last) when it is one plain number: a
// sign or none, digits with a point among or after them, an exponent or
// none, at most kWordDigits digits in all. False otherwise, and then
// nothing is decided about it. Nothing at or after last is read.
bool readPlainToken(const char* first, const char* last, double& value) {
  const char* p = first;
  const bool minus = p != last && *p == '-';
  if (p != last && (*p == '-' || *p == '+')) ++p;
  const char* const integerDigits = p;
  std::uint64_t significand = 0;
  for (; p != last && isDigit(*p); ++p) significand = significand * 10 + static_cast<std::uint64_t>(*p - '0');
  const std::ptrdiff_t integerCount = p - integerDigits;
  const char* fractionDigits = p;
  if (p != last && *p == '.') {
    fractionDigits = ++p;
    for (; last - p >= 8; p += 8) {
      const std::uint64_t offsets = digitOffsets(textWord(p));
      if (nonDigitBytes(offsets) != 0) break;
      significand = significand * 100000000 + digitValue(offsets, 8);
    }
    for (; p != last && isDigit(*p); ++p) significand = significand * 10 + static_cast<std::uint64_t>(*p - '0');
  }
  const std::ptrdiff_t fractionCount = p - fractionDigits;
  // More digits than a word holds have wrapped the significand: not read
  // here.
  if (integerCount + fractionCount == 0 || integerCount + fractionCount > static_cast<std::ptrdiff_t>(kWordDigits))
    return false;
  std::int64_t exponent = -fractionCount;
  if (p != last) {
    if ((*p | 0x20) != 'e') return false;
    std::int64_t written = 0;
    if (readExponent(p + 1, last, written) != last) return false;
    exponent += written;
  }
  value = plain_detail::plainValue(minus, significand, exponent, integerDigits, integerCount, fractionDigits, fractionCount);
  return true;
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

// The bits of the double nearest to the text's number, from its full
// digits, for what the fast lane leaves open.
std::uint64_t exactMagnitudeBits(const char* integerDigits, int integerCount, const char* fractionDigits,
                                 int fractionCount, std::int64_t exponent, std::uint64_t significand) {
  SignificantDigits digits;
  digits.runs[0] = integerDigits;
  digits.lengths[0] = static_cast<std::size_t>(integerCount);
  digits.runs[1] = fractionDigits;
  digits.lengths[1] = static_cast<std::size_t>(fractionCount);
  digits.exponent = exponent;
  return magnitudeBits(significand, exponent, false, digits);
}

const char* readDouble(const char* first, const char* last, double& value) {
  // When the run of characters a plain number is made of is one number,
  // nothing longer is: only the older forms "1.#INF" and the like go on,
  // with '#'.
  const char* end = first;
  while (end != last && (isDigit(*end) || *end == '.' || (*end | 0x20) == 'e' || *end == '-' || *end == '+')) ++end;
  if (end != first && (end == last || *end != '#') && readPlainToken(first, end, value)) return end;
  return readAnyDouble(first, last, value);
}

bool readDoubleToken(const char* first, const char* last, double& value) {
  return readPlainToken(first, last, value) || (first != last && readAnyDouble(first, last, value) == last);
}



}  // namespace meshread
