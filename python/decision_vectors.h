#pragma once

#include <pybind11/numpy.h>

#include <cstddef>

namespace varnoke::python {

// How a Python caller lays out its decision vectors.
enum class Layout {
  single,   // one vector, shape (22,)
  rows,     // one vector per row, shape (m, 22)
  columns,  // one vector per column, shape (22, S), or one vector, shape (22,)
  flat,     // vectors one after the other, shape (22 m,)
};

// The type of the entries as they lie in the caller's array (native byte
// order), each of which converts to float64 exactly.
enum class EntryType {
  float64,
  float32,
  longDouble,
  int8,
  int16,
  int32,
  int64,
  uint8,
  uint16,
  uint32,
  uint64
};

// Decision vectors of the mission, seen in place: entry k of vector j lies
// at data + j * vectorStride + k * entryStride (bytes), of the entry type.
// Holds the array that owns them, so the view stays valid with the GIL
// released.
struct DecisionVectors {
  pybind11::array owner;
  const char* data = nullptr;
  EntryType type = EntryType::float64;
  std::size_t count = 0;
  pybind11::ssize_t vectorStride = 0;
  pybind11::ssize_t entryStride = 0;
  bool single = false;          // the input was one vector, shape (22,)
  pybind11::ssize_t size = 22;  // entries of a vector

  // Whether the vectors are float64 one after the other and aligned for
  // double, as the batch reads them.
  bool contiguous() const;
  const double* firstVector() const { return reinterpret_cast<const double*>(data); }

  // Copies vectors first .. first + n - 1 into out as float64, one after
  // the other. Reads no Python object: callable with the GIL released.
  void gather(std::size_t first, std::size_t n, double* out) const;
};

// The decision vectors of a Python argument: any object that numpy makes an
// array of, in the given layout, of any strides and of any integer or
// floating dtype whose values convert to float64 exactly. The values are
// not checked otherwise: NaN and infinities are evaluated like any value.
//
// Given:
//   input      the argument
//   layout     its expected layout
//   function   the call, as messages name it ("objective(x)")
// Returned (function value):
//   the vectors, seen in place; only float16 and byte-swapped input is
//   converted to a float64 array first, everything else converts as the
//   batch gathers it, a chunk at a time, so that memory stays that of the
//   input
//
// Throws TypeError (pybind11::type_error) for input that is not real
// numbers (complex, bool, strings, objects, dates) and ValueError
// (pybind11::value_error) for a wrong shape, input numpy makes no array of,
// or an integer or long double that has no exact float64 value; each
// message names what was expected.
DecisionVectors toDecisionVectors(pybind11::handle input, Layout layout, const char* function);

// The same for vectors of vectorSize entries (another problem's).
DecisionVectors toDecisionVectors(pybind11::handle input, Layout layout, const char* function,
                                  std::size_t vectorSize);

// A new float64 array of shape (n,) holding a copy of entries.
pybind11::array_t<double> arrayOf(const double* entries, std::size_t n);

}  // namespace varnoke::python
