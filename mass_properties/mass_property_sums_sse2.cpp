// The baseline vector path: two triangles per step, in SSE2, which every
// x86-64 CPU has.

#include <cstdint>
#include <cstring>

#include "mass_property_sums.h"

namespace {
typedef double TwoLanes __attribute__((vector_size(16)));
#include "mass_property_sums_lanes.inc"
}  // namespace

void accumulateMassPropertySumsSse2(std::uint64_t n, const double* P0, const double* P1,
                                    const double* P2, double sums[10]) {
  accumulateInLanes<TwoLanes, 2>(n, P0, P1, P2, sums);
}
