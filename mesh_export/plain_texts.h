#ifndef MESHPROPS_MESH_EXPORT_PLAIN_TEXTS_H
#define MESHPROPS_MESH_EXPORT_PLAIN_TEXTS_H

// The whole text of doubles whose shortest form is plain (shortest_layout.h),
// from their digits, on every lane of a lane type of word_lanes.h, so that
// the last stage only copies it. (One value at a time, the digits' layout
// in the last stage costs less.)
//
// plainTextWords(first, firstHalf, secondHalf, row, negative, words) takes
// the first digit (0 to 9), the texts of the sixteen digit places after it
// in two eight-digit halves, the row of the first digit's power of ten
// (leading - kExactLeadingMin, 0 to 19: plain text below 1 has leading -4 or
// more, and from 1 up at most 15) and the sign (1 for negative), and sets
// the three words of the text in memory order: "-0.00125", "125000",
// "-125.5", at most 23 characters, followed by bytes of no meaning. Lanes of
// other rows get words of no meaning.

#include <cstdint>

#include "inlining.h"
#include "shortest_layout.h"
#include "word_lanes.h"

namespace meshtext {

template <typename Word>
MESHTEXT_ALWAYS_INLINE void plainTextWords(Word first, Word firstHalf, Word secondHalf, Word row, Word negative,
                                           Word words[3]) {
  using Lanes = WordLanes<Word>;
  const Word all = ~Word{};
  // The seventeen digit characters, in three words.
  const Word digits[3] = {(first + '0') | (firstHalf << 8), (firstHalf >> 56) | (secondHalf << 8), secondHalf >> 56};
  // The same one character on, for the digits after a point.
  const Word moved[3] = {digits[0] << 8, (digits[1] << 8) | (digits[0] >> 56), (digits[2] << 8) | (digits[1] >> 56)};

  // From 1 up: the digits of the integer part (leading + 1 of them, which
  // for an integer run to its end, zeros included), a point, the rest.
  const Word pointBit = 8 * row - 8 * (-1 - kExactLeadingMin);
  // Below 1: "0." and -1 - leading zeros in front of the digits.
  const Word zerosBits = 8 * (1 - kExactLeadingMin) - 8 * row;
  const Word zeros = Lanes::shiftedLeft(all, zerosBits);
  const Word belowOne[3] = {
      Lanes::shiftedLeft(digits[0], zerosBits) | (0x3030303030302E30ull & ~zeros),
      Lanes::shiftedLeft(digits[1], zerosBits) | Lanes::shiftedRight(digits[0], 64 - zerosBits),
      Lanes::shiftedLeft(digits[2], zerosBits) | Lanes::shiftedRight(digits[1], 64 - zerosBits)};
  const auto isBelowOne = row < -kExactLeadingMin;

  // From 1 up the point lies at bit 8 to 128 of the text: after at least
  // one digit of word 0, at the start of word 2 at the latest. The masks of
  // the bits from the point on and after it, word by word (a count below 0
  // means all of a word, and the shifts give 0 from 64 on):
  const Word fromPoint0 = Lanes::shiftedLeft(all, pointBit), afterPoint0 = Lanes::shiftedLeft(all, pointBit + 8);
  const Word fromPoint1 = Lanes::shiftedLeft(all, Lanes::nonNegative(pointBit - 64));
  const Word afterPoint1 = Lanes::shiftedLeft(all, Lanes::nonNegative(pointBit - 56));
  const Word afterPoint2 = Lanes::shiftedLeft(all, Lanes::nonNegative(pointBit - 120));
  const Word points = Word{} + 0x2E2E2E2E2E2E2E2Eull;
  const Word fromOne[3] = {
      (digits[0] & ~fromPoint0) | (moved[0] & afterPoint0) | (points & fromPoint0 & ~afterPoint0),
      (digits[1] & ~fromPoint1) | (moved[1] & afterPoint1) | (points & fromPoint1 & ~afterPoint1),
      (moved[2] & afterPoint2) | (points & ~afterPoint2)};
  Word text[3];
  for (int k = 0; k < 3; ++k) text[k] = Lanes::select(isBelowOne, belowOne[k], fromOne[k]);
  // A sign moves the text one character on.
  const auto isNegative = negative != 0;
  words[0] = Lanes::select(isNegative, (text[0] << 8) | '-', text[0]);
  words[1] = Lanes::select(isNegative, (text[1] << 8) | (text[0] >> 56), text[1]);
  words[2] = Lanes::select(isNegative, (text[2] << 8) | (text[1] >> 56), text[2]);
}

}  // namespace meshtext

#endif
