// Eight triangles per step, in AVX-512. The build compiles this file alone with
// -mavx512f -mavx512dq (never with -mfma: -ffp-contract=off already keeps the
// compiler from fusing); the dispatcher runs it only on processors that have
// AVX-512 F and DQ.

#include "triangle_derivative_paths.h"

#if defined(MESHPROPS_X86_64_WIDE_PATHS)
#if !defined(__AVX512F__) || !defined(__AVX512DQ__)
#error "this file must be compiled with -mavx512f -mavx512dq"
#endif
#include "triangle_derivatives_lanes.h"

void accumulateTriangleDerivativesAvx512(std::int32_t n, const double* P0, const double* P1,
                                         const double* P2, const double* F, std::int32_t /*V*/,
                                         double* rawJacobian, RawIntegrals& sums) {
  passOverCornerMatrices<DoubleLanes8>(n, P0, P1, P2, F, rawJacobian, sums);
}

void accumulateIndexedTriangleDerivativesAvx512(std::int32_t n, const double* vertices, std::int32_t V,
                                                const double* F, double* rawJacobian, RawIntegrals& sums) {
  passOverIndexedMesh<DoubleLanes8>(n, vertices, V, F, rawJacobian, sums);
}
#endif
