#ifndef MESHPROPS_MESH_EXPORT_WORD_LANES_AVX512_H
#define MESHPROPS_MESH_EXPORT_WORD_LANES_AVX512_H

// Eight unsigned 64-bit words in one AVX-512 register, as a word type of
// word_lanes.h. Only files compiled with -mavx512f -mavx512dq include this,
// and the dispatcher runs them only on processors that have both.
//
// The lanes are a vector of GCC's and Clang's vector extension, whose
// operators act lane by lane; their comparisons give vectors of all-ones or
// all-zero lanes, which the compilers keep in mask registers. AVX-512 has no
// 64-bit multiplication of full width, so products are put together from the
// four 32-bit by 32-bit ones, as Uint128 does without a native type.

#if !defined(__AVX512F__) || !defined(__AVX512DQ__)
#error "this header is for files compiled with -mavx512f -mavx512dq"
#endif

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "word_lanes.h"

typedef std::uint64_t Uint64Lanes8 __attribute__((vector_size(64)));
typedef std::int64_t Int64Lanes8 __attribute__((vector_size(64)));

namespace meshtext {

// The same 512 bits as another vector type.
template <typename To, typename From>
To sameBits(From value) {
  static_assert(sizeof(To) == sizeof(From), "a vector of another size");
  To bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

template <>
struct WordLanes<Uint64Lanes8> {
  using Word = Uint64Lanes8;
  using Mask = Int64Lanes8;

  static Word select(Mask mask, Word a, Word b) { return mask ? a : b; }
  // Each a single operation under the mask.
  static Word plusIf(Mask mask, Word x, std::uint64_t y) { return mask ? x + y : x; }
  static Word minusIf(Mask mask, Word x, std::uint64_t y) { return mask ? x - y : x; }
  static Word orIf(Mask mask, Word x, std::uint64_t y) { return mask ? x | y : x; }
  // One vpmullq, which the processor at hand (AMD Zen 5) runs at the rate of
  // a shift (Intel's processors take three operations for it).
  static Word times(Word x, std::uint64_t k) {
    const __m512i factor = _mm512_set1_epi64(static_cast<long long>(k));
    return sameBits<Word>(_mm512_maskz_mullo_epi64(kAll, sameBits<__m512i>(x), factor));
  }
  // A table of up to 64 words is looked up in registers, by permutations of
  // pairs of its 16-word pieces and choices between them; a larger one word
  // by word. (A gather instruction takes longer than either on the
  // processors at hand, and lies on the conversions' critical path.)
  template <int kEntries>
  static Word lookUp(const std::uint64_t* table, Word index) {
    if constexpr (kEntries <= 64) {
      static_assert(kEntries == 64, "a table of 64 words, which may be read whole");
      const __m512i at = sameBits<__m512i>(index);
      Word pieces[4];
      for (int p = 0; p < 4; ++p)
        pieces[p] = sameBits<Word>(_mm512_permutex2var_epi64(_mm512_loadu_si512(table + 16 * p), at,
                                                             _mm512_loadu_si512(table + 16 * p + 8)));
      const Mask upperQuarter = (index & 16) != 0;
      return select((index & 32) != 0, select(upperQuarter, pieces[3], pieces[2]),
                    select(upperQuarter, pieces[1], pieces[0]));
    } else {
      std::uint64_t at[8], entries[8];
      std::memcpy(at, &index, sizeof at);
      for (int j = 0; j < 8; ++j) entries[j] = table[at[j]];
      Word result;
      std::memcpy(&result, entries, sizeof result);
      return result;
    }
  }
  static Word nonNegative(Word x) {
    return sameBits<Word>(_mm512_maskz_max_epi64(kAll, sameBits<__m512i>(x), _mm512_setzero_si512()));
  }
  // The variable shifts give 0 from a count of 64 on.
  static Word shiftedLeft(Word x, Word count) {
    return sameBits<Word>(_mm512_maskz_sllv_epi64(kAll, sameBits<__m512i>(x), sameBits<__m512i>(count)));
  }
  static Word shiftedRight(Word x, Word count) {
    return sameBits<Word>(_mm512_maskz_srlv_epi64(kAll, sameBits<__m512i>(x), sameBits<__m512i>(count)));
  }
  static void multiply(Word a, Word b, Word& high, Word& low) {
    const Word lowLow = productOfLowHalves(a, b), lowHigh = productOfLowHalves(a, b >> 32);
    const Word highLow = productOfLowHalves(a >> 32, b), highHigh = productOfLowHalves(a >> 32, b >> 32);
    const Word middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
    high = highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
    low = (middle << 32) | (lowLow & 0xFFFFFFFFu);
  }
  // x / 10 from x = high 2^28 + low, 2^28 = 26843545 * 10 + 6: 26843545 high
  // plus (6 high + low) / 10, whose dividend stays below 2^32 for x < 2^57.
  static Word dividedBy10(Word x) {
    const Word high = x >> 28, low = x & 0xFFFFFFF;
    return productOfLowHalves(high, Word{} + 26843545u) + dividedBy10Small(times(high, 6) + low);
  }
  // The other quotients by constants are multiplications by their
  // reciprocals, rounded up, and shifts: exact for every x of the stated
  // range (x < 2^32 for dividedBy10Small), since the reciprocals' excess
  // times x stays below one unit of the shifted product.
  static Word dividedBy10Small(Word x) { return productOfLowHalves(x, Word{} + 0xCCCCCCCDu) >> 35; }
  static Word dividedBy10000(Word x) { return productOfLowHalves(x, Word{} + 0xD1B71759u) >> 45; }
  static Word dividedBy100000000(Word x) { return highWord(x, 0xABCC77118461CEFDu) >> 26; }
  static Word dividedBy100000000Small(Word x) { return productOfLowHalves(x, Word{} + 0xABCC7712u) >> 58; }
  // Converted to a double rounded toward zero, which never rounds up into
  // the next power of two: the exponent is the highest bit's position.
  static Word highestBit(Word x) {
    const __m512d asDouble =
        _mm512_maskz_cvt_roundepu64_pd(kAll, sameBits<__m512i>(x), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    return (sameBits<Word>(asDouble) >> 52) - 1023;
  }

  // The lowest set bit alone is a power of two, converted exactly.
  static Word lowestBit(Word x) { return highestBit(x & (0 - x)); }

 private:
  // The masked forms of the instructions with every lane chosen: the plain
  // ones leave a register undefined, of which GCC 12 warns wrongly.
  static constexpr __mmask8 kAll = 0xFF;

  // The lanes' low 32 bits multiplied to 64.
  static Word productOfLowHalves(Word a, Word b) {
    return sameBits<Word>(_mm512_maskz_mul_epu32(kAll, sameBits<__m512i>(a), sameBits<__m512i>(b)));
  }
  static Word highWord(Word x, std::uint64_t factor) {
    Word high, low;
    multiply(x, Word{} + factor, high, low);
    return high;
  }
};

}  // namespace meshtext

#endif
