#ifndef MESHPROPS_NORMALISATION_PATHS_H
#define MESHPROPS_NORMALISATION_PATHS_H

// The instruction-set paths of normaliseJacobian, for its dispatcher and for
// the tests and benchmarks that compare them. Each takes normaliseJacobian's
// arguments and has its contract, and all give the same bits: every entry is
// evaluated with the same operations, each rounded on its own.

#include <cstdint>

#include "mass_properties_types.h"

// Two columns at a time, as the compiler vectorises it for SSE2, which every
// x86-64 CPU has.
void normaliseJacobianSse2(double* jacobian, std::int32_t V, const RawIntegrals& sums);

// Four columns at a time in AVX2, for CPUs that have it (cpuSupportsAvx2).
void normaliseJacobianAvx2(double* jacobian, std::int32_t V, const RawIntegrals& sums);

#endif
