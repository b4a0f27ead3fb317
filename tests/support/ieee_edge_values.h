#ifndef MESHPROPS_TESTS_IEEE_EDGE_VALUES_H
#define MESHPROPS_TESTS_IEEE_EDGE_VALUES_H

// Coordinates that exercise IEEE special cases when mixed into random
// inputs: NaN, both infinities, subnormals, both zeros, values near the ends
// of the range, and a plain one.

#include <array>
#include <cmath>
#include <limits>
#include <random>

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

// Random inputs with the edge values mixed in: each draw is one of them with
// probability `edgeShare`, otherwise uniform in [low, high).
class EdgeValueMix {
 public:
  EdgeValueMix(double low, double high, double edgeShare) : edge_(edgeShare), plain_(low, high) {}

  template <typename Generator>
  double operator()(Generator& generator) {
    return edge_(generator) ? kIeeeEdgeValues[which_(generator)] : plain_(generator);
  }

 private:
  std::bernoulli_distribution edge_;
  std::uniform_int_distribution<int> which_{0, static_cast<int>(kIeeeEdgeValues.size()) - 1};
  std::uniform_real_distribution<double> plain_;
};

}  // namespace testvalues

#endif
