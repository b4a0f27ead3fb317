#include "mass_properties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "bits.h"
#include "test_meshes.h"

namespace {

MassProperties massPropertiesOf(const testmesh::IndexedMesh& mesh) {
  const testmesh::CornerMatrices corners = testmesh::cornersOf(mesh);
  MassProperties out;
  out.fill(-12345.0);  // every entry must be overwritten
  computeMassProperties(corners.n, corners.P0.data(), corners.P1.data(), corners.P2.data(),
                        out.data());
  return out;
}

// The unit cube's exact result: its inertia is one unit in the last place
// below the double nearest 1/6, and its products of inertia are an exact zero
// difference, negated.
TEST(MassPropertiesKernel, UnitCubeIsExactInEveryTriangleOrderAndDiagonalChoice) {
  const double inertia = bits::fromPattern(0x3FC5555555555554);
  const std::uint64_t expected[10] = {
      bits::of(1.0),     bits::of(0.5),     bits::of(0.5),     bits::of(0.5),
      bits::of(inertia), bits::of(inertia), bits::of(inertia), bits::of(-0.0),
      bits::of(-0.0),    bits::of(-0.0)};

  std::vector<std::vector<int>> faceOrders = {{0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}};
  std::vector<int> shuffled = {0, 1, 2, 3, 4, 5};
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  faceOrders.push_back(shuffled);

  for (const auto& order : faceOrders) {
    for (unsigned diagonals = 0; diagonals < 64; ++diagonals) {
      const MassProperties m = massPropertiesOf(testmesh::box({0, 0, 0}, {1, 1, 1}, diagonals, order));
      for (int r = 0; r < 10; ++r)
        ASSERT_EQ(bits::of(m[r]), expected[r]) << "entry " << r << ", diagonals " << diagonals;
    }
  }
}

TEST(MassPropertiesKernel, NoTrianglesGivePositiveZeroVolumeAndNaN) {
  MassProperties m;
  m.fill(1.0);
  computeMassProperties(0, nullptr, nullptr, nullptr, m.data());
  EXPECT_EQ(bits::of(m[kVolume]), bits::of(0.0));
  for (int r = 1; r < 10; ++r) EXPECT_TRUE(std::isnan(m[r])) << "entry " << r;
}

TEST(MassPropertiesKernel, SingleFlatTriangleGivesZeroVolumeWithoutError) {
  testmesh::IndexedMesh triangle{{{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {{0, 1, 2}}};
  const MassProperties m = massPropertiesOf(triangle);
  EXPECT_EQ(bits::of(m[kVolume]), bits::of(0.0));
  EXPECT_TRUE(std::isnan(m[kCentroidX]));
  EXPECT_TRUE(std::isnan(m[kCentroidY]));
  EXPECT_EQ(m[kCentroidZ], HUGE_VAL);
  for (int r = kInertiaXX; r <= kInertiaZX; ++r) EXPECT_TRUE(std::isnan(m[r])) << "entry " << r;
}

// Exact values as the closed-form integrals give them, each within one unit in
// the last place of the double nearest.
TEST(MassPropertiesKernel, UnitTetrahedronAndItsReversal) {
  const MassProperties forward = massPropertiesOf(testmesh::unitTetrahedron());
  const MassProperties backward = massPropertiesOf(testmesh::reversed(testmesh::unitTetrahedron()));
  const double expected[10] = {1.0 / 6,  0.25,      0.25,      0.25,     1.0 / 80,
                               1.0 / 80, 1.0 / 80,  1.0 / 480, 1.0 / 480, 1.0 / 480};
  for (int r = 0; r < 10; ++r) {
    EXPECT_LE(bits::ulpDistance(forward[r], expected[r]), 1u) << "entry " << r;
    // Reversal negates volume and inertia and keeps the centroid; the two
    // meshes sum their corners in other orders, so they agree to rounding.
    const bool keepsSign = r >= kCentroidX && r <= kCentroidZ;
    EXPECT_LE(bits::ulpDistance(backward[r], keepsSign ? expected[r] : -expected[r]), 2u)
        << "entry " << r;
  }
}

// The box [1.3, 3.3] x [-2.1, -1.1] x [0.7, 4.7]: side lengths 2, 1, 4.
TEST(MassPropertiesKernel, OffsetBoxAndTranslationInvariance) {
  const testmesh::IndexedMesh boxMesh = testmesh::box({1.3, -2.1, 0.7}, {3.3, -1.1, 4.7});
  const MassProperties m = massPropertiesOf(boxMesh);
  const double expected[10] = {8, 2.3, -1.6, 2.7, 8.0 * 17 / 12, 8.0 * 20 / 12, 8.0 * 5 / 12, 0, 0, 0};
  // The inertia is a difference of second moments about the origin of up to
  // about 90, so its rounding error is a few units of 90's last place.
  const double tolerance = 1e-12;
  for (int r = 0; r < 10; ++r) EXPECT_NEAR(m[r], expected[r], tolerance) << "entry " << r;

  const MassProperties moved = massPropertiesOf(testmesh::translated(boxMesh, {-10.5, 7.25, 3.0}));
  EXPECT_NEAR(moved[kVolume], 8.0, tolerance);
  EXPECT_NEAR(moved[kCentroidX], 2.3 - 10.5, tolerance);
  EXPECT_NEAR(moved[kCentroidY], -1.6 + 7.25, tolerance);
  EXPECT_NEAR(moved[kCentroidZ], 2.7 + 3.0, tolerance);
  // Further from the origin the second moments grow to about 600.
  for (int r = kInertiaXX; r <= kInertiaZX; ++r) EXPECT_NEAR(moved[r], m[r], 1e-10) << "entry " << r;
}

// A triangle chosen so that a fused multiply-add in the normal, or a
// reassociated corner sum, changes the volume's last bits; the test first
// proves that sensitivity, then that the kernel rounds every step on its own.
TEST(MassPropertiesKernel, EveryOperationIsRoundedSeparatelyInTheGivenOrder) {
  const volatile double x0 = 0.1, y0 = 0.9, z0 = 0.7;
  const volatile double x1 = 0.7, y1 = 0.1, z1 = 0.3;
  const volatile double x2 = 0.3, y2 = 1.3, z2 = 1.3;
  const volatile double b1 = y1 - y0, c1 = z1 - z0, b2 = y2 - y0, c2 = z2 - z0;
  const volatile double product1 = b1 * c2, product2 = b2 * c1;
  const volatile double d0 = product1 - product2;
  const volatile double partial = x0 + x1;
  const volatile double f1 = partial + x2;
  const volatile double term = d0 * f1;
  const volatile double separate = term * 0x1.5555555555555p-3;

  const double fusedNormal = std::fma(b1, c2, -product2);
  const volatile double reassociated = x0 + (x1 + x2);
  ASSERT_NE(bits::of(fusedNormal), bits::of(d0));
  ASSERT_NE(bits::of((fusedNormal * f1) * 0x1.5555555555555p-3), bits::of(separate));
  ASSERT_NE(bits::of((d0 * reassociated) * 0x1.5555555555555p-3), bits::of(separate));

  testmesh::IndexedMesh triangle{{{x0, y0, z0}, {x1, y1, z1}, {x2, y2, z2}}, {{0, 1, 2}}};
  EXPECT_EQ(bits::of(massPropertiesOf(triangle)[kVolume]), bits::of(separate));
}

// The closed-form evaluation written out step by step, with the reciprocal
// scales either multiplied (as the kernel must) or divided (a plausible fault).
MassProperties stepByStep(const testmesh::CornerMatrices& c, bool divideByScale) {
  double u[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::uint64_t n = c.n;
  for (std::uint64_t i = 0; i < n; ++i) {
    const double x0 = c.P0[i], y0 = c.P0[i + n], z0 = c.P0[i + 2 * n];
    const double x1 = c.P1[i], y1 = c.P1[i + n], z1 = c.P1[i + 2 * n];
    const double x2 = c.P2[i], y2 = c.P2[i + n], z2 = c.P2[i + 2 * n];
    const double a1 = x1 - x0, b1 = y1 - y0, c1 = z1 - z0;
    const double a2 = x2 - x0, b2 = y2 - y0, c2 = z2 - z0;
    const double d0 = b1 * c2 - b2 * c1, d1 = a2 * c1 - a1 * c2, d2 = a1 * b2 - a2 * b1;
    double f1[3], f2[3], f3[3], g0[3], g1[3], g2[3];
    const double w[3][3] = {{x0, x1, x2}, {y0, y1, y2}, {z0, z1, z2}};
    for (int k = 0; k < 3; ++k) {
      const double w0 = w[k][0], w1 = w[k][1], w2 = w[k][2];
      f1[k] = (w0 + w1) + w2;
      const double t2 = w0 * w0 + w1 * (w0 + w1);
      f2[k] = t2 + w2 * f1[k];
      f3[k] = (w0 * (w0 * w0) + w1 * t2) + w2 * f2[k];
      g0[k] = f2[k] + w0 * (f1[k] + w0);
      g1[k] = f2[k] + w1 * (f1[k] + w1);
      g2[k] = f2[k] + w2 * (f1[k] + w2);
    }
    u[0] += d0 * f1[0];
    u[1] += d0 * f2[0];
    u[2] += d1 * f2[1];
    u[3] += d2 * f2[2];
    u[4] += d0 * f3[0];
    u[5] += d1 * f3[1];
    u[6] += d2 * f3[2];
    u[7] += d0 * ((y0 * g0[0] + y1 * g1[0]) + y2 * g2[0]);
    u[8] += d1 * ((z0 * g0[1] + z1 * g1[1]) + z2 * g2[1]);
    u[9] += d2 * ((x0 * g0[2] + x1 * g1[2]) + x2 * g2[2]);
  }
  const double divisor[10] = {6, 24, 24, 24, 60, 60, 60, 120, 120, 120};
  double s[10];
  for (int r = 0; r < 10; ++r) s[r] = divideByScale ? u[r] / divisor[r] : u[r] * (1.0 / divisor[r]);
  const double cx = s[1] / s[0], cy = s[2] / s[0], cz = s[3] / s[0];
  return {s[0],
          cx,
          cy,
          cz,
          (s[5] + s[6]) - (cy * cy + cz * cz) * s[0],
          (s[4] + s[6]) - (cx * cx + cz * cz) * s[0],
          (s[4] + s[5]) - (cx * cx + cy * cy) * s[0],
          -(s[7] - (cx * s[0]) * cy),
          -(s[8] - (cy * s[0]) * cz),
          -(s[9] - (cz * s[0]) * cx)};
}

TEST(MassPropertiesKernel, MatchesTheStepByStepEvaluationBitForBit) {
  // Several perturbed meshes, so that for every entry at least one of them
  // tells multiplication by 1/k from division by k.
  bool discriminated[10] = {};
  for (unsigned seed = 1; seed <= 16; ++seed) {
    const testmesh::IndexedMesh mesh = testmesh::perturbed(
        testmesh::translated(testmesh::icosahedron(), {0.3, -1.7, 2.2}), 0.05, seed);
    const testmesh::CornerMatrices corners = testmesh::cornersOf(mesh);
    const MassProperties kernel = massPropertiesOf(mesh);
    const MassProperties expected = stepByStep(corners, false);
    const MassProperties divided = stepByStep(corners, true);
    ASSERT_GT(kernel[kVolume], 0.0) << "the icosahedron's faces must point outwards";
    for (int r = 0; r < 10; ++r) {
      EXPECT_EQ(bits::of(kernel[r]), bits::of(expected[r])) << "entry " << r << ", seed " << seed;
      discriminated[r] = discriminated[r] || bits::of(divided[r]) != bits::of(expected[r]);
    }
  }
  for (int r = 0; r < 10; ++r) EXPECT_TRUE(discriminated[r]) << "no mesh discriminates entry " << r;
}

}  // namespace
