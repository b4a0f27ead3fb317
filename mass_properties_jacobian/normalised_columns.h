#ifndef MESHPROPS_NORMALISED_COLUMNS_H
#define MESHPROPS_NORMALISED_COLUMNS_H

// The quotient rule for the Jacobian's columns, written once for every path
// of normaliseJacobian: T is double or a vector of doubles (vector_lanes.h)
// with one column per lane; every operation is the same lane by lane,
// rounded on its own, so every path gives the same bits.
//
// In an unnamed namespace, like everything an instruction-set path compiles
// for itself (vector_lanes.h says why).

#include <cstdint>

#include "mass_properties_types.h"

namespace {

// With Q0 = S0^2 as the common denominator, the quotient rule needs only these
// squares and doubled products of the volume and first moments; the second
// moments enter linearly and come from each column itself.
template <typename T>
struct QuotientFactors {
  T s0, s1, s2, s3, q0, q1, q2, q3, l1, l2, l3;
};

template <typename T>
inline QuotientFactors<T> quotientFactors(T s0, T s1, T s2, T s3) {
  return {s0,      s1,      s2,      s3,      s0 * s0, s1 * s1,
          s2 * s2, s3 * s3, (2.0 * s0) * s1, (2.0 * s0) * s2, (2.0 * s0) * s3};
}

// Rows 1 to 9 of a column of the mass properties' Jacobian from the ten rows r
// of the integrals' Jacobian; row 0, the volume's, is the same in both.
template <typename T>
inline void normalisedRows(const QuotientFactors<T>& f, const T r[10], T out[10]) {
  const T e1 = f.s0 * r[1] - r[0] * f.s1;
  const T e2 = f.s0 * r[2] - r[0] * f.s2;
  const T e3 = f.s0 * r[3] - r[0] * f.s3;
  out[0] = r[0];
  out[kCentroidX] = e1 / f.q0;
  out[kCentroidY] = e2 / f.q0;
  out[kCentroidZ] = e3 / f.q0;
  out[kInertiaXX] = ((((f.q3 * r[0] + f.q2 * r[0]) - f.l2 * r[2]) - f.l3 * r[3]) + (r[6] + r[5]) * f.q0) / f.q0;
  out[kInertiaYY] = ((((f.q3 * r[0] + f.q1 * r[0]) - f.l1 * r[1]) - f.l3 * r[3]) + (r[6] + r[4]) * f.q0) / f.q0;
  out[kInertiaZZ] = ((((f.q1 * r[0] + f.q2 * r[0]) - f.l1 * r[1]) - f.l2 * r[2]) + (r[5] + r[4]) * f.q0) / f.q0;
  out[kInertiaXY] = ((f.s2 * r[1] - f.s0 * r[7]) * f.s0 + e2 * f.s1) / f.q0;
  out[kInertiaYZ] = ((f.s3 * r[2] - f.s0 * r[8]) * f.s0 + e3 * f.s2) / f.q0;
  out[kInertiaZX] = ((f.s1 * r[3] - f.s0 * r[9]) * f.s0 + e1 * f.s3) / f.q0;
}

// Columns [first, last) one at a time. Every new entry depends on the old
// entries of its own column only, so all ten are read before the first is
// overwritten.
inline void normaliseColumns(double* jacobian, std::int64_t first, std::int64_t last,
                             const QuotientFactors<double>& f) {
  for (std::int64_t j = first; j < last; ++j) {
    double* const column = jacobian + 10 * j;
    double r[10], out[10];
    for (int e = 0; e < 10; ++e) r[e] = column[e];
    normalisedRows(f, r, out);
    for (int e = 1; e < 10; ++e) column[e] = out[e];
  }
}

}  // namespace

#endif
