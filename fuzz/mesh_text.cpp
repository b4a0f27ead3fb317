#include "mesh_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

void appendDouble(std::string& text, double value) {
  char digits[64];
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, written.ptr);
}

// The lines of a text, each without its "\n"; false when the text does not
// end in one.
bool linesOf(const std::string& text, std::vector<std::string>& lines) {
  lines.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) return false;
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

// The words of a line separated by single spaces.
std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(' ', start);
    words.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return words;
    start = end + 1;
  }
}

bool parseDouble(const std::string& word, double& value) {
  if (word.empty()) return false;
  char* end = nullptr;
  value = std::strtod(word.c_str(), &end);
  return *end == '\0';
}

bool parseInteger(const std::string& word, long long& value) {
  if (word.empty()) return false;
  const std::from_chars_result read = std::from_chars(word.data(), word.data() + word.size(), value);
  return read.ec == std::errc() && read.ptr == word.data() + word.size();
}

}  // namespace

std::string meshText(MeshFormat format, const ArraySpec& V, const ArraySpec& F) {
  const std::size_t n = V.rows(), m = F.rows(), k = F.columns();
  std::string text;
  if (format == MeshFormat::off)
    text += "OFF\n" + std::to_string(n) + " " + std::to_string(m) + " 0\n";
  for (std::size_t i = 0; i < n; ++i) {
    if (format == MeshFormat::obj) text += "v ";
    for (std::size_t c = 0; c < 3; ++c) {
      if (c) text += ' ';
      appendDouble(text, V.at(i, c));
    }
    text += '\n';
  }
  for (std::size_t i = 0; i < m; ++i) {
    text += format == MeshFormat::obj ? "f" : std::to_string(k);
    for (std::size_t c = 0; c < k; ++c) {
      const long long number = static_cast<long long>(std::trunc(F.at(i, c)));
      text += ' ' + std::to_string(format == MeshFormat::obj ? number : number - 1);
    }
    text += '\n';
  }
  return text;
}

bool readMeshText(MeshFormat format, const std::string& text, std::size_t corners, MeshReadBack& mesh) {
  std::vector<std::string> lines;
  if (!linesOf(text, lines)) return false;
  mesh = MeshReadBack();
  mesh.corners = corners;
  std::size_t line = 0;
  std::size_t vertexCount = 0, faceCount = 0;
  if (format == MeshFormat::off) {
    if (lines.size() < 2 || lines[0] != "OFF") return false;
    const std::vector<std::string> counts = wordsOf(lines[1]);
    long long vertices, faces, edges;
    if (counts.size() != 3 || !parseInteger(counts[0], vertices) || !parseInteger(counts[1], faces) ||
        !parseInteger(counts[2], edges) || vertices < 0 || faces < 0 || edges != 0)
      return false;
    vertexCount = static_cast<std::size_t>(vertices);
    faceCount = static_cast<std::size_t>(faces);
    if (lines.size() != 2 + vertexCount + faceCount) return false;
    line = 2;
  } else {
    while (vertexCount < lines.size() && lines[vertexCount].rfind("v ", 0) == 0) ++vertexCount;
    faceCount = lines.size() - vertexCount;
  }
  std::vector<double> rows;  // row-major while reading
  for (std::size_t i = 0; i < vertexCount; ++i, ++line) {
    std::vector<std::string> words = wordsOf(lines[line]);
    if (format == MeshFormat::obj) words.erase(words.begin());
    if (words.size() != 3) return false;
    for (const std::string& word : words) {
      double value;
      if (!parseDouble(word, value)) return false;
      rows.push_back(value);
    }
  }
  mesh.vertexCount = vertexCount;
  mesh.vertices.resize(3 * vertexCount);
  for (std::size_t i = 0; i < vertexCount; ++i)
    for (std::size_t c = 0; c < 3; ++c) mesh.vertices[i + c * vertexCount] = rows[3 * i + c];
  std::vector<long long> faceRows;
  for (std::size_t i = 0; i < faceCount; ++i, ++line) {
    std::vector<std::string> words = wordsOf(lines[line]);
    long long count;
    if (format == MeshFormat::obj ? words[0] != "f" : !parseInteger(words[0], count) || count < 0 ||
                                                          static_cast<std::size_t>(count) != corners)
      return false;
    if (words.size() != corners + 1) return false;
    for (std::size_t c = 0; c < corners; ++c) {
      long long number;
      if (!parseInteger(words[c + 1], number)) return false;
      faceRows.push_back(format == MeshFormat::obj ? number : number + 1);
    }
  }
  mesh.faceCount = faceCount;
  mesh.faces.resize(corners * faceCount);
  for (std::size_t i = 0; i < faceCount; ++i)
    for (std::size_t c = 0; c < corners; ++c) mesh.faces[i + c * faceCount] = faceRows[corners * i + c];
  return true;
}
