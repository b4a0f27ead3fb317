// Four triangles per step, in AVX2. This file alone is compiled with -mavx2
// (and never -mfma, which would let the compiler fuse multiply-adds); the
// dispatcher calls it only on CPUs that have AVX2.

#include <cstdint>
#include <cstring>

#include "mass_property_sums.h"

namespace {
typedef double FourLanes __attribute__((vector_size(32)));
#include "mass_property_sums_lanes.inc"
}  // namespace

void accumulateMassPropertySumsAvx2(std::uint64_t n, const double* P0, const double* P1,
                                    const double* P2, double sums[10]) {
  accumulateInLanes<FourLanes, 4>(n, P0, P1, P2, sums);
}
