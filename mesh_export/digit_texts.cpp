#include "digit_texts.h"

#include <cstring>

#include "decimal_digits.h"

namespace meshtext {

bool cpuHasAvx2() {
  // Asked on every call rather than cached: the answer is a load of a word the
  // runtime fills in at start-up, and the module keeps no state of its own.
  return __builtin_cpu_supports("avx2");
}

void eightDigitTextsOfSse2(const std::uint32_t* values, std::size_t count, std::uint64_t* texts) {
  for (std::size_t i = 0; i + 2 <= count; i += 2) {
    const Uint128 pair = eightDigitTexts(values[i], values[i + 1]);
    std::memcpy(texts + i, &pair, sizeof pair);
  }
}

void eightDigitTextsOf(const std::uint32_t* values, std::size_t count, std::uint64_t* texts) {
  std::size_t done;
  if (cpuHasAvx2()) {
    eightDigitTextsOfAvx2(values, count, texts);
    done = count - count % 4;
  } else {
    eightDigitTextsOfSse2(values, count, texts);
    done = count - count % 2;
  }
  for (std::size_t i = done; i < count; ++i) texts[i] = eightDigitText(values[i]);
}

}  // namespace meshtext
