#ifndef MESHPROPS_MESH_IMPORT_MESH_READING_H
#define MESHPROPS_MESH_IMPORT_MESH_READING_H

// What the two readers share: the shape of the matrices a mesh file fills
// and the storage for them.
//
// Each reader reads a file in two passes through one bounded buffer, so
// that the matrices can be obtained at their final size before any number
// is converted, and no other copy of the mesh is ever held:
//
//   survey(fileName, shape, failure)
//     counts the vertices, the faces and the most corners of any face;
//     reports only what the counting itself depends on (the file cannot be
//     opened or read, an OFF header that is missing or broken).
//   read(fileName, shape, storage, failure)
//     reads the file again, converts and checks everything, and fills the
//     storage; with no storage it checks only, which is how the first
//     problem in the file is found when the matrices cannot be had.
//
// Both return false with the failure filled when the file cannot be read
// as a mesh; when the file no longer matches the survey, read reports that
// it changed while it was read. Neither raises an exception.

#include <cstdint>

#include "read_failure.h"

namespace meshread {

struct MeshShape {
  std::int64_t vertices = 0;
  std::int64_t faces = 0;
  std::int64_t corners = 3;  // columns of F: the most corners of any face, and at least 3
};

// Column-major matrices: V, vertices x 3; F, faces x corners, each face's
// 1-based vertex numbers followed by NaN up to the last column.
struct MeshStorage {
  double* V = nullptr;
  double* F = nullptr;
};

using MeshSurvey = bool (*)(const char* fileName, MeshShape& shape, ReadFailure& failure);
using MeshRead = bool (*)(const char* fileName, const MeshShape& shape, const MeshStorage* storage,
                          ReadFailure& failure);

}  // namespace meshread

#endif
