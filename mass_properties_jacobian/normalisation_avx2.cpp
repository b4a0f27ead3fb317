// Four columns at a time, in AVX2. The build compiles this file alone with
// -mavx2 (never with -mfma: -ffp-contract=off already keeps the compiler from
// fusing, and a processor with AVX2 need not have FMA); the dispatcher runs
// it only on processors that have AVX2.

#include "normalisation_paths.h"

#if defined(MESHPROPS_X86_64_WIDE_PATHS)
#if !defined(__AVX2__)
#error "this file must be compiled with -mavx2"
#endif
#include <cstdint>

#include "normalised_columns.h"
#include "vector_lanes.h"

namespace {

typedef DoubleLanes4 FourColumns;

// Rows e and e + 1 (e even) of four columns, 10 doubles apart, as one vector
// per row with one column per lane: each column's two rows are read as a
// pair, columns 0 and 2 and columns 1 and 3 side by side, and then
// interleaved.
void loadRowPair(const double* columns, int e, FourColumns& row, FourColumns& nextRow) {
  const auto even = lanes::loadHalves<FourColumns>(columns + e, columns + 20 + e);
  const auto odd = lanes::loadHalves<FourColumns>(columns + 10 + e, columns + 30 + e);
  row = lanes::shuffleOf<0, 4, 2, 6>(even, odd);
  nextRow = lanes::shuffleOf<1, 5, 3, 7>(even, odd);
}

// The inverse of loadRowPair.
void storeRowPair(double* columns, int e, FourColumns row, FourColumns nextRow) {
  const FourColumns even = lanes::shuffleOf<0, 4, 2, 6>(row, nextRow);
  const FourColumns odd = lanes::shuffleOf<1, 5, 3, 7>(row, nextRow);
  lanes::storeHalves(columns + e, columns + 20 + e, even);
  lanes::storeHalves(columns + 10 + e, columns + 30 + e, odd);
}

}  // namespace

void normaliseJacobianAvx2(double* jacobian, std::int32_t V, const RawIntegrals& sums) {
  const std::int64_t columnCount = 3 * static_cast<std::int64_t>(V);
  const std::int64_t whole = columnCount > 0 ? columnCount - columnCount % 4 : 0;
  const QuotientFactors<FourColumns> factors =
      quotientFactors(lanes::broadcast<FourColumns>(sums[0]), lanes::broadcast<FourColumns>(sums[1]),
                      lanes::broadcast<FourColumns>(sums[2]), lanes::broadcast<FourColumns>(sums[3]));
  for (std::int64_t j = 0; j < whole; j += 4) {
    double* const columns = jacobian + 10 * j;
    FourColumns r[10], out[10];
    for (int e = 0; e < 10; e += 2) loadRowPair(columns, e, r[e], r[e + 1]);
    normalisedRows(factors, r, out);
    // Row 0 goes back unchanged with row 1, so that every write is a pair.
    for (int e = 0; e < 10; e += 2) storeRowPair(columns, e, out[e], out[e + 1]);
  }
  normaliseColumns(jacobian, whole, columnCount, quotientFactors(sums[0], sums[1], sums[2], sums[3]));
}
#endif
