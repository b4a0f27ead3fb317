#ifndef MESHPROPS_MESH_IMPORT_PLAIN_LINES_H
#define MESHPROPS_MESH_IMPORT_PLAIN_LINES_H

// The fast lane of both readers: statements on one plain line, read
// straight from the window with no call per token.
//
// A plain line has its tokens separated by spaces and tabs and ends in
// "\n" or "\r\n" within kPlainLineRoom characters. The readers try the fast
// lane on each line that starts with a statement they read, when the
// window holds kPlainWindowRoom characters from its start, and give the line
// to LineScanner's general reading (which reports every problem) as soon
// as something is not plain: the lane has no effect of its own until it
// has read the whole line. Every load stays within kPlainWindowRoom
// characters of the line's start.

#include <cstddef>
#include <cstdint>

#include "byte_masks.h"
#include "digit_words.h"
#include "plain_decimal.h"

namespace meshread {

constexpr std::ptrdiff_t kPlainLineRoom = 512;
// A token may start just before kPlainLineRoom and load kReadAhead on (the
// decimal lane's reach, more than any other load of the lane).
constexpr std::ptrdiff_t kPlainWindowRoom = kPlainLineRoom + kReadAhead;

inline bool isSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

// Past the spaces and tabs at p, but not past lineStart + kPlainLineRoom,
// where the lane gives up on the line.
inline const char* skipPlainBlanks(const char* p, const char* lineStart) {
  const char* const limit = lineStart + kPlainLineRoom;
  while (p != limit && isSpaceOrTab(*p)) ++p;
  return p;
}

// After a token: whether the character ends it on a plain line.
inline bool endsPlainToken(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The end of the plain line end at p: after "\n" or "\r\n"; null when p
// holds no line end.
inline const char* afterLineEnd(const char* p) {
  if (*p == '\n') return p + 1;
  if (*p == '\r' && p[1] == '\n') return p + 2;
  return nullptr;
}

// The vertex number of an unsigned token of 1 to 7 digits at p ended by a
// plain delimiter, with its length; false for anything else.
inline bool readPlainIndex(const char* p, std::int64_t& value, int& length) {
  const std::uint64_t offsets = digitOffsets(textWord(p));
  const std::uint64_t stops = nonDigitBytes(offsets);
  if (stops == 0) return false;
  length = firstMarked(stops);
  if (length == 0 || !endsPlainToken(p[length])) return false;
  value = digitValue(offsets, length);
  return true;
}

// The first "\n" at or after p, before lineStart + kPlainLineRoom; null
// when there is none.
inline const char* plainNewline(const char* p, const char* lineStart) {
  for (; p - lineStart < kPlainLineRoom; p += 32) {
    const std::uint32_t newlines = newlineMask32(p);
    if (newlines != 0) return p + trailingZeros(newlines);
  }
  return nullptr;
}

// Whether the line end at p follows a continuation's backslash.
inline bool continuedAt(const char* newline) {
  return newline[-1] == '\\' || (newline[-1] == '\r' && newline[-2] == '\\');
}

// The survey of the plain line at `line`, a keyword and a blank: whether
// the line is plain (for a face, also without a comment), with its number
// of tokens, the keyword included, and in `next` the character after its
// line end.
inline bool surveyPlainLine(const char* line, bool face, std::int64_t& tokens, const char*& next) {
  tokens = 0;
  if (!face) {
    // Only the line end matters.
    const char* const newline = plainNewline(line, line);
    if (newline == nullptr || continuedAt(newline)) return false;
    next = newline + 1;
    return true;
  }
  unsigned previousSolid = 0;  // whether the character before the chunk is part of a token
  for (const char* p = line; p - line < kPlainLineRoom; p += 16) {
    const ByteMasks masks = byteMasks(p);
    const unsigned lineEnd = masks.newlines & (0u - masks.newlines);  // the first line end's bit, or 0
    const unsigned before = lineEnd != 0 ? lineEnd - 1 : 0xFFFFu;
    if (face && (masks.hashes & before) != 0) return false;
    const unsigned solid = ~masks.spaces & before;
    tokens += bitCount(solid & ~((solid << 1) | previousSolid));
    previousSolid = (solid >> 15) & 1u;
    if (lineEnd != 0) {
      const char* const newline = p + trailingZeros(lineEnd);
      // A continued line is left to the general reading.
      if (continuedAt(newline)) return false;
      next = newline + 1;
      return true;
    }
  }
  return false;
}

}  // namespace meshread

#endif
