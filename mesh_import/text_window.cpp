#include "text_window.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define MESHREAD_POISON_UNUSED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MESHREAD_POISON_UNUSED 1
#endif
#endif
#if defined(MESHREAD_POISON_UNUSED)
#include <sanitizer/asan_interface.h>
#endif

namespace meshread {

TextWindow::~TextWindow() {
  if (file_ != nullptr) std::fclose(file_);
#if defined(MESHREAD_POISON_UNUSED)
  if (buffer_) ASAN_UNPOISON_MEMORY_REGION(buffer_.get(), kBufferBytes);
#endif
}

bool TextWindow::open(const char* fileName, ReadFailure& failure) {
  fileName_ = fileName;
  buffer_.reset(new (std::nothrow) char[kBufferBytes]);
  if (!buffer_) {
    setFailure(failure, FailureKind::outOfMemory, "Out of memory.");
    return false;
  }
  errno = 0;
  // Binary mode: the bytes as they are, "\r\n" included, on every platform.
  file_ = std::fopen(fileName, "rb");
  if (file_ == nullptr) {
    setFileAccessFailure(failure, "open", fileName, errno != 0 ? errno : ENOENT);
    return false;
  }
  // This buffer is the only one: each refill is one read of the file.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  cursor_ = end_ = buffer_.get();
  return true;
}

void TextWindow::refill() {
  // What is left, and the few bytes before it that a reader may look back
  // at, move to the front; the rest of the buffer is filled from the file.
  char* const start = buffer_.get();
#if defined(MESHREAD_POISON_UNUSED)
  ASAN_UNPOISON_MEMORY_REGION(start, kBufferBytes);
#endif
  const std::size_t behind = std::min<std::size_t>(kLookBehind, static_cast<std::size_t>(cursor_ - start));
  const char* const kept = cursor_ - behind;
  const std::size_t keptBytes = static_cast<std::size_t>(end_ - kept);
  std::memmove(start, kept, keptBytes);
  cursor_ = start + behind;
  char* fill = start + keptBytes;
  // Reads until the buffer is full or the file ends, since one read may
  // return less than was asked for.
  while (fill != start + kBufferBytes) {
    errno = 0;
    const std::size_t got = std::fread(fill, 1, static_cast<std::size_t>(start + kBufferBytes - fill), file_);
    fill += got;
    bytesRead_ += got;
    if (got != 0) continue;
    if (std::ferror(file_)) {
      failed_ = true;
      setFileAccessFailure(readFailure_, "read", fileName_, errno != 0 ? errno : EIO);
    }
    exhausted_ = true;
    break;
  }
  end_ = fill;
#if defined(MESHREAD_POISON_UNUSED)
  // Under AddressSanitizer the buffer past the window's end is marked
  // unreadable, so that a read beyond the text is reported even where it
  // stays inside the buffer.
  ASAN_POISON_MEMORY_REGION(fill, static_cast<std::size_t>(start + kBufferBytes - fill));
#endif
}

}  // namespace meshread
