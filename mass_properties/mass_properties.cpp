#include "mass_properties.h"

#include "triangle_subexpressions.h"

namespace {

// The doubles nearest 1/6, 1/24, 1/60 and 1/120, applied by multiplication:
// dividing by 6, 24, 60 or 120 instead changes the last bit of some results.
constexpr double kOneSixth = 0x1.5555555555555p-3;
constexpr double kOneTwentyFourth = 0x1.5555555555555p-5;
constexpr double kOneSixtieth = 0x1.1111111111111p-6;
constexpr double kOneHundredTwentieth = 0x1.1111111111111p-7;

}  // namespace

void computeMassProperties(std::uint64_t n, const double* P0, const double* P1,
                           const double* P2, double* out) {
  const CornerMatrix corner0{P0, n}, corner1{P1, n}, corner2{P2, n};

  // The sums start at +0.0 so that an empty mesh yields a volume of +0.0, and
  // they are plain running sums in triangle order so that every build gives
  // the same bits.
  double u0 = 0.0, u1 = 0.0, u2 = 0.0, u3 = 0.0, u4 = 0.0;
  double u5 = 0.0, u6 = 0.0, u7 = 0.0, u8 = 0.0, u9 = 0.0;

  for (std::uint64_t i = 0; i < n; ++i) {
    const double x0 = corner0(i, 0), y0 = corner0(i, 1), z0 = corner0(i, 2);
    const double x1 = corner1(i, 0), y1 = corner1(i, 1), z1 = corner1(i, 2);
    const double x2 = corner2(i, 0), y2 = corner2(i, 1), z2 = corner2(i, 2);

    const triangle::Normal d = triangle::edgeFormNormal(x0, y0, z0, x1, y1, z1, x2, y2, z2);
    const triangle::CoordinateSums x = triangle::coordinateSums(x0, x1, x2);
    const triangle::CoordinateSums y = triangle::coordinateSums(y0, y1, y2);
    const triangle::CoordinateSums z = triangle::coordinateSums(z0, z1, z2);

    u0 = u0 + d.d0 * x.f1;
    u1 = u1 + d.d0 * x.f2;
    u2 = u2 + d.d1 * y.f2;
    u3 = u3 + d.d2 * z.f2;
    u4 = u4 + d.d0 * x.f3;
    u5 = u5 + d.d1 * y.f3;
    u6 = u6 + d.d2 * z.f3;
    u7 = u7 + d.d0 * ((y0 * x.g0 + y1 * x.g1) + y2 * x.g2);
    u8 = u8 + d.d1 * ((z0 * y.g0 + z1 * y.g1) + z2 * y.g2);
    u9 = u9 + d.d2 * ((x0 * z.g0 + x1 * z.g1) + x2 * z.g2);
  }

  const double s0 = u0 * kOneSixth;
  const double s1 = u1 * kOneTwentyFourth;
  const double s2 = u2 * kOneTwentyFourth;
  const double s3 = u3 * kOneTwentyFourth;
  const double s4 = u4 * kOneSixtieth;
  const double s5 = u5 * kOneSixtieth;
  const double s6 = u6 * kOneSixtieth;
  const double s7 = u7 * kOneHundredTwentieth;
  const double s8 = u8 * kOneHundredTwentieth;
  const double s9 = u9 * kOneHundredTwentieth;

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
