#ifndef MESHPROPS_TESTS_KERNEL_PATHS_H
#define MESHPROPS_TESTS_KERNEL_PATHS_H

// Helpers for the tests that run every instruction-set path of a kernel.

#include <cctype>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

// How GoogleTest prints a path taken as a test parameter: its name.
template <typename Path>
auto operator<<(std::ostream& out, const Path& path) -> decltype(path.needs, out) {
  return out << path.name;
}

// A path's name ("AVX2", "two lanes") as a test name suffix, which may hold
// only letters, digits and underscores.
inline std::string pathTestName(const std::string& name) {
  std::string text;
  for (char c : name) text += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return text;
}

// The paths of a kernel's table that are compared with its reference: all
// but the last, which is the reference itself.
template <typename Path, std::size_t kCount>
std::vector<Path> pathsBesideTheReference(const Path (&table)[kCount]) {
  return std::vector<Path>(table, table + kCount - 1);
}

#endif
