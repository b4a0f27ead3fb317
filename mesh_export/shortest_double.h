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
// The work comes in two stages, so that a loop over many values keeps the
// processor busy rather than waiting on each value's long chain of
// arithmetic: shortestTextOf(value) finds the digits, the form and the length
// of the text (no value waits on another), and writeShortestText(out, text)
// lays out the characters and returns out + length, known in advance.
// shortestTextsOf runs the first stage over an array.
//
// Finite values are converted here, several times faster than the standard
// library does it. The standard library's conversion is called (in the second
// stage) for what this one leaves to it: infinities and NaNs, the rare values
// whose scaled digits lie too close to a rounding decision for 124 bits of a
// power of ten to settle it, and integers of 16 digits or more in plain form,
// which take their exact digits rather than zeros after the shortest ones.

#include <cstddef>
#include <cstdint>

namespace meshtext {

// The longest text is "-2.2250738585072014e-308"; the room is what the
// stores of whole words may touch.
constexpr int kShortestDoubleRoom = 48;

// A double's shortest text in parts, between the two stages: its digits (or
// its bits, when left to the standard library) and the layout of its text,
// packed into one word.
struct ShortestText {
  std::uint64_t digits = 0;
  std::uint64_t layout = 0;
};

ShortestText shortestTextOf(double value);
void shortestTextsOf(const double* values, std::size_t count, ShortestText* texts);
char* writeShortestText(char* out, const ShortestText& text);

char* writeShortestDouble(char* out, double value);

}  // namespace meshtext

#endif
