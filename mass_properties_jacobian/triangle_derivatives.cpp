/*
 * Forwards both forms of the triangle pass, arguments unchanged, to a kTrianglePassPaths entry;
 * the choice affects speed, not result bits.
 */
#include "triangle_derivatives.h"

#include "triangle_derivative_paths.h"

void accumulateTriangleDerivatives(std::int32_t n, const double* P0, const double* P1,
                                   const double* P2, const double* F, std::int32_t V,
                                   double* rawJacobian, RawIntegrals& sums) {
  // The table's last entry, the scalar path, needs no extension, so even a processor without AVX2
  // has a match.
  cpu::fastestOf(kTrianglePassPaths).accumulate(n, P0, P1, P2, F, V, rawJacobian, sums);
}

void accumulateIndexedTriangleDerivatives(std::int32_t n, const double* vertices, std::int32_t V,
                                          const double* F, double* rawJacobian, RawIntegrals& sums) {
  cpu::fastestOf(kTrianglePassPaths).accumulateIndexed(n, vertices, V, F, rawJacobian, sums);
}
