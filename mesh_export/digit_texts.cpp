#include "digit_texts.h"

#include <algorithm>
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

void shortDigitTextsFromEightDigitTexts(const std::uint32_t* values, std::size_t count, std::uint64_t* texts,
                                        std::uint8_t* lengths) {
  eightDigitTextsOf(values, count, texts);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint64_t length;
    withoutLeadingZeros(texts[i], texts[i], length);
    lengths[i] = static_cast<std::uint8_t>(length);
  }
}

void shortDigitTextsOf(const std::uint32_t* values, std::size_t count, std::uint64_t* texts, std::uint8_t* lengths) {
  const ShortDigitTextsPath& path = cpu::fastestOf(kShortDigitTextsPaths);
  path.convert(values, count, texts, lengths);
  const std::size_t rest = count - count % path.step;
  shortDigitTextsFromEightDigitTexts(values + rest, count - rest, texts + rest, lengths + rest);
}

}  // namespace meshtext
