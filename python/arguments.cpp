/*
 * Converts Python arguments to C++ numbers, or throws a Python exception naming the call, what it
 * expected and what it got. The type is tested before the range, so a wrong type gives TypeError
 * and a bad value ValueError. Errors pending from the C API are cleared and replaced by these
 * messages, except one raised inside __index__, which passes through unchanged.
 */
#include "python/arguments.h"

#include <cmath>
#include <string>

namespace py = pybind11;

namespace varnoke::python {

namespace {

std::string typeName(py::handle value) {
  return py::str(py::type::of(value).attr("__name__")).cast<std::string>();
}

}  // namespace

std::uint64_t wholeNumber(py::handle value, const char* function, const char* expected,
                          std::uint64_t low, std::uint64_t high) {
  const std::string message = std::string(function) + ": " + expected;
  // A float of a whole value (1e6) counts, as the command line reads it.
  if (PyFloat_Check(value.ptr())) {
    const double number = PyFloat_AsDouble(value.ptr());
    // Negating the whole condition also rejects NaN, which fails every comparison. The strict last
    // bound matters when high is 2^64 - 1: as a double it rounds up to 2^64, which the cast below
    // cannot represent.
    if (!(number == std::floor(number) && number >= static_cast<double>(low) &&
          number <= static_cast<double>(high) && number < 18446744073709551616.0)) {
      throw py::value_error(message + ", not " + py::str(value).cast<std::string>());
    }
    return static_cast<std::uint64_t>(number);
  }
  // Python's bool is an int subclass with __index__, so it must be excluded by name.
  if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr())) {
    throw py::type_error(message + ", not " + typeName(value));
  }
  const py::object number = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!number) throw py::error_already_set();
  const unsigned long long result = PyLong_AsUnsignedLongLong(number.ptr());
  // The error value is also a valid 64-bit result, so only the pending error tells them apart.
  if (PyErr_Occurred() != nullptr) {
    PyErr_Clear();  // negative, or beyond 64 bits
    throw py::value_error(message + ", not " + py::str(number).cast<std::string>());
  }
  if (result < low || result > high) {
    throw py::value_error(message + ", not " + py::str(number).cast<std::string>());
  }
  return result;
}

unsigned threadCount(py::handle threads, const char* function) {
  if (threads.is_none()) return 0;
  return static_cast<unsigned>(wholeNumber(
      threads, function,
      "threads must be a whole number from 1 to 65536, or None (one per CPU this process may use)",
      1, 65536));
}

double optionalNumber(py::handle value, const char* function, const char* expected, double fallback,
                      bool (*accept)(double)) {
  if (value.is_none()) return fallback;
  const std::string message = std::string(function) + ": " + expected;
  // A float, an int, or whatever has __float__ (numpy's reals), but no bool.
  const double number = PyBool_Check(value.ptr()) ? -1.0 : PyFloat_AsDouble(value.ptr());
  // -1.0 may be a genuine argument, so it counts as failure only with an error pending.
  if (PyBool_Check(value.ptr()) || (number == -1.0 && PyErr_Occurred() != nullptr)) {
    PyErr_Clear();
    throw py::type_error(message + ", not " + typeName(value));
  }
  if (!accept(number))
    throw py::value_error(message + ", not " + py::str(value).cast<std::string>());
  return number;
}

}  // namespace varnoke::python
