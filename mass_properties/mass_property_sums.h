#ifndef MESHPROPS_MASS_PROPERTY_SUMS_H
#define MESHPROPS_MASS_PROPERTY_SUMS_H

// The two halves of computeMassProperties, for the kernel's instruction-set
// paths and for the tests and benchmarks that compare them.
//
// The first half runs over the triangles and leaves the ten unscaled running
// sums U0..U9 (the integrals of 1, x, y, z, x^2, y^2, z^2, xy, yz, zx before
// their scale factors 1/6, 1/24, 1/60, 1/120). Every path adds each triangle's
// terms to the sums strictly in triangle order, so all paths give the same
// bits. The second half scales the sums and forms the ten mass properties.

#include <cstdint>

// The faithful scalar path: one triangle at a time. The reference that every
// other path must match bit for bit.
void accumulateMassPropertySumsReference(std::uint64_t n, const double* P0, const double* P1,
                                         const double* P2, double sums[10]);

// The per-triangle terms of two (SSE2, every x86-64 CPU) or four (AVX2)
// triangles at once, added to the sums in triangle order.
void accumulateMassPropertySumsSse2(std::uint64_t n, const double* P0, const double* P1,
                                    const double* P2, double sums[10]);
void accumulateMassPropertySumsAvx2(std::uint64_t n, const double* P0, const double* P1,
                                    const double* P2, double sums[10]);

// Whether this CPU runs the AVX2 path.
bool cpuSupportsAvx2();

// Scales the sums and writes the ten mass properties to out.
void finishMassProperties(const double sums[10], double* out);

#endif
