// [V, F] = import_wavefront(filename): the vertices and faces of a
// Wavefront OBJ file. See import_entry_point.h for the outputs and errors,
// and obj_reader.h for what is read.

#include "import_entry_point.h"
#include "mex_api.h"
#include "obj_reader.h"

namespace {

constexpr ImportMessages kMessages = {
    "import_wavefront requires 1 input argument: filename",
    "import_wavefront returns at most 2 outputs: V, F",
    {"import_wavefront requires the file name as a character row vector", "the file name holds a NUL character"},
};

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  importMesh(nlhs, plhs, nrhs, prhs, {meshread::surveyObj, meshread::readObj}, kMessages);
}
