// Eight numbers per step, in AVX-512. The build compiles this file alone with
// -mavx512f -mavx512dq; the dispatcher runs it only on processors that have
// both.

#include "digit_texts.h"

#if defined(MESHPROPS_X86_64_WIDE_PATHS)
#include <immintrin.h>

#include "decimal_digits.h"
#include "word_lanes_avx512.h"

namespace meshtext {

void eightDigitTextsOfAvx512(const std::uint32_t* values, std::size_t count, std::uint64_t* texts) {
  // Masked forms with every lane chosen, for the reason word_lanes_avx512.h
  // gives.
  for (std::size_t i = 0; i + 8 <= count; i += 8) {
    const __m512i lanes = _mm512_maskz_cvtepu32_epi64(0xFF, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + i)));
    const Uint64Lanes8 words = eightDigitWords(sameBits<Uint64Lanes8>(lanes));
    _mm512_storeu_si512(texts + i, sameBits<__m512i>(words));
  }
}

}  // namespace meshtext
#endif
