#ifndef MESHPROPS_HOST_MEX_API_H
#define MESHPROPS_HOST_MEX_API_H

// The one header every entry point includes for the host's extension interface.
//
// The build chooses the host: the project's own in-process host defines
// MESHPROPS_INPROCESS_HOST; otherwise this is the real host's own header, Octave's
// or MATLAB's, found on the include path the build sets. Either way the entry
// points call the operations under the host's own names.

#if defined(MESHPROPS_INPROCESS_HOST)
#include "inprocess/mex_interface.h"
#else
// Modules are built with hidden visibility; declaring the host's operations
// and mexFunction with default visibility leaves mexFunction the one symbol
// the module exports.
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#include <mex.h>
#pragma GCC visibility pop
#else
#include <mex.h>
#endif
#endif

#endif
