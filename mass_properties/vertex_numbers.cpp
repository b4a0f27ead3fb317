#include "vertex_numbers.h"

#include <cmath>

bool vertexNumbersInRange(std::int64_t n, const double* F, std::int64_t V) {
  const std::int64_t count = 3 * n;
  const double highest = static_cast<double>(V);
  for (std::int64_t e = 0; e < count; ++e) {
    const double number = F[e];
    // Written so that NaN fails the range test.
    if (!(number >= 1.0 && number <= highest) || number != std::trunc(number)) return false;
  }
  return true;
}
