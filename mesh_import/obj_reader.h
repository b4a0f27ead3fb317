#ifndef MESHPROPS_MESH_IMPORT_OBJ_READER_H
#define MESHPROPS_MESH_IMPORT_OBJ_READER_H

// The Wavefront OBJ reader, in the two passes of mesh_reading.h.
//
// What is read:
//   v x y z ...       a vertex, in file order; values after z (a w
//                     coordinate, colours) are ignored
//   f c1 c2 c3 ...    a face of 3 or more corners, each corner i, i/t, i//n
//                     or i/t/n, of which only the vertex number i is used: 1
//                     to the file's vertex count, or -1 for the last vertex
//                     read so far, -2 for the one before, and so on
// Every other statement (vt, vn, vp, l, p, g, o, s, usemtl, mtllib and any
// other), comments ('#' to the end of the line, also after a statement) and
// blank lines are skipped. Lines may end in "\n" or "\r\n", and a backslash
// right before a line end joins the next line to it. A UTF-8 byte order mark
// at the start is skipped.
//
// shape.corners is the most corners of any face, and 3 when there are none.
//
// Format failures, each naming the file and the line:
//   a coordinate that is not a number, or a vertex with fewer than three;
//   a number of more than LineScanner::kLongestToken characters;
//   a corner not of the four forms, or a face with fewer than 3 corners;
//   vertex number 0, one beyond the file's vertices, or a negative one that
//   reaches back past the first vertex.

#include "mesh_reading.h"

namespace meshread {

bool surveyObj(const char* fileName, MeshShape& shape, ReadFailure& failure);
bool readObj(const char* fileName, const MeshShape& shape, const MeshStorage* storage, ReadFailure& failure);

}  // namespace meshread

#endif
