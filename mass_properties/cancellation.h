#ifndef MESHPROPS_CANCELLATION_H
#define MESHPROPS_CANCELLATION_H

// How many significant digits the inertia about the centroid loses when a
// mesh lies far from the origin for its size.
//
// The inertia about the centroid comes from second moments about the
// origin, less the centroid's share, and those cancel; the second moments
// themselves are sums of triangle terms that cancel over the closed surface.
// Measured on meshes moved away from the origin, the relative error of the
// central inertia grows as (d / s)^3, d the distance of the centroid from the
// origin and s the size |volume|^(1/3): about three digits for every
// tenfold distance, about 15 at d / s = 1e5 (a unit cube moved by 1e6
// gives Ixx = -60). The Jacobian's inertia rows lose about one and a half
// digits more. This estimate follows that law from the result alone, so
// that checking it costs nothing beside the kernel.
//
// digitsLostToCancellation(m, extraDigits) estimates the digits lost from
// the ten mass properties m (volume, centroid, ...), plus extraDigits: 0 for
// the mass properties, 1.5 for the Jacobian. 0 when the volume is zero or
// not finite: the results then carry no digits to lose.

#include <cmath>

// Half of a double's 16 significant digits: beyond that the inertia is less
// accurate than a single-precision number, and moving the mesh would have
// kept them.
constexpr double kWarnedDigitsLost = 8.0;

constexpr double kJacobianExtraDigitsLost = 1.5;

struct CancellationEstimate {
  double digitsLost;  // of the 16 significant digits
  double distance;    // of the centroid from the origin
  double size;        // |volume|^(1/3)
};

inline CancellationEstimate cancellationOf(const double massProperties[10], double extraDigits) {
  const double volume = std::fabs(massProperties[0]);
  const double distance = std::sqrt(massProperties[1] * massProperties[1] + massProperties[2] * massProperties[2] +
                                    massProperties[3] * massProperties[3]);
  if (!(volume > 0.0) || !std::isfinite(volume) || !std::isfinite(distance)) return {0.0, distance, 0.0};
  const double size = std::cbrt(volume);
  const double spread = std::sqrt(distance * distance + size * size) / size;
  return {3.0 * std::log10(spread) + extraDigits, distance, size};
}

#endif
