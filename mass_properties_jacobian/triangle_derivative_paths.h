#ifndef MESHPROPS_TRIANGLE_DERIVATIVE_PATHS_H
#define MESHPROPS_TRIANGLE_DERIVATIVE_PATHS_H

// The instruction-set paths of accumulateTriangleDerivatives, for its
// dispatcher and for the tests and benchmarks that compare them. Every path
// takes the arguments of accumulateTriangleDerivatives and has its contract.
//
// All paths give the same bits on the same input: the sums and every
// derivative entry are evaluated with the same groupings, each operation
// rounded on its own, every entry divided by its divisor in a true division,
// and the entries added into the matrix triangle after triangle and, within a
// triangle, row by row, coordinate by coordinate, corner by corner.

#include <cstdint>

#include "mass_properties_types.h"

// The faithful scalar pass, one triangle at a time: the reference.
void accumulateTriangleDerivativesReference(std::int32_t n, const double* P0, const double* P1,
                                            const double* P2, const double* F, std::int32_t V,
                                            double* rawJacobian, RawIntegrals& sums);

// The terms and derivative entries of two (SSE2, every x86-64 CPU) or four
// (AVX2) triangles at once, divided several at a time, then added into the
// matrix one triangle after the other. The AVX2 path runs only on CPUs that
// have AVX2 (cpuSupportsAvx2).
void accumulateTriangleDerivativesSse2(std::int32_t n, const double* P0, const double* P1,
                                       const double* P2, const double* F, std::int32_t V,
                                       double* rawJacobian, RawIntegrals& sums);
void accumulateTriangleDerivativesAvx2(std::int32_t n, const double* P0, const double* P1,
                                       const double* P2, const double* F, std::int32_t V,
                                       double* rawJacobian, RawIntegrals& sums);

#endif
