// Four columns at a time, in AVX2. The build compiles this file alone with
// -mavx2 (never with -mfma: -ffp-contract=off already keeps the compiler from
// fusing, and a processor with AVX2 need not have FMA); the dispatcher runs
// it only on processors that have AVX2.

#include "normalisation_paths.h"

#if defined(MESHPROPS_X86_64_WIDE_PATHS)
#if !defined(__AVX2__)
#error "this file must be compiled with -mavx2"
#endif
#include "normalised_columns.h"

void normaliseAndProjectJacobianAvx2(double* jacobian, std::int32_t V, const RawIntegrals& sums,
                                     const double* directions, double* directional) {
  normaliseAndProject<DoubleLanes4>(jacobian, V, sums, directions, directional);
}
#endif
