#ifndef MESHPROPS_FUZZ_SCRATCH_FOLDER_H
#define MESHPROPS_FUZZ_SCRATCH_FOLDER_H

// The one folder a fuzzer writes in: made fresh under /dev/shm (or TMPDIR,
// when set, or the temporary folder) when the fuzzer starts, or at
// MESHPROPS_FUZZ_SCRATCH when that is set (the test run's fixed name, since
// the names a fuzzer writes are part of its inputs), removed with everything in it when it ends. It
// holds, from the start:
//   folder/    a folder, to be named where a file is expected
//   dangling   a symbolic link to missing/target, in a folder that is never
//              made
// Every other file a call writes is removed after the call.

#include <string>

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& root() const { return root_; }
  std::string path(const std::string& name) const { return root_ + "/" + name; }

 private:
  std::string root_;
};

// The fuzzer's scratch folder, made on first use.
const ScratchFolder& scratchFolder();

// Whole-file reads and writes of raw bytes, and what is at a path.
bool readFileBytes(const std::string& path, std::string& bytes);
void writeFileBytes(const std::string& path, const std::string& bytes);
bool pathExists(const std::string& path);  // a symbolic link counts as what it points to
bool isDirectory(const std::string& path);
void removeFile(const std::string& path);

#endif
