#include "obj_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "integer_text.h"
#include "line_scanner.h"
#include "plain_decimal.h"
#include "plain_lines.h"
#include "statement_parts.h"
#include "text_window.h"

namespace meshread {
namespace {

enum class Statement { vertex, face, other };

// The statement of the token at the cursor (not at a line end), with the
// cursor after its keyword when it is a vertex or a face.
Statement statementAt(LineScanner& scanner) {
  const char* const p = scanner.prepareToken();
  if ((*p == 'v' || *p == 'f') && scanner.endsToken(p + 1)) {
    scanner.setCursor(p + 1);
    return *p == 'v' ? Statement::vertex : Statement::face;
  }
  return Statement::other;
}

// The vertex number of the corner token at the cursor, and the end of the
// token: i, i/t, i//n or i/t/n, with t and n whole numbers. Null when the
// token has none of these forms.
const char* readCorner(LineScanner& scanner, std::int64_t& number) {
  const char* const start = scanner.prepareToken();
  const char* const last = scanner.tokenEnd();
  if (static_cast<std::size_t>(last - start) > LineScanner::kLongestToken || !scanner.endsToken(last)) return nullptr;
  const char* p = readInteger(start, last, number);
  if (p == start) return nullptr;
  if (p != last && *p == '/') {
    std::int64_t ignored = 0;
    ++p;
    const bool noTexture = p != last && *p == '/';
    if (!noTexture) {
      const char* const texture = p;
      p = readInteger(texture, last, ignored);
      if (p == texture) return nullptr;
    }
    if (noTexture || (p != last && *p == '/')) {
      const char* const normal = p + 1;
      p = readInteger(normal, last, ignored);
      if (p == normal) return nullptr;
    }
  }
  return p == last ? p : nullptr;
}

// Whether the plain-line lane may read the line at p: a vertex or face
// keyword and room for the lane in the window.
inline bool plainCandidate(LineScanner& scanner, const char* p) {
  return scanner.window().end() - p >= kPlainWindowRoom && (*p == 'v' || *p == 'f') && isSpaceOrTab(p[1]);
}

// The coordinates of the plain vertex line at p ("v" and a blank), and the
// character after z; null when the line is not plain.
inline const char* readPlainVertex(const char* p, double (&xyz)[3]) {
  const char* q = p + 1;
  for (int c = 0; c < 3; ++c) {
    if (!isSpaceOrTab(*q)) return nullptr;
    q = skipPlainBlanks(q, p);
    q = q - p < kPlainLineRoom ? readPlainDoubleAhead(q, xyz[c]) : nullptr;
    if (q == nullptr || !endsPlainToken(*q)) return nullptr;
  }
  return q;
}

// The second pass over the text, with storage (kStore) or without.
template <bool kStore>
class ObjPass {
 public:
  ObjPass(LineScanner& scanner, const char* fileName, const MeshShape& shape, const MeshStorage& storage,
          ReadFailure& failure)
      : scanner_(scanner), fileName_(fileName), shape_(shape), storage_(storage), failure_(failure) {}

  bool run() {
    scanner_.skipByteOrderMark();
    while (!scanner_.atTextEnd()) {
      const char* const line = scanner_.prepareToken();
      if (plainCandidate(scanner_, line) && readPlainLine(line)) continue;
      scanner_.skipBlanks();
      if (!scanner_.atLineEnd()) {
        switch (statementAt(scanner_)) {
          case Statement::vertex:
            if (!readVertex()) return false;
            break;
          case Statement::face:
            if (!readFace()) return false;
            break;
          case Statement::other:
            break;
        }
      }
      scanner_.skipLine();
    }
    if (scanner_.window().failed()) {
      failure_ = scanner_.window().failure();
      return false;
    }
    if (kStore && (vertices_ != shape_.vertices || faces_ != shape_.faces)) return changed();
    return true;
  }

 private:
  // The plain vertex or face line at `line`; false, with nothing counted,
  // when the line is not plain or holds a problem (the general reading then
  // reads it and reports the problem).
  bool readPlainLine(const char* line) {
    if (*line == 'v') {
      double xyz[3];
      const char* const end = readPlainVertex(line, xyz);
      if (end == nullptr || (kStore && vertices_ == shape_.vertices)) return false;
      storeVertex(xyz);
      const char* const next = afterLineEnd(end);
      if (next != nullptr) {
        scanner_.finishLine(next);
      } else {
        scanner_.setCursor(end);
        scanner_.skipLine();  // values after z, a comment, a continuation
      }
      return true;
    }
    if (kStore && faces_ == shape_.faces) return false;
    const char* q = line + 1;
    std::int64_t corners = 0;
    for (;;) {
      const bool separated = isSpaceOrTab(*q);
      q = skipPlainBlanks(q, line);
      if (q - line >= kPlainLineRoom) return false;
      const char* const next = afterLineEnd(q);
      if (next != nullptr) {
        if (corners < 3) return false;
        finishFace(corners);
        scanner_.finishLine(next);
        return true;
      }
      if (!separated) return false;
      std::int64_t number = 0;
      int length = 0;
      if (q - line >= kPlainLineRoom || !readPlainIndex(q, number, length) || number == 0 ||
          number > shape_.vertices || (kStore && corners == shape_.corners))
        return false;
      if (kStore) storage_.F[faces_ + corners * shape_.faces] = static_cast<double>(number);
      ++corners;
      q += length;
    }
  }

