#include "digit_texts.h"

#include <cstring>

#include "decimal_digits.h"

namespace meshtext {

void eightDigitTextsInPairs(const std::uint32_t* values, std::size_t count, std::uint64_t* texts) {
  for (std::size_t i = 0; i + 2 <= count; i += 2) {
    const Uint128 pair = eightDigitTexts(values[i], values[i + 1]);
    std::memcpy(texts + i, &pair, sizeof pair);
  }
}

void eightDigitTextsOf(const std::uint32_t* values, std::size_t count, std::uint64_t* texts) {
  const DigitTextsPath& path = cpu::fastestOf(kDigitTextsPaths);
  path.convert(values, count, texts);
  for (std::size_t i = count - count % path.step; i < count; ++i) texts[i] = eightDigitText(values[i]);
}

}  // namespace meshtext
