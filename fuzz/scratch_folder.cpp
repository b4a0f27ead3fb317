/*
 * Sets up one scratch folder and reads and writes raw files by path. The first scratchFolder()
 * call runs the constructor, which settles root_ and then makes the two fixed entries under it.
 * Later calls return the same object, whose destructor clears the tree at normal program exit. The
 * file functions share no state with it and take full paths, such as those path() builds.
 */
#include "scratch_folder.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace {

// A file system in memory where there is one, so that a call that writes a
// file costs microseconds rather than a disk's milliseconds.
std::filesystem::path scratchParent() {
  std::error_code error;
  // The error_code overload gives false for a missing /dev/shm instead of throwing.
  if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

}  // namespace

ScratchFolder::ScratchFolder() {
  if (const char* named = std::getenv("MESHPROPS_FUZZ_SCRATCH")) {
    root_ = named;
    // A dangling link left from an earlier run would make create_symlink below throw.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  } else {
    std::string pattern = (scratchParent() / "meshprops-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    root_ = pattern;
  }
  std::filesystem::create_directory(path("folder"));
  std::filesystem::create_symlink("missing/target", path("dangling"));
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

const ScratchFolder& scratchFolder() {
  static const ScratchFolder folder;
  return folder;
}

bool readFileBytes(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Flushing here brings out a failed write of buffered bytes while it can still be reported.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

bool pathExists(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void removeFile(const std::string& path) { unlink(path.c_str()); }
