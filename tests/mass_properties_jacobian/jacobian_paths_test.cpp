// Every instruction-set path of the triangle pass gives the reference path's
// bits on the same input: the ten sums and every entry of the matrix it adds
// into. Likewise the paths of the normalisation that follows it. Paths this
// processor cannot run are reported as skipped.

#include "triangle_derivative_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bits.h"
#include "ieee_edge_values.h"
#include "kernel_paths.h"
#include "jacobian.h"
#include "normalisation_paths.h"
#include "triangle_derivatives.h"

namespace {

// The pass's inputs: corner matrices, vertex numbers and the vertex count.
struct PassInputs {
  std::int32_t n = 0, V = 0;
  std::vector<double> P0, P1, P2, F;
};

// n triangles over V vertices drawn from `coordinate`, every vertex named
// when 3n >= V, faces in random order; each corner's coordinates are its
// vertex's, as in a real mesh.
template <typename Coordinate>
PassInputs randomMesh(std::int32_t n, std::int32_t V, std::mt19937_64& generator, Coordinate coordinate) {
  PassInputs in;
  in.n = n;
  in.V = V;
  std::vector<double> vertices(3 * static_cast<std::size_t>(V));
  for (double& c : vertices) c = coordinate();
  std::vector<int> numbers(3 * static_cast<std::size_t>(n));
  for (std::size_t e = 0; e < numbers.size(); ++e)
    numbers[e] = e < static_cast<std::size_t>(V) ? static_cast<int>(e)
                                                 : std::uniform_int_distribution<int>(0, V - 1)(generator);
  std::shuffle(numbers.begin(), numbers.end(), generator);
  std::vector<double>* P[3] = {&in.P0, &in.P1, &in.P2};
  for (int k = 0; k < 3; ++k) P[k]->resize(3 * static_cast<std::size_t>(n));
  in.F.resize(3 * static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) {
      const int v = numbers[3 * i + k];
      in.F[i + k * n] = v + 1.0;
      for (int c = 0; c < 3; ++c) (*P[k])[i + c * n] = vertices[v + c * static_cast<std::size_t>(V)];
    }
  return in;
}

// NaN results are compared as NaN only: which of two NaN operands an
// operation passes on depends on the operand order the compiler chose, and a
// NaN's payload carries no meaning here.
bool sameBits(double expected, double actual) {
  return (std::isnan(expected) && std::isnan(actual)) || bits::of(expected) == bits::of(actual);
}

struct PassResult {
  RawIntegrals sums;
  std::vector<double> matrix;
};

// The matrix starts from values of every kind (the pass only adds, and must
// add even its zero entries: -0.0 + 0.0 is +0.0).
PassResult run(TrianglePass pass, const PassInputs& in) {
  PassResult out;
  out.sums.fill(-12345.0);
  const double start[] = {0.0, -0.0, 1.5, -2.25e-3, 7.0e10};
  out.matrix.resize(30 * static_cast<std::size_t>(in.V));
  for (std::size_t e = 0; e < out.matrix.size(); ++e) out.matrix[e] = start[e % std::size(start)];
  pass(in.n, in.P0.data(), in.P1.data(), in.P2.data(), in.F.data(), in.V, out.matrix.data(), out.sums);
  return out;
}

void expectPassesAgree(TrianglePass pass, const PassInputs& in, const std::string& what) {
  const PassResult reference = run(accumulateTriangleDerivativesReference, in);
  const PassResult result = run(pass, in);
  for (int r = 0; r < 10; ++r)
    EXPECT_TRUE(sameBits(reference.sums[r], result.sums[r]))
        << what << ", sum " << r << ": " << result.sums[r] << " for " << reference.sums[r];
  int mismatches = 0;
  for (std::size_t e = 0; e < reference.matrix.size() && mismatches < 5; ++e)
    if (!sameBits(reference.matrix[e], result.matrix[e])) {
      ++mismatches;
      ADD_FAILURE() << what << ", row " << e % 10 << " of column " << e / 10 << ": " << result.matrix[e]
                    << " for " << reference.matrix[e];
    }
}

class TriangleDerivativePaths : public testing::TestWithParam<TrianglePassPath> {
 protected:
  void SetUp() override {
    if (!cpu::supports(GetParam().needs)) GTEST_SKIP() << "this processor has no " << cpu::nameOf(GetParam().needs);
  }
  void expectAgrees(const PassInputs& in, const std::string& what) {
    expectPassesAgree(GetParam().accumulate, in, what);
  }
};

TEST_P(TriangleDerivativePaths, AgreeOnRandomMeshesOfEveryCountUpToSeveralVectorWidths) {
  std::mt19937_64 generator(11);
  std::uniform_real_distribution<double> coordinate(-2.0, 2.0);
  auto pick = [&] { return coordinate(generator); };
  for (std::int32_t n = 0; n <= 17; ++n) {
    const std::int32_t V = std::max(1, 3 * n / 2);
    expectAgrees(randomMesh(n, V, generator, pick), "n = " + std::to_string(n));
  }
  // Many triangles over few vertices, so that neighbouring triangles in one
  // step name the same vertices at different corners; and a larger mesh.
  expectAgrees(randomMesh(203, 7, generator, pick), "203 triangles over 7 vertices");
  expectAgrees(randomMesh(1001, 600, generator, pick), "1001 triangles");
}

TEST_P(TriangleDerivativePaths, AgreeOnSpecialValues) {
  std::mt19937_64 generator(13);
  testvalues::EdgeValueMix coordinate(-1.0, 1.0, 0.2);
  auto pick = [&] { return coordinate(generator); };
  for (std::int32_t n : {1, 2, 3, 5, 8, 13, 64, 257})
    expectAgrees(randomMesh(n, n + 2, generator, pick), "special values, n = " + std::to_string(n));
  // Subnormal and tiny coordinates only, where the products underflow.
  std::uniform_real_distribution<double> tiny(-0x1p-1000, 0x1p-1000);
  expectAgrees(randomMesh(37, 30, generator, [&] { return tiny(generator); }), "tiny coordinates");
}

// Triangles that name one vertex at two or three corners, within a step and
// across steps: the order of the additions into a column is then all that
// fixes its bits.
TEST_P(TriangleDerivativePaths, AgreeWhereCornersShareAVertex) {
  std::mt19937_64 generator(17);
  std::uniform_real_distribution<double> coordinate(-1.5, 1.5);
  auto pick = [&] { return coordinate(generator); };
  const std::vector<std::vector<double>> numberRows = {{1, 1, 2}, {2, 1, 1}, {3, 3, 3}, {1, 2, 3},
                                                       {2, 2, 3}, {3, 2, 1}, {1, 1, 2}, {4, 3, 1}};
  for (std::int32_t n : {8, 11, 16, 19}) {
    PassInputs in = randomMesh(n, 4, generator, pick);
    for (std::int32_t i = 0; i < n; ++i)
      for (int k = 0; k < 3; ++k) in.F[i + k * n] = numberRows[i % numberRows.size()][k];
    expectAgrees(in, "repeated vertices, n = " + std::to_string(n));
  }
}

// The vertex-and-face form gathers each corner's coordinates through F: on
// the same triangles it gives the corner form's bits.
TEST_P(TriangleDerivativePaths, IndexedFormAgreesWithTheCornerForm) {
  std::mt19937_64 generator(29);
  testvalues::EdgeValueMix coordinate(-2.0, 2.0, 0.02);
  auto pick = [&] { return coordinate(generator); };
  for (std::int32_t n : {0, 1, 2, 3, 5, 9, 17, 203}) {
    const PassInputs in = randomMesh(n, n / 2 + 3, generator, pick);
    // The vertex matrix the corners were gathered from.
    std::vector<double> vertices(3 * static_cast<std::size_t>(in.V), 0.0);
    const std::vector<double>* P[3] = {&in.P0, &in.P1, &in.P2};
    for (std::int32_t i = 0; i < n; ++i)
      for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c)
          vertices[static_cast<std::size_t>(in.F[i + k * n]) - 1 + c * static_cast<std::size_t>(in.V)] =
              (*P[k])[i + c * static_cast<std::size_t>(n)];
    PassResult corners, indexed;
    corners.matrix.assign(30 * static_cast<std::size_t>(in.V), 0.0);
    indexed.matrix = corners.matrix;
    GetParam().accumulate(in.n, in.P0.data(), in.P1.data(), in.P2.data(), in.F.data(), in.V,
                          corners.matrix.data(), corners.sums);
    GetParam().accumulateIndexed(in.n, vertices.data(), in.V, in.F.data(), indexed.matrix.data(), indexed.sums);
    for (int r = 0; r < 10; ++r)
      EXPECT_TRUE(sameBits(corners.sums[r], indexed.sums[r])) << "n = " << n << ", sum " << r;
    for (std::size_t e = 0; e < indexed.matrix.size(); ++e)
      ASSERT_TRUE(sameBits(corners.matrix[e], indexed.matrix[e])) << "n = " << n << ", element " << e;
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, TriangleDerivativePaths, testing::ValuesIn(pathsBesideTheReference(kTrianglePassPaths)),
                         [](const auto& info) { return pathTestName(info.param.name); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TriangleDerivativePaths);

// The pass runs the fastest path this processor has, whichever it is.
TEST(TriangleDerivativesDispatch, GivesTheReferenceBits) {
  std::mt19937_64 generator(23);
  std::uniform_real_distribution<double> coordinate(-2.0, 2.0);
  auto pick = [&] { return coordinate(generator); };
  for (std::int32_t n : {0, 1, 6, 77})
    expectPassesAgree(accumulateTriangleDerivatives, randomMesh(n, n + 3, generator, pick),
                      "n = " + std::to_string(n));
}

// Vertex counts on both sides of whole groups of four and eight, entries,
// directions and sums of every kind (a zero volume included), with and
// without directions: each path gives the scalar path's bits, which are
// those of the conversion and the projection run one after the other, and
// leaves row 0 and everything past the last column and the last directional
// column as they were.
class NormalisationPaths : public testing::TestWithParam<NormalisationPath> {};

TEST_P(NormalisationPaths, AgreeOnEveryVertexCountAndSpecialValues) {
  if (!cpu::supports(GetParam().needs)) GTEST_SKIP() << "this processor has no " << cpu::nameOf(GetParam().needs);
  std::mt19937_64 generator(19);
  std::uniform_real_distribution<double> value(-3.0, 3.0);
  testvalues::EdgeValueMix entry(-3.0, 3.0, 0.1);
  const double sentinel = -7.75;
  for (std::int32_t V = 0; V <= 19; ++V)
    for (bool zeroVolume : {false, true}) {
      RawIntegrals sums;
      for (double& s : sums) s = value(generator);
      if (zeroVolume) sums[0] = 0.0;
      std::vector<double> raw(30 * static_cast<std::size_t>(V) + 4, sentinel);
      for (std::size_t e = 0; e + 4 < raw.size(); ++e) raw[e] = entry(generator);
      std::vector<double> directions(3 * static_cast<std::size_t>(V));
      for (double& d : directions) d = entry(generator);

      std::vector<double> expected = raw, expectedDirectional(10 * static_cast<std::size_t>(V) + 2, sentinel);
      normaliseAndProjectJacobianScalar(expected.data(), V, sums, nullptr, nullptr);
      projectJacobian(expected.data(), V, directions.data(), expectedDirectional.data());
      for (std::size_t e = 0; e < raw.size(); ++e) {
        if (e % 10 == 0 || e + 4 >= raw.size()) {
          ASSERT_TRUE(sameBits(raw[e], expected[e])) << "the untouched element " << e;
        }
      }

      for (bool project : {false, true}) {
        std::vector<double> result = raw, directional(expectedDirectional.size(), sentinel);
        GetParam().normalise(result.data(), V, sums, project ? directions.data() : nullptr, directional.data());
        for (std::size_t e = 0; e < raw.size(); ++e)
          ASSERT_TRUE(sameBits(expected[e], result[e]))
              << "V = " << V << ", element " << e << ": " << result[e] << " for " << expected[e];
        for (std::size_t e = 0; e < directional.size(); ++e)
          ASSERT_TRUE(sameBits(project ? expectedDirectional[e] : sentinel, directional[e]))
              << "V = " << V << ", projected " << project << ", directional element " << e;
      }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, NormalisationPaths, testing::ValuesIn(kNormalisationPaths),
                         [](const auto& info) { return pathTestName(info.param.name); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(NormalisationPaths);

}  // namespace
