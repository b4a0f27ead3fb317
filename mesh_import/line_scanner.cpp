#include "line_scanner.h"

#include <cstring>

namespace meshread {
namespace {

// Enough for a backslash, "\r" and "\n" to be judged together.
constexpr std::size_t kContinuationRoom = 3;

}  // namespace

void LineScanner::skipOtherBlanks() {
  for (;;) {
    window_.ensure(kContinuationRoom);
    const char* p = window_.cursor();
    const char* const end = window_.end();
    while (p != end && isBlank(*p)) ++p;
    window_.setCursor(p);
    if (p == end) {
      if (window_.exhausted()) return;
      continue;
    }
    if (*p != '\\' || !continuations_) return;
    if (static_cast<std::size_t>(end - p) < kContinuationRoom && !window_.exhausted()) continue;
    if (!continuesLine(p)) return;
    window_.setCursor(p + (p[1] == '\n' ? 2 : 3));
    ++line_;
  }
}

void LineScanner::skipByteOrderMark() {
  window_.ensure(3);
  const char* p = window_.cursor();
  if (window_.end() - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) window_.setCursor(p + 3);
}

void LineScanner::skipToken() {
  for (;;) {
    const char* p = window_.cursor();
    const char* const end = window_.end();
    while (p != end && !isBlank(*p) && *p != '\n' && (*p != '\\' || !continuations_)) ++p;
    window_.setCursor(p);
    if (p == end) {
      if (window_.exhausted()) return;
      window_.ensure(kContinuationRoom);
      continue;
    }
    if (*p != '\\' || !continuations_) return;
    if (static_cast<std::size_t>(end - p) < kContinuationRoom && !window_.exhausted()) {
      window_.ensure(kContinuationRoom);
      continue;
    }
    if (continuesLine(p)) return;
    window_.setCursor(p + 1);  // a backslash within the token
  }
}

bool LineScanner::followsBackslash(const char* newline) const {
  const std::ptrdiff_t before = newline - window_.begin();
  if (before >= 1 && newline[-1] == '\\') return true;
  return before >= 2 && newline[-1] == '\r' && newline[-2] == '\\';
}

void LineScanner::skipLogicalLine() {
  for (;;) {
    const char* const p = window_.cursor();
    const char* const end = window_.end();
    const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    if (found == nullptr) {
      window_.setCursor(end);
      if (window_.exhausted()) return;
      window_.ensure(1);
      continue;
    }
    const char* const newline = static_cast<const char*>(found);
    window_.setCursor(newline + 1);
    ++line_;
    if (!continuations_ || !followsBackslash(newline)) return;
  }
}

std::size_t LineScanner::skipLineCounting() {
  std::size_t passed = 0;
  for (;;) {
    const char* const p = window_.cursor();
    const char* const end = window_.end();
    const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    if (found == nullptr) {
      passed += static_cast<std::size_t>(end - p);
      window_.setCursor(end);
      if (window_.exhausted()) return passed;
      window_.ensure(1);
      continue;
    }
    const char* const newline = static_cast<const char*>(found);
    passed += static_cast<std::size_t>(newline - p);
    window_.setCursor(newline + 1);
    ++line_;
    return passed;
  }
}

}  // namespace meshread
