#ifndef MESHPROPS_MESH_EXPORT_WORD_LANES_H
#define MESHPROPS_MESH_EXPORT_WORD_LANES_H

// The operations on unsigned 64-bit words that the text conversions need
// beyond plain arithmetic, for a word type that is either one word
// (std::uint64_t) or several words processed lane by lane (word_lanes_avx512.h).
// The conversions are templates over the word type that call these through
// WordLanes<Word>, so that each is written once and every instantiation gives
// every lane the bits of the one-word instantiation.
//
// Comparisons of words give a mask: bool for one word, a vector of all-ones
// or all-zero lanes for several. Masks combine with & and |.
//
//   select(mask, a, b)          a where mask holds, else b
//   plusIf(mask, x, y), minusIf(mask, x, y), orIf(mask, x, y)
//                               x + y, x - y, x | y where mask holds, else x
//                               (y one word, the same in every lane)
//   times(x, k)                 x * k (k one word): a multiplication even where
//                               k is small, which compilers would otherwise
//                               spend two or three shifts and additions on
//   lookUp<kEntries>(table, index)
//                               table[index] in every lane, from a table of
//                               kEntries words
//   multiply(a, b, high, low)   the 128-bit product a * b
//   dividedBy10(x)              x / 10, for x < 2^57
//   dividedBy10000(x)           x / 10^4, for x < 2^32
//   dividedBy100000000(x)       x / 10^8
//   dividedBy100000000Small(x)  x / 10^8, for x < 2^32
//   highestBit(x)               the position of the highest set bit of x != 0
//   lowestBit(x)                the position of the lowest set bit of x != 0
//
// and, for the lane types alone (plain_texts.h, which runs several values
// at a time only):
//
//   nonNegative(x)              x, or 0 where x as a signed number is below 0
//   shiftedLeft(x, count), shiftedRight(x, count)
//                               x << count, x >> count; 0 from a count of 64
//                               on

#include <cstdint>

#include "integer_bits.h"

namespace meshtext {

template <typename Word>
struct WordLanes;

template <>
struct WordLanes<std::uint64_t> {
  using Word = std::uint64_t;

  // Written as a mask: compilers turn a plain ?: into a jump as often as not,
  // and these go either way at random.
  static Word select(bool mask, Word a, Word b) { return b ^ ((a ^ b) & (Word{0} - mask)); }
  static Word plusIf(bool mask, Word x, Word y) { return x + (y & (Word{0} - mask)); }
  static Word minusIf(bool mask, Word x, Word y) { return x - (y & (Word{0} - mask)); }
  static Word orIf(bool mask, Word x, Word y) { return x | (y & (Word{0} - mask)); }
  static Word times(Word x, std::uint64_t k) { return x * k; }
  template <int kEntries>
  static Word lookUp(const std::uint64_t* table, Word index) {
    return table[index];
  }
  static void multiply(Word a, Word b, Word& high, Word& low) {
    const bitops::Uint128 product = bitops::Uint128{a} * b;
    high = static_cast<Word>(product >> 64);
    low = static_cast<Word>(product);
  }
  static Word dividedBy10(Word x) { return x / 10; }
  static Word dividedBy10000(Word x) { return x / 10000; }
  static Word dividedBy100000000(Word x) { return x / 100000000; }
  static Word dividedBy100000000Small(Word x) { return x / 100000000; }
  static Word highestBit(Word x) { return 63 - static_cast<Word>(bitops::leadingZeros(x)); }
  static Word lowestBit(Word x) { return static_cast<Word>(bitops::trailingZeros(x)); }
};

}  // namespace meshtext

#endif
