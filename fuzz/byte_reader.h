#ifndef MESHPROPS_FUZZ_BYTE_READER_H
#define MESHPROPS_FUZZ_BYTE_READER_H

// The fuzzer's input, read front to back as the choices that make up a call.
//
// Once the bytes run out every further read gives 0, and every decoder reads
// 0 as its plain, valid choice: a short input is a short list of departures
// from a good call, which is what lets the fuzzer reach the modules' deep
// paths (successful calls on real data) as easily as their refusals.

#include <cstddef>
#include <cstdint>
#include <cstring>

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t byte() { return position_ < size_ ? data_[position_++] : 0; }

  // A choice among `count` (1 to 256) options, 0 when the bytes are used up.
  std::size_t choice(std::size_t count) { return byte() % count; }

  // Eight bytes as the bits of a double, zero bytes past the end.
  double rawDouble() {
    std::uint64_t bits = 0;
    for (int k = 0; k < 8; ++k) bits |= std::uint64_t{byte()} << (8 * k);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  bool exhausted() const { return position_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

#endif
