#include "mesh_writer.h"

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>

namespace meshtext {
namespace {

// Large enough that a big mesh costs few writes, small enough not to matter
// next to the mesh itself.
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
// Room for any one number: a shortest round-trip double takes at most 24
// characters ("-2.2250738585072014e-308"), a 64-bit integer at most 20.
constexpr std::size_t kNumberRoom = 32;

// A text file filled through one buffer of kBufferBytes. The first failed
// write marks the output failed; later text is dropped, not written.
class BufferedTextFile {
 public:
  // The buffer is obtained before any file is opened, so that running out of
  // memory leaves no file behind.
  BufferedTextFile() : buffer_(new char[kBufferBytes]) {}
  ~BufferedTextFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  BufferedTextFile(const BufferedTextFile&) = delete;
  BufferedTextFile& operator=(const BufferedTextFile&) = delete;

  bool open(const std::string& fileName) {
    // Binary mode: the file gets exactly these bytes, "\n" line ends on every
    // platform.
    file_ = std::fopen(fileName.c_str(), "wb");
    if (file_ == nullptr) return false;
    // This buffer is the only one, so each flush is one write to the file.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    return true;
  }

  bool good() const { return !failed_; }

  void put(char c) {
    reserve(1);
    buffer_[used_++] = c;
  }

  // Short fixed text: a line's leading token.
  void put(const char* text) {
    const std::size_t length = std::strlen(text);
    reserve(length);
    std::memcpy(buffer_.get() + used_, text, length);
    used_ += length;
  }

  // Doubles in their shortest round-trip form, integers in decimal.
  template <typename Number>
  void putNumber(Number value) {
    reserve(kNumberRoom);
    char* begin = buffer_.get() + used_;
    used_ = static_cast<std::size_t>(std::to_chars(begin, begin + kNumberRoom, value).ptr -
                                     buffer_.get());
  }

  // Writes what is left and closes the file; true when every write and the
  // close succeeded.
  bool close() {
    flush();
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed && !failed_;
  }

 private:
  void reserve(std::size_t bytes) {
    if (kBufferBytes - used_ < bytes) flush();
  }

  void flush() {
    if (used_ != 0 && !failed_ && std::fwrite(buffer_.get(), 1, used_, file_) != used_)
      failed_ = true;
    used_ = 0;
  }

  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

// One line per vertex: `lineStart`, then x y z.
void putVertices(BufferedTextFile& out, const Eigen::MatrixXd& V, const char* lineStart) {
  const Eigen::Index count = V.rows();
  const double* x = V.data();
  const double* y = x + count;
  const double* z = y + count;
  for (Eigen::Index i = 0; i < count && out.good(); ++i) {
    out.put(lineStart);
    out.putNumber(x[i]);
    out.put(' ');
    out.putNumber(y[i]);
    out.put(' ');
    out.putNumber(z[i]);
    out.put('\n');
  }
}

// One line per face: `lineStart`, then each corner's vertex number plus
// `numberBase`, each after a space.
void putFaces(BufferedTextFile& out, const Eigen::MatrixXi& F, const char* lineStart,
              long long numberBase) {
  const Eigen::Index count = F.rows();
  const Eigen::Index corners = F.cols();
  const int* indices = F.data();
  for (Eigen::Index i = 0; i < count && out.good(); ++i) {
    out.put(lineStart);
    for (Eigen::Index c = 0; c < corners; ++c) {
      out.put(' ');
      out.putNumber(numberBase + indices[i + c * count]);
    }
    out.put('\n');
  }
}

}  // namespace

bool writeOBJ(const std::string& fileName, const Eigen::MatrixXd& V, const Eigen::MatrixXi& F) {
  BufferedTextFile out;
  if (!out.open(fileName)) return false;
  putVertices(out, V, "v ");
  putFaces(out, F, "f", 1);
  return out.close();
}

bool writeOFF(const std::string& fileName, const Eigen::MatrixXd& V, const Eigen::MatrixXi& F) {
  char cornerCount[kNumberRoom] = {};
  std::to_chars(cornerCount, cornerCount + kNumberRoom - 1, F.cols());

  BufferedTextFile out;
  if (!out.open(fileName)) return false;
  out.put("OFF\n");
  out.putNumber(V.rows());
  out.put(' ');
  out.putNumber(F.rows());
  out.put(" 0\n");
  putVertices(out, V, "");
  putFaces(out, F, cornerCount, 0);
  return out.close();
}

}  // namespace meshtext
