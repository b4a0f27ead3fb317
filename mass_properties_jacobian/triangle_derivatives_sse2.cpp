// The baseline vector path: two triangles per step, in SSE2, which every
// x86-64 CPU has.

#include <cstdint>
#include <cstring>
#include <utility>

#include "triangle_derivative_paths.h"

namespace {
typedef double TwoLanes __attribute__((vector_size(16)));
#include "triangle_derivatives_lanes.inc"
}  // namespace

void accumulateTriangleDerivativesSse2(std::int32_t n, const double* P0, const double* P1,
                                       const double* P2, const double* F, std::int32_t /*V*/,
                                       double* rawJacobian, RawIntegrals& sums) {
  accumulateInLanes<TwoLanes, 2>(n, P0, P1, P2, F, rawJacobian, sums);
}
