// Two triangles per step: SSE2 on x86-64, NEON on AArch64, the baseline of
// either.

#include "triangle_derivative_paths.h"

#if defined(MESHPROPS_VECTOR_PATHS)
#include "triangle_derivatives_lanes.h"

void accumulateTriangleDerivativesTwoLanes(std::int32_t n, const double* P0, const double* P1,
                                           const double* P2, const double* F, std::int32_t /*V*/,
                                           double* rawJacobian, RawIntegrals& sums) {
  accumulateInLanes<DoubleLanes2>(n, P0, P1, P2, F, rawJacobian, sums);
}
#endif
