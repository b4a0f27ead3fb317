// The OBJ and OFF readers beside what they are measured against: a reader
// of the same files built on std::ifstream >> double, and the exporters'
// writers writing the same mesh. The files are the writers' own, of a torus
// of about `vertices` vertices and twice as many triangles, written once
// into a scratch folder on the filesystem of the temporary directory; they
// are read from the page cache, as a file just written is. The readers fill
// storage obtained once for the run, as the writers write from matrices
// that already exist. Reported in bytes and vertices per second; the
// argument is the vertex count.

#include <benchmark/benchmark.h>

#include <Eigen/Core>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_meshes.h"
#include "mesh_writer.h"
#include "obj_reader.h"
#include "off_reader.h"
#include "scratch_files.h"
#include "torus_matrices.h"

namespace {

const ScratchDirectory& scratch() {
  static ScratchDirectory folder;
  return folder;
}

struct ImportMesh {
  Eigen::MatrixXd V;
  Eigen::MatrixXi F;
  std::string obj, off;  // the files the writers made of it
  std::int64_t objBytes = 0, offBytes = 0;
};

// Built and written once per size, and kept for the whole run.
const ImportMesh& meshFor(std::int64_t vertexCount) {
  static std::map<std::int64_t, std::unique_ptr<ImportMesh>> cache;
  auto& entry = cache[vertexCount];
  if (!entry) {
    const benchmesh::TorusMesh torus = benchmesh::torus(2 * vertexCount, false);
    entry = std::make_unique<ImportMesh>();
    benchmesh::torusMatrices(torus, entry->V, entry->F);
    const std::string size = std::to_string(vertexCount);
    entry->obj = scratch().path("torus-" + size + ".obj");
    entry->off = scratch().path("torus-" + size + ".off");
    if (!meshtext::writeOBJ(entry->obj, entry->V, entry->F) || !meshtext::writeOFF(entry->off, entry->V, entry->F))
      throw std::runtime_error("cannot write the benchmark's files");
    entry->objBytes = static_cast<std::int64_t>(std::filesystem::file_size(entry->obj));
    entry->offBytes = static_cast<std::int64_t>(std::filesystem::file_size(entry->off));
  }
  return *entry;
}

void report(benchmark::State& state, const ImportMesh& mesh, std::int64_t bytes) {
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetItemsProcessed(state.iterations() * mesh.V.rows());
  state.counters["vertices"] = static_cast<double>(mesh.V.rows());
  state.counters["faces"] = static_cast<double>(mesh.F.rows());
}

// Both passes, as the entry point runs them, into storage of the surveyed
// shape.
void runReader(benchmark::State& state, bool obj) {
  const ImportMesh& mesh = meshFor(state.range(0));
  const std::string& path = obj ? mesh.obj : mesh.off;
  const meshread::MeshSurvey survey = obj ? meshread::surveyObj : meshread::surveyOff;
  const meshread::MeshRead read = obj ? meshread::readObj : meshread::readOff;
  // Storage of the mesh's shape, its pages touched before the timing starts.
  std::vector<double> V(static_cast<std::size_t>(3 * mesh.V.rows()), 0.0);
  std::vector<double> F(static_cast<std::size_t>(mesh.F.size()), 0.0);
  for (auto _ : state) {
    meshread::MeshShape shape;
    meshread::ReadFailure failure;
    if (!survey(path.c_str(), shape, failure)) {
      state.SkipWithError(failure.message);
      break;
    }
    V.resize(static_cast<std::size_t>(3 * shape.vertices));
    F.resize(static_cast<std::size_t>(shape.faces * shape.corners));
    const meshread::MeshStorage storage = {V.data(), F.data()};
    if (!read(path.c_str(), shape, &storage, failure)) {
      state.SkipWithError(failure.message);
      break;
    }
    benchmark::DoNotOptimize(V.data());
    benchmark::DoNotOptimize(F.data());
  }
  report(state, mesh, obj ? mesh.objBytes : mesh.offBytes);
}

void BM_ReadOBJ(benchmark::State& state) { runReader(state, true); }
void BM_ReadOFF(benchmark::State& state) { runReader(state, false); }

// The straightforward reader of the same files: tokens through a stream,
// numbers through >>, rows appended as they come.
void BM_StreamReadOBJ(benchmark::State& state) {
  const ImportMesh& mesh = meshFor(state.range(0));
  for (auto _ : state) {
    std::ifstream in(mesh.obj, std::ios::binary);
    std::vector<double> V;
    std::vector<double> F;
    std::string keyword;
    while (in >> keyword) {
      if (keyword == "v") {
        double x, y, z;
        in >> x >> y >> z;
        V.insert(V.end(), {x, y, z});
      } else if (keyword == "f") {
        long a, b, c;
        in >> a >> b >> c;
        F.insert(F.end(), {static_cast<double>(a), static_cast<double>(b), static_cast<double>(c)});
      } else {
        std::getline(in, keyword);
      }
    }
    if (static_cast<Eigen::Index>(V.size()) != 3 * mesh.V.rows()) {
      state.SkipWithError("the stream reader read another mesh");
      break;
    }
    benchmark::DoNotOptimize(V.data());
    benchmark::DoNotOptimize(F.data());
  }
  report(state, mesh, mesh.objBytes);
}

void BM_StreamReadOFF(benchmark::State& state) {
  const ImportMesh& mesh = meshFor(state.range(0));
  for (auto _ : state) {
    std::ifstream in(mesh.off, std::ios::binary);
    std::string header;
    long vertices = 0, faces = 0, edges = 0;
    in >> header >> vertices >> faces >> edges;
    std::vector<double> V(static_cast<std::size_t>(3 * vertices));
    std::vector<double> F(static_cast<std::size_t>(3 * faces));
    for (long i = 0; i < vertices; ++i) in >> V[3 * i] >> V[3 * i + 1] >> V[3 * i + 2];
    for (long i = 0; i < faces; ++i) {
      long corners, a, b, c;
      in >> corners >> a >> b >> c;
      F[3 * i] = static_cast<double>(a + 1);
      F[3 * i + 1] = static_cast<double>(b + 1);
      F[3 * i + 2] = static_cast<double>(c + 1);
    }
    if (!in) {
      state.SkipWithError("the stream reader failed");
      break;
    }
    benchmark::DoNotOptimize(V.data());
    benchmark::DoNotOptimize(F.data());
  }
  report(state, mesh, mesh.offBytes);
}

// The exporters' writers on the same mesh, timed beside the readers; each
// iteration creates its file afresh.
void runWriter(benchmark::State& state, bool obj) {
  const ImportMesh& mesh = meshFor(state.range(0));
  const std::string path = scratch().path(obj ? "written.obj" : "written.off");
  for (auto _ : state) {
    if (!(obj ? meshtext::writeOBJ : meshtext::writeOFF)(path, mesh.V, mesh.F)) {
      state.SkipWithError("the write failed");
      break;
    }
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
  }
  report(state, mesh, obj ? mesh.objBytes : mesh.offBytes);
}

void BM_WriteBesideReadOBJ(benchmark::State& state) { runWriter(state, true); }
void BM_WriteBesideReadOFF(benchmark::State& state) { runWriter(state, false); }

void vertexCounts(benchmark::internal::Benchmark* b) {
  for (std::int64_t vertices : {10000, 1000000}) b->Arg(vertices);
  b->Unit(benchmark::kMillisecond);
}

// Reader and writer of each format next to each other, so that the ratio
// between them is taken over the same stretch of the run.
BENCHMARK(BM_ReadOBJ)->Apply(vertexCounts);
BENCHMARK(BM_WriteBesideReadOBJ)->Apply(vertexCounts);
BENCHMARK(BM_ReadOFF)->Apply(vertexCounts);
BENCHMARK(BM_WriteBesideReadOFF)->Apply(vertexCounts);
BENCHMARK(BM_StreamReadOBJ)->Apply(vertexCounts);
BENCHMARK(BM_StreamReadOFF)->Apply(vertexCounts);

}  // namespace
