/*
 * Builds torus meshes and unpacks them for the kernels: torus joins a grid of shared vertices into
 * faces, and cornersOf copies each face's three vertices into P0, P1 and P2. Separately, a
 * namespace-scope initialiser registers the vector width before main runs.
 */
#include "bench_meshes.h"

#include <benchmark/benchmark.h>

#include "cpu_features.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace benchmesh {

// The size is rounded to 4 nMinor² faces: 1000 triangles give sqrt(250) ≈ 15.8, so nMinor 16,
// nMajor 32, 512 vertices and 1024 faces. The minimum is 36 faces.
TorusMesh torus(std::int64_t triangles, bool shuffled) {
  // nMajor = 2 nMinor segments, two triangles per quad.
  const int nMinor = std::max(3, static_cast<int>(std::lround(std::sqrt(triangles / 4.0))));
  const int nMajor = 2 * nMinor;
  const double R = 2.0, r = 0.5, pi = std::acos(-1.0);
  TorusMesh mesh;
  mesh.vertices.reserve(static_cast<std::size_t>(nMajor) * nMinor);
  for (int j = 0; j < nMinor; ++j)
    for (int i = 0; i < nMajor; ++i) {
      const double u = 2 * pi * i / nMajor, v = 2 * pi * j / nMinor;
      mesh.vertices.push_back({(R + r * std::cos(v)) * std::cos(u), (R + r * std::cos(v)) * std::sin(u),
                               r * std::sin(v)});
    }
  // The modulo closes both seams without duplicate vertices; the numbering must match the push
  // order above, i fastest.
  auto vertex = [&](int i, int j) { return (i % nMajor) + nMajor * (j % nMinor); };
  mesh.faces.reserve(2 * mesh.vertices.size());
  for (int j = 0; j < nMinor; ++j)
    for (int i = 0; i < nMajor; ++i) {
      const int a = vertex(i, j), b = vertex(i + 1, j), c = vertex(i + 1, j + 1), d = vertex(i, j + 1);
      // Going along u before v makes both normals point outward.
      mesh.faces.push_back({a, b, c});
      mesh.faces.push_back({a, c, d});
    }
  // Vertices keep their order, so the indices stay valid.
  if (shuffled) std::shuffle(mesh.faces.begin(), mesh.faces.end(), std::mt19937_64(42));
  return mesh;
}

Corners cornersOf(const TorusMesh& mesh) {
  Corners corners;
  const std::size_t n = mesh.faces.size();
  corners.n = static_cast<std::int64_t>(n);
  std::vector<double>* targets[3] = {&corners.P0, &corners.P1, &corners.P2};
  for (int k = 0; k < 3; ++k) {
    // With n = 1024, y of face 5 lands at 5 + 1024 = 1029.
    targets[k]->resize(3 * n);
    for (std::size_t i = 0; i < n; ++i)
      for (int c = 0; c < 3; ++c) (*targets[k])[i + c * n] = mesh.vertices[mesh.faces[i][k]][c];
  }
  return corners;
}

}  // namespace benchmesh

namespace {

// The widest vector this processor gives the kernels, recorded in every
// benchmark file's context, where the summary prints it.
const bool kVectorWidthRecorded = [] {
  const char* width = "scalar, 1 double";
#if defined(MESHPROPS_VECTOR_PATHS)
  width = "2 doubles";
#endif
#if defined(MESHPROPS_X86_64_PATHS)
  width = "SSE2, 2 doubles";
#elif defined(MESHPROPS_NEON_PATHS)
  width = "NEON, 2 doubles";
#endif
  // Checked from narrow to wide, so the widest supported extension overwrites the rest.
  if (cpu::supports(cpu::Extension::avx2)) width = "AVX2, 4 doubles";
  if (cpu::supports(cpu::Extension::avx512)) width = "AVX-512, 8 doubles";
  benchmark::AddCustomContext("vector_width", width);
  return true;
}();

}  // namespace
