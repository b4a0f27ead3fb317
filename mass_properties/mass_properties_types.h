#ifndef MESHPROPS_MASS_PROPERTIES_TYPES_H
#define MESHPROPS_MASS_PROPERTIES_TYPES_H

// Layouts shared by the mass-properties and Jacobian deliverables.

#include <array>
#include <cstdint>

// Read-only view of an n x 3 column-major corner matrix in host layout: row i
// holds (x, y, z) of one corner of triangle i, element (i, c) at i + c*n.
// Columns after the third are never read.
struct CornerMatrix {
  const double* data;
  std::uint64_t rows;

  double operator()(std::uint64_t i, int c) const { return data[i + static_cast<std::uint64_t>(c) * rows]; }
};

// Positions of the ten mass properties at unit density, in output order. The
// inertia entries are about the centroid; Ixy, Iyz and Izx already carry the
// tensor's minus sign. Units: volume L^3, centroid L, inertia L^5.
enum MassPropertiesEntry : int {
  kVolume = 0,
  kCentroidX,
  kCentroidY,
  kCentroidZ,
  kInertiaXX,
  kInertiaYY,
  kInertiaZZ,
  kInertiaXY,
  kInertiaYZ,
  kInertiaZX,
  kMassPropertiesSize
};

using MassProperties = std::array<double, kMassPropertiesSize>;

// The integrals over the solid of 1, x, y, z, x^2, y^2, z^2, xy, yz and zx.
using RawIntegrals = std::array<double, 10>;

#endif
