#ifndef MESHPROPS_FUZZ_CALL_CHECKS_H
#define MESHPROPS_FUZZ_CALL_CHECKS_H

// What every fuzzer checks of every call, whatever the module.
//
// Each fuzzer has a model of its module's documented behaviour, which gives
// the Outcome of a call from its CallSpec alone: the documented error (its
// identifier and message) of the first rule the call breaks, or success.
// A call whose documented course would read the data of a shape-only array
// (which a real host could not have made), or succeed on one, or make
// outputs too large for this machine, is not run.
//
// runCall checks, besides, that nothing is left behind: no C++ exception
// left mexFunction, the host holds exactly the inputs and the outputs
// returned (whatever the module made and did not return, it released or the
// host reclaimed with the call, as real hosts do), no text from
// mxArrayToString was left for the host to reclaim (real hosts need not),
// a refused call returned nothing, and every warning is one the module
// documents. Memory the module obtained elsewhere and lost is
// LeakSanitizer's to find.
//
// A failed check prints what failed and the call, and aborts: libFuzzer
// keeps the input as a crash. To see the call behind a sanitizer's report,
// run the fuzzer on the input with MESHPROPS_FUZZ_SHOW_CALLS=1 in the
// environment: every call is printed before it is made.

#include <cstddef>
#include <string>
#include <vector>

#include "call_spec.h"
#include "inprocess/inprocess_host.h"

struct Outcome {
  enum class Kind { success, refusal, notRun };
  Kind kind = Kind::success;
  std::string identifier;  // of a refusal
  std::string message;

  static Outcome success() { return {}; }
  static Outcome refusal(std::string identifier, std::string message) {
    return {Kind::refusal, std::move(identifier), std::move(message)};
  }
  static Outcome notRun() { return {Kind::notRun, "", ""}; }
  // Success, when every input has its data.
  static Outcome successOn(const std::vector<ArraySpec>& inputs) {
    for (const ArraySpec& input : inputs)
      if (!input.readable()) return notRun();
    return success();
  }
};

// The module file built for the in-process host, loaded once.
const inprocess::MexModule& moduleNamed(const std::string& name);

// Calls `module` with spec's output count and `inputs` (made from spec) and
// checks what every call must satisfy, as above. `warning` is the one
// warning identifier the module may give, or null.
inprocess::CallResult runCall(const inprocess::MexModule& module, const CallSpec& spec,
                              const std::vector<const mxArray*>& inputs, const char* warning);

// Fails unless the call refused as `expected` says, or succeeded when it
// says success.
void checkOutcome(const CallSpec& spec, const inprocess::CallResult& result, const Outcome& expected);

// Fails unless output slot `slot` holds a real double matrix of rows x
// columns; gives its values.
std::vector<double> outputMatrix(const CallSpec& spec, const inprocess::CallResult& result, std::size_t slot,
                                 std::size_t rows, std::size_t columns);

[[noreturn]] void failCall(const CallSpec& spec, const std::string& what);

// A double as its bits and its value, for a failure report.
std::string bitsText(double value);

// Identical bits, or NaN both.
bool sameValue(double a, double b);
bool sameBits(double a, double b);

#endif
