#ifndef MESHPROPS_JACOBIAN_H
#define MESHPROPS_JACOBIAN_H

#include <cstdint>

#include "mass_properties_types.h"

// The steps that turn accumulateTriangleDerivatives' integrals and raw
// derivatives into the mass properties, their Jacobian and their per-vertex
// directional derivatives. All three work on caller-owned arrays, allocate
// nothing and check nothing: a zero volume makes every division a division by
// zero, whose NaN and infinite results are returned as they come out.
//
// A Jacobian is 10 x 3V column-major, element (r, 3v + c) at r + 10 (3v + c):
// column 3v + c belongs to coordinate c (0 x, 1 y, 2 z) of vertex v, and its
// ten rows are in MassPropertiesEntry order (volume, centroid, inertia about
// the centroid).

// Rewrites, in place, the derivatives of the ten integrals into derivatives of
// the mass properties by the quotient rule. Row 0 (the volume) stays; rows 1
// to 9 of every column are rewritten from that column's old entries and from
// the volume and first moments sums[0..3] alone. V <= 0 touches nothing.
// Runs the fastest instruction-set path this CPU has; all of them give the
// same bits (normalisation_paths.h).
void normaliseJacobian(double* jacobian, std::int32_t V, const RawIntegrals& sums);

// normaliseJacobian, then, when `directions` is not null, projectJacobian,
// in one pass over the vertex blocks: each block is projected while it is in
// the cache. The same bits as the two run one after the other.
void normaliseAndProjectJacobian(double* jacobian, std::int32_t V, const RawIntegrals& sums,
                                 const double* directions, double* directional);

// directional (10 x V, column-major): column v receives the derivatives of the
// ten mass properties when vertex v alone moves along row v of `directions`
// (V x 3, column-major, N(v, c) at v + c V). The direction is not normalised,
// so the column scales with its length. Each entry is the sum, from +0.0, of
// the x, y and z terms in that order.
void projectJacobian(const double* jacobian, std::int32_t V, const double* directions,
                     double* directional);

// out (10 doubles) receives the MassProperties in MassPropertiesEntry order
// from the ten integrals: the centroid by true division by the volume, the
// inertia from those rounded centroid values. Off-diagonal entries are exact
// negations, so a difference of exactly zero gives -0.0.
void finaliseMassProperties(const RawIntegrals& sums, double* out);

#endif
