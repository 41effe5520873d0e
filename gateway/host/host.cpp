#include "gateway/host/host.h"

#include <dlfcn.h>

#include <algorithm>

using varnoke::host::ArrayClass;

struct mxArray_tag {
  ArrayClass arrayClass;
  mwSize m;
  mwSize n;
  bool complex;
  bool sparse;
  std::vector<double> real;  // double arrays only; a sparse one stores all m n entries
};

namespace varnoke::host {

namespace {

std::size_t liveArrays = 0;

// Arrays created by mxCreateDoubleMatrix during the current call; null
// outside a call, where the caller owns what it creates.
std::vector<mxArray*>* callArrays = nullptr;

mxArray* newArray(ArrayClass arrayClass, mwSize m, mwSize n, mxComplexity complexity, bool sparse) {
  std::unique_ptr<mxArray> array(
      new mxArray{arrayClass, m, n, complexity == mxCOMPLEX, sparse, {}});
  if (arrayClass == ArrayClass::Double) array->real.assign(m * n, 0.0);
  ++liveArrays;
  return array.release();
}

// Releases, when the call ends on any path, the arrays created during it
// that were not handed to the caller.
class CallScope {
 public:
  CallScope() : previous_(callArrays) { callArrays = &created_; }
  ~CallScope() {
    callArrays = previous_;
    for (mxArray* array : created_) ArrayDeleter()(array);
  }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

  mxArray* release(mxArray* array) {
    created_.erase(std::remove(created_.begin(), created_.end(), array), created_.end());
    return array;
  }

 private:
  std::vector<mxArray*> created_;
  std::vector<mxArray*>* previous_;
};

}  // namespace

void ArrayDeleter::operator()(mxArray* array) const {
  if (array == nullptr) return;
  --liveArrays;
  delete array;
}

ArrayHandle createArray(ArrayClass arrayClass, mwSize m, mwSize n, mxComplexity complexity,
                        bool sparse) {
  return ArrayHandle(newArray(arrayClass, m, n, complexity, sparse));
}

std::size_t liveArrayCount() { return liveArrays; }

CallOutcome callGateway(GatewayFunction gateway, int nlhs, std::vector<const mxArray*> inputs) {
  CallOutcome outcome;
  std::vector<mxArray*> slots(static_cast<std::size_t>(std::max(nlhs, 1)), nullptr);
  outcome.outputs.reserve(slots.size());
  CallScope scope;
  try {
    gateway(nlhs, slots.data(), static_cast<int>(inputs.size()), inputs.data());
  } catch (const HostError& error) {
    outcome.rejected = true;
    outcome.message = error.what();
    return outcome;
  }
  for (mxArray* slot : slots) outcome.outputs.emplace_back(scope.release(slot));
  return outcome;
}

GatewayFunction loadGateway(const std::string& modulePath) {
  void* module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) throw std::runtime_error(dlerror());
  void* entry = dlsym(module, "mexFunction");
  if (entry == nullptr) throw std::runtime_error(modulePath + ": no mexFunction");
  return reinterpret_cast<GatewayFunction>(entry);
}

}  // namespace varnoke::host

using varnoke::host::callArrays;
using varnoke::host::HostError;
using varnoke::host::newArray;

extern "C" {

mwSize mxGetM(const mxArray* array) { return array->m; }

mwSize mxGetN(const mxArray* array) { return array->n; }

double* mxGetPr(const mxArray* array) {
  if (!mxIsDouble(array)) throw HostError("mxGetPr: the array is not of class double");
  return const_cast<double*>(array->real.data());
}

bool mxIsDouble(const mxArray* array) { return array->arrayClass == ArrayClass::Double; }

bool mxIsComplex(const mxArray* array) { return array->complex; }

bool mxIsSparse(const mxArray* array) { return array->sparse; }

mxArray* mxCreateDoubleMatrix_700(mwSize m, mwSize n, mxComplexity complexity) {
  varnoke::host::ArrayHandle array(newArray(ArrayClass::Double, m, n, complexity, false));
  if (callArrays != nullptr) callArrays->push_back(array.get());
  return array.release();
}

void mexErrMsgTxt(const char* message) { throw HostError(message); }

}  // extern "C"
