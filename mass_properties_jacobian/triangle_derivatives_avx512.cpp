// Four triangles per step, in AVX-512 at 256 bits (VL), with its 32 vector
// registers: the pass keeps more values live than AVX2's 16 registers hold,
// and here fewer are spilled. Eight triangles per step measured 7 to 15 %
// slower than four on a Zen 5 core: their block additions, and the rows held
// between the transposes and the additions, cost more than the wider
// arithmetic saves. The build compiles this file alone with -mavx512f
// -mavx512dq -mavx512vl (never with -mfma: -ffp-contract=off already keeps
// the compiler from fusing); the dispatcher runs it only on processors that
// have AVX-512 F, DQ and VL.

#include "triangle_derivative_paths.h"

#if defined(MESHPROPS_X86_64_WIDE_PATHS)
#if !defined(__AVX512F__) || !defined(__AVX512DQ__) || !defined(__AVX512VL__)
#error "this file must be compiled with -mavx512f -mavx512dq -mavx512vl"
#endif
#include "triangle_derivatives_lanes.h"

void accumulateTriangleDerivativesAvx512(std::int32_t n, const double* P0, const double* P1,
                                         const double* P2, const double* F, std::int32_t /*V*/,
                                         double* rawJacobian, RawIntegrals& sums) {
  passOverCornerMatrices<DoubleLanes4>(n, P0, P1, P2, F, rawJacobian, sums);
}

void accumulateIndexedTriangleDerivativesAvx512(std::int32_t n, const double* vertices, std::int32_t V,
                                                const double* F, double* rawJacobian, RawIntegrals& sums) {
  passOverIndexedMesh<DoubleLanes4>(n, vertices, V, F, rawJacobian, sums);
}
#endif
