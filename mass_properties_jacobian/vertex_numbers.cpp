#include "vertex_numbers.h"

#include <cmath>

bool vertexNumbersInRange(std::int32_t n, const double* F, std::int32_t V) {
  const std::int64_t count = 3 * static_cast<std::int64_t>(n);
  const double highest = V;
  for (std::int64_t e = 0; e < count; ++e) {
    const double number = F[e];
    // Written so that NaN fails the range test.
    if (!(number >= 1.0 && number <= highest) || number != std::trunc(number)) return false;
  }
  return true;
}
