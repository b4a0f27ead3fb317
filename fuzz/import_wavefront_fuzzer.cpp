// Fuzzer of [V, F] = import_wavefront (filename), as its help file documents it,
// on the bytes of the file it reads (import_fuzzing.h).

#include <cstddef>
#include <cstdint>

#include "import_fuzzing.h"

namespace {
const Importer kImporter = {"import_wavefront", "export_wavefront", ".obj"};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  loadImporter(kImporter);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzImport(kImporter, data, size);
}
