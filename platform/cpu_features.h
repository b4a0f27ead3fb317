#ifndef MESHPROPS_PLATFORM_CPU_FEATURES_H
#define MESHPROPS_PLATFORM_CPU_FEATURES_H

// Which instruction-set paths of the kernels this build has, and which of
// them this processor runs. Every module asks here.
//
//   x86-64, GCC or Clang   a two-lane path (SSE2, which every x86-64
//                          processor has) and wider ones (AVX2, AVX-512),
//                          chosen at run time; GCC on Windows has the
//                          two-lane path alone, since it does not align the
//                          stack for wider vectors there (its bug 54412)
//   AArch64, GCC or Clang  a two-lane path (NEON, which every AArch64
//                          processor has)
//   anything else (MSVC),  the scalar path alone, which gives the same bits
//   or MESHPROPS_PORTABLE
//
// The vector paths are written in the vector extension that GCC and Clang
// share. MESHPROPS_PORTABLE turns them and every other compiler extension
// off, so that a build can test what a standard-C++ compiler gets.

#include <cstddef>

#if !defined(MESHPROPS_PORTABLE) && defined(__GNUC__) && defined(__x86_64__)
#define MESHPROPS_X86_64_PATHS 1
#endif
#if !defined(MESHPROPS_PORTABLE) && defined(__GNUC__) && defined(__aarch64__)
#define MESHPROPS_NEON_PATHS 1
#endif
#if defined(MESHPROPS_X86_64_PATHS) && (defined(__clang__) || !defined(_WIN32))
#define MESHPROPS_X86_64_WIDE_PATHS 1
#endif
#if defined(MESHPROPS_X86_64_PATHS) || defined(MESHPROPS_NEON_PATHS)
#define MESHPROPS_VECTOR_PATHS 1
#endif

namespace cpu {

// What a path needs of the processor beyond its architecture's baseline.
enum class Extension { none, avx2, avx512 };

inline const char* nameOf(Extension extension) {
  switch (extension) {
    case Extension::none: return "the baseline";
    case Extension::avx2: return "AVX2";
    case Extension::avx512: return "AVX-512 (F, DQ and VL)";
  }
  return "?";
}

// Whether this processor, and its operating system, run the extension.
// Asked on every call rather than cached: the answer is a load of a word the
// runtime fills in at start-up, and the modules keep no state of their own.
inline bool supports(Extension extension) {
  switch (extension) {
    case Extension::none: return true;
#if defined(MESHPROPS_X86_64_WIDE_PATHS)
    case Extension::avx2: return __builtin_cpu_supports("avx2");
    case Extension::avx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
             __builtin_cpu_supports("avx512vl");
#endif
    default: return false;
  }
}

// The first path of a kernel's table, widest first, that this processor
// runs. A table ends in a path that needs nothing.
template <typename Path, std::size_t kCount>
const Path& fastestOf(const Path (&paths)[kCount]) {
  for (const Path& path : paths)
    if (supports(path.needs)) return path;
  return paths[kCount - 1];
}

}  // namespace cpu

#endif
