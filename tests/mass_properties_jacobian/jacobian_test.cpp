#include "jacobian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "bits.h"
#include "jacobian_inputs.h"
#include "mass_properties.h"
#include "test_meshes.h"

namespace {

using testmesh::IndexedMesh;
using testmesh::Point;

IndexedMesh perturbedIcosahedron(unsigned seed) {
  return testmesh::perturbed(testmesh::translated(testmesh::icosahedron(), {0.3, -1.7, 2.2}), 0.05, seed);
}

std::vector<Point> randomDirections(std::size_t count, unsigned seed) {
  std::mt19937_64 generator(seed);
  std::uniform_real_distribution<double> component(-1.0, 1.0);
  std::vector<Point> directions(count);
  for (Point& d : directions)
    for (double& c : d) c = component(generator);
  return directions;
}

MassProperties independentMassProperties(const IndexedMesh& mesh) {
  const testmesh::CornerMatrices corners = testmesh::cornersOf(mesh);
  MassProperties out;
  computeMassProperties(corners.n, corners.P0.data(), corners.P1.data(), corners.P2.data(), out.data());
  return out;
}

// The mass properties of the moved meshes come from the independent kernel.
// Central differences at h = 1e-5 agree with exact derivatives to about 1e-9
// of a row's largest entry at best: the inertia is a difference of second
// moments some ten times larger, whose rounding, divided by h, dominates
// (measured up to 3e-9 here). The bound allows 1e-8; the exact identities
// below catch the sign and index faults that a central difference could blur.
TEST(Jacobian, ColumnsMatchCentralDifferencesOfTheMassProperties) {
  const IndexedMesh mesh = perturbedIcosahedron(3);
  const testmesh::JacobianResults results = testmesh::jacobianResultsOf(testmesh::jacobianInputsOf(mesh));
  const std::vector<double> differences = testmesh::centralDifferences(mesh, 1e-5, independentMassProperties);

  const std::array<double, 10> rowScale = testmesh::largestPerRow(results.jacobian);
  for (std::size_t e = 0; e < results.jacobian.size(); ++e) {
    ASSERT_GT(rowScale[e % 10], 0.05);
    EXPECT_NEAR(results.jacobian[e], differences[e], 1e-8 * rowScale[e % 10])
        << "row " << e % 10 << ", column " << e / 10;
  }
  // The mass properties themselves agree with the independent kernel to
  // rounding.
  const MassProperties independent = independentMassProperties(mesh);
  for (int r = 0; r < 10; ++r) EXPECT_NEAR(results.massProperties[r], independent[r], 1e-13) << "entry " << r;
}

// Vertices 1 = (0,0,0), 2 = (1,0,0), 3 = (0,1,0), 4 = (0,0,1); the closed-form
// values, within rounding.
TEST(Jacobian, UnitTetrahedronColumnsAndDirectionalDerivative) {
  std::vector<Point> directions(4, Point{0, 0, 0});
  directions[3] = {1, 1, 1};
  const testmesh::JacobianResults results =
      testmesh::jacobianResultsOf(testmesh::jacobianInputsOf(testmesh::unitTetrahedron(), directions));

  const double tolerance = 1e-15;
  const double massProperties[10] = {1.0 / 6,  0.25,     0.25,      0.25,      1.0 / 80,
                                     1.0 / 80, 1.0 / 80, 1.0 / 480, 1.0 / 480, 1.0 / 480};
  const double vertex1x[10] = {-1.0 / 6, 0.25, 0, 0, -1.0 / 80, -1.0 / 60, -1.0 / 60, 0, -1.0 / 480, 0};
  const double vertex2y[10] = {0, 0, 0.25, 0, -1.0 / 240, 0, -1.0 / 240, -1.0 / 160, 1.0 / 480, 0};
  const double vertex4z[10] = {1.0 / 6, 0, 0, 0.25, 1.0 / 40, 1.0 / 40, 1.0 / 80, 1.0 / 480, 1.0 / 240, 1.0 / 240};
  const double vertex4along111[10] = {1.0 / 6,  0.25,      0.25,      0.25,       1.0 / 48,
                                      1.0 / 48, 1.0 / 240, 1.0 / 160, -1.0 / 480, -1.0 / 480};
  for (int r = 0; r < 10; ++r) {
    EXPECT_NEAR(results.massProperties[r], massProperties[r], tolerance) << "entry " << r;
    EXPECT_NEAR(results.jacobian[r + 10 * 0], vertex1x[r], tolerance) << "row " << r;
    EXPECT_NEAR(results.jacobian[r + 10 * 4], vertex2y[r], tolerance) << "row " << r;
    EXPECT_NEAR(results.jacobian[r + 10 * 11], vertex4z[r], tolerance) << "row " << r;
    EXPECT_NEAR(results.directional[r + 10 * 3], vertex4along111[r], tolerance) << "row " << r;
    for (int v = 0; v < 3; ++v) EXPECT_EQ(bits::of(results.directional[r + 10 * v]), bits::of(0.0));
  }
}

// Moving every vertex along the same unit axis moves the centroid along it at
// unit rate and leaves the volume and the inertia about the centroid.
TEST(Jacobian, CommonShiftMovesOnlyTheCentroid) {
  const IndexedMesh mesh = perturbedIcosahedron(5);
  for (int c = 0; c < 3; ++c) {
    Point axis{0, 0, 0};
    axis[c] = 1;
    const testmesh::JacobianResults results = testmesh::jacobianResultsOf(
        testmesh::jacobianInputsOf(mesh, std::vector<Point>(mesh.vertices.size(), axis)));
    for (int r = 0; r < 10; ++r) {
      double total = 0;
      for (std::size_t v = 0; v < mesh.vertices.size(); ++v) total += results.directional[r + 10 * v];
      EXPECT_NEAR(total, r == kCentroidX + c ? 1.0 : 0.0, 1e-13) << "row " << r << ", axis " << c;
    }
  }
}

TEST(Jacobian, ReversalNegatesVolumeAndInertiaAndKeepsTheCentroid) {
  const IndexedMesh mesh = perturbedIcosahedron(7);
  const testmesh::JacobianResults forward = testmesh::jacobianResultsOf(testmesh::jacobianInputsOf(mesh));
  const testmesh::JacobianResults backward =
      testmesh::jacobianResultsOf(testmesh::jacobianInputsOf(testmesh::reversed(mesh)));
  auto sign = [](int r) { return r >= kCentroidX && r <= kCentroidZ ? 1.0 : -1.0; };
  for (int r = 0; r < 10; ++r)
    EXPECT_NEAR(backward.massProperties[r], sign(r) * forward.massProperties[r], 1e-13) << "entry " << r;
  for (std::size_t e = 0; e < forward.jacobian.size(); ++e)
    EXPECT_NEAR(backward.jacobian[e], sign(static_cast<int>(e % 10)) * forward.jacobian[e], 1e-12)
        << "row " << e % 10 << ", column " << e / 10;
}

// Each entry is the x, y and z terms added in that order to +0.0, with N read
// column-major (N(v, c) at v + c V); a zero direction gives +0.0 even where the
// terms are -0.0, and a non-finite direction spoils its own column only.
TEST(Jacobian, ProjectionContractsEachVertexBlockWithItsDirection) {
  const IndexedMesh mesh = perturbedIcosahedron(11);
  std::vector<Point> directions = randomDirections(mesh.vertices.size(), 2);
  directions[4] = {0, 0, 0};
  directions[7] = {std::numeric_limits<double>::infinity(), 0.5, -0.25};
  const testmesh::JacobianResults results = testmesh::jacobianResultsOf(testmesh::jacobianInputsOf(mesh, directions));

  for (std::size_t v = 0; v < mesh.vertices.size(); ++v)
    for (int r = 0; r < 10; ++r) {
      const double* block = &results.jacobian[30 * v];
      const double expected = ((0.0 + block[r] * directions[v][0]) + block[10 + r] * directions[v][1]) +
                              block[20 + r] * directions[v][2];
      EXPECT_EQ(bits::of(results.directional[r + 10 * v]), bits::of(expected)) << "row " << r << ", vertex " << v;
      if (v == 4) {
        EXPECT_EQ(bits::of(results.directional[r + 10 * v]), bits::of(0.0));
      }
      EXPECT_EQ(std::isfinite(results.directional[r + 10 * v]), v != 7) << "row " << r << ", vertex " << v;
    }

  // A direction with a negative zero against a positive entry makes every
  // term -0.0; only the +0.0 start turns the entry into +0.0.
  const double jacobian[30] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  const double negativeZeros[3] = {-0.0, -0.0, -0.0};
  double directional[10];
  projectJacobian(jacobian, 1, negativeZeros, directional);
  for (double entry : directional) EXPECT_EQ(bits::of(entry), bits::of(0.0));
}

// Sums chosen so that every step is exact: cx = 2, cy = -1, cz = 3.
TEST(Jacobian, FinalisationFromExactSumsAndFromZeroVolume) {
  const RawIntegrals sums = {8, 16, -8, 24, 40, 20, 100, 5, -3, 48};
  double out[10];
  finaliseMassProperties(sums, out);
  // Ixx = (100 + 20) - (1 + 9) 8, Iyy = (100 + 40) - (4 + 9) 8,
  // Izz = (20 + 40) - (4 + 1) 8, Ixy = -(5 - 16 (-1)), Iyz = -(-3 - (-8) 3),
  // Izx = -(48 - 24 * 2) = -(+0.0).
  const double expected[10] = {8, 2, -1, 3, 40, 36, 20, -21, -21, -0.0};
  for (int r = 0; r < 10; ++r) EXPECT_EQ(bits::of(out[r]), bits::of(expected[r])) << "entry " << r;

  finaliseMassProperties({0, 0, 1, -1, 1, 1, 1, 1, 1, 1}, out);
  EXPECT_EQ(bits::of(out[kVolume]), bits::of(0.0));
  EXPECT_TRUE(std::isnan(out[kCentroidX]));
  EXPECT_EQ(out[kCentroidY], HUGE_VAL);
  EXPECT_EQ(out[kCentroidZ], -HUGE_VAL);
  for (int r = kInertiaXX; r <= kInertiaZX; ++r) EXPECT_TRUE(std::isnan(out[r])) << "entry " << r;
}

TEST(Jacobian, NoTrianglesGiveZeroThenNaNAndNoVerticesTouchNothing) {
  testmesh::JacobianInputs inputs;
  inputs.vertexCount = 2;
  inputs.N = {1, 2, 3, 4, 5, 6};
  const testmesh::JacobianResults empty = testmesh::jacobianResultsOf(inputs);
  EXPECT_EQ(bits::of(empty.massProperties[kVolume]), bits::of(0.0));
  for (int r = 1; r < 10; ++r) EXPECT_TRUE(std::isnan(empty.massProperties[r])) << "entry " << r;
  for (int column = 0; column < 6; ++column) {
    EXPECT_EQ(bits::of(empty.jacobian[10 * column]), bits::of(0.0));
    for (int r = 1; r < 10; ++r) EXPECT_TRUE(std::isnan(empty.jacobian[r + 10 * column]));
  }
  for (int v = 0; v < 2; ++v) {
    EXPECT_EQ(bits::of(empty.directional[10 * v]), bits::of(0.0));
    for (int r = 1; r < 10; ++r) EXPECT_TRUE(std::isnan(empty.directional[r + 10 * v]));
  }

  // With no vertices the conversion and the projection have no columns; the
  // sentinel after where a first column would be stays as it was.
  double sentinel[10] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
  normaliseJacobian(sentinel, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  projectJacobian(sentinel, 0, nullptr, sentinel);
  for (double entry : sentinel) EXPECT_EQ(entry, 7.0);
}

}  // namespace
