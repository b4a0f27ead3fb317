// Decimal digits of integers: the eight-digit words, one, two, four and
// eight numbers at a time, the spaced texts of the face writer, and the
// unpadded text with its digit count, against the C library's and the
// standard library's own decimal text.

#include "decimal_digits.h"
#include "digit_texts.h"
#include "kernel_paths.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// The path printer of kernel_paths.h, where argument-dependent lookup finds
// it for the writer's paths.
namespace meshtext {
using ::operator<<;
}

namespace {

std::string paddedText(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08u", static_cast<unsigned>(value));
  return text;
}

std::string wordText(std::uint64_t word) {
  char text[8];
  std::memcpy(text, &word, sizeof text);
  return std::string(text, sizeof text);
}

// Values below 10^8 where a digit rolls over, and many at random.
std::vector<std::uint32_t> eightDigitValues() {
  std::vector<std::uint32_t> values;
  for (std::uint32_t power = 1; power <= 10000000; power *= 10)
    for (std::uint32_t value : {power - 1, power, power + 1, 2 * power, 9 * power, 10 * power - 1})
      values.push_back(value);
  values.push_back(99999999);
  for (std::uint32_t value = 0; value < 20000; ++value) values.push_back(value);
  std::mt19937 random(3);
  for (int i = 0; i < 1000000; ++i) values.push_back(random() % 100000000);
  return values;
}

TEST(DigitTexts, EightDigitWordsOneAndTwoAtATime) {
  const std::vector<std::uint32_t> values = eightDigitValues();
  for (std::size_t i = 0; i + 1 < values.size(); ++i) {
    ASSERT_EQ(wordText(meshtext::eightDigitText(values[i])), paddedText(values[i])) << values[i];
    const meshtext::Uint128 pair = meshtext::eightDigitTexts(values[i], values[i + 1]);
    ASSERT_EQ(wordText(static_cast<std::uint64_t>(pair)), paddedText(values[i])) << values[i];
    ASSERT_EQ(wordText(static_cast<std::uint64_t>(pair >> 64)), paddedText(values[i + 1])) << values[i + 1];
  }
}

// Every path over every count from 0 to 9, so that each leaves its rest to
// the caller correctly, and over the full list; the dispatcher, which
// converts every value, as a path of step 1.
class DigitTextsPaths : public testing::TestWithParam<meshtext::DigitTextsPath> {};

TEST_P(DigitTextsPaths, ConvertTheirPartOfEveryCount) {
  const meshtext::DigitTextsPath& path = GetParam();
  if (!cpu::supports(path.needs)) GTEST_SKIP() << "this processor has no " << cpu::nameOf(path.needs);
  const std::vector<std::uint32_t> values = eightDigitValues();
  const std::uint64_t untouched = 0x5858585858585858;  // "XXXXXXXX"
  for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4},
                            std::size_t{5}, std::size_t{6}, std::size_t{7}, std::size_t{9}, values.size()}) {
    std::vector<std::uint64_t> texts(count + 1, untouched);
    path.convert(values.data() + 3, count, texts.data());
    const std::size_t converted = count - count % path.step;
    for (std::size_t i = 0; i < converted; ++i)
      ASSERT_EQ(wordText(texts[i]), paddedText(values[3 + i])) << path.name << ", " << count << " values";
    for (std::size_t i = converted; i <= count; ++i)
      ASSERT_EQ(texts[i], untouched) << path.name << " wrote past its part, " << count << " values";
  }
}

std::vector<meshtext::DigitTextsPath> digitTextsPathsAndDispatcher() {
  std::vector<meshtext::DigitTextsPath> paths(std::begin(meshtext::kDigitTextsPaths),
                                              std::end(meshtext::kDigitTextsPaths));
  paths.push_back({"dispatched", cpu::Extension::none, meshtext::eightDigitTextsOf, 1});
  return paths;
}

INSTANTIATE_TEST_SUITE_P(Paths, DigitTextsPaths, testing::ValuesIn(digitTextsPathsAndDispatcher()),
                         [](const auto& info) { return pathTestName(info.param.name); });

