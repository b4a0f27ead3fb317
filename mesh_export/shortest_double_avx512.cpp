// The first stage of the shortest texts, eight values per step, in AVX-512.
// The build compiles this file alone with -mavx512f -mavx512dq; the
// dispatcher runs it only on processors that have both.

#include "shortest_double.h"

#if defined(MESHPROPS_X86_64_WIDE_PATHS)
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "exact_range_texts.h"
#include "word_lanes_avx512.h"

namespace meshtext {
namespace {

// Eight texts from their three words in lanes: following[0], following[1]
// and layout of text j from lane j of each, 24 words in all, stored in
// their order in memory three registers at a time.
void storeTexts(ShortestText* texts, Uint64Lanes8 firstHalves, Uint64Lanes8 secondHalves, Uint64Lanes8 layouts) {
  static_assert(sizeof(ShortestText) == 24, "a text is three words");
  const auto first = sameBits<__m512i>(firstHalves), second = sameBits<__m512i>(secondHalves);
  const auto layout = sameBits<__m512i>(layouts);
  // Words 8r to 8r + 7: the halves placed by one permutation of the two
  // (index 8 and up names the second), the layouts put in by another.
  const __m512i halves0 = _mm512_permutex2var_epi64(first, _mm512_setr_epi64(0, 8, 0, 1, 9, 0, 2, 10), second);
  const __m512i halves1 = _mm512_permutex2var_epi64(first, _mm512_setr_epi64(0, 3, 11, 0, 4, 12, 0, 5), second);
  const __m512i halves2 = _mm512_permutex2var_epi64(first, _mm512_setr_epi64(13, 0, 6, 14, 0, 7, 15, 0), second);
  const __m512i words0 = _mm512_mask_permutexvar_epi64(halves0, 0x24, _mm512_setr_epi64(0, 0, 0, 0, 0, 1, 0, 0), layout);
  const __m512i words1 = _mm512_mask_permutexvar_epi64(halves1, 0x49, _mm512_setr_epi64(2, 0, 0, 3, 0, 0, 4, 0), layout);
  const __m512i words2 = _mm512_mask_permutexvar_epi64(halves2, 0x92, _mm512_setr_epi64(0, 5, 0, 0, 6, 0, 0, 7), layout);
  auto* target = reinterpret_cast<__m512i*>(texts);
  _mm512_storeu_si512(target, words0);
  _mm512_storeu_si512(target + 1, words1);
  _mm512_storeu_si512(target + 2, words2);
}

Uint64Lanes8 bitsOf(const double* values) {
  Uint64Lanes8 bits;
  std::memcpy(&bits, values, sizeof bits);
  return bits;
}

}  // namespace

void shortestTextsOfAvx512(const double* values, std::size_t count, ShortestText* texts) {
  // Each block in three passes, each with a short chain of arithmetic, so
  // that several steps are in flight at once: the digits, their text, the
  // layouts.
  constexpr std::size_t kGroups = kShortestPassBlock / 8;
  Uint64Lanes8 aligned[kGroups], rows[kGroups], firsts[kGroups], firstHalves[kGroups], secondHalves[kGroups];
  const std::size_t groups = count / 8;
  for (std::size_t start = 0; start < groups; start += kGroups) {
    const std::size_t n = std::min(kGroups, groups - start);
    const double* const blockValues = values + 8 * start;
    ShortestText* const blockTexts = texts + 8 * start;
    for (std::size_t g = 0; g < n; ++g) exactRangeDigits(bitsOf(blockValues + 8 * g), aligned[g], rows[g]);
    for (std::size_t g = 0; g < n; ++g) {
      Uint64Lanes8 firstEight, secondEight;
      splitDigits(aligned[g], firsts[g], firstEight, secondEight);
      firstHalves[g] = eightDigitWords(firstEight);
      secondHalves[g] = eightDigitWords(secondEight);
    }
    for (std::size_t g = 0; g < n; ++g) {
      const Uint64Lanes8 bits = bitsOf(blockValues + 8 * g);
      const Uint64Lanes8 layouts = exactRangeLayout(bits, rows[g], firsts[g], firstHalves[g], secondHalves[g]);
      storeTexts(blockTexts + 8 * g, firstHalves[g], secondHalves[g], layouts);
      // The values outside the exact range, few in most meshes, one at a
      // time.
      unsigned others = ~_mm512_movepi64_mask(sameBits<__m512i>(inExactRange(bits))) & 0xFFu;
      for (; others != 0; others &= others - 1) {
        const int lane = __builtin_ctz(others);
        blockTexts[8 * g + lane] = shortestTextOf(blockValues[8 * g + lane]);
      }
    }
  }
}

}  // namespace meshtext
#endif
