// Four triangles per step, in AVX2. The build compiles this file alone with
// -mavx2 (never with -mfma: -ffp-contract=off already keeps the compiler from
// fusing, and a processor with AVX2 need not have FMA); the dispatcher runs
// it only on processors that have AVX2.

#include "triangle_derivative_paths.h"

#if defined(MESHPROPS_X86_64_WIDE_PATHS)
#if !defined(__AVX2__)
#error "this file must be compiled with -mavx2"
#endif
#include "triangle_derivatives_lanes.h"

void accumulateTriangleDerivativesAvx2(std::int32_t n, const double* P0, const double* P1,
                                       const double* P2, const double* F, std::int32_t /*V*/,
                                       double* rawJacobian, RawIntegrals& sums) {
  passOverCornerMatrices<DoubleLanes4>(n, P0, P1, P2, F, rawJacobian, sums);
}

void accumulateIndexedTriangleDerivativesAvx2(std::int32_t n, const double* vertices, std::int32_t V,
                                              const double* F, double* rawJacobian, RawIntegrals& sums) {
  passOverIndexedMesh<DoubleLanes4>(n, vertices, V, F, rawJacobian, sums);
}
#endif
