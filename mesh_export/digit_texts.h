#ifndef MESHPROPS_MESH_EXPORT_DIGIT_TEXTS_H
#define MESHPROPS_MESH_EXPORT_DIGIT_TEXTS_H

// Eight-digit texts of many numbers at once.
//
// eightDigitTextsOf(values, count, texts) sets texts[i] to
// eightDigitText(values[i]) (decimal_digits.h): the eight digits of
// values[i], zeros first, as ASCII in one word whose first byte in memory is
// the first digit. Requires every value below 10^8.
//
// Four numbers at a time in AVX2 where the processor has it, else two at a
// time in SSE2; the choice is made on every call, and the texts are the
// same either way.

#include <cstddef>
#include <cstdint>

namespace meshtext {

void eightDigitTextsOf(const std::uint32_t* values, std::size_t count, std::uint64_t* texts);

// The two paths, for the dispatcher and the tests: texts for the first
// count - count % 4 (AVX2) or count - count % 2 (SSE2) values; the caller
// converts the rest.
void eightDigitTextsOfAvx2(const std::uint32_t* values, std::size_t count, std::uint64_t* texts);
void eightDigitTextsOfSse2(const std::uint32_t* values, std::size_t count, std::uint64_t* texts);
bool cpuHasAvx2();

}  // namespace meshtext

#endif
