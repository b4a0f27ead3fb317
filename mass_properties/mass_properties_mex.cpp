// m = mass_properties(P0, P1, P2): the 10 x 1 mass properties of the solid
// bounded by the triangles whose corners are the rows of P0, P1 and P2.
// m = mass_properties(V, F): the same for the mesh with vertices V (one
// x y z row each) and triangles F (1-based vertex numbers, one row each),
// bit-identical to mass_properties(V(F(:,1),:), V(F(:,2),:), V(F(:,3),:)).

#include <cstddef>
#include <cstdint>

#include "argument_checks.h"
#include "far_from_origin_warning.h"
#include "mass_properties.h"
#include "mex_api.h"
#include "vertex_numbers.h"

namespace {

constexpr std::size_t kMaxTriangles = 2147483647;
constexpr const char* kTooManyTriangles = "Too many triangles: at most 2147483647 are supported.";
constexpr const char* kInertia = "the inertia about the centroid";

void cornerForm(mxArray* plhs[], const mxArray* prhs[]) {
  const char* const notTwoDimensional[3] = {"P0 must be a 2-D matrix.", "P1 must be a 2-D matrix.",
                                            "P2 must be a 2-D matrix."};
  for (int k = 0; k < 3; ++k)
    if (!isRealFullDouble(prhs[k]))
      mexErrMsgIdAndTxt("MATLAB:mexcpp:type", "P0, P1 and P2 must be real double matrices.");
  // The data first: in some builds of Octave 7, a shape asked for before the
  // data of a range or a diagonal matrix loses a buffer.
  const double* P0 = mxGetPr(prhs[0]);
  const double* P1 = mxGetPr(prhs[1]);
  const double* P2 = mxGetPr(prhs[2]);
  for (int k = 0; k < 3; ++k)
    if (!isTwoDimensional(prhs[k])) mexErrMsgIdAndTxt("MATLAB:matchdims", notTwoDimensional[k]);

  // The result is created before the shape checks; when one fails, the call
  // ends in an error and the host reclaims it with the failed call.
  plhs[0] = mxCreateDoubleMatrix(10, 1, mxREAL);
  double* result = mxGetPr(plhs[0]);

  const std::size_t rows0 = mxGetM(prhs[0]), columns0 = mxGetN(prhs[0]);
  const std::size_t rows1 = mxGetM(prhs[1]), columns1 = mxGetN(prhs[1]);
  const std::size_t rows2 = mxGetM(prhs[2]), columns2 = mxGetN(prhs[2]);

  // The kernel addresses all three inputs with P0's row count as column
  // stride and reads their first three columns, so all three must agree.
  if (rows0 != rows1 || columns0 != columns1 || rows0 != rows2 || columns0 != columns2)
    mexErrMsgIdAndTxt("MATLAB:matchdims", "Dimensions of matices do not match.");
  if (columns0 < 3) mexErrMsgIdAndTxt("MATLAB:matchdims", "All matrices must have at least 3 columns.");
  if (rows0 > kMaxTriangles) mexErrMsgIdAndTxt("MATLAB:mexcpp:size", kTooManyTriangles);

  computeMassProperties(static_cast<std::uint64_t>(rows0), P0, P1, P2, result);
  warnIfFarFromOrigin(result, 0.0, kInertia);
}

void indexedForm(mxArray* plhs[], const mxArray* prhs[]) {
  if (!isRealFullDouble(prhs[0]) || !isRealFullDouble(prhs[1]))
    mexErrMsgIdAndTxt("MATLAB:mexcpp:type", "V and F must be real double matrices.");
  // The data first, as above.
  const double* vertices = mxGetPr(prhs[0]);
  const double* F = mxGetPr(prhs[1]);
  if (!isTwoDimensional(prhs[0])) mexErrMsgIdAndTxt("MATLAB:matchdims", "V must be a 2-D matrix.");
  if (!isTwoDimensional(prhs[1])) mexErrMsgIdAndTxt("MATLAB:matchdims", "F must be a 2-D matrix.");
  const std::size_t vertexCount = mxGetM(prhs[0]), vertexColumns = mxGetN(prhs[0]);
  const std::size_t triangleCount = mxGetM(prhs[1]), faceColumns = mxGetN(prhs[1]);

  if (faceColumns != 3)
    mexErrMsgIdAndTxt("MATLAB:matchdims", "F must list triangles: one row of 3 vertex numbers each.");
  if (vertexColumns < 3) mexErrMsgIdAndTxt("MATLAB:matchdims", "V must have at least 3 columns: x, y, z.");
  // Before F's data is read: the counts must be within the kernel's limits.
  if (triangleCount > kMaxTriangles) mexErrMsgIdAndTxt("MATLAB:mexcpp:size", kTooManyTriangles);
  // Each corner's coordinates are looked up through its vertex number.
  if (!vertexNumbersInRange(static_cast<std::int64_t>(triangleCount), F, static_cast<std::int64_t>(vertexCount)))
    mexErrMsgIdAndTxt("MATLAB:mexcpp:index", "Vertex indices must be whole numbers from 1 to the number of rows of V.");

  plhs[0] = mxCreateDoubleMatrix(10, 1, mxREAL);
  double* result = mxGetPr(plhs[0]);
  computeIndexedMassProperties(triangleCount, vertices, vertexCount, F, result);
  warnIfFarFromOrigin(result, 0.0, kInertia);
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nlhs > 1) mexErrMsgIdAndTxt("MATLAB:mexcpp:nargout", "mass_properties returns one output");
  if (nrhs != 3 && nrhs != 2)
    mexErrMsgIdAndTxt("MATLAB:mexcpp:nargin",
                      "mass_properties requires 3 input arguments (P0, P1, P2) or 2 (V, F)");
  if (nrhs == 3)
    cornerForm(plhs, prhs);
  else
    indexedForm(plhs, prhs);
}
