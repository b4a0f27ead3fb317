#ifndef MESHPROPS_TRIANGLE_DERIVATIVE_PATHS_H
#define MESHPROPS_TRIANGLE_DERIVATIVE_PATHS_H

// The instruction-set paths of accumulateTriangleDerivatives, for its
// dispatcher and for the tests and benchmarks that compare them. Every path
// takes the arguments of accumulateTriangleDerivatives and has its contract.
//
// All paths give the same bits on the same input: the sums and every
// derivative entry are evaluated by the same templates
// (triangle_derivative_factors.h), each operation rounded on its own, every
// entry divided by its divisor in a true division, and the entries added into
// the matrix triangle after triangle and, within a triangle, row by row,
// coordinate by coordinate, corner by corner.

#include <cstdint>

#include "cpu_features.h"
#include "mass_properties_types.h"

using TrianglePass = void (*)(std::int32_t n, const double* P0, const double* P1, const double* P2,
                              const double* F, std::int32_t V, double* rawJacobian, RawIntegrals& sums);

// The same pass over a mesh given as its V x 3 column-major vertex matrix and
// F, gathering each corner's coordinates through F; it gives the bits of the
// pass over the gathered corner matrices.
using IndexedTrianglePass = void (*)(std::int32_t n, const double* vertices, std::int32_t V, const double* F,
                                     double* rawJacobian, RawIntegrals& sums);

// The scalar pass, one triangle at a time: the reference.
void accumulateTriangleDerivativesReference(std::int32_t n, const double* P0, const double* P1,
                                            const double* P2, const double* F, std::int32_t V,
                                            double* rawJacobian, RawIntegrals& sums);
void accumulateIndexedTriangleDerivativesReference(std::int32_t n, const double* vertices, std::int32_t V,
                                                   const double* F, double* rawJacobian, RawIntegrals& sums);

// The terms and derivative entries of two (SSE2 on x86-64, NEON on AArch64)
// or four (AVX2, and AVX-512 with its 32 registers) triangles at once,
// divided several at a time, then added into the matrix one triangle after
// the other.
void accumulateTriangleDerivativesTwoLanes(std::int32_t n, const double* P0, const double* P1,
                                           const double* P2, const double* F, std::int32_t V,
                                           double* rawJacobian, RawIntegrals& sums);
void accumulateIndexedTriangleDerivativesTwoLanes(std::int32_t n, const double* vertices, std::int32_t V,
                                                  const double* F, double* rawJacobian, RawIntegrals& sums);
void accumulateTriangleDerivativesAvx512(std::int32_t n, const double* P0, const double* P1,
                                         const double* P2, const double* F, std::int32_t V,
                                         double* rawJacobian, RawIntegrals& sums);
void accumulateIndexedTriangleDerivativesAvx512(std::int32_t n, const double* vertices, std::int32_t V,
                                                const double* F, double* rawJacobian, RawIntegrals& sums);
void accumulateTriangleDerivativesAvx2(std::int32_t n, const double* P0, const double* P1,
                                       const double* P2, const double* F, std::int32_t V,
                                       double* rawJacobian, RawIntegrals& sums);
void accumulateIndexedTriangleDerivativesAvx2(std::int32_t n, const double* vertices, std::int32_t V,
                                              const double* F, double* rawJacobian, RawIntegrals& sums);

struct TrianglePassPath {
  const char* name;
  cpu::Extension needs;
  TrianglePass accumulate;
  IndexedTrianglePass accumulateIndexed;
};

// The paths this build has, widest first, ending in the reference.
inline constexpr TrianglePassPath kTrianglePassPaths[] = {
#if defined(MESHPROPS_X86_64_WIDE_PATHS)
    {"AVX-512", cpu::Extension::avx512, accumulateTriangleDerivativesAvx512,
     accumulateIndexedTriangleDerivativesAvx512},
    {"AVX2", cpu::Extension::avx2, accumulateTriangleDerivativesAvx2,
     accumulateIndexedTriangleDerivativesAvx2},
#endif
#if defined(MESHPROPS_X86_64_PATHS)
    {"SSE2", cpu::Extension::none, accumulateTriangleDerivativesTwoLanes,
     accumulateIndexedTriangleDerivativesTwoLanes},
#elif defined(MESHPROPS_NEON_PATHS)
    {"NEON", cpu::Extension::none, accumulateTriangleDerivativesTwoLanes,
     accumulateIndexedTriangleDerivativesTwoLanes},
#endif
    {"scalar", cpu::Extension::none, accumulateTriangleDerivativesReference,
     accumulateIndexedTriangleDerivativesReference},
};

#endif
