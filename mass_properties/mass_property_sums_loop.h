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

#include "corner_sources.h"
#include "mass_property_terms.h"
#include "vector_lanes.h"

namespace {

// Adds the terms of the first `count` triangles in the lanes to the sums,
// triangle after triangle. The loop over the sums is written out as a fold,
// so that every build, the -O2 reference included, keeps them in registers.
template <typename T, std::size_t... r>
inline void addTermsInOrder(const T terms[10], int count, double sums[10], std::index_sequence<r...>) {
  for (int lane = 0; lane < count; ++lane) ((sums[r] = sums[r] + lanes::laneOf(terms[r], lane)), ...);
}

// The sums over the triangles of `source` (corner_sources.h).
template <typename T, typename Source>
void accumulateSumsInLanes(const Source& source, double result[10]) {
  constexpr int kLanes = lanes::kCount<T>;
  constexpr auto kSums = std::make_index_sequence<10>();
  const std::int64_t n = source.triangleCount();
  // The sums start at +0.0 so that an empty mesh yields a volume of +0.0.
  double sums[10] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  T corner[9], terms[10];

  const std::int64_t whole = n - n % kLanes;
  std::int64_t i = 0;
  for (; i < whole; i += kLanes) {
    source.load(i, corner);
    massPropertyTerms(corner, terms);
    addTermsInOrder(terms, kLanes, sums, kSums);
  }
  if (i < n) {
    // The last triangles, padded with zeros to a whole vector; the padding
    // lanes are computed but never added.
    source.load(i, corner);
    massPropertyTerms(corner, terms);
    addTermsInOrder(terms, static_cast<int>(n - i), sums, kSums);
  }

  for (int r = 0; r < 10; ++r) result[r] = sums[r];
}

// The two forms of input every path takes.
template <typename T>
void sumsOfCornerMatrices(std::uint64_t n, const double* P0, const double* P1, const double* P2,
                          double sums[10]) {
  accumulateSumsInLanes<T>(CornerMatrixSource(static_cast<std::int64_t>(n), P0, P1, P2), sums);
}

template <typename T>
void sumsOfIndexedMesh(std::uint64_t n, const double* vertices, std::uint64_t vertexCount, const double* F,
                       double sums[10]) {
  accumulateSumsInLanes<T>(IndexedVertexSource(static_cast<std::int64_t>(n), vertices,
                                               static_cast<std::int64_t>(vertexCount), F),
                           sums);
}

}  // namespace

#endif
