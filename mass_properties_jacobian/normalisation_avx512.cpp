// Four columns at a time, in AVX-512 at 256 bits (VL), with its 32 vector
// registers; eight columns at a time measured slower on a Zen 5 core, where
// the pass runs at memory speed either way. The build compiles this file
// alone with -mavx512f -mavx512dq -mavx512vl (never with -mfma:
// -ffp-contract=off already keeps the compiler from fusing); the dispatcher
// runs it only on processors that have AVX-512 F, DQ and VL.

#include "normalisation_paths.h"

#if defined(MESHPROPS_X86_64_WIDE_PATHS)
#if !defined(__AVX512F__) || !defined(__AVX512DQ__) || !defined(__AVX512VL__)
#error "this file must be compiled with -mavx512f -mavx512dq -mavx512vl"
#endif
#include "normalised_columns.h"

void normaliseAndProjectJacobianAvx512(double* jacobian, std::int32_t V, const RawIntegrals& sums,
                                       const double* directions, double* directional) {
  normaliseAndProject<DoubleLanes4>(jacobian, V, sums, directions, directional);
}
#endif
