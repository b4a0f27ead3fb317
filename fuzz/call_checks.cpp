#include "call_checks.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace {

const char* outcomeName(Outcome::Kind kind) {
  return kind == Outcome::Kind::success ? "success" : kind == Outcome::Kind::refusal ? "refusal" : "not run";
}

std::string resultText(const inprocess::CallResult& result) {
  if (!result.failed) return "success";
  return "error " + result.identifier + ": " + result.message;
}

}  // namespace

const inprocess::MexModule& moduleNamed(const std::string& name) {
  static std::map<std::string, std::unique_ptr<inprocess::MexModule>> modules;
  std::unique_ptr<inprocess::MexModule>& module = modules[name];
  if (!module) module = std::make_unique<inprocess::MexModule>(std::string(MESHPROPS_INPROCESS_MODULE_DIR) + "/" + name + ".mex");
  return *module;
}

inprocess::CallResult runCall(const inprocess::MexModule& module, const CallSpec& spec,
                              const std::vector<const mxArray*>& inputs, const char* warning) {
  static const bool showCalls = std::getenv("MESHPROPS_FUZZ_SHOW_CALLS") != nullptr;
  if (showCalls) std::fprintf(stderr, "==== call: %s", describeCall(spec).c_str());
  const std::size_t arraysBefore = inprocess::liveArrayCount();
  const std::size_t stringsBefore = inprocess::unfreedStringCount();
  inprocess::CallResult result = module.call(spec.nlhs, inputs);
  if (result.identifier == "inprocess:uncaughtException")
    failCall(spec, "a C++ exception left mexFunction: " + result.message);
  std::size_t returned = 0;
  for (const inprocess::ArrayPtr& output : result.outputs) returned += output != nullptr;
  if (inprocess::liveArrayCount() != arraysBefore + returned)
    failCall(spec, "the host holds " + std::to_string(inprocess::liveArrayCount()) + " arrays after the call, " +
                       std::to_string(arraysBefore) + " inputs and " + std::to_string(returned) + " outputs");
  if (inprocess::unfreedStringCount() != stringsBefore)
    failCall(spec, "the call left a text from mxArrayToString for the host to reclaim");
  if (result.failed && !result.outputs.empty()) failCall(spec, "a refused call returned outputs");
  for (const auto& [identifier, message] : result.warnings)
    if (warning == nullptr || identifier != warning || result.failed)
      failCall(spec, "undocumented warning " + identifier + ": " + message + " (" + resultText(result) + ")");
  return result;
}

void checkOutcome(const CallSpec& spec, const inprocess::CallResult& result, const Outcome& expected) {
  const bool agrees = expected.kind == Outcome::Kind::success
                          ? !result.failed
                          : result.failed && result.identifier == expected.identifier &&
                                result.message == expected.message;
  if (agrees) return;
  std::string documented = outcomeName(expected.kind);
  if (expected.kind == Outcome::Kind::refusal) documented += " " + expected.identifier + ": " + expected.message;
  failCall(spec, "documented " + documented + ", got " + resultText(result));
}

std::vector<double> outputMatrix(const CallSpec& spec, const inprocess::CallResult& result, std::size_t slot,
                                 std::size_t rows, std::size_t columns) {
  const std::string name = "output " + std::to_string(slot + 1);
  if (slot >= result.outputs.size() || result.outputs[slot] == nullptr) failCall(spec, name + " is missing");
  const mxArray* output = result.outputs[slot].get();
  if (!mxIsDouble(output) || mxIsComplex(output) || mxIsSparse(output) || mxGetNumberOfDimensions(output) != 2)
    failCall(spec, name + " is not a real double matrix");
  if (mxGetM(output) != rows || mxGetN(output) != columns)
    failCall(spec, name + " is " + std::to_string(mxGetM(output)) + " x " + std::to_string(mxGetN(output)) +
                       ", not " + std::to_string(rows) + " x " + std::to_string(columns));
  return inprocess::valuesOf(output);
}

void failCall(const CallSpec& spec, const std::string& what) {
  std::fprintf(stderr, "\n==== fuzz check failed: %s\n==== the call: %s\n", what.c_str(), describeCall(spec).c_str());
  std::fflush(stderr);
  std::abort();
}

std::string bitsText(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  char text[64];
  std::snprintf(text, sizeof text, "0x%016llx (%a)", static_cast<unsigned long long>(bits), value);
  return text;
}

bool sameBits(double a, double b) {
  std::uint64_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

bool sameValue(double a, double b) { return sameBits(a, b) || (std::isnan(a) && std::isnan(b)); }
