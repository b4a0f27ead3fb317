#ifndef MESHPROPS_VALUE_CLEARING_H
#define MESHPROPS_VALUE_CLEARING_H

#include <cstdint>

// Sets count doubles from `values` on to +0.0; count <= 0 writes nothing and
// `values` may then be null (the host gives no data pointer for an empty
// matrix). The entry point clears its outputs with this itself rather than
// relying on the host's creation, since the triangle pass only adds to the
// Jacobian.
void clearValues(double* values, std::int64_t count);

#endif
