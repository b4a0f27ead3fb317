#ifndef MESHPROPS_TESTS_MESH_IMPORT_EXACT_DECIMAL_TEXT_H
#define MESHPROPS_TESTS_MESH_IMPORT_EXACT_DECIMAL_TEXT_H

// Exact decimal texts of binary fractions, worked out independently of the
// conversion under test: numbers in base 10^9 limbs, multiplied by 2 or 5.
//
// exactText(m, e)       the decimal digits of m * 2^e and the exponent of
//                       the last one, as "<digits>e<exponent>"; every
//                       digit of the value, however many
// valueText(bits)       the exact text of the positive double `bits`
// halfwayText(bits)     the exact text of the point halfway between the
//                       positive double `bits` and the next one up
//                       (infinity after the largest finite double)
// nudged(text, up)      a text a tiny amount above (up) or below the exact
//                       value of `text`: ten more digits, 0000000001 or
//                       the last digit lowered and 9999999999

#include <cstdint>
#include <string>
#include <vector>

namespace exacttext {

class Limbs {
 public:
  explicit Limbs(std::uint64_t value) {
    while (value != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(value % kBase));
      value /= kBase;
    }
  }
  void multiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      carry += std::uint64_t{limb} * factor;
      limb = static_cast<std::uint32_t>(carry % kBase);
      carry /= kBase;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }
  std::string digits() const {
    if (limbs_.empty()) return "0";
    std::string text = std::to_string(limbs_.back());
    for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
      const std::string part = std::to_string(limbs_[i]);
      text += std::string(9 - part.size(), '0') + part;
    }
    return text;
  }

 private:
  static constexpr std::uint32_t kBase = 1000000000;
  std::vector<std::uint32_t> limbs_;
};

inline std::string exactText(std::uint64_t m, int e) {
  Limbs value(m);
  // m * 2^e is m * 2^e * 10^0 for e >= 0, and m * 5^-e * 10^e below.
  for (int k = 0; k < (e >= 0 ? e : -e); ++k) value.multiplyBy(e >= 0 ? 2 : 5);
  return value.digits() + "e" + std::to_string(e >= 0 ? 0 : e);
}

// The positive double `bits` as significand * 2^exponent.
inline void binaryParts(std::uint64_t bits, std::uint64_t& significand, int& exponent) {
  const int biased = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  significand = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  exponent = biased == 0 ? -1074 : biased - 1075;
}

inline std::string valueText(std::uint64_t bits) {
  std::uint64_t significand = 0;
  int exponent = 0;
  binaryParts(bits, significand, exponent);
  return exactText(significand, exponent);
}

inline std::string halfwayText(std::uint64_t bits) {
  std::uint64_t significand = 0;
  int exponent = 0;
  binaryParts(bits, significand, exponent);
  return exactText(2 * significand + 1, exponent - 1);
}

inline std::string nudged(const std::string& text, bool up) {
  const std::size_t mark = text.find('e');
  std::string digits = text.substr(0, mark);
  const long exponent = std::stol(text.substr(mark + 1));
  if (up) {
    digits += "0000000001";
  } else {
    // digits * 10^10 - 1: the digits lowered by one, then ten nines.
    std::size_t k = digits.size();
    while (k-- > 0 && digits[k] == '0') digits[k] = '9';
    --digits[k];
    digits += "9999999999";
  }
  return digits + "e" + std::to_string(exponent - 10);
}

}  // namespace exacttext

#endif
