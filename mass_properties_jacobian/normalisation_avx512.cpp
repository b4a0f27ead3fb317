// Eight columns at a time, in AVX-512. The build compiles this file alone
// with -mavx512f -mavx512dq (never with -mfma: -ffp-contract=off already
// keeps the compiler from fusing); the dispatcher runs it only on processors
// that have AVX-512 F and DQ.

#include "normalisation_paths.h"

#if defined(MESHPROPS_X86_64_WIDE_PATHS)
#if !defined(__AVX512F__) || !defined(__AVX512DQ__)
#error "this file must be compiled with -mavx512f -mavx512dq"
#endif
#include "normalised_columns.h"

void normaliseAndProjectJacobianAvx512(double* jacobian, std::int32_t V, const RawIntegrals& sums,
                                       const double* directions, double* directional) {
  normaliseAndProject<DoubleLanes8>(jacobian, V, sums, directions, directional);
}
#endif
