// Loads a module file and calls its entry point as a host does.

#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "call_scope.h"
#include "inprocess_host.h"

namespace inprocess {

MexModule::MexModule(const std::string& path) {
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) throw std::runtime_error("cannot load module " + path + ": " + dlerror());
  entry_ = reinterpret_cast<EntryPoint>(dlsym(handle_, "mexFunction"));
  if (entry_ == nullptr) {
    dlclose(handle_);
    throw std::runtime_error("module " + path + " exports no mexFunction");
  }
}

MexModule::~MexModule() { dlclose(handle_); }

CallResult MexModule::call(int nlhs, const std::vector<const mxArray*>& inputs) const {
  if (detail::callInProgress()) throw std::logic_error("a host call is already in progress");

  // Exactly as many slots and handles as the call has, in their own blocks, so
  // that an access past either end is an AddressSanitizer error.
  const int slotCount = std::max(nlhs, 1);
  std::unique_ptr<mxArray*[]> slots(new mxArray*[slotCount]());
  const int nrhs = static_cast<int>(inputs.size());
  std::unique_ptr<const mxArray*[]> handles(new const mxArray*[inputs.size()]);
  std::copy(inputs.begin(), inputs.end(), handles.get());

  CallResult result;
  detail::beginCall();
  try {
    entry_(nlhs, slots.get(), nrhs, handles.get());
  } catch (const HostError& error) {
    result.failed = true;
    result.identifier = error.identifier();
    result.message = error.what();
  } catch (const std::exception& escaped) {
    // A host cannot rely on a C++ exception crossing its boundary; a module
    // that lets one out is at fault, and the tests see it as this identifier.
    result.failed = true;
    result.identifier = "inprocess:uncaughtException";
    result.message = escaped.what();
  } catch (...) {
    result.failed = true;
    result.identifier = "inprocess:uncaughtException";
    result.message = "an exception of unknown type left mexFunction";
  }
  result.warnings = detail::takeWarnings();
  detail::endCall(slots.get(), slotCount, !result.failed);
  if (!result.failed)
    for (int k = 0; k < slotCount; ++k) result.outputs.emplace_back(slots[k]);
  return result;
}

}  // namespace inprocess
