// The mass-properties kernel's paths beside the scalar reference path and the
// memory ceiling of reading the same input, in triangles per second.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <memory>
#include <utility>

#include "bench_meshes.h"
#include "mass_properties.h"
#include "mass_property_sums.h"

namespace {

// Meshes are built once per size and order and kept for the whole run.
const benchmesh::Corners& cornersFor(std::int64_t triangles, bool shuffled) {
  static std::map<std::pair<std::int64_t, bool>, std::unique_ptr<benchmesh::Corners>> cache;
  auto& entry = cache[{triangles, shuffled}];
  if (!entry)
    entry = std::make_unique<benchmesh::Corners>(benchmesh::cornersOf(benchmesh::torus(triangles, shuffled)));
  return *entry;
}

template <typename Run>
void runOverMesh(benchmark::State& state, Run run) {
  const benchmesh::Corners& c = cornersFor(state.range(0), state.range(1) != 0);
  for (auto _ : state) run(c);
  state.SetItemsProcessed(state.iterations() * c.n);
  state.counters["triangles"] = static_cast<double>(c.n);
}

void BM_MassProperties(benchmark::State& state) {
  runOverMesh(state, [](const benchmesh::Corners& c) {
    double out[10];
    computeMassProperties(c.n, c.P0.data(), c.P1.data(), c.P2.data(), out);
    benchmark::DoNotOptimize(out);
  });
}

void BM_MassPropertiesReference(benchmark::State& state) {
  runOverMesh(state, [](const benchmesh::Corners& c) {
    double sums[10], out[10];
    accumulateMassPropertySumsReference(c.n, c.P0.data(), c.P1.data(), c.P2.data(), sums);
    finishMassProperties(sums, out);
    benchmark::DoNotOptimize(out);
  });
}

// The memory ceiling: every input double read once, with enough independent
// accumulators that the additions are never the limit.
void BM_ReadCornerMatrices(benchmark::State& state) {
  runOverMesh(state, [](const benchmesh::Corners& c) {
    double partial[8] = {};
    for (const std::vector<double>* P : {&c.P0, &c.P1, &c.P2}) {
      const double* data = P->data();
      const std::size_t count = P->size() - P->size() % 8;
      for (std::size_t k = 0; k < count; k += 8)
        for (int lane = 0; lane < 8; ++lane) partial[lane] += data[k + lane];
    }
    benchmark::DoNotOptimize(partial);
  });
}

void meshSizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : {1000, 100000, 1000000, 10000000})
    for (int shuffled : {0, 1}) b->Args({n, shuffled});
  b->ArgNames({"n", "shuffled"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_MassProperties)->Apply(meshSizes);
BENCHMARK(BM_MassPropertiesReference)->Apply(meshSizes);
// Every vector path of the sums, by its name in the path table, where this
// processor runs it: BM_MassPropertySums/<path>.
const bool kPathsRegistered = [] {
  for (const MassPropertySumsPath& path : kMassPropertySumsPaths) {
    if (path.accumulate == accumulateMassPropertySumsReference || !cpu::supports(path.needs)) continue;
    benchmark::RegisterBenchmark(("BM_MassPropertySums/" + std::string(path.name)).c_str(),
                                 [path](benchmark::State& state) {
                                   runOverMesh(state, [path](const benchmesh::Corners& c) {
                                     double sums[10];
                                     path.accumulate(c.n, c.P0.data(), c.P1.data(), c.P2.data(), sums);
                                     benchmark::DoNotOptimize(sums);
                                   });
                                 })
        ->Apply(meshSizes);
  }
  return true;
}();
BENCHMARK(BM_ReadCornerMatrices)->Apply(meshSizes);

}  // namespace
