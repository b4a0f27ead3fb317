#include "boundary_values.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace {

using Limits = std::numeric_limits<double>;

const double kCoordinates[] = {
    0.0, -0.0, 1.0, -1.0, 0.5, 3.0,
    Limits::quiet_NaN(), -Limits::quiet_NaN(), Limits::infinity(), -Limits::infinity(),
    Limits::denorm_min(), -Limits::denorm_min(), 0x1p-1060, -0x1.8p-1070,
    Limits::min(), 0x0.fffffffffffffp-1022, Limits::max(), -Limits::max(),
    1e300, -1e300, 1e-300, 1e154, 1e62, 1e-62, 1e-160,
    2147483648.0, 2147483647.0, -2147483648.0, 9007199254740992.0, 9007199254740994.0,
    1e16, 1e22, 1e23, 0.1, -0.3, 1e-7, 2.5e-8, 123456789012345680.0, 1e6, 0x1.fffffffffffffp+52,
};

constexpr std::size_t kModerateCounts[] = {41,  48,  63,  64,   65,   100,  127,  128,   129,
                                           255, 256, 257, 500, 1023, 1024, 1025, 4096, 21845};

constexpr std::size_t kHugeCounts[] = {2147483647u, 2147483648u, 2147483649u, 71582788u,  71582789u,  715827882u,
                                       715827883u,  4294967295u, 4294967296u, 4294967297u, std::size_t{1} << 40};

constexpr std::size_t kVertexNumberCount = 31;

}  // namespace

double boundaryCoordinate(std::size_t which) { return kCoordinates[which % std::size(kCoordinates)]; }

std::size_t boundaryCoordinateCount() { return std::size(kCoordinates); }

double boundaryVertexNumber(std::size_t which, std::size_t vertexCount) {
  const double V = static_cast<double>(vertexCount);
  const double values[kVertexNumberCount] = {
      0.0, 1.0, V, V + 1.0, -1.0, -0.0, 0.5, 1.5, V - 0.5, V + 0.5,
      std::nextafter(V + 1.0, 0.0), std::nextafter(1.0, 0.0), std::nextafter(1.0, 2.0), std::nextafter(V, 0.0),
      Limits::quiet_NaN(), Limits::infinity(), -Limits::infinity(),
      2147483647.0, 2147483648.0, 2147483649.0, 2147483647.5, 4294967296.0, 4294967297.0,
      9007199254740992.0, 0x1p63, 1e300, -2147483648.0, -2147483649.0, Limits::denorm_min(),
      71582788.0, 71582789.0,
  };
  return values[which % std::size(values)];
}

std::size_t boundaryVertexNumberCount() { return kVertexNumberCount; }

std::size_t moderateCount(std::size_t which) { return kModerateCounts[which % std::size(kModerateCounts)]; }

std::size_t moderateCountCount() { return std::size(kModerateCounts); }

std::size_t hugeCount(std::size_t which) { return kHugeCounts[which % std::size(kHugeCounts)]; }

std::size_t hugeCountCount() { return std::size(kHugeCounts); }

std::uint64_t mixBits(std::uint64_t seed, std::uint64_t stream, std::uint64_t index) {
  // SplitMix64's finaliser over a combination of the three.
  std::uint64_t z = seed * 0x9E3779B97F4A7C15u + stream * 0xD1B54A32D192ED03u + index * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}
