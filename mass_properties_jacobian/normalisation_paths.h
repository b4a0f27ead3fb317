#ifndef MESHPROPS_NORMALISATION_PATHS_H
#define MESHPROPS_NORMALISATION_PATHS_H

// The instruction-set paths of normaliseJacobian, for its dispatcher and for
// the tests and benchmarks that compare them. Each takes normaliseJacobian's
// arguments and has its contract, and all give the same bits: every entry is
// evaluated with the same operations, each rounded on its own.

#include <cstdint>

#include "cpu_features.h"
#include "mass_properties_types.h"

using Normalisation = void (*)(double* jacobian, std::int32_t V, const RawIntegrals& sums);

// One column at a time, as the compiler vectorises it for the baseline.
void normaliseJacobianScalar(double* jacobian, std::int32_t V, const RawIntegrals& sums);

// Four columns at a time in AVX2.
void normaliseJacobianAvx2(double* jacobian, std::int32_t V, const RawIntegrals& sums);

struct NormalisationPath {
  const char* name;
  cpu::Extension needs;
  Normalisation normalise;
};

// The paths this build has, widest first, ending in the scalar one.
inline constexpr NormalisationPath kNormalisationPaths[] = {
#if defined(MESHPROPS_X86_64_WIDE_PATHS)
    {"AVX2", cpu::Extension::avx2, normaliseJacobianAvx2},
#endif
    {"scalar", cpu::Extension::none, normaliseJacobianScalar},
};

#endif