  void storeVertex(const double (&xyz)[3]) {
    if (kStore)
      for (int c = 0; c < 3; ++c) storage_.V[vertices_ + c * shape_.vertices] = xyz[c];
    ++vertices_;
  }

  void finishFace(std::int64_t corners) {
    if (kStore)
      for (std::int64_t c = corners; c < shape_.corners; ++c) storage_.F[faces_ + c * shape_.faces] = kNoCorner;
    ++faces_;
  }

  bool readVertex() {
    double xyz[3];
    if (!readCoordinates(scanner_, fileName_, failure_, xyz)) return false;
    if (kStore && vertices_ == shape_.vertices) return changed();
    storeVertex(xyz);
    return true;
  }

  bool readFace() {
    if (kStore && faces_ == shape_.faces) return changed();
    const std::int64_t firstLine = scanner_.line();
    std::int64_t corners = 0;
    for (;;) {
      scanner_.skipBlanks();
      if (scanner_.atLineEnd()) break;
      std::int64_t number = 0;
      const char* const end = readCorner(scanner_, number);
      if (end == nullptr)
        return failFormat(scanner_, fileName_, failure_, "'%s' is not a corner (i, i/t, i//n or i/t/n)",
                          tokenAtCursor(scanner_).text);
      std::int64_t vertex = number;
      if (number == 0)
        return failFormat(scanner_, fileName_, failure_,
                          "'%s' names no vertex: vertex numbers count from 1, or back from -1",
                          tokenAtCursor(scanner_).text);
      if (number > shape_.vertices)
        return failFormat(scanner_, fileName_, failure_, "'%s' is beyond the %lld vertices of the file",
                          tokenAtCursor(scanner_).text, static_cast<long long>(shape_.vertices));
      if (number < 0) {
        vertex = vertices_ + 1 + number;
        if (vertex < 1)
          return failFormat(scanner_, fileName_, failure_,
                            "'%s' reaches back past the first vertex, with %lld read so far",
                            tokenAtCursor(scanner_).text, static_cast<long long>(vertices_));
      }
      if (kStore) {
        if (corners == shape_.corners) return changed();
        storage_.F[faces_ + corners * shape_.faces] = static_cast<double>(vertex);
      }
      ++corners;
      scanner_.setCursor(end);
    }
    // Reported where the face starts, also when continued on other lines.
    if (corners < 3)
      return failFormatAt(scanner_, firstLine, fileName_, failure_, "a face needs at least 3 corners, this one has %lld",
                          static_cast<long long>(corners));
    finishFace(corners);
    return true;
  }

  bool changed() {
    setChangedFailure(failure_, fileName_);
    return false;
  }

  LineScanner& scanner_;
  const char* const fileName_;
  const MeshShape shape_;
  const MeshStorage storage_;
  ReadFailure& failure_;
  std::int64_t vertices_ = 0;
  std::int64_t faces_ = 0;
};

}  // namespace

bool surveyObj(const char* fileName, MeshShape& shape, ReadFailure& failure) {
  TextWindow window;
  if (!window.open(fileName, failure)) return false;
  LineScanner scanner(window, true);
  MeshShape counted;
  scanner.skipByteOrderMark();
  while (!scanner.atTextEnd()) {
    const char* const line = scanner.prepareToken();
    std::int64_t tokens = 0;
    const char* next = nullptr;
    if (plainCandidate(scanner, line) && surveyPlainLine(line, *line == 'f', tokens, next)) {
      if (*line == 'v') {
        ++counted.vertices;
      } else {
        ++counted.faces;
        counted.corners = std::max(counted.corners, tokens - 1);
      }
      scanner.finishLine(next);
      continue;
    }
    scanner.skipBlanks();
    if (!scanner.atLineEnd()) {
      const Statement statement = statementAt(scanner);
      if (statement == Statement::vertex) ++counted.vertices;
      if (statement == Statement::face) {
        std::int64_t corners = 0;
        for (;;) {
          scanner.skipBlanks();
          if (scanner.atLineEnd()) break;
          scanner.skipToken();
          ++corners;
        }
        ++counted.faces;
        counted.corners = std::max(counted.corners, corners);
      }
    }
    scanner.skipLine();
  }
  if (window.failed()) {
    failure = window.failure();
    return false;
  }
  shape = counted;
  return true;
}

bool readObj(const char* fileName, const MeshShape& shape, const MeshStorage* storage, ReadFailure& failure) {
  TextWindow window;
  if (!window.open(fileName, failure)) return false;
  LineScanner scanner(window, true);
  if (storage != nullptr) return ObjPass<true>(scanner, fileName, shape, *storage, failure).run();
  return ObjPass<false>(scanner, fileName, shape, MeshStorage{}, failure).run();
}

}  // namespace meshread
