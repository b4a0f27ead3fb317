#ifndef MESHPROPS_MASS_PROPERTIES_H
#define MESHPROPS_MASS_PROPERTIES_H

#include <cstdint>

#include "mass_properties_types.h"

// Mass properties of the solid bounded by a closed, consistently oriented
// triangle mesh, at unit density, in one pass over the triangles.
//
// n         number of triangles, at most 2^31 - 1
// P0,P1,P2  column-major n x 3 corner coordinates (column stride n); row i of
//           the three is triangle i, whose normal (P1 - P0) x (P2 - P0) points
//           out of the solid for a positive volume. Only columns 0 to 2 of
//           rows 0 to n - 1 are read.
// out       10 doubles, written only after the last triangle is summed, in
//           MassPropertiesEntry order: volume, centroid x y z, inertia about
//           the centroid Ixx Iyy Izz Ixy Iyz Izx.
//
// The results are bit-reproducible: plain running sums in triangle order,
// scaled once by stored reciprocals, the centroid by true division. A zero
// volume yields NaN or infinite entries under IEEE rules; nothing is checked.
void computeMassProperties(std::uint64_t n, const double* P0, const double* P1,
                           const double* P2, double* out);

// The same for a mesh given as vertices and faces, without building its
// corner matrices; bit-identical to computeMassProperties on them.
//
// vertices     column-major vertexCount x 3 (column stride vertexCount), one
//              vertex (x, y, z) per row; only columns 0 to 2 are read
// F            column-major n x 3 vertex numbers as doubles, 1-based: F(i, k)
//              is the vertex at corner k of triangle i. Every entry must be a
//              whole number from 1 to vertexCount (the caller checks).
void computeIndexedMassProperties(std::uint64_t n, const double* vertices, std::uint64_t vertexCount,
                                  const double* F, double* out);

#endif
