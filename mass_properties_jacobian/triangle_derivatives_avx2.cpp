// Four triangles per step, in AVX2. This file alone is compiled with -mavx2
// (and never -mfma, which would let the compiler fuse multiply-adds); the
// dispatcher calls it only on CPUs that have AVX2.

#include <cstdint>
#include <cstring>
#include <utility>

#include "triangle_derivative_paths.h"

namespace {
typedef double FourLanes __attribute__((vector_size(32)));
#include "triangle_derivatives_lanes.inc"
}  // namespace

void accumulateTriangleDerivativesAvx2(std::int32_t n, const double* P0, const double* P1,
                                       const double* P2, const double* F, std::int32_t /*V*/,
                                       double* rawJacobian, RawIntegrals& sums) {
  accumulateInLanes<FourLanes, 4>(n, P0, P1, P2, F, rawJacobian, sums);
}
