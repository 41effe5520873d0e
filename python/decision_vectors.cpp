#include "python/decision_vectors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "varnoke/mission/mission.h"

namespace py = pybind11;

namespace varnoke::python {

namespace {

constexpr py::ssize_t size = missionVectorSize;

// Where the vectors of an array of a given layout lie.
struct Geometry {
  std::size_t count = 0;
  py::ssize_t vectorStride = 0;
  py::ssize_t entryStride = 0;
  bool single = false;
};

std::string shapeText(const py::array& a) {
  std::string text = "(";
  for (py::ssize_t d = 0; d < a.ndim(); ++d) {
    if (d > 0) text += ", ";
    text += std::to_string(a.shape(d));
  }
  return text + (a.ndim() == 1 ? ",)" : ")");
}

const char* expectedShape(Layout layout) {
  switch (layout) {
    case Layout::Single:
      return "one decision vector of 22 entries, shape (22,)";
    case Layout::Rows:
      return "one decision vector of 22 entries per row, shape (m, 22)";
    case Layout::Columns:
      return "one decision vector of 22 entries per column, shape (22, S), or one of shape (22,)";
    case Layout::Flat:
      return "decision vectors of 22 entries one after the other, a flat array whose length is a "
             "multiple of 22";
  }
  return "";
}

// Whether the shape of a fits the layout; if it does, g says where its
// vectors lie.
bool geometryOf(const py::array& a, Layout layout, Geometry& g) {
  const py::ssize_t n = a.ndim();
  switch (layout) {
    case Layout::Single:
      if (n != 1 || a.shape(0) != size) return false;
      g = {1, 0, a.strides(0), true};
      return true;
    case Layout::Rows:
      if (n != 2 || a.shape(1) != size) return false;
      g = {static_cast<std::size_t>(a.shape(0)), a.strides(0), a.strides(1), false};
      return true;
    case Layout::Columns:
      if (n == 1 && a.shape(0) == size) {
        g = {1, 0, a.strides(0), true};
        return true;
      }
      if (n != 2 || a.shape(0) != size) return false;
      g = {static_cast<std::size_t>(a.shape(1)), a.strides(1), a.strides(0), false};
      return true;
    case Layout::Flat:
      if (n != 1 || a.shape(0) % size != 0) return false;
      g = {static_cast<std::size_t>(a.shape(0) / size), size * a.strides(0), a.strides(0), false};
      return true;
  }
  return false;
}

py::array asArray(py::handle input, const char* function) {
  if (py::isinstance<py::array>(input)) return py::reinterpret_borrow<py::array>(input);
  PyObject* array = py::detail::npy_api::get().PyArray_FromAny_(
      input.ptr(), nullptr, 0, 0, py::detail::npy_api::NPY_ARRAY_ENSUREARRAY_, nullptr);
  if (array == nullptr) {
    // numpy's own reason (a ragged list, say) stays attached as the cause.
    py::raise_from(PyExc_ValueError,
                   (std::string(function) + ": expected an array of real numbers").c_str());
    throw py::error_already_set();
  }
  return py::reinterpret_steal<py::array>(array);
}

void checkRealNumbers(const py::array& a, const char* function) {
  const char kind = a.dtype().kind();
  if (kind == 'f' || kind == 'i' || kind == 'u') return;
  std::string got;
  switch (kind) {
    case 'c':
      got = "complex numbers (pass x.real if the real part is meant)";
      break;
    case 'b':
      got = "booleans";
      break;
    case 'U':
    case 'S':
      got = "text";
      break;
    case 'O':
      got = "Python objects (such as None, or integers beyond 64 bits)";
      break;
    default:
      got = "an array of dtype " + py::str(a.dtype()).cast<std::string>();
  }
  throw py::type_error(std::string(function) + ": expected real numbers, got " + got);
}

template <typename T>
bool convertsExactly(T value, double converted);

template <>
bool convertsExactly(std::int64_t value, double converted) {
  return converted < 0x1p63 && static_cast<std::int64_t>(converted) == value;
}

template <>
bool convertsExactly(std::uint64_t value, double converted) {
  return converted < 0x1p64 && static_cast<std::uint64_t>(converted) == value;
}

template <>
bool convertsExactly(long double value, double converted) {
  return static_cast<long double>(converted) == value || std::isnan(value);
}

template <typename T>
std::string valueText(T value) {
  std::ostringstream text;
  text.precision(21);
  text << value;
  return text.str();
}

// a (of T, native byte order) as float64, the same shape, entry by entry,
// each checked to convert exactly.
template <typename T>
py::array convertExactly(const py::array& a, Layout layout, const char* function) {
  std::vector<py::ssize_t> shape(a.shape(), a.shape() + a.ndim());
  py::array_t<double> converted(shape);
  Geometry in, out;
  geometryOf(a, layout, in);
  geometryOf(converted, layout, out);
  const char* from = static_cast<const char*>(a.data());
  char* to = reinterpret_cast<char*>(converted.mutable_data());
  // Signed vector indices: strides may be negative.
  for (py::ssize_t j = 0; j < static_cast<py::ssize_t>(in.count); ++j) {
    for (py::ssize_t k = 0; k < size; ++k) {
      T value;
      std::memcpy(&value, from + j * in.vectorStride + k * in.entryStride, sizeof value);
      const double entry = static_cast<double>(value);
      if (!convertsExactly(value, entry)) {
        throw py::value_error(std::string(function) + ": entry " + std::to_string(k) +
                              " of vector " + std::to_string(j) + " (" + valueText(value) +
                              ") has no exact float64 value");
      }
      std::memcpy(to + j * out.vectorStride + k * out.entryStride, &entry, sizeof entry);
    }
  }
  return std::move(converted);
}

// a as float64: a cast where every value converts exactly (integers of up
// to 32 bits, floats of up to 64), a checked conversion where a value may
// not (64-bit integers, long double).
py::array toFloat64(const py::array& a, Layout layout, const char* function) {
  const char kind = a.dtype().kind();
  const py::ssize_t bytes = a.itemsize();
  if ((kind == 'i' || kind == 'u') && bytes > 4) {
    if (kind == 'i') {
      return convertExactly<std::int64_t>(
          py::array_t<std::int64_t, py::array::forcecast>::ensure(a), layout, function);
    }
    return convertExactly<std::uint64_t>(
        py::array_t<std::uint64_t, py::array::forcecast>::ensure(a), layout, function);
  }
  if (kind == 'f' && bytes > 8) {
    return convertExactly<long double>(py::array_t<long double, py::array::forcecast>::ensure(a),
                                       layout, function);
  }
  py::array converted = py::array_t<double, py::array::forcecast>::ensure(a);
  if (!converted) throw py::error_already_set();
  return converted;
}

}  // namespace

bool DecisionVectors::contiguous() const {
  // numpy makes float64 views of byte buffers at any offset: vectors that
  // are not aligned for double are gathered, never read as doubles in place.
  const bool aligned = reinterpret_cast<std::uintptr_t>(data) % alignof(double) == 0;
  return aligned && entryStride == sizeof(double) &&
         (count <= 1 || vectorStride == size * static_cast<py::ssize_t>(sizeof(double)));
}

void DecisionVectors::gather(std::size_t first, std::size_t n, double* out) const {
  for (std::size_t j = 0; j < n; ++j) {
    // A signed index: strides may be negative.
    const char* vector = data + static_cast<py::ssize_t>(first + j) * vectorStride;
    for (py::ssize_t k = 0; k < size; ++k) {
      std::memcpy(out + j * size + k, vector + k * entryStride, sizeof(double));
    }
  }
}

py::array_t<double> arrayOf(const double* entries, std::size_t n) {
  py::array_t<double> array(static_cast<py::ssize_t>(n));
  std::copy(entries, entries + n, array.mutable_data());
  return array;
}

DecisionVectors toDecisionVectors(py::handle input, Layout layout, const char* function) {
  py::array values = asArray(input, function);
  checkRealNumbers(values, function);
  Geometry g;
  if (!geometryOf(values, layout, g)) {
    const char* hint = layout == Layout::Single && values.ndim() == 2
                           ? " (objectives(X) takes one vector per row)"
                           : "";
    throw py::value_error(std::string(function) + ": expected " + expectedShape(layout) +
                          "; got shape " + shapeText(values) + hint);
  }
  if (!values.dtype().equal(py::dtype::of<double>())) {
    values = toFloat64(values, layout, function);
    geometryOf(values, layout, g);
  }
  DecisionVectors vectors;
  vectors.data = static_cast<const char*>(values.data());
  vectors.owner = std::move(values);
  vectors.count = g.count;
  vectors.vectorStride = g.vectorStride;
  vectors.entryStride = g.entryStride;
  vectors.single = g.single;
  return vectors;
}

}  // namespace varnoke::python
