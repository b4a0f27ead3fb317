// The scalar pass, one triangle at a time, compiled at -O2: the reference
// every other path must match bit for bit, and the path of builds without
// vector paths.

#include "triangle_derivative_paths.h"

#include <cstdint>
#include <utility>

#include "corner_sources.h"
#include "triangle_derivative_factors.h"

namespace {

// Adds corner k's 30 entries into its vertex's block. The blocks of one
// triangle either coincide or are disjoint, so adding corner 0's entries
// before corner 1's and corner 1's before corner 2's gives every element its
// additions in the order row by row, coordinate by coordinate, corner by
// corner.
template <int k, std::size_t... e>
inline void addCornerEntries(const TriangleFactors<double>& t, double* block, std::index_sequence<e...>) {
  const CornerFactors<double> c = cornerFactors<double, k>(t);
  ((block[e] += entryQuotient<static_cast<int>(e)>(t, c)), ...);
}

// The ten terms added to the sums, written out as a fold so that the -O2
// build keeps the sums in registers.
template <std::size_t... r>
inline void addTerms(const double* terms, double sums[10], std::index_sequence<r...>) {
  ((sums[r] = sums[r] + terms[r]), ...);
}

// The pass over the triangles of `source` (corner_sources.h), whose vertex
// numbers are F.
template <typename Source>
void accumulateInOrder(const Source& source, const double* F, double* rawJacobian, RawIntegrals& sums) {
  const std::int64_t count = source.triangleCount();
  // The sums start at +0.0 so that an empty mesh yields +0.0.
  double s[10] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  constexpr auto kEntries = std::make_index_sequence<30>();

  for (std::int64_t i = 0; i < count; ++i) {
    PreparedTriangles<double> p;
    prepareAll(p, [&source, i](double corner[9]) { source.load(i, corner); });
    addTerms(p.terms, s, std::make_index_sequence<10>());

    const auto blockOf = [&](int k) {
      const auto column = static_cast<std::int32_t>(firstColumnOf(F[i + k * count]));
      return rawJacobian + 10 * static_cast<std::int64_t>(column);
    };
    double* const block[3] = {blockOf(0), blockOf(1), blockOf(2)};
    addCornerEntries<0>(p.t, block[0], kEntries);
    addCornerEntries<1>(p.t, block[1], kEntries);
    addCornerEntries<2>(p.t, block[2], kEntries);
  }

  for (int r = 0; r < 10; ++r) sums[r] = s[r];
}

}  // namespace

void accumulateTriangleDerivativesReference(std::int32_t n, const double* P0, const double* P1,
                                            const double* P2, const double* F, std::int32_t /*V*/,
                                            double* rawJacobian, RawIntegrals& sums) {
  accumulateInOrder(CornerMatrixSource(n > 0 ? n : 0, P0, P1, P2), F, rawJacobian, sums);
}

void accumulateIndexedTriangleDerivativesReference(std::int32_t n, const double* vertices, std::int32_t V,
                                                   const double* F, double* rawJacobian, RawIntegrals& sums) {
  accumulateInOrder(IndexedVertexSource(n > 0 ? n : 0, vertices, V, F), F, rawJacobian, sums);
}
