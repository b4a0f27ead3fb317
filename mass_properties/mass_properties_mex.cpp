// mass_properties(P0, P1, P2): the 10 x 1 mass properties of the solid bounded
// by the triangles whose corners are the rows of P0, P1 and P2.

#include <cstddef>
#include <cstdint>

#include "argument_checks.h"
#include "mass_properties.h"
#include "mex_api.h"

namespace {

constexpr std::size_t kMaxTriangles = 2147483647;

}  // namespace

void mexFunction(int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs != 3)
    mexErrMsgIdAndTxt("MATLAB:mexcpp:nargin", "mass_properties requires 3 input arguments: P0, P1, P2");
  for (int k = 0; k < 3; ++k)
    if (!isRealFullDouble(prhs[k]))
      mexErrMsgIdAndTxt("MATLAB:mexcpp:type", "P0, P1 and P2 must be real double matrices.");

  const double* P0 = mxGetPr(prhs[0]);
  const double* P1 = mxGetPr(prhs[1]);
  const double* P2 = mxGetPr(prhs[2]);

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
  if (columns0 < 3)
    mexErrMsgIdAndTxt("MATLAB:matchdims", "All matrices must have at least 3 columns.");
  if (rows0 > kMaxTriangles)
    mexErrMsgIdAndTxt("MATLAB:mexcpp:size", "Too many triangles: at most 2147483647 are supported.");

  computeMassProperties(static_cast<std::uint64_t>(rows0), P0, P1, P2, result);
}
