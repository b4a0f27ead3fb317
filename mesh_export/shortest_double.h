#ifndef MESHPROPS_MESH_EXPORT_SHORTEST_DOUBLE_H
#define MESHPROPS_MESH_EXPORT_SHORTEST_DOUBLE_H

// The shortest decimal text of a double that reads back as the same double.
//
// writeShortestDouble(out, value) writes to out exactly the characters that
// std::to_chars(out, out + kShortestDoubleRoom, value) writes, and returns
// the end of them: the fewest significant digits that round back to value,
// the closest such to value (ties to an even last digit), in plain or
// exponent form, whichever is shorter (plain on a tie): "0.1", "-0",
// "1e+22", "2.5e-08", "5e-324", "inf", "-nan" (at most 24 characters).
// Nothing is terminated. out needs room for kShortestDoubleRoom characters:
// the text is assembled with stores of whole words, which may leave bytes
// of no meaning after its end.
//
// The work comes in three stages over arrays, so that a loop over many
// values keeps the processor busy rather than waiting on each value's long
// chain of arithmetic, and so that digits turn into text several numbers at
// a time:
//   shortestTextsOf(values, count, texts)      the digits, form and length
//                                               of each text
//   followingDigitTextsOf(texts, count, following)
//                                               the text of the sixteen digit
//                                               places after the first, two
//                                               words per value
//   writeShortestText(out, texts[i], following + 2 * i)
//                                               lays out the characters and
//                                               returns out + length, known in
//                                               advance
// writeShortestDouble runs the three for one value.
//
// Finite values are converted here, several times faster than the standard
// library does it. The standard library's conversion is called (in the last
// stage) for what this one leaves to it: infinities and NaNs, the rare values
// whose scaled digits lie too close to a rounding decision for 124 bits of a
// power of ten to settle it, and plain numbers from 2^52 up, where integers
// beyond 2^53 take their exact digits rather than zeros after the shortest
// ones.

#include <cstddef>
#include <cstdint>

namespace meshtext {

// The longest text is "-2.2250738585072014e-308"; the room is what the
// stores of whole words may touch.
constexpr int kShortestDoubleRoom = 48;

// A double's shortest text in parts, between the stages: the sixteen digit
// places after its first digit as a number (or its bits, when left to the
// standard library) and the layout of its text, packed into one word.
struct ShortestText {
  std::uint64_t digits = 0;
  std::uint64_t layout = 0;
};

ShortestText shortestTextOf(double value);
void shortestTextsOf(const double* values, std::size_t count, ShortestText* texts);
void followingDigitTextsOf(const ShortestText* texts, std::size_t count, std::uint64_t* following);
char* writeShortestText(char* out, const ShortestText& text, const std::uint64_t* following);

char* writeShortestDouble(char* out, double value);

}  // namespace meshtext

#endif
