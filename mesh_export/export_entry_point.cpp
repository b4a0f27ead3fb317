#include "export_entry_point.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "argument_checks.h"
#include "host_matrix.h"

namespace {

// An error for the host to raise, or none.
struct Refusal {
  const char* identifier = nullptr;
  const char* message = nullptr;
};

constexpr Refusal kOutOfMemory = {"MATLAB:nomem", "Out of memory."};

// True when every face value, truncated toward zero, names one of the
// vertices 1 to vertexCount. Checked on the host's doubles, so that no value
// reaches the 32-bit conversion outside its range.
bool faceValuesNameVertices(const mxArray* faces, std::size_t vertexCount) {
  const std::size_t count = mxGetM(faces) * mxGetN(faces);
  const double* values = mxGetPr(faces);
  // trunc(v) lies in 1..n exactly when 1 <= v < n + 1; NaN fails both
  // comparisons and each infinity one of them. The bound is exact in double.
  const double end = static_cast<double>(std::min<std::size_t>(vertexCount, 2147483647)) + 1.0;
  for (std::size_t k = 0; k < count; ++k)
    if (!(values[k] >= 1.0 && values[k] < end)) return false;
  return true;
}

// Every check that needs no conversion; none allocates.
Refusal checkInputs(int nrhs, const mxArray* prhs[], const ExportMessages& messages) {
  if (nrhs != 3) return {"MATLAB:mexcpp:nargin", messages.argumentCount};
  if (!mxIsChar(prhs[0])) return {"MATLAB:mexcpp:type", messages.fileNameType};
  if (!isRealFullDouble(prhs[1]) || !isRealFullDouble(prhs[2]))
    return {"MATLAB:mexcpp:type", messages.matrixType};
  // The writers read three coordinates per vertex. [] is the usual way to
  // pass no vertices at all, so 0 x 0 is taken as 0 x 3.
  const std::size_t vertexCount = mxGetM(prhs[1]);
  const bool noVertices = vertexCount == 0 && mxGetN(prhs[1]) == 0;
  if (mxGetN(prhs[1]) != 3 && !noVertices) return {"MATLAB:matchdims", messages.vertexColumns};
  if (!faceValuesNameVertices(prhs[2], vertexCount))
    return {"MATLAB:mexcpp:index", messages.faceIndices};
  return {};
}

// Converts and writes. The matrices live only inside this function, so they
// are released whichever way it ends, before any host error is raised.
Refusal convertAndWrite(const char* fileName, const mxArray* prhs[], MeshWriter writer,
                        const ExportMessages& messages) {
  try {
    Eigen::MatrixXd vertices;
    Eigen::MatrixXi faces;
    readDoubleMatrix(prhs[1], vertices);
    readIndexMatrix(prhs[2], faces);
    if (!writer(std::string(fileName), vertices, faces))
      return {"MATLAB:mexcpp:fileio", messages.writeFailed};
    return {};
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
}

}  // namespace

void exportMesh(int nrhs, const mxArray* prhs[], MeshWriter writer,
                const ExportMessages& messages) {
  Refusal refusal = checkInputs(nrhs, prhs, messages);
  if (refusal.identifier == nullptr) {
    // Reclaimed by the host when the call ends.
    const char* fileName = mxArrayToString(prhs[0]);
    refusal = fileName == nullptr ? kOutOfMemory
                                  : convertAndWrite(fileName, prhs, writer, messages);
  }
  if (refusal.identifier != nullptr) mexErrMsgIdAndTxt(refusal.identifier, refusal.message);
}
