#include "value_clearing.h"

void clearValues(double* values, std::int64_t count) {
  // A plain loop, which the compiler turns into a store stream at memory
  // speed; a null pointer never reaches a library call.
  for (std::int64_t e = 0; e < count; ++e) values[e] = 0.0;
}
