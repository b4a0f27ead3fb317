/*
 * Turns arrays of numbers into eight-digit texts, zero-padded or spaced without leading zeros.
 * Each dispatcher runs the fastest path over whole steps, then finishes the remainder itself. The
 * spaced fallback calls the padded dispatcher, so it still gets that one's widest path.
 */
#include "digit_texts.h"

#include <algorithm>
#include <cstring>

#include "decimal_digits.h"

namespace meshtext {

void eightDigitTextsInPairs(const std::uint32_t* values, std::size_t count, std::uint64_t* texts) {
  for (std::size_t i = 0; i + 2 <= count; i += 2) {
    const Uint128 pair = eightDigitTexts(values[i], values[i + 1]);
    // The pair's low word lands first, keeping texts in the order of values.
    std::memcpy(texts + i, &pair, sizeof pair);
  }
}

void eightDigitTextsOf(const std::uint32_t* values, std::size_t count, std::uint64_t* texts) {
  const DigitTextsPath& path = cpu::fastestOf(kDigitTextsPaths);
  path.convert(values, count, texts);
  // With count 13 and step 8, the path filled 0 to 7 and this starts at 8.
  for (std::size_t i = count - count % path.step; i < count; ++i) texts[i] = eightDigitText(values[i]);
}

void spacedDigitTextsFromEightDigitTexts(const std::uint32_t* values, std::size_t count, std::uint32_t offset,
                                         std::uint64_t* texts, std::uint8_t* lengths) {
  constexpr std::size_t kChunk = 256;
  std::uint32_t numbers[kChunk];
  for (std::size_t first = 0; first < count; first += kChunk) {
    const std::size_t n = std::min(kChunk, count - first);
    // The padded conversion takes no offset, so sums go through a fixed stack buffer, 256 at a
    // time.
    for (std::size_t i = 0; i < n; ++i) numbers[i] = values[first + i] + offset;
    eightDigitTextsOf(numbers, n, texts + first);
    for (std::size_t i = first; i < first + n; ++i) {
      std::uint64_t length;
      // The text is passed by value, so overwriting texts[i] is fine.
      spacedWithoutLeadingZeros(texts[i], texts[i], length);
      lengths[i] = static_cast<std::uint8_t>(length);
    }
  }
}

void spacedDigitTextsOf(const std::uint32_t* values, std::size_t count, std::uint32_t offset, std::uint64_t* texts,
                        std::uint8_t* lengths) {
  const SpacedDigitTextsPath& path = cpu::fastestOf(kSpacedDigitTextsPaths);
  path.convert(values, count, offset, texts, lengths);
  const std::size_t rest = count - count % path.step;
  // With step 1, rest equals count and this call does nothing.
  spacedDigitTextsFromEightDigitTexts(values + rest, count - rest, offset, texts + rest, lengths + rest);
}

}  // namespace meshtext
