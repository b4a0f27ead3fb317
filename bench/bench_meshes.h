#ifndef MESHPROPS_BENCH_BENCH_MESHES_H
#define MESHPROPS_BENCH_BENCH_MESHES_H

// Closed meshes of a chosen size for the benchmarks: a torus around the z axis
// as vertices and 0-based faces, in natural order or with its faces shuffled.

#include <array>
#include <cstdint>
#include <vector>

namespace benchmesh {

struct TorusMesh {
  std::vector<std::array<double, 3>> vertices;
  std::vector<std::array<int, 3>> faces;
};

// A torus of about `triangles` outward triangles; with `shuffled` the faces
// come in a fixed pseudo-random order.
TorusMesh torus(std::int64_t triangles, bool shuffled);

// Three n x 3 column-major corner matrices of the mesh's faces.
struct Corners {
  std::int64_t n = 0;
  std::vector<double> P0, P1, P2;
};
Corners cornersOf(const TorusMesh& mesh);

}  // namespace benchmesh

#endif
