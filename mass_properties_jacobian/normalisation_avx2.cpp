// Four columns at a time, in AVX2. This file alone is compiled with -mavx2
// (never -mfma, which would let the compiler fuse multiply-adds); the
// dispatcher calls it only on CPUs that have AVX2.

#include <cstdint>
#include <cstring>

#include "normalisation_paths.h"

namespace {
#include "normalised_columns.inc"

typedef double FourColumns __attribute__((vector_size(32)));
typedef double TwoRows __attribute__((vector_size(16)));
typedef long long Mask __attribute__((vector_size(32)));

TwoRows loadPair(const double* source) {
  TwoRows pair;
  std::memcpy(&pair, source, sizeof pair);
  return pair;
}

void storePair(double* target, TwoRows pair) { std::memcpy(target, &pair, sizeof pair); }

FourColumns joined(TwoRows low, TwoRows high) {
  return __builtin_shufflevector(low, high, 0, 1, 2, 3);
}

// Rows e and e + 1 (e even) of four columns, 10 doubles apart, as one vector
// per row with one column per lane: each column's two rows are read as a
// pair, columns 0 and 2 and columns 1 and 3 side by side, and then
// interleaved.
void loadRowPair(const double* columns, int e, FourColumns& row, FourColumns& nextRow) {
  const FourColumns even = joined(loadPair(columns + e), loadPair(columns + 20 + e));
  const FourColumns odd = joined(loadPair(columns + 10 + e), loadPair(columns + 30 + e));
  row = __builtin_shuffle(even, odd, Mask{0, 4, 2, 6});
  nextRow = __builtin_shuffle(even, odd, Mask{1, 5, 3, 7});
}

// The inverse of loadRowPair.
void storeRowPair(double* columns, int e, FourColumns row, FourColumns nextRow) {
  const FourColumns even = __builtin_shuffle(row, nextRow, Mask{0, 4, 2, 6});
  const FourColumns odd = __builtin_shuffle(row, nextRow, Mask{1, 5, 3, 7});
  storePair(columns + e, __builtin_shufflevector(even, even, 0, 1));
  storePair(columns + 20 + e, __builtin_shufflevector(even, even, 2, 3));
  storePair(columns + 10 + e, __builtin_shufflevector(odd, odd, 0, 1));
  storePair(columns + 30 + e, __builtin_shufflevector(odd, odd, 2, 3));
}

}  // namespace

void normaliseJacobianAvx2(double* jacobian, std::int32_t V, const RawIntegrals& sums) {
  const std::int64_t columnCount = 3 * static_cast<std::int64_t>(V);
  const std::int64_t whole = columnCount > 0 ? columnCount - columnCount % 4 : 0;
  const auto broadcast = [](double value) { return FourColumns{value, value, value, value}; };
  const QuotientFactors<FourColumns> lanes = quotientFactors(
      broadcast(sums[0]), broadcast(sums[1]), broadcast(sums[2]), broadcast(sums[3]));
  for (std::int64_t j = 0; j < whole; j += 4) {
    double* const columns = jacobian + 10 * j;
    FourColumns r[10], out[10];
    for (int e = 0; e < 10; e += 2) loadRowPair(columns, e, r[e], r[e + 1]);
    normalisedRows(lanes, r, out);
    // Row 0 goes back unchanged with row 1, so that every write is a pair.
    for (int e = 0; e < 10; e += 2) storeRowPair(columns, e, out[e], out[e + 1]);
  }
  normaliseColumns(jacobian, whole, columnCount, quotientFactors(sums[0], sums[1], sums[2], sums[3]));
}
