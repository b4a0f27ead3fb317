#ifndef MESHPROPS_NORMALISATION_PATHS_H
#define MESHPROPS_NORMALISATION_PATHS_H

// The instruction-set paths of normaliseAndProjectJacobian, for its
// dispatcher and for the tests and benchmarks that compare them. Each takes
// normaliseAndProjectJacobian's arguments and has its contract, and all give
// the same bits: every entry is evaluated with the same operations, each
// rounded on its own (normalised_columns.h).

#include <cstdint>

#include "cpu_features.h"
#include "mass_properties_types.h"

using NormalisationPass = void (*)(double* jacobian, std::int32_t V, const RawIntegrals& sums,
                                   const double* directions, double* directional);

// One column at a time, as the compiler vectorises it for the baseline.
void normaliseAndProjectJacobianScalar(double* jacobian, std::int32_t V, const RawIntegrals& sums,
                                       const double* directions, double* directional);

// Four columns at a time, in AVX2, and in AVX-512 with its 32 registers.
void normaliseAndProjectJacobianAvx2(double* jacobian, std::int32_t V, const RawIntegrals& sums,
                                     const double* directions, double* directional);
void normaliseAndProjectJacobianAvx512(double* jacobian, std::int32_t V, const RawIntegrals& sums,
                                       const double* directions, double* directional);

struct NormalisationPath {
  const char* name;
  cpu::Extension needs;
  NormalisationPass normalise;
};

// The paths this build has, widest first, ending in the scalar one.
inline constexpr NormalisationPath kNormalisationPaths[] = {
#if defined(MESHPROPS_X86_64_WIDE_PATHS)
    {"AVX-512", cpu::Extension::avx512, normaliseAndProjectJacobianAvx512},
    {"AVX2", cpu::Extension::avx2, normaliseAndProjectJacobianAvx2},
#endif
    {"scalar", cpu::Extension::none, normaliseAndProjectJacobianScalar},
};

#endif
