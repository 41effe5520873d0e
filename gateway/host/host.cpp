#include "gateway/host/host.h"

#include <dlfcn.h>

#include <algorithm>
#include <string>

using varnoke::host::ArrayClass;

struct mxArray_tag {
  ArrayClass arrayClass;
  mwSize m;
  mwSize n;
  bool complex;
  bool sparse;
  std::vector<double> real;             // double arrays only; a sparse one stores all m n entries
  std::string text;                     // char arrays made by mxCreateString
  std::vector<std::string> fieldNames;  // struct arrays only
  std::vector<mxArray*> fields;         // struct arrays: element-major, owned, null when unset
};

namespace varnoke::host {

namespace {

std::size_t liveArrays = 0;

// Arrays created by the module during the current call and not yet put into
// a struct; null outside a call, where the caller owns what it creates.
std::vector<mxArray*>* callArrays = nullptr;

mxArray* newArray(ArrayClass arrayClass, mwSize m, mwSize n, mxComplexity complexity, bool sparse) {
  std::unique_ptr<mxArray> array(
      new mxArray{arrayClass, m, n, complexity == mxCOMPLEX, sparse, {}, {}, {}, {}});
  if (arrayClass == ArrayClass::doubleArray) array->real.assign(m * n, 0.0);
  ++liveArrays;
  return array.release();
}

// A new array of the module's, released at the end of the call unless it is
// handed to the caller or put into a struct.
mxArray* newCallArray(ArrayClass arrayClass, mwSize m, mwSize n, mxComplexity complexity) {
  ArrayHandle array(newArray(arrayClass, m, n, complexity, false));
  if (callArrays != nullptr) callArrays->push_back(array.get());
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
  for (mxArray* value : array->fields) (*this)(value);
  --liveArrays;
  delete array;
}

ArrayHandle createArray(ArrayClass arrayClass, mwSize m, mwSize n, mxComplexity complexity,
                        bool sparse) {
  return ArrayHandle(newArray(arrayClass, m, n, complexity, sparse));
}

std::size_t liveArrayCount() { return liveArrays; }

ArrayClass classOf(const mxArray* array) { return array->arrayClass; }

std::vector<std::string> fieldNames(const mxArray* array) { return array->fieldNames; }

const mxArray* field(const mxArray* array, std::size_t index, const std::string& name) {
  const std::vector<std::string>& names = array->fieldNames;
  const auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end() || index >= array->m * array->n) return nullptr;
  return array->fields[index * names.size() + static_cast<std::size_t>(found - names.begin())];
}

std::string text(const mxArray* array) { return array->text; }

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
using varnoke::host::newCallArray;

extern "C" {

mwSize mxGetM(const mxArray* array) { return array->m; }

mwSize mxGetN(const mxArray* array) { return array->n; }

double* mxGetPr(const mxArray* array) {
  if (!mxIsDouble(array)) throw HostError("mxGetPr: the array is not of class double");
  return const_cast<double*>(array->real.data());
}

bool mxIsDouble(const mxArray* array) { return array->arrayClass == ArrayClass::doubleArray; }

bool mxIsComplex(const mxArray* array) { return array->complex; }

bool mxIsSparse(const mxArray* array) { return array->sparse; }

mxArray* mxCreateDoubleMatrix_700(mwSize m, mwSize n, mxComplexity complexity) {
  return newCallArray(ArrayClass::doubleArray, m, n, complexity);
}

mxArray* mxCreateStructMatrix(mwSize m, mwSize n, int nfields, const char** fieldnames) {
  mxArray* array = newCallArray(ArrayClass::structArray, m, n, mxREAL);
  array->fieldNames.assign(fieldnames, fieldnames + nfields);
  array->fields.assign(m * n * static_cast<std::size_t>(nfields), nullptr);
  return array;
}

// Strict where a host may be lenient, so that a gateway's slip shows: each
// field is set once, to an array the module created in this call.
void mxSetFieldByNumber(mxArray* array, mwIndex index, int field, mxArray* value) {
  const std::size_t names = array->fieldNames.size();
  if (array->arrayClass != ArrayClass::structArray || index >= array->m * array->n || field < 0 ||
      static_cast<std::size_t>(field) >= names) {
    throw HostError("mxSetFieldByNumber: no such element or field");
  }
  mxArray*& slot = array->fields[index * names + static_cast<std::size_t>(field)];
  if (slot != nullptr || callArrays == nullptr) {
    throw HostError("mxSetFieldByNumber: a field set twice, or set outside a call");
  }
  const auto owned = std::find(callArrays->begin(), callArrays->end(), value);
  if (owned == callArrays->end()) {
    throw HostError("mxSetFieldByNumber: the value was not created in this call");
  }
  callArrays->erase(owned);
  slot = value;
}

mxArray* mxCreateString(const char* text) {
  const std::string characters(text);
  mxArray* array = newCallArray(ArrayClass::charArray, 1, characters.size(), mxREAL);
  array->text = characters;
  return array;
}

void mexErrMsgTxt(const char* message) { throw HostError(message); }

}  // extern "C"
