#ifndef MESHPROPS_MESH_IMPORT_OFF_READER_H
#define MESHPROPS_MESH_IMPORT_OFF_READER_H

// The OFF reader, in the two passes of mesh_reading.h.
//
// What is read, with comments ('#' to the end of the line) and blank lines
// skipped anywhere:
//   OFF                 the header (also COFF, NOFF, CNOFF, STOFF and the
//                       like, whose vertex lines only add values after z)
//   V F [E]             the vertex, face and edge counts, on the header's
//                       line or on the next; anything after them is ignored
//   x y z ...           V vertex lines; values after z (colours, normals)
//                       are ignored
//   k i1 ... ik ...     F face lines: k >= 3 corners, each a 0-based vertex
//                       number below V (1 is added for F); values after the
//                       corners (colours) are ignored
// Lines may end in "\n" or "\r\n"; the text after the last face is not
// read. A UTF-8 byte order mark at the start is skipped.
//
// The survey reports a missing or broken header and, when the file ends
// before the lines the header promises, the first problem of the file in
// its order (found by reading it through without storage), else that it
// ends early; all before anything is allocated for the mesh.
//
// Format failures, each naming the file and the line:
//   an empty file, or a first statement other than the header;
//   counts that are missing, not whole numbers or negative;
//   fewer vertex or face lines than the counts promise;
//   a coordinate that is not a number, or a vertex with fewer than three;
//   a corner count that is not a whole number or below 3, a face with
//   fewer vertex numbers than its count, a vertex number that is not a
//   whole number, negative, or not below V.

#include "mesh_reading.h"

namespace meshread {

bool surveyOff(const char* fileName, MeshShape& shape, ReadFailure& failure);
bool readOff(const char* fileName, const MeshShape& shape, const MeshStorage* storage, ReadFailure& failure);

}  // namespace meshread

#endif
