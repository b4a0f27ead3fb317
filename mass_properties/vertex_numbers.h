#ifndef MESHPROPS_VERTEX_NUMBERS_H
#define MESHPROPS_VERTEX_NUMBERS_H

#include <cstdint>

// True when every entry of the column-major n x 3 face index matrix F (column
// stride n) is a whole number from 1 to V, the 1-based number of one of V
// vertices. NaN, infinities, fractions, 0 and V + 1 are refused. n <= 0 is
// always valid and reads nothing.
bool vertexNumbersInRange(std::int64_t n, const double* F, std::int64_t V);

#endif
