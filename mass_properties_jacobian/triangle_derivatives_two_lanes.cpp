// Two triangles per step: SSE2 on x86-64, NEON on AArch64, the baseline of
// either.

#include "triangle_derivative_paths.h"

#if defined(MESHPROPS_VECTOR_PATHS)
#include "triangle_derivatives_lanes.h"

// The corners arrive already gathered in P0, P1 and P2, so V goes unused. The pass only adds to
// rawJacobian, which must be cleared beforehand.
void accumulateTriangleDerivativesTwoLanes(std::int32_t n, const double* P0, const double* P1,
                                           const double* P2, const double* F, std::int32_t /*V*/,
                                           double* rawJacobian, RawIntegrals& sums) {
  passOverCornerMatrices<DoubleLanes2>(n, P0, P1, P2, F, rawJacobian, sums);
}

// Takes shared vertices and the face matrix F instead of gathered corners, so V is passed on.
void accumulateIndexedTriangleDerivativesTwoLanes(std::int32_t n, const double* vertices, std::int32_t V,
                                                  const double* F, double* rawJacobian, RawIntegrals& sums) {
  passOverIndexedMesh<DoubleLanes2>(n, vertices, V, F, rawJacobian, sums);
}
#endif
