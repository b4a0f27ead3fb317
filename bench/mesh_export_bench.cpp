// The OBJ and OFF writers beside the two references they are measured
// against: a stream writer of the same content at 17 significant digits, and
// a raw write of as many bytes as the OBJ file holds. All four write into one
// scratch folder on the filesystem of the temporary directory, and each
// iteration creates its file afresh. Reported in bytes and vertices per
// second; the argument is the vertex count, with twice as many triangles.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <Eigen/Core>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_meshes.h"
#include "mesh_writer.h"
#include "scratch_files.h"

namespace {

struct ExportMesh {
  Eigen::MatrixXd V;
  Eigen::MatrixXi F;
  std::int64_t objBytes = 0;  // size of the file writeOBJ makes of it
};

// A scratch folder for the whole run, removed at exit.
const ScratchDirectory& scratch() {
  static ScratchDirectory folder;
  return folder;
}

// A torus of `vertexCount` vertices (to within a few hundred) and twice as
// many triangles, built once per size and kept for the whole run.
const ExportMesh& meshFor(std::int64_t vertexCount) {
  static std::map<std::int64_t, std::unique_ptr<ExportMesh>> cache;
  auto& entry = cache[vertexCount];
  if (!entry) {
    const benchmesh::TorusMesh torus = benchmesh::torus(2 * vertexCount, false);
    entry = std::make_unique<ExportMesh>();
    const auto vertices = static_cast<Eigen::Index>(torus.vertices.size());
    const auto faces = static_cast<Eigen::Index>(torus.faces.size());
    entry->V.resize(vertices, 3);
    entry->F.resize(faces, 3);
    for (Eigen::Index i = 0; i < vertices; ++i)
      for (int c = 0; c < 3; ++c) entry->V(i, c) = torus.vertices[i][c];
    for (Eigen::Index i = 0; i < faces; ++i)
      for (int c = 0; c < 3; ++c) entry->F(i, c) = torus.faces[i][c];
    const std::string probe = scratch().path("size-probe.obj");
    if (!meshtext::writeOBJ(probe, entry->V, entry->F)) throw std::runtime_error("cannot write " + probe);
    entry->objBytes = static_cast<std::int64_t>(std::filesystem::file_size(probe));
    std::filesystem::remove(probe);
  }
  return *entry;
}

// Runs `write(path, mesh)` once per iteration; the file it leaves is removed
// outside the timed region, so that every iteration creates a new file.
template <typename Write>
void runWriter(benchmark::State& state, const char* fileName, Write write) {
  const ExportMesh& mesh = meshFor(state.range(0));
  const std::string path = scratch().path(fileName);
  std::int64_t bytes = 0;
  for (auto _ : state) {
    if (!write(path, mesh)) {
      state.SkipWithError("the write failed");
      break;
    }
    state.PauseTiming();
    bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetItemsProcessed(state.iterations() * mesh.V.rows());
  state.counters["vertices"] = static_cast<double>(mesh.V.rows());
  state.counters["faces"] = static_cast<double>(mesh.F.rows());
}

void BM_WriteOBJ(benchmark::State& state) {
  runWriter(state, "writer.obj", [](const std::string& path, const ExportMesh& mesh) {
    return meshtext::writeOBJ(path, mesh.V, mesh.F);
  });
}

void BM_WriteOFF(benchmark::State& state) {
  runWriter(state, "writer.off", [](const std::string& path, const ExportMesh& mesh) {
    return meshtext::writeOFF(path, mesh.V, mesh.F);
  });
}

// The straightforward writer of the same text, with 17 significant digits so
// that every coordinate reads back exactly (not always in the shortest form).
void streamVertices(std::ofstream& out, const Eigen::MatrixXd& V, const char* lineStart) {
  for (Eigen::Index i = 0; i < V.rows(); ++i)
    out << lineStart << V(i, 0) << ' ' << V(i, 1) << ' ' << V(i, 2) << '\n';
}

void BM_StreamOBJ17(benchmark::State& state) {
  runWriter(state, "stream.obj", [](const std::string& path, const ExportMesh& mesh) {
    std::ofstream out(path, std::ios::binary);
    out << std::setprecision(17);
    streamVertices(out, mesh.V, "v ");
    const Eigen::MatrixXi& F = mesh.F;
    for (Eigen::Index i = 0; i < F.rows(); ++i)
      out << "f " << F(i, 0) + 1 << ' ' << F(i, 1) + 1 << ' ' << F(i, 2) + 1 << '\n';
    out.close();
    return !out.fail();
  });
}

void BM_StreamOFF17(benchmark::State& state) {
  runWriter(state, "stream.off", [](const std::string& path, const ExportMesh& mesh) {
    std::ofstream out(path, std::ios::binary);
    out << std::setprecision(17);
    const Eigen::MatrixXi& F = mesh.F;
    out << "OFF\n" << mesh.V.rows() << ' ' << F.rows() << " 0\n";
    streamVertices(out, mesh.V, "");
    for (Eigen::Index i = 0; i < F.rows(); ++i)
      out << "3 " << F(i, 0) << ' ' << F(i, 1) << ' ' << F(i, 2) << '\n';
    out.close();
    return !out.fail();
  });
}

// The filesystem's ceiling: the OBJ file's byte count written with write(2)
// in 1 MiB pieces, with no formatting at all.
void BM_RawWrite(benchmark::State& state) {
  const std::vector<char> piece(std::size_t{1} << 20, 'x');
  runWriter(state, "raw.bin", [&piece](const std::string& path, const ExportMesh& mesh) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0) return false;
    bool ok = true;
    for (std::int64_t left = mesh.objBytes; left > 0 && ok;) {
      const auto size = static_cast<std::size_t>(std::min<std::int64_t>(left, piece.size()));
      const ssize_t written = ::write(file, piece.data(), size);
      ok = written > 0;
      if (ok) left -= written;
    }
    return ::close(file) == 0 && ok;
  });
}

void vertexCounts(benchmark::internal::Benchmark* b) {
  for (std::int64_t vertices : {10000, 1000000}) b->Arg(vertices);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_WriteOBJ)->Apply(vertexCounts);
BENCHMARK(BM_WriteOFF)->Apply(vertexCounts);
BENCHMARK(BM_StreamOBJ17)->Apply(vertexCounts);
BENCHMARK(BM_StreamOFF17)->Apply(vertexCounts);
BENCHMARK(BM_RawWrite)->Apply(vertexCounts);

}  // namespace
