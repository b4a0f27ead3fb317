// [m, J, D] = output_floor(V): what the host spends on the outputs of a
// mass_properties_jacobian call over V vertices, and nothing else: it creates
// matrices of the same shapes (10 x 1, 10 x 3V, 10 x V) and returns them
// untouched. A benchmark module only; the whole Jacobian call cannot take
// less than this.

#include "mex_api.h"

void mexFunction(int nlhs, mxArray* plhs[], int /*nrhs*/, const mxArray* prhs[]) {
  const auto V = static_cast<mwSize>(mxGetScalar(prhs[0]));
  const mwSize columns[3] = {1, 3 * V, V};
  for (int k = 0; k < 3 && k < (nlhs > 1 ? nlhs : 1); ++k) plhs[k] = mxCreateDoubleMatrix(10, columns[k], mxREAL);
}
