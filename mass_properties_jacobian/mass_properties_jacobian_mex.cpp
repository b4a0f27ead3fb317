// [massProperties, jacobian, directional] = mass_properties_jacobian(P0, P1, P2, F, N):
// the 10 x 1 mass properties of the solid bounded by the triangles whose
// corners are the rows of P0, P1 and P2, their derivatives with respect to
// every coordinate of the V vertices that F numbers (10 x 3V), and their
// derivatives when each vertex alone moves along its row of N (10 x V).

#include <cstddef>
#include <cstdint>

#include "argument_checks.h"
#include "jacobian.h"
#include "mex_api.h"
#include "triangle_derivatives.h"
#include "value_clearing.h"
#include "vertex_numbers.h"

namespace {

// Triangle and vertex counts are used as 32-bit signed integers, and so is
// the Jacobian's element count 30 V.
constexpr std::size_t kMaxTriangles = 2147483647;
constexpr std::size_t kMaxVertices = 2147483647 / 30;

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs != 5)
    mexErrMsgIdAndTxt("MATLAB:mexcpp:nargin",
                      "mass_properties_jacobian requires 5 input arguments: P0, P1, P2, F, N");
  for (int k = 0; k < 5; ++k)
    if (!isRealFullDouble(prhs[k]))
      mexErrMsgIdAndTxt("MATLAB:mexcpp:type", "P0, P1, P2, F and N must be real double matrices.");

  std::size_t rows[5], columns[5];
  for (int k = 0; k < 5; ++k) {
    rows[k] = mxGetM(prhs[k]);
    columns[k] = mxGetN(prhs[k]);
  }

  // The column check comes first, so a call whose shapes are wrong in both
  // ways reports the columns. N's row count is the vertex count and takes part
  // in neither check.
  if (columns[0] != 3 || columns[1] != columns[0] || columns[2] != columns[0] ||
      columns[3] != columns[0] || columns[4] != columns[0])
    mexErrMsgIdAndTxt("MATLAB:matchdims", "All matrices must have 3 columns.");
  if (rows[1] != rows[0] || rows[2] != rows[0] || rows[3] != rows[0])
    mexErrMsgIdAndTxt("MATLAB:matchdims", "Dimensions of matices do not match.");
  // Before any data is read: a count beyond these limits would wrap.
  if (rows[0] > kMaxTriangles || rows[4] > kMaxVertices)
    mexErrMsgIdAndTxt("MATLAB:mexcpp:size",
                      "Mesh too large: at most 2147483647 triangles and 71582788 vertices are supported.");

  const std::int32_t n = static_cast<std::int32_t>(rows[0]);
  const std::int32_t V = static_cast<std::int32_t>(rows[4]);
  const double* P0 = mxGetPr(prhs[0]);
  const double* P1 = mxGetPr(prhs[1]);
  const double* P2 = mxGetPr(prhs[2]);
  const double* F = mxGetPr(prhs[3]);
  const double* N = mxGetPr(prhs[4]);

  // Every corner's derivatives go to the columns its vertex number names, so
  // a number outside 1 to V, or not whole, would write outside output 2 or
  // split one corner's entries across two vertices.
  if (!vertexNumbersInRange(n, F, V))
    mexErrMsgIdAndTxt("MATLAB:mexcpp:index",
                      "Vertex indices must be whole numbers from 1 to the number of rows of N.");

  // All three outputs exist whatever the caller asked for, since output 2 is
  // the working storage, but only the slots the host provides (max(nlhs, 1))
  // are filled; the host reclaims the rest when the call ends.
  mxArray* outputs[3] = {mxCreateDoubleMatrix(10, 1, mxREAL),
                         mxCreateDoubleMatrix(10, static_cast<mwSize>(3 * V), mxREAL),
                         mxCreateDoubleMatrix(10, static_cast<mwSize>(V), mxREAL)};
  const int slotCount = nlhs > 1 ? nlhs : 1;
  for (int k = 0; k < 3 && k < slotCount; ++k) plhs[k] = outputs[k];

  double* massProperties = mxGetPr(outputs[0]);
  double* jacobian = mxGetPr(outputs[1]);
  double* directional = mxGetPr(outputs[2]);

  // The triangle pass adds into the Jacobian, so it must start from zeros,
  // whatever the host's creation left there.
  clearValues(massProperties, 10);
  clearValues(jacobian, 30 * static_cast<std::int64_t>(V));
  clearValues(directional, 10 * static_cast<std::int64_t>(V));

  RawIntegrals sums;
  accumulateTriangleDerivatives(n, P0, P1, P2, F, V, jacobian, sums);
  normaliseJacobian(jacobian, V, sums);
  projectJacobian(jacobian, V, N, directional);
  finaliseMassProperties(sums, massProperties);
}
