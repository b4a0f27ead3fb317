#include "triangle_derivatives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bits.h"
#include "jacobian_inputs.h"
#include "test_meshes.h"
#include "triangle_subexpressions.h"

namespace {

using testmesh::IndexedMesh;

struct RawResult {
  RawIntegrals sums;
  std::vector<double> jacobian;  // 10 x 3V
};

RawResult rawResultOf(const testmesh::JacobianInputs& in) {
  RawResult out;
  out.sums.fill(-12345.0);  // every sum must be written
  out.jacobian.assign(30 * static_cast<std::size_t>(in.vertexCount), 0.0);
  accumulateTriangleDerivatives(static_cast<std::int32_t>(in.corners.n), in.corners.P0.data(),
                                in.corners.P1.data(), in.corners.P2.data(), in.F.data(),
                                in.vertexCount, out.jacobian.data(), out.sums);
  return out;
}

RawResult rawResultOf(const IndexedMesh& mesh) { return rawResultOf(testmesh::jacobianInputsOf(mesh)); }

// A closed mesh with coordinates of order 1, away from the origin, every
// vertex used.
IndexedMesh perturbedIcosahedron(unsigned seed) {
  return testmesh::perturbed(testmesh::translated(testmesh::icosahedron(), {0.3, -1.7, 2.2}), 0.05, seed);
}

// Plausible ways to get the sums' last bits wrong.
enum class SumFault {
  kNone,
  kReciprocalScale,       // multiplying by 1/6 ... 1/120 instead of dividing
  kEdgeFormNormal,        // the edge-form normal in every term
  kRegroupedPolynomials,  // the mass-properties kernel's groupings of the polynomials
};

// The ten sums evaluated step by step from their table, each term divided by
// its divisor before it is added.
RawIntegrals sumTable(const testmesh::CornerMatrices& c, SumFault fault) {
  double s[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::uint64_t n = c.n;
  for (std::uint64_t i = 0; i < n; ++i) {
    const double x0 = c.P0[i], y0 = c.P0[i + n], z0 = c.P0[i + 2 * n];
    const double x1 = c.P1[i], y1 = c.P1[i + n], z1 = c.P1[i + 2 * n];
    const double x2 = c.P2[i], y2 = c.P2[i + n], z2 = c.P2[i + 2 * n];
    const double a1 = x1 - x0, b1 = y1 - y0, c1 = z1 - z0;
    const double a2 = x2 - x0, b2 = y2 - y0, c2 = z2 - z0;
    const double d0 = b1 * c2 - b2 * c1, d1 = a2 * c1 - a1 * c2, d2 = a1 * b2 - a2 * b1;
    double D0 = y0 * (z1 - z2) + y2 * (z0 - z1) + y1 * (z2 - z0);
    double D1 = x1 * (z0 - z2) + x2 * (z1 - z0) + x0 * (z2 - z1);
    double D2 = x0 * (y1 - y2) + x2 * (y0 - y1) + x1 * (y2 - y0);
    if (fault == SumFault::kEdgeFormNormal) D0 = d0, D1 = d1, D2 = d2;

    auto square = [](double w) { return w * w; };
    auto quadratic = [&](double w0, double w1, double w2) {
      return w0 * w1 + square(w0) + square(w1) + w0 * w2 + w1 * w2 + square(w2);
    };
    auto cubic = [&](double w0, double w1, double w2) {
      return square(w1) * w1 + square(w0) * w0 + square(w1) * w2 + square(w2) * w1 +
             square(w2) * w2 + square(w0) * (w1 + w2) + (square(w1) + w1 * w2 + square(w2)) * w0;
    };
    auto product = [&](double a0, double a1, double a2, double b0, double b1, double b2) {
      return square(a0) * (3 * b0 + b1 + b2) + square(a1) * (3 * b1 + b0 + b2) +
             square(a2) * (b0 + b1 + 3 * b2) + (a1 * a2) * (2 * (b1 + b2) + b0) +
             a0 * (a1 * (2 * b0 + 2 * b1 + b2) + a2 * (2 * b0 + b1 + 2 * b2));
    };
    const double g2z = z0 * z1 + square(z0) + square(z1) + 2 * z0 * z2 + 2 * z1 * z2 + 3 * square(z2);
    const double g1z = 2 * z0 * z1 + square(z0) + 3 * square(z1) + z0 * z2 + 2 * z1 * z2 + square(z2);
    const double g0z = 3 * square(z0) + square(z1) + z1 * z2 + square(z2) + 2 * z0 * (z1 + z2);

    double polynomial[10] = {x0 + x1 + x2,
                             quadratic(x0, x1, x2),
                             quadratic(y0, y1, y2),
                             quadratic(z0, z1, z2),
                             cubic(x0, x1, x2),
                             cubic(y0, y1, y2),
                             cubic(z0, z1, z2),
                             product(x0, x1, x2, y0, y1, y2),
                             product(y0, y1, y2, z0, z1, z2),
                             x2 * g2z + x1 * g1z + x0 * g0z};
    if (fault == SumFault::kRegroupedPolynomials) {
      const triangle::CoordinateSums x = triangle::coordinateSums(x0, x1, x2);
      const triangle::CoordinateSums y = triangle::coordinateSums(y0, y1, y2);
      const triangle::CoordinateSums z = triangle::coordinateSums(z0, z1, z2);
      const double regrouped[10] = {x.f1, x.f2, y.f2, z.f2, x.f3, y.f3, z.f3,
                                    (y0 * x.g0 + y1 * x.g1) + y2 * x.g2,
                                    (z0 * y.g0 + z1 * y.g1) + z2 * y.g2,
                                    (x0 * z.g0 + x1 * z.g1) + x2 * z.g2};
      std::copy(regrouped, regrouped + 10, polynomial);
    }

    const double normal[10] = {d0, d0, d1, d2, D0, D1, D2, D0, D1, D2};
    const double divisor[10] = {6, 24, 24, 24, 60, 60, 60, 120, 120, 120};
    for (int r = 0; r < 10; ++r) {
      const double term = normal[r] * polynomial[r];
      s[r] = s[r] + (fault == SumFault::kReciprocalScale ? term * (1 / divisor[r]) : term / divisor[r]);
    }
  }
  RawIntegrals sums;
  std::copy(s, s + 10, sums.begin());
  return sums;
}

TEST(TriangleDerivatives, SumsMatchTheirTableBitForBit) {
  // Which sums each fault can change; over the meshes below every one of
  // them must show, so that a bit-exact match proves the order of evaluation.
  const std::vector<std::pair<SumFault, std::vector<int>>> faults = {
      {SumFault::kReciprocalScale, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {SumFault::kEdgeFormNormal, {4, 5, 6, 7, 8, 9}},
      {SumFault::kRegroupedPolynomials, {1, 2, 3, 4, 5, 6, 7, 8, 9}}};
  std::vector<std::vector<bool>> shown(faults.size(), std::vector<bool>(10, false));

  for (unsigned seed = 1; seed <= 16; ++seed) {
    const IndexedMesh mesh = perturbedIcosahedron(seed);
    const testmesh::CornerMatrices corners = testmesh::cornersOf(mesh);
    const RawIntegrals pass = rawResultOf(mesh).sums;
    const RawIntegrals expected = sumTable(corners, SumFault::kNone);
    for (int r = 0; r < 10; ++r)
      EXPECT_EQ(bits::of(pass[r]), bits::of(expected[r])) << "sum " << r << ", seed " << seed;
    for (std::size_t f = 0; f < faults.size(); ++f) {
      const RawIntegrals faulty = sumTable(corners, faults[f].first);
      for (int r = 0; r < 10; ++r) shown[f][r] = shown[f][r] || bits::of(faulty[r]) != bits::of(expected[r]);
    }
  }
  for (std::size_t f = 0; f < faults.size(); ++f)
    for (int r : faults[f].second) EXPECT_TRUE(shown[f][r]) << "fault " << f << " never changes sum " << r;
}

// Vertices 1 = (0,0,0), 2 = (1,0,0), 3 = (0,1,0), 4 = (0,0,1): the closed-form
// integrals and their derivatives, within rounding.
TEST(TriangleDerivatives, UnitTetrahedronSumsAndColumns) {
  const RawResult raw = rawResultOf(testmesh::unitTetrahedron());
  const double expectedSums[10] = {1.0 / 6,  1.0 / 24, 1.0 / 24,  1.0 / 24,  1.0 / 60,
                                   1.0 / 60, 1.0 / 60, 1.0 / 120, 1.0 / 120, 1.0 / 120};
  for (int r = 0; r < 10; ++r) EXPECT_LE(bits::ulpDistance(raw.sums[r], expectedSums[r]), 2u) << "sum " << r;

  auto entry = [&](int r, int column) { return raw.jacobian[r + 10 * column]; };
  const double tolerance = 1e-15;
  // The volume's derivatives: the inward corner pulls back along all three
  // axes, each other corner pushes out along its own axis only.
  const double volumeRow[12] = {-1.0 / 6, -1.0 / 6, -1.0 / 6, 1.0 / 6, 0, 0, 0, 1.0 / 6, 0, 0, 0, 1.0 / 6};
  for (int column = 0; column < 12; ++column)
    EXPECT_NEAR(entry(0, column), volumeRow[column], tolerance) << "column " << column;
  // Raising the apex (0,0,1) to height h scales the integrals as h, h^2 or h^3.
  const double apexZ[10] = {1.0 / 6,  1.0 / 24, 1.0 / 24, 1.0 / 12,  1.0 / 60,
                            1.0 / 60, 1.0 / 20, 1.0 / 120, 1.0 / 60, 1.0 / 60};
  for (int r = 0; r < 10; ++r) EXPECT_NEAR(entry(r, 11), apexZ[r], tolerance) << "row " << r;
}

// Central differences at h = 1e-5 carry a truncation error of h^2/6 times a
// third derivative of order 10 and a rounding error of sums up to about 13 of
// some 1e-16 * 13 / h: together about 1e-10 of the row's largest entry here.
// The bound allows 1e-8 of it; the exact identities below catch the sign and
// index faults that a central difference could blur.
TEST(TriangleDerivatives, ColumnsMatchCentralDifferencesOfTheSums) {
  const IndexedMesh mesh = perturbedIcosahedron(3);
  const RawResult raw = rawResultOf(mesh);
  const std::vector<double> differences = testmesh::centralDifferences(
      mesh, 1e-5, [](const IndexedMesh& moved) { return rawResultOf(moved).sums; });

  const std::array<double, 10> rowScale = testmesh::largestPerRow(raw.jacobian);
  for (std::size_t e = 0; e < raw.jacobian.size(); ++e) {
    ASSERT_GT(rowScale[e % 10], 0.1);
    EXPECT_NEAR(raw.jacobian[e], differences[e], 1e-8 * rowScale[e % 10]) << "row " << e % 10 << ", column " << e / 10;
  }
}

// Shifting every vertex by t along one axis leaves the volume, moves each
// first moment at the rate of the volume and each second moment at the rate
// of the first moments: d/dt of the integral of (x + t)^2 is 2 S1, of
// (x + t) y is S2, and so on.
TEST(TriangleDerivatives, CommonShiftSumsToTheMomentsBelow) {
  const IndexedMesh mesh = perturbedIcosahedron(5);
  const RawResult raw = rawResultOf(mesh);
  const RawIntegrals& s = raw.sums;
  const double expected[3][10] = {{0, s[0], 0, 0, 2 * s[1], 0, 0, s[2], 0, s[3]},
                                  {0, 0, s[0], 0, 0, 2 * s[2], 0, s[1], s[3], 0},
                                  {0, 0, 0, s[0], 0, 0, 2 * s[3], 0, s[2], s[1]}};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 10; ++r) {
      double total = 0;
      for (std::size_t v = 0; v < mesh.vertices.size(); ++v) total += raw.jacobian[r + 10 * (3 * v + c)];
      EXPECT_NEAR(total, expected[c][r], 1e-12) << "row " << r << ", coordinate " << c;
    }
}

TEST(TriangleDerivatives, ReversalNegatesEverySumAndEntry) {
  const IndexedMesh mesh = perturbedIcosahedron(7);
  const RawResult forward = rawResultOf(mesh);
  const RawResult backward = rawResultOf(testmesh::reversed(mesh));
  for (int r = 0; r < 10; ++r) EXPECT_NEAR(backward.sums[r], -forward.sums[r], 1e-13) << "sum " << r;
  for (std::size_t e = 0; e < forward.jacobian.size(); ++e)
    EXPECT_NEAR(backward.jacobian[e], -forward.jacobian[e], 1e-13) << "entry " << e;
}

// One triangle whose corners are three distinct points; naming vertex 1 at
// several corners must add those corners' entries into vertex 1's columns, in
// corner order, exactly as if they were summed by hand.
TEST(TriangleDerivatives, AVertexNamedTwiceReceivesBothCornersInCornerOrder) {
  const IndexedMesh triangle{{{0.3, -0.2, 1.1}, {1.4, 0.6, 0.9}, {-0.5, 1.2, 0.4}}, {{0, 1, 2}}};
  testmesh::JacobianInputs distinct = testmesh::jacobianInputsOf(triangle);
  const RawResult separate = rawResultOf(distinct);
  auto block = [](const RawResult& raw, int vertex, int e) { return raw.jacobian[30 * vertex + e]; };

  testmesh::JacobianInputs twice = distinct;
  twice.F = {1, 1, 2};  // corners 0 and 1 both name vertex 1, corner 2 names vertex 2
  const RawResult doubled = rawResultOf(twice);
  testmesh::JacobianInputs thrice = distinct;
  thrice.F = {1, 1, 1};
  const RawResult tripled = rawResultOf(thrice);

  for (int e = 0; e < 30; ++e) {
    EXPECT_EQ(bits::of(block(doubled, 0, e)), bits::of(block(separate, 0, e) + block(separate, 1, e))) << e;
    EXPECT_EQ(bits::of(block(doubled, 1, e)), bits::of(block(separate, 2, e))) << e;
    EXPECT_EQ(bits::of(block(doubled, 2, e)), bits::of(0.0)) << e;
    const double inCornerOrder = (block(separate, 0, e) + block(separate, 1, e)) + block(separate, 2, e);
    EXPECT_EQ(bits::of(block(tripled, 0, e)), bits::of(inCornerOrder)) << e;
  }
  for (int r = 0; r < 10; ++r) {
    EXPECT_EQ(bits::of(doubled.sums[r]), bits::of(separate.sums[r])) << "the sums ignore F";
    EXPECT_EQ(bits::of(tripled.sums[r]), bits::of(separate.sums[r])) << "the sums ignore F";
  }
}

TEST(TriangleDerivatives, UnnamedVerticesKeepZeroColumnsAndNoTrianglesGiveZeroSums) {
  IndexedMesh mesh = perturbedIcosahedron(9);
  mesh.vertices.push_back({5, 5, 5});  // named by no triangle
  const RawResult raw = rawResultOf(mesh);
  for (int e = 0; e < 30; ++e) EXPECT_EQ(bits::of(raw.jacobian[30 * 12 + e]), bits::of(0.0)) << e;

  std::vector<double> untouched(60, 0.0);
  RawIntegrals sums;
  sums.fill(-1.0);
  accumulateTriangleDerivatives(0, nullptr, nullptr, nullptr, nullptr, 2, untouched.data(), sums);
  for (int r = 0; r < 10; ++r) EXPECT_EQ(bits::of(sums[r]), bits::of(0.0)) << "sum " << r;
  for (double entry : untouched) EXPECT_EQ(bits::of(entry), bits::of(0.0));
}

}  // namespace
