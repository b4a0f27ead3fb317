#ifndef MESHPROPS_MESH_IMPORT_TEXT_WINDOW_H
#define MESHPROPS_MESH_IMPORT_TEXT_WINDOW_H

// A text file read front to back through one buffer of fixed size.
//
// The readers see the file's bytes [cursor, end) in memory, a window that
// moves forward. ensure(n) makes at least n bytes from the cursor available
// (n at most kWindowRoom) unless the file ends first; the bytes before the
// cursor are given up then, except the kLookBehind just before it. Moving
// the window invalidates every pointer into it but the cursor and end.
//
// A failed read ends the text where it failed and is remembered: failed()
// is true and the failure holds "cannot read '<file>': <reason>". Readers
// check it before they report what they found in the text, since a text
// cut short by a failed read is not the file's.
//
// The buffer is kBufferBytes plus a little; nothing else is allocated.

#include <cstddef>
#include <cstdio>
#include <memory>

#include "read_failure.h"

namespace meshread {

class TextWindow {
 public:
  static constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
  static constexpr std::size_t kWindowRoom = std::size_t{1} << 16;
  static constexpr std::size_t kLookBehind = 2;

  TextWindow() = default;
  ~TextWindow();
  TextWindow(const TextWindow&) = delete;
  TextWindow& operator=(const TextWindow&) = delete;

  // Opens the file and obtains the buffer; false with the failure filled
  // ("cannot open ...", or out of memory) when either fails.
  bool open(const char* fileName, ReadFailure& failure);

  // The buffer's first byte: bytes from here to the cursor are the file's
  // bytes just before it (none at the file's start).
  const char* begin() const { return buffer_.get(); }
  const char* cursor() const { return cursor_; }
  const char* end() const { return end_; }
  void setCursor(const char* p) { cursor_ = p; }
  // Whether the file has no bytes after end().
  bool exhausted() const { return exhausted_; }
  bool failed() const { return failed_; }
  const ReadFailure& failure() const { return readFailure_; }
  // Bytes read from the file so far.
  std::size_t bytesRead() const { return bytesRead_; }

  void ensure(std::size_t bytes) {
    if (static_cast<std::size_t>(end_ - cursor_) < bytes && !exhausted_) refill();
  }

 private:
  void refill();

  std::unique_ptr<char[]> buffer_;
  std::FILE* file_ = nullptr;
  const char* fileName_ = nullptr;
  const char* cursor_ = nullptr;
  const char* end_ = nullptr;
  std::size_t bytesRead_ = 0;
  bool exhausted_ = false;
  bool failed_ = false;
  ReadFailure readFailure_;
};

}  // namespace meshread

#endif
