#ifndef MESHPROPS_TESTS_TEST_MESHES_H
#define MESHPROPS_TESTS_TEST_MESHES_H

// Small closed meshes with known mass properties, and the corner matrices the
// modules take.

#include <array>
#include <cstdint>
#include <vector>

namespace testmesh {

using Point = std::array<double, 3>;
using Face = std::array<int, 3>;  // 0-based vertex numbers, counter-clockwise seen from outside

struct IndexedMesh {
  std::vector<Point> vertices;
  std::vector<Face> faces;
};

// Three n x 3 column-major corner matrices: row i of P0, P1, P2 holds the
// first, second and third corner of triangle i.
struct CornerMatrices {
  std::uint64_t n = 0;
  std::vector<double> P0, P1, P2;
};

CornerMatrices cornersOf(const IndexedMesh& mesh);

// The box [lo, hi] as twelve outward triangles. Bit f of `diagonals` picks
// which diagonal splits face f; `faceOrder` permutes the six faces (empty for
// the natural order).
IndexedMesh box(const Point& lo, const Point& hi, unsigned diagonals = 0,
                const std::vector<int>& faceOrder = {});

// The tetrahedron (0,0,0), (1,0,0), (0,1,0), (0,0,1) as four outward
// triangles, vertex numbers (1,3,2), (1,2,4), (1,4,3), (2,3,4) in 1-based form.
IndexedMesh unitTetrahedron();

// An icosahedron of circumradius about 1 around the origin.
IndexedMesh icosahedron();

// Every triangle with its second and third corner swapped.
IndexedMesh reversed(IndexedMesh mesh);
IndexedMesh translated(IndexedMesh mesh, const Point& offset);
// Every vertex moved by a pseudo-random amount of at most `amplitude` per
// coordinate, reproducibly for a given seed.
IndexedMesh perturbed(IndexedMesh mesh, double amplitude, unsigned seed);

}  // namespace testmesh

#endif
