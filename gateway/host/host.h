// An in-process host for the module: arrays of the classes that a caller
// can pass, the host functions that mex.h declares, and calls into a
// loaded gateway. Meant for one thread at a time, as a test host needs.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gateway/host/mex.h"

namespace varnoke::host {

// Class of an array's elements.
enum class ArrayClass {
  doubleArray,
  singleArray,
  int32Array,
  logicalArray,
  charArray,
  structArray
};

// What mexErrMsgTxt throws to abandon a call; callGateway catches it.
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Releases an array that the host created.
struct ArrayDeleter {
  void operator()(mxArray* array) const;
};
using ArrayHandle = std::unique_ptr<mxArray, ArrayDeleter>;

// A new m x n array of zeros of any class but Struct, real or complex, full
// or sparse. Only double arrays hold data that mxGetPr hands out.
ArrayHandle createArray(ArrayClass arrayClass, mwSize m, mwSize n, mxComplexity complexity = mxREAL,
                        bool sparse = false);

// Number of arrays that exist in the host: created and not yet released,
// the fields of struct arrays included.
std::size_t liveArrayCount();

// What a test reads of the arrays that a gateway returns.
ArrayClass classOf(const mxArray* array);
// The field names of a struct array in creation order; none for others.
std::vector<std::string> fieldNames(const mxArray* array);
// Field name of element index of a struct array; null where it is unset
// or the array has no such field or element.
const mxArray* field(const mxArray* array, std::size_t index, const std::string& name);
// The characters of a char array made by mxCreateString.
std::string text(const mxArray* array);

// A gateway's entry point.
using GatewayFunction = void (*)(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

// The end of one call.
struct CallOutcome {
  bool rejected = false;             // the gateway called mexErrMsgTxt
  std::string message;               // its message
  std::vector<ArrayHandle> outputs;  // the output slots, max(nlhs, 1); none when rejected
};

// Calls the gateway as the host does: output slots set to null, every array
// created during the call released unless it ends up in an output slot of a
// call that returns. An exception other than the host's error passes
// through, after the same release.
CallOutcome callGateway(GatewayFunction gateway, int nlhs, std::vector<const mxArray*> inputs);

// Loads the module at modulePath, resolving its host functions against this
// process, and returns its mexFunction. The module stays loaded until the
// process ends, as hosts keep their modules.
//
// Out of domain: a module that cannot be loaded or lacks mexFunction
// throws std::runtime_error with the loader's message.
GatewayFunction loadGateway(const std::string& modulePath);

}  // namespace varnoke::host
