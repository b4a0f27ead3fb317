#ifndef MESHPROPS_TRIANGLE_DERIVATIVES_H
#define MESHPROPS_TRIANGLE_DERIVATIVES_H

#include <cstdint>

#include "mass_properties_types.h"

// One pass over the triangles of an indexed mesh that accumulates the ten
// volume integrals of the enclosed solid (RawIntegrals: the integrals of 1, x,
// y, z, x^2, y^2, z^2, xy, yz, zx) and adds their exact partial derivatives with
// respect to every vertex coordinate into a 10 x 3V matrix.
//
// n           number of triangles; none when n <= 0
// P0,P1,P2    column-major n x 3 corner coordinates (column stride n): row i of
//             Pk is corner k of triangle i. Only columns 0 to 2 are read.
// F           column-major n x 3 vertex numbers as doubles, 1-based: F(i, k) is
//             the vertex at corner k of triangle i. Every entry must be a whole
//             number from 1 to V (the caller checks); F only chooses the columns
//             that receive a corner's derivatives, the coordinates come from Pk.
// V           number of vertices
// rawJacobian 10 x 3V column-major, element (r, 3v + c) at r + 10 (3v + c): the
//             derivative of integral r with respect to coordinate c (0 x, 1 y,
//             2 z) of vertex v, the vertex numbered v + 1 in F. The caller fills
//             it with zeros; the pass only adds to it, so a vertex named by
//             several corners (of one triangle or many) receives the sum of
//             their contributions, and unnamed vertices keep zero columns.
// sums        receives the ten integrals when the pass ends.
//
// Each triangle's term is divided by its divisor (6, 24, 60, 120) before it is
// added; the sums are plain running sums in triangle order starting at +0.0,
// evaluated in a fixed order, so their bits are reproducible. They agree with
// computeMassProperties' integrals only to rounding. Nothing is allocated,
// checked or reported; NaN and infinite coordinates propagate.
//
// Runs the fastest instruction-set path this CPU has; all of them give the
// same bits (triangle_derivative_paths.h).
void accumulateTriangleDerivatives(std::int32_t n, const double* P0, const double* P1,
                                   const double* P2, const double* F, std::int32_t V,
                                   double* rawJacobian, RawIntegrals& sums);

// The same pass over a mesh given as its column-major V x 3 vertex matrix and
// F, gathering each corner's coordinates through F without building the
// corner matrices; bit-identical to the pass over them.
void accumulateIndexedTriangleDerivatives(std::int32_t n, const double* vertices, std::int32_t V,
                                          const double* F, double* rawJacobian, RawIntegrals& sums);

#endif
