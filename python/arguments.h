#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>

namespace varnoke::python {

// A whole-number argument: an int or anything with __index__ (numpy
// integers), or a float of a whole value (1e6), not a bool, from low to
// high.
//
// Given:
//   value      the argument
//   function   the call, as messages name it ("optimize(...)")
//   expected   what the argument must be, for the messages ("max_evals
//              must be a whole number of at least 1")
// Returned (function value):
//   its value
//
// Throws TypeError for anything else and ValueError outside low .. high
// or for a float with a fraction.
std::uint64_t wholeNumber(pybind11::handle value, const char* function, const char* expected,
                          std::uint64_t low, std::uint64_t high);

// The threads argument of a batch: None for one per CPU this process may
// use (0 to the batch), or a whole number from 1 to 65536, as wholeNumber reads it.
unsigned threadCount(pybind11::handle threads, const char* function);

// A real-number argument that may be None (then fallback): an int, a float
// or anything else with __float__ but a bool, for which accept holds. Throws TypeError for anything
// else and ValueError where accept fails; expected says what was wanted.
double optionalNumber(pybind11::handle value, const char* function, const char* expected,
                      double fallback, bool (*accept)(double));

}  // namespace varnoke::python
