#ifndef MESHPROPS_TESTS_JACOBIAN_INPUTS_H
#define MESHPROPS_TESTS_JACOBIAN_INPUTS_H

// The inputs of the Jacobian deliverable built from an indexed mesh, and the
// results of its numerical steps as the module computes them.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "mass_properties_jacobian.h"
#include "test_meshes.h"
#include "triangle_derivatives.h"

namespace testmesh {

// The five inputs: the corner matrices, the face index matrix F (n x 3,
// 1-based vertex numbers as doubles) and one direction per vertex (V x 3).
struct JacobianInputs {
  CornerMatrices corners;
  std::vector<double> F;
  std::vector<double> N;
  std::int32_t vertexCount = 0;
};

// V x 3 column-major matrix whose row v is rows[v].
inline std::vector<double> rowMatrixOf(const std::vector<Point>& rows) {
  const std::size_t count = rows.size();
  std::vector<double> matrix(3 * count);
  for (std::size_t v = 0; v < count; ++v)
    for (int c = 0; c < 3; ++c) matrix[v + c * count] = rows[v][c];
  return matrix;
}

// `directions` has one row per vertex; empty gives all-zero directions.
inline JacobianInputs jacobianInputsOf(const IndexedMesh& mesh,
                                       const std::vector<Point>& directions = {}) {
  JacobianInputs inputs;
  inputs.corners = cornersOf(mesh);
  const std::size_t n = mesh.faces.size();
  inputs.F.resize(3 * n);
  for (std::size_t i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) inputs.F[i + k * n] = mesh.faces[i][k] + 1.0;
  inputs.vertexCount = static_cast<std::int32_t>(mesh.vertices.size());
  inputs.N = directions.empty() ? std::vector<double>(3 * mesh.vertices.size(), 0.0)
                                : rowMatrixOf(directions);
  return inputs;
}

struct JacobianResults {
  std::array<double, 10> massProperties;
  std::vector<double> jacobian;     // 10 x 3V
  std::vector<double> directional;  // 10 x V
};

// Everything the module computes, through the kernel entry it calls.
inline JacobianResults jacobianResultsOf(const JacobianInputs& in) {
  JacobianResults out;
  out.jacobian.assign(30 * static_cast<std::size_t>(in.vertexCount), 0.0);
  out.directional.assign(10 * static_cast<std::size_t>(in.vertexCount), 0.0);
  const auto n = static_cast<std::int32_t>(in.corners.n);
  computeMassPropertiesJacobian(n, in.corners.P0.data(), in.corners.P1.data(), in.corners.P2.data(), in.F.data(),
                                in.vertexCount, in.N.data(),
                                {out.massProperties.data(), out.jacobian.data(), out.directional.data()});
  return out;
}

// Central difference quotients (q(+h) - q(-h)) / 2h of ten quantities of a
// mesh, one vertex coordinate moved at a time: 10 x 3V column-major, column
// 3v + c for coordinate c of vertex v. `quantities` maps a mesh to ten doubles.
template <class Quantities>
std::vector<double> centralDifferences(const IndexedMesh& mesh, double h, Quantities quantities) {
  const std::size_t columns = 3 * mesh.vertices.size();
  std::vector<double> differences(10 * columns);
  for (std::size_t j = 0; j < columns; ++j) {
    IndexedMesh forward = mesh, backward = mesh;
    double& up = forward.vertices[j / 3][j % 3];
    double& down = backward.vertices[j / 3][j % 3];
    up += h;
    down -= h;
    // The step actually taken, after the moved coordinates were rounded.
    const double step = up - down;
    const auto plus = quantities(forward), minus = quantities(backward);
    for (int r = 0; r < 10; ++r) differences[r + 10 * j] = (plus[r] - minus[r]) / step;
  }
  return differences;
}

// The largest magnitude in each of the ten rows of a 10 x m column-major
// matrix: the scale that a row's tolerance is taken relative to.
inline std::array<double, 10> largestPerRow(const std::vector<double>& matrix) {
  std::array<double, 10> largest{};
  for (std::size_t e = 0; e < matrix.size(); ++e)
    largest[e % 10] = std::max(largest[e % 10], std::fabs(matrix[e]));
  return largest;
}

}  // namespace testmesh

#endif
