// The input rule that both host entry points share: the data are read as
// real full doubles, so any other class is rejected with these words.
#pragma once

#include "mex.h"

// Internal linkage: each module keeps its own copy, and nothing of it
// reaches the module's dynamic symbol table.
constexpr char notRealDoubleMessage[] =
    "Expected real double values: convert x with double(x) and full(x)";

inline bool isRealFullDouble(const mxArray* array) {
  return mxIsDouble(array) && !mxIsComplex(array) && !mxIsSparse(array);
}
