#ifndef MESHPROPS_HOST_ARGUMENT_CHECKS_H
#define MESHPROPS_HOST_ARGUMENT_CHECKS_H

// Checks every entry point makes on its inputs before it trusts their data
// pointers, written once against the host interface.

#include "mex_api.h"

// True for a real, full double matrix: the only kind whose mxGetPr holds
// rows x columns doubles in column-major order. Single, integer, logical,
// character, complex and sparse arrays are all refused.
inline bool isRealFullDouble(const mxArray* array) {
  return mxIsDouble(array) && !mxIsComplex(array) && !mxIsSparse(array);
}

// True for an array of two dimensions. mxGetN multiplies every dimension
// after the first, so an n x 3 x 2 array would otherwise pass for n x 6.
inline bool isTwoDimensional(const mxArray* array) { return mxGetNumberOfDimensions(array) == 2; }


#endif
