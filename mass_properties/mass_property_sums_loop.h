#ifndef MESHPROPS_MASS_PROPERTY_SUMS_LOOP_H
#define MESHPROPS_MASS_PROPERTY_SUMS_LOOP_H

// The triangle loop of every path of the mass-properties sums, over the
// triangles of one vector T at a time (one triangle when T is double: the
// scalar reference). Each path's file instantiates it for its own vector.
//
// Each triangle's terms are massPropertyTerms', bit for bit on every path,
// and they are added to the running sums one triangle after the other, in
// triangle order: that order is what fixes the sums' bits.

#include <cstdint>
#include <utility>

#include "mass_property_terms.h"
#include "vector_lanes.h"

namespace {

// The loops over the ten sums and the nine coordinates are written out as
// folds, so that every build, the -O2 reference included, keeps the sums and
// the coordinates in registers.

// Adds the terms of the first `count` triangles in the lanes to the sums,
// triangle after triangle.
template <typename T, std::size_t... r>
inline void addTermsInOrder(const T terms[10], int count, double sums[10], std::index_sequence<r...>) {
  for (int lane = 0; lane < count; ++lane) ((sums[r] = sums[r] + lanes::laneOf(terms[r], lane)), ...);
}

// Row i on of the nine coordinate columns.
template <typename T, std::size_t... c>
inline void loadCorners(const double* const columns[9], std::uint64_t i, T corner[9], std::index_sequence<c...>) {
  ((corner[c] = lanes::load<T>(columns[c] + i)), ...);
}

template <typename T>
void accumulateSumsInLanes(std::uint64_t n, const double* P0, const double* P1, const double* P2,
                           double result[10]) {
  constexpr int kLanes = lanes::kCount<T>;
  const double* const columns[9] = {P0, P0 + n, P0 + 2 * n, P1, P1 + n, P1 + 2 * n,
                                    P2, P2 + n, P2 + 2 * n};
  constexpr auto kSums = std::make_index_sequence<10>();
  // The sums start at +0.0 so that an empty mesh yields a volume of +0.0.
  double sums[10] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  T corner[9], terms[10];

  const std::uint64_t whole = n - n % kLanes;
  std::uint64_t i = 0;
  for (; i < whole; i += kLanes) {
    loadCorners(columns, i, corner, std::make_index_sequence<9>());
    massPropertyTerms(corner, terms);
    addTermsInOrder(terms, kLanes, sums, kSums);
  }

  if (i < n) {
    // The last triangles, padded with zeros to a whole vector; the padding
    // lanes are computed but never added.
    const int count = static_cast<int>(n - i);
    for (int c = 0; c < 9; ++c) {
      double padded[kLanes] = {};
      for (int lane = 0; lane < count; ++lane) padded[lane] = columns[c][i + lane];
      corner[c] = lanes::load<T>(padded);
    }
    massPropertyTerms(corner, terms);
    addTermsInOrder(terms, count, sums, kSums);
  }

  for (int r = 0; r < 10; ++r) result[r] = sums[r];
}

}  // namespace

#endif
