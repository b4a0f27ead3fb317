#ifndef MESHPROPS_FUZZ_BOUNDARY_VALUES_H
#define MESHPROPS_FUZZ_BOUNDARY_VALUES_H

// The values and counts the decoder leans towards: those at which a check
// or a conversion changes its answer, and the IEEE special cases.

#include <cstddef>
#include <cstdint>

// A coordinate or direction: both zeros, NaN of either sign, both
// infinities, subnormals, the ends of the normal range, powers whose
// squares, cubes or fifth powers overflow or underflow, integers at 2^31
// and 2^53, and decimals with short and long shortest texts.
double boundaryCoordinate(std::size_t which);
std::size_t boundaryCoordinateCount();

// A face entry for a mesh of `vertexCount` vertices: 0, 1, V, V + 1, the
// doubles on either side of 1 and of V + 1, halves, NaN, infinities, the
// 32-bit limits and beyond.
double boundaryVertexNumber(std::size_t which, std::size_t vertexCount);
std::size_t boundaryVertexNumberCount();

// Row and vertex counts of arrays that hold data: around the vector paths'
// and the writers' block sizes, up to 21845 rows of 3 (a text of over the
// writers' 1 MiB buffer).
std::size_t moderateCount(std::size_t which);
std::size_t moderateCountCount();

// Counts no array here can hold, given to shape-only arrays: around the
// modules' limits of 2^31 - 1 triangles, 71582788 vertices and 2^31 - 1
// elements, and beyond 32 bits.
std::size_t hugeCount(std::size_t which);
std::size_t hugeCountCount();

// The same value for the same (seed, stream, index), spread evenly over
// [0, 2^64): the plain values of a call, so that a mutated choice changes
// one value and leaves the others.
std::uint64_t mixBits(std::uint64_t seed, std::uint64_t stream, std::uint64_t index);

#endif
