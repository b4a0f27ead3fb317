// [V, F] = import_geomfile(filename): the vertices and faces of an OFF
// file. See import_entry_point.h for the outputs and errors, and
// off_reader.h for what is read.

#include "import_entry_point.h"
#include "mex_api.h"
#include "off_reader.h"

namespace {

constexpr ImportMessages kMessages = {
    "import_geomfile requires 1 input argument: filename",
    "import_geomfile returns at most 2 outputs: V, F",
    {"import_geomfile requires the file name as a character row vector", "the file name holds a NUL character"},
};

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  importMesh(nlhs, plhs, nrhs, prhs, {meshread::surveyOff, meshread::readOff}, kMessages);
}