// The spaced texts of the face writer's numbers, with their offset, against
// the C library's: every path over every count from 0 to 17 with an offset
// of 0 and of 1 (the OBJ base), then over values up to 10^7 - 1.
class SpacedDigitTextsPaths : public testing::TestWithParam<meshtext::SpacedDigitTextsPath> {};

TEST_P(SpacedDigitTextsPaths, ConvertTheirPartOfEveryCount) {
  const meshtext::SpacedDigitTextsPath& path = GetParam();
  if (!cpu::supports(path.needs)) GTEST_SKIP() << "this processor has no " << cpu::nameOf(path.needs);
  std::vector<std::uint32_t> values;
  for (std::uint32_t power = 1; power <= 1000000; power *= 10)
    for (std::uint32_t value : {power - 1, power, power + 1, 9 * power}) values.push_back(value);
  values.push_back(9999998);
  std::mt19937 random(13);
  for (int i = 0; i < 100000; ++i) values.push_back(random() % 9999999);
  const std::uint64_t untouched = 0x5858585858585858;  // "XXXXXXXX"
  for (std::uint32_t offset : {0u, 1u})
    for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{9},
                              std::size_t{15}, std::size_t{16}, std::size_t{17}, values.size()}) {
      std::vector<std::uint64_t> texts(count + 1, untouched);
      std::vector<std::uint8_t> lengths(count + 1, 0xFF);
      path.convert(values.data(), count, offset, texts.data(), lengths.data());
      const std::size_t converted = count - count % path.step;
      for (std::size_t i = 0; i < converted; ++i) {
        char expected[16];
        const int length = std::snprintf(expected, sizeof expected, " %u", static_cast<unsigned>(values[i] + offset));
        ASSERT_EQ(lengths[i], length) << path.name << ", " << values[i] << " + " << offset;
        ASSERT_EQ(wordText(texts[i]).substr(0, length), std::string(expected, length))
            << path.name << ", " << values[i] << " + " << offset;
      }
      for (std::size_t i = converted; i <= count; ++i) {
        ASSERT_EQ(texts[i], untouched) << path.name << " wrote past its part, " << count << " values";
        ASSERT_EQ(lengths[i], 0xFF) << path.name << " wrote past its part, " << count << " values";
      }
    }
}

std::vector<meshtext::SpacedDigitTextsPath> spacedDigitTextsPathsAndDispatcher() {
  std::vector<meshtext::SpacedDigitTextsPath> paths(std::begin(meshtext::kSpacedDigitTextsPaths),
                                                    std::end(meshtext::kSpacedDigitTextsPaths));
  paths.push_back({"dispatched", cpu::Extension::none, meshtext::spacedDigitTextsOf, 1});
  return paths;
}

INSTANTIATE_TEST_SUITE_P(Paths, SpacedDigitTextsPaths, testing::ValuesIn(spacedDigitTextsPathsAndDispatcher()),
                         [](const auto& info) { return pathTestName(info.param.name); });

TEST(DigitTexts, DecimalTextAndDigitCount) {
  std::vector<std::uint64_t> values = {0, ~std::uint64_t{0}};
  for (std::uint64_t power = 1; power <= 1000000000000000000; power *= 10)
    for (std::uint64_t value : {power - 1, power, power + 1}) values.push_back(value);
  std::mt19937_64 random(5);
  for (int i = 0; i < 100000; ++i) values.push_back(random() >> (random() % 64));
  for (std::uint64_t value : values) {
    char expected[24];
    const auto length = static_cast<int>(std::to_chars(expected, expected + sizeof expected, value).ptr - expected);
    ASSERT_EQ(meshtext::decimalDigitCount(value), length) << value;
    if (value > 0xFFFFFFFF) continue;
    char text[meshtext::kDecimalRoom];
    char* end = meshtext::writeDecimal(text, static_cast<std::uint32_t>(value));
    ASSERT_EQ(std::string(text, end), std::string(expected, length)) << value;
  }
}

}  // namespace
