/*
 * Builds small closed triangle meshes and flattens them into per-corner coordinate matrices. The
 * builders share vertices between triangles by index, and cornersOf resolves those indices last,
 * copying each shared vertex once per use. The transforms take a mesh by value and return the
 * changed copy, so they can be chained between the two without touching the caller's mesh.
 */
#include "test_meshes.h"

#include <cmath>
#include <random>
#include <utility>

namespace testmesh {

CornerMatrices cornersOf(const IndexedMesh& mesh) {
  CornerMatrices corners;
  const std::size_t n = mesh.faces.size();
  corners.n = n;
  std::vector<double>* targets[3] = {&corners.P0, &corners.P1, &corners.P2};
  for (int k = 0; k < 3; ++k) {
    std::vector<double>& P = *targets[k];
    P.resize(3 * n);
    // With n = 12, the z (c = 2) of triangle 5 lands at 5 + 2 * 12 = 29.
    for (std::size_t i = 0; i < n; ++i)
      for (int c = 0; c < 3; ++c) P[i + c * n] = mesh.vertices[mesh.faces[i][k]][c];
  }
  return corners;
}

IndexedMesh box(const Point& lo, const Point& hi, unsigned diagonals,
                const std::vector<int>& faceOrder) {
  IndexedMesh mesh;
  // Vertex v has x from bit 0, y from bit 1 and z from bit 2.
  for (int v = 0; v < 8; ++v)
    mesh.vertices.push_back({v & 1 ? hi[0] : lo[0], v & 2 ? hi[1] : lo[1], v & 4 ? hi[2] : lo[2]});
  // Each face's corners run counter-clockwise seen from outside.
  const std::array<std::array<int, 4>, 6> quads = {{
      {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}}};
  for (int slot = 0; slot < 6; ++slot) {
    // A non-empty order must name each face 0 to 5 once; a repeat would leave another face open.
    const int f = faceOrder.empty() ? slot : faceOrder[slot];
    const auto& q = quads[f];
    // The bit follows the face number, not the slot, so reordering keeps each face's diagonal:
    // diagonals = 5 splits faces 0 and 2 along q[1]-q[3].
    if (diagonals & (1u << f)) {
      mesh.faces.push_back({q[0], q[1], q[3]});
      mesh.faces.push_back({q[1], q[2], q[3]});
    } else {
      mesh.faces.push_back({q[0], q[1], q[2]});
      mesh.faces.push_back({q[0], q[2], q[3]});
    }
  }
  return mesh;
}

IndexedMesh unitTetrahedron() {
  return {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}}};
}

IndexedMesh icosahedron() {
  const double t = (1.0 + std::sqrt(5.0)) / 2.0;
  IndexedMesh mesh;
  mesh.vertices = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                   {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  // Each vertex has coordinates 0, ±1 and ±t in some order, hence length sqrt(1 + t * t).
  for (Point& p : mesh.vertices)
    for (double& c : p) c /= std::sqrt(1.0 + t * t);
  mesh.faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  return mesh;
}

IndexedMesh reversed(IndexedMesh mesh) {
  // Swapping two corners flips the winding, so outward triangles face inward.
  for (Face& f : mesh.faces) std::swap(f[1], f[2]);
  return mesh;
}

IndexedMesh translated(IndexedMesh mesh, const Point& offset) {
  for (Point& p : mesh.vertices)
    for (int c = 0; c < 3; ++c) p[c] += offset[c];
  return mesh;
}

IndexedMesh perturbed(IndexedMesh mesh, double amplitude, unsigned seed) {
  std::mt19937_64 generator(seed);
  std::uniform_real_distribution<double> offset(-amplitude, amplitude);
  // Moving shared vertices rather than triangle corners keeps neighbouring triangles joined.
  for (Point& p : mesh.vertices)
    for (double& c : p) c += offset(generator);
  return mesh;
}

}  // namespace testmesh
