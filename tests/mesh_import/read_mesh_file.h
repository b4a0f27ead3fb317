#ifndef MESHPROPS_TESTS_MESH_IMPORT_READ_MESH_FILE_H
#define MESHPROPS_TESTS_MESH_IMPORT_READ_MESH_FILE_H

// Both passes of a reader run as the entry point runs them, into vectors:
// the survey, storage of the surveyed shape, the second pass.

#include <cstdint>
#include <string>
#include <vector>

#include "mesh_reading.h"
#include "obj_reader.h"
#include "off_reader.h"

namespace testread {

struct Format {
  const char* name;
  meshread::MeshSurvey survey;
  meshread::MeshRead read;
};
inline const Format kObj{"OBJ", meshread::surveyObj, meshread::readObj};
inline const Format kOff{"OFF", meshread::surveyOff, meshread::readOff};

struct ReadResult {
  bool surveyed = false;
  bool ok = false;
  meshread::FailureKind kind = meshread::FailureKind::none;
  std::string message;
  meshread::MeshShape shape;
  std::vector<double> V;  // vertices x 3, column-major
  std::vector<double> F;  // faces x corners, column-major
};

inline ReadResult readMeshFile(const Format& format, const std::string& path) {
  ReadResult result;
  meshread::ReadFailure failure;
  result.surveyed = format.survey(path.c_str(), result.shape, failure);
  if (result.surveyed) {
    result.V.assign(static_cast<std::size_t>(3 * result.shape.vertices), -1.0);
    result.F.assign(static_cast<std::size_t>(result.shape.faces * result.shape.corners), -1.0);
    const meshread::MeshStorage storage = {result.V.data(), result.F.data()};
    result.ok = format.read(path.c_str(), result.shape, &storage, failure);
  }
  result.kind = failure.kind;
  result.message = failure.message;
  return result;
}

}  // namespace testread

#endif
