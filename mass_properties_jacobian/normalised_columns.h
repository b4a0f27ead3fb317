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
#include <cstring>

#include "mass_properties_types.h"
#include "vector_lanes.h"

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

// The projection of vertex v's three converted columns along its direction
// (row v of the V x 3 column-major `directions`) into column v of
// `directional`: each entry the sum, from +0.0, of the x, y and z terms in
// that order.
inline void projectVertex(const double* jacobian, std::int64_t vertexCount, const double* directions,
                          std::int64_t v, double* directional) {
  const double nx = directions[v];
  const double ny = directions[v + vertexCount];
  const double nz = directions[v + 2 * vertexCount];
  const double* const block = jacobian + 30 * v;
  double* const column = directional + 10 * v;
  for (int r = 0; r < 10; ++r) column[r] = ((0.0 + block[r] * nx) + block[10 + r] * ny) + block[20 + r] * nz;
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

#if defined(MESHPROPS_VECTOR_PATHS)
// Rows e and e + 1 (e even) of kCount<V> columns, 10 doubles apart, as one
// vector per row with one column per lane: each column's two rows are read
// as a pair, the even columns' pairs in one vector and the odd columns' in
// another, which are then interleaved.
template <typename V>
inline void loadRowPair(const double* columns, int e, V& row, V& nextRow) {
  constexpr int kLanes = lanes::kCount<V>;
  DoubleLanes2 evenPairs[kLanes / 2], oddPairs[kLanes / 2];
  for (int p = 0; p < kLanes / 2; ++p) {
    evenPairs[p] = lanes::load<DoubleLanes2>(columns + 20 * p + e);
    oddPairs[p] = lanes::load<DoubleLanes2>(columns + 20 * p + 10 + e);
  }
  const V even = lanes::joinedPairs<V>(evenPairs), odd = lanes::joinedPairs<V>(oddPairs);
  if constexpr (kLanes == 4) {
    row = lanes::shuffleOf<0, 4, 2, 6>(even, odd);
    nextRow = lanes::shuffleOf<1, 5, 3, 7>(even, odd);
  } else {
    static_assert(kLanes == 8, "four or eight columns");
    row = lanes::shuffleOf<0, 8, 2, 10, 4, 12, 6, 14>(even, odd);
    nextRow = lanes::shuffleOf<1, 9, 3, 11, 5, 13, 7, 15>(even, odd);
  }
}

// The inverse of loadRowPair.
template <typename V>
inline void storeRowPair(double* columns, int e, V row, V nextRow) {
  constexpr int kLanes = lanes::kCount<V>;
  V even, odd;
  if constexpr (kLanes == 4) {
    even = lanes::shuffleOf<0, 4, 2, 6>(row, nextRow);
    odd = lanes::shuffleOf<1, 5, 3, 7>(row, nextRow);
  } else {
    even = lanes::shuffleOf<0, 8, 2, 10, 4, 12, 6, 14>(row, nextRow);
    odd = lanes::shuffleOf<1, 9, 3, 11, 5, 13, 7, 15>(row, nextRow);
  }
  DoubleLanes2 evenPairs[kLanes / 2], oddPairs[kLanes / 2];
  lanes::splitPairs(even, evenPairs);
  lanes::splitPairs(odd, oddPairs);
  for (int p = 0; p < kLanes / 2; ++p) {
    lanes::store(columns + 20 * p + e, evenPairs[p]);
    lanes::store(columns + 20 * p + 10 + e, oddPairs[p]);
  }
}

// kCount<V> columns from `columns` on at once, one per lane.
template <typename V>
inline void normaliseColumnsInLanes(double* columns, const QuotientFactors<V>& f) {
  V r[10], out[10];
  for (int e = 0; e < 10; e += 2) loadRowPair(columns, e, r[e], r[e + 1]);
  normalisedRows(f, r, out);
  // Row 0 goes back unchanged with row 1, so that every write is a pair.
  for (int e = 0; e < 10; e += 2) storeRowPair(columns, e, out[e], out[e + 1]);
}
#endif

// The conversion of every column and, when `directions` is not null, the
// projection of every vertex, in one pass over the vertex blocks: kCount<T>
// vertices (3 kCount<T> columns) at a time are converted, kCount<T> columns
// per step, and projected while their blocks are in the cache; the vertices
// of a last, partial group one column at a time. Every path gives the same
// bits, and the same as the conversion and the projection run one after the
// other.
template <typename T>
void normaliseAndProject(double* jacobian, std::int32_t V, const RawIntegrals& sums, const double* directions,
                         double* directional) {
  const std::int64_t vertexCount = V > 0 ? V : 0;
  const QuotientFactors<double> scalar = quotientFactors(sums[0], sums[1], sums[2], sums[3]);
  std::int64_t v = 0;
#if defined(MESHPROPS_VECTOR_PATHS)
  constexpr int kLanes = lanes::kCount<T>;
  if constexpr (kLanes > 1) {
    const QuotientFactors<T> inLanes =
        quotientFactors(lanes::broadcast<T>(sums[0]), lanes::broadcast<T>(sums[1]),
                        lanes::broadcast<T>(sums[2]), lanes::broadcast<T>(sums[3]));
    for (; v + kLanes <= vertexCount; v += kLanes) {
      double* const group = jacobian + 30 * v;
      for (int part = 0; part < 3; ++part) normaliseColumnsInLanes(group + 10 * kLanes * part, inLanes);
      if (directions != nullptr)
        for (std::int64_t u = v; u < v + kLanes; ++u) projectVertex(jacobian, vertexCount, directions, u, directional);
    }
  }
#endif
  for (; v < vertexCount; ++v) {
    normaliseColumns(jacobian, 3 * v, 3 * v + 3, scalar);
    if (directions != nullptr) projectVertex(jacobian, vertexCount, directions, v, directional);
  }
}

}  // namespace

#endif
