#ifndef MESHPROPS_TESTS_IEEE_EDGE_VALUES_H
#define MESHPROPS_TESTS_IEEE_EDGE_VALUES_H

// Coordinates that exercise IEEE special cases when mixed into random
// inputs: NaN, both infinities, subnormals, both zeros, values near the ends
// of the range, and a plain one.

#include <array>
#include <cmath>
#include <limits>

namespace testvalues {

inline constexpr std::array<double, 11> kIeeeEdgeValues = {std::numeric_limits<double>::quiet_NaN(),
                                                           HUGE_VAL,
                                                           -HUGE_VAL,
                                                           std::numeric_limits<double>::denorm_min(),
                                                           -3 * std::numeric_limits<double>::denorm_min(),
                                                           0x1p-1060,
                                                           -0.0,
                                                           0.0,
                                                           1e300,
                                                           -1e-300,
                                                           3.0};

}  // namespace testvalues

#endif
