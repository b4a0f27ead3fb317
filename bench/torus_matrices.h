#ifndef MESHPROPS_BENCH_TORUS_MATRICES_H
#define MESHPROPS_BENCH_TORUS_MATRICES_H

// A benchmark torus as the writers take it: V, its n x 3 coordinates, and F,
// its m x 3 0-based vertex numbers, as Eigen matrices.

#include <Eigen/Core>

#include "bench_meshes.h"

namespace benchmesh {

inline void torusMatrices(const TorusMesh& torus, Eigen::MatrixXd& V, Eigen::MatrixXi& F) {
  const auto vertices = static_cast<Eigen::Index>(torus.vertices.size());
  const auto faces = static_cast<Eigen::Index>(torus.faces.size());
  V.resize(vertices, 3);
  F.resize(faces, 3);
  for (Eigen::Index i = 0; i < vertices; ++i)
    for (int c = 0; c < 3; ++c) V(i, c) = torus.vertices[i][c];
  for (Eigen::Index i = 0; i < faces; ++i)
    for (int c = 0; c < 3; ++c) F(i, c) = torus.faces[i][c];
}

}  // namespace benchmesh

#endif
