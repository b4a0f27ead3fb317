// Fuzzer of export_wavefront (filename, V, F), as its help file documents it
// (export_fuzzing.h).

#include <cstddef>
#include <cstdint>

#include "export_fuzzing.h"

namespace {
const Exporter kExporter = {"export_wavefront", "writeOBJ", MeshFormat::obj};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  loadExporter(kExporter);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzExport(kExporter, data, size);
}
