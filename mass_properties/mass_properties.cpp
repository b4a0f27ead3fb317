#include "mass_properties.h"

#include "mass_property_sums.h"

namespace {

// The doubles nearest 1/6, 1/24, 1/60 and 1/120, applied by multiplication:
// dividing by 6, 24, 60 or 120 instead changes the last bit of some results.
constexpr double kOneSixth = 0x1.5555555555555p-3;
constexpr double kOneTwentyFourth = 0x1.5555555555555p-5;
constexpr double kOneSixtieth = 0x1.1111111111111p-6;
constexpr double kOneHundredTwentieth = 0x1.1111111111111p-7;

}  // namespace

void finishMassProperties(const double sums[10], double* out) {
  const double s0 = sums[0] * kOneSixth;
  const double s1 = sums[1] * kOneTwentyFourth;
  const double s2 = sums[2] * kOneTwentyFourth;
  const double s3 = sums[3] * kOneTwentyFourth;
  const double s4 = sums[4] * kOneSixtieth;
  const double s5 = sums[5] * kOneSixtieth;
  const double s6 = sums[6] * kOneSixtieth;
  const double s7 = sums[7] * kOneHundredTwentieth;
  const double s8 = sums[8] * kOneHundredTwentieth;
  const double s9 = sums[9] * kOneHundredTwentieth;

  // The centroid is the scaled first moment divided by the scaled volume, by
  // true division, and the inertia uses these rounded quotients.
  const double cx = s1 / s0;
  const double cy = s2 / s0;
  const double cz = s3 / s0;

  out[kVolume] = s0;
  out[kCentroidX] = cx;
  out[kCentroidY] = cy;
  out[kCentroidZ] = cz;
  out[kInertiaXX] = (s5 + s6) - (cy * cy + cz * cz) * s0;
  out[kInertiaYY] = (s4 + s6) - (cx * cx + cz * cz) * s0;
  out[kInertiaZZ] = (s4 + s5) - (cx * cx + cy * cy) * s0;
  // An exact negation, so that a difference of exactly zero gives -0.0.
  out[kInertiaXY] = -(s7 - (cx * s0) * cy);
  out[kInertiaYZ] = -(s8 - (cy * s0) * cz);
  out[kInertiaZX] = -(s9 - (cz * s0) * cx);
}

void computeMassProperties(std::uint64_t n, const double* P0, const double* P1,
                           const double* P2, double* out) {
  double sums[10];
  cpu::fastestOf(kMassPropertySumsPaths).accumulate(n, P0, P1, P2, sums);
  finishMassProperties(sums, out);
}

void computeIndexedMassProperties(std::uint64_t n, const double* vertices, std::uint64_t vertexCount,
                                  const double* F, double* out) {
  double sums[10];
  cpu::fastestOf(kMassPropertySumsPaths).accumulateIndexed(n, vertices, vertexCount, F, sums);
  finishMassProperties(sums, out);
}
