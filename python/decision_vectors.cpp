/*
 * Turns a Python argument into a view of decision vectors that C++ can read without touching
 * Python again. toDecisionVectors settles the array first, then its dtype, its shape and its entry
 * type, and fills the view from the results. Strides, counted in bytes as numpy does, carry the
 * layout from there on, so rows, columns and flat input share the same reading loops. Entry types
 * that can hold values float64 cannot are swept once up front, which lets gather convert later
 * with plain casts and no error path.
 */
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

// Where the vectors of an array of a given layout lie.
struct Geometry {
  // Strides are in bytes and may be negative or zero. A single vector gets vectorStride 0, since
  // its only index is 0.
  std::size_t count = 0;
  py::ssize_t vectorStride = 0;
  py::ssize_t entryStride = 0;
  bool single = false;
};

// Writes the shape as Python prints a tuple: one dimension of 22 gives "(22,)" with the trailing
// comma, two give "(5, 22)", and a scalar's zero dimensions give "()".
std::string shapeText(const py::array& a) {
  std::string text = "(";
  for (py::ssize_t d = 0; d < a.ndim(); ++d) {
    if (d > 0) text += ", ";
    text += std::to_string(a.shape(d));
  }
  return text + (a.ndim() == 1 ? ",)" : ")");
}

// Serves the error message of toDecisionVectors alone, so its cases must stay in step with what
// geometryOf accepts.
std::string expectedShape(Layout layout, py::ssize_t size) {
  const std::string n = std::to_string(size);
  switch (layout) {
    case Layout::single:
      return "one decision vector of " + n + " entries, shape (" + n + ",)";
    case Layout::rows:
      return "one decision vector of " + n + " entries per row, shape (m, " + n + ")";
    case Layout::columns:
      return "one decision vector of " + n + " entries per column, shape (" + n +
             ", S), or one of shape (" + n + ",)";
    case Layout::flat:
      return "decision vectors of " + n +
             " entries one after the other, a flat array whose length is a multiple of " + n;
  }
  return "";
}

// Whether the shape of a fits the layout; if it does, g says where its
// vectors lie.
bool geometryOf(const py::array& a, Layout layout, py::ssize_t size, Geometry& g) {
  // For C-ordered float64 and size 22, rows of shape (5, 22) give vectorStride 176 and entryStride
  // 8, while columns of shape (22, 5) give vectorStride 8 and entryStride 40. On false, g is left
  // as it was.
  const py::ssize_t n = a.ndim();
  switch (layout) {
    case Layout::single:
      if (n != 1 || a.shape(0) != size) return false;
      g = {1, 0, a.strides(0), true};
      return true;
    case Layout::rows:
      if (n != 2 || a.shape(1) != size) return false;
      g = {static_cast<std::size_t>(a.shape(0)), a.strides(0), a.strides(1), false};
      return true;
    case Layout::columns:
      if (n == 1 && a.shape(0) == size) {
        g = {1, 0, a.strides(0), true};
        return true;
      }
      if (n != 2 || a.shape(0) != size) return false;
      g = {static_cast<std::size_t>(a.shape(1)), a.strides(1), a.strides(0), false};
      return true;
    case Layout::flat:
      // The remainder needs a size other than 0. An empty array passes with count 0; 44 entries of
      // 8 bytes give count 2 and vectorStride 22 * 8 = 176.
      if (n != 1 || a.shape(0) % size != 0) return false;
      g = {static_cast<std::size_t>(a.shape(0) / size), size * a.strides(0), a.strides(0), false};
      return true;
  }
  return false;
}

// An array is borrowed as it is, so its memory is seen in place; anything else goes through numpy,
// whose new reference is stolen so that it is released exactly once.
py::array asArray(py::handle input, const char* function) {
  if (py::isinstance<py::array>(input)) return py::reinterpret_borrow<py::array>(input);
  // The null dtype lets numpy choose the entry type. Asking for float64 here would round large
  // integers in a list before checkExact could see them.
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

// Judges by the dtype's kind alone and reads no entry, so an empty array of a refused dtype is
// refused too.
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

// Whether converted, the float64 nearest to value, still equals it. Only the three types below
// have a specialisation; the narrower ones fit into float64 whole.
template <typename T>
bool convertsExactly(T value, double converted);

template <>
bool convertsExactly(std::int64_t value, double converted) {
  // The range test must come first: 2^63 - 1 rounds up to 2^63, and casting that back to int64 is
  // undefined. The lower end needs no test, as -2^63 is exact. 2^53 + 1 rounds to 2^53, comes back
  // different and is refused.
  return converted < 0x1p63 && static_cast<std::int64_t>(converted) == value;
}

template <>
bool convertsExactly(std::uint64_t value, double converted) {
  // The largest values round up to 2^64, which is outside the type, hence the same test before the
  // cast.
  return converted < 0x1p64 && static_cast<std::uint64_t>(converted) == value;
}

template <>
bool convertsExactly(long double value, double converted) {
  // NaN equals nothing, itself included, so it is let through by name; infinities pass the
  // comparison.
  return static_cast<long double>(converted) == value || std::isnan(value);
}

template <typename T>
std::string valueText(T value) {
  std::ostringstream text;
  // An 80-bit long double needs 21 significant digits to be told from its neighbours; fewer could
  // print a refused value as one that looks exact.
  text.precision(21);
  text << value;
  return text.str();
}

// Checks that every entry of the vectors (of T, native byte order) has an
// exact float64 value, reading them in place.
template <typename T>
void checkExact(const DecisionVectors& v, const char* function) {
  // Signed vector indices: strides may be negative.
  for (py::ssize_t j = 0; j < static_cast<py::ssize_t>(v.count); ++j) {
    for (py::ssize_t k = 0; k < v.size; ++k) {
      T value;
      // Copied bytewise because strides and offsets may put an entry at an address not aligned for
      // T.
      std::memcpy(&value, v.data + j * v.vectorStride + k * v.entryStride, sizeof value);
      if (!convertsExactly(value, static_cast<double>(value))) {
        throw py::value_error(std::string(function) + ": entry " + std::to_string(k) +
                              " of vector " + std::to_string(j) + " (" + valueText(value) +
                              ") has no exact float64 value");
      }
    }
  }
}

// The entry type of an array of real numbers in native byte order, of a
// type C++ reads; false for others (float16, byte-swapped).
bool entryTypeOf(const py::array& a, EntryType& type) {
  if (!a.dtype().attr("isnative").cast<bool>()) return false;
  const char kind = a.dtype().kind();
  const py::ssize_t bytes = a.itemsize();
  // The first match wins, so the order matters: where long double has 8 bytes, kind 'f' with 8
  // bytes must be found as float64. float16 has no row and falls through to false.
  const struct {
    char kind;
    py::ssize_t bytes;
    EntryType type;
  } types[] = {
      {'f', 8, EntryType::float64},
      {'f', 4, EntryType::float32},
      {'f', static_cast<py::ssize_t>(sizeof(long double)), EntryType::longDouble},
      {'i', 1, EntryType::int8},
      {'i', 2, EntryType::int16},
      {'i', 4, EntryType::int32},
      {'i', 8, EntryType::int64},
      {'u', 1, EntryType::uint8},
      {'u', 2, EntryType::uint16},
      {'u', 4, EntryType::uint32},
      {'u', 8, EntryType::uint64},
  };
  for (const auto& t : types) {
    if (t.kind == kind && t.bytes == bytes) {
      type = t.type;
      return true;
    }
  }
  return false;
}

template <typename T>
void gatherAs(const DecisionVectors& v, std::size_t first, std::size_t n, double* out) {
  // The caller keeps first + n within count and gives out room for n * size doubles.
  for (std::size_t j = 0; j < n; ++j) {
    // A signed index: strides may be negative.
    const char* vector = v.data + static_cast<py::ssize_t>(first + j) * v.vectorStride;
    for (py::ssize_t k = 0; k < v.size; ++k) {
      T value;
      std::memcpy(&value, vector + k * v.entryStride, sizeof value);
      // Output is packed from the start of out whatever first is: with size 22, entry 3 of the
      // second vector gathered lands in out[25].
      out[j * v.size + k] = static_cast<double>(value);
    }
  }
}

}  // namespace

bool DecisionVectors::contiguous() const {
  // numpy makes float64 views of byte buffers at any offset: vectors that
  // are not aligned for double are gathered, never read as doubles in place.
  const bool aligned = reinterpret_cast<std::uintptr_t>(data) % alignof(double) == 0;
  // With at most one vector no step between vectors is ever taken, so its stride may be anything;
  // otherwise it must be exactly one vector long, 176 bytes for 22 entries.
  return type == EntryType::float64 && aligned && entryStride == sizeof(double) &&
         (count <= 1 || vectorStride == size * static_cast<py::ssize_t>(sizeof(double)));
}

void DecisionVectors::gather(std::size_t first, std::size_t n, double* out) const {
  // The type is resolved once per call, which keeps the branch out of the loops over entries.
  switch (type) {
    case EntryType::float64:
      return gatherAs<double>(*this, first, n, out);
    case EntryType::float32:
      return gatherAs<float>(*this, first, n, out);
    case EntryType::longDouble:
      return gatherAs<long double>(*this, first, n, out);
    case EntryType::int8:
      return gatherAs<std::int8_t>(*this, first, n, out);
    case EntryType::int16:
      return gatherAs<std::int16_t>(*this, first, n, out);
    case EntryType::int32:
      return gatherAs<std::int32_t>(*this, first, n, out);
    case EntryType::int64:
      return gatherAs<std::int64_t>(*this, first, n, out);
    case EntryType::uint8:
      return gatherAs<std::uint8_t>(*this, first, n, out);
    case EntryType::uint16:
      return gatherAs<std::uint16_t>(*this, first, n, out);
    case EntryType::uint32:
      return gatherAs<std::uint32_t>(*this, first, n, out);
    case EntryType::uint64:
      return gatherAs<std::uint64_t>(*this, first, n, out);
  }
}

// Creates a Python object, so the GIL must be held. The copy lets the caller reuse or free entries
// afterwards.
py::array_t<double> arrayOf(const double* entries, std::size_t n) {
  py::array_t<double> array(static_cast<py::ssize_t>(n));
  std::copy(entries, entries + n, array.mutable_data());
  return array;
}

DecisionVectors toDecisionVectors(py::handle input, Layout layout, const char* function) {
  return toDecisionVectors(input, layout, function, missionVectorSize);
}

DecisionVectors toDecisionVectors(py::handle input, Layout layout, const char* function,
                                  std::size_t vectorSize) {
  const py::ssize_t size = static_cast<py::ssize_t>(vectorSize);
  py::array values = asArray(input, function);
  // Runs before the shape test, so input wrong in both ways raises TypeError rather than
  // ValueError.
  checkRealNumbers(values, function);
  Geometry g;
  if (!geometryOf(values, layout, size, g)) {
    const char* hint = layout == Layout::single && values.ndim() == 2
                           ? " (objectives(X) takes one vector per row)"
                           : "";
    throw py::value_error(std::string(function) + ": expected " + expectedShape(layout, size) +
                          "; got shape " + shapeText(values) + hint);
  }
  DecisionVectors vectors;
  if (!entryTypeOf(values, vectors.type)) {
    // float16 (every value exact in float64) or another byte order: numpy
    // converts it whole, the only input that is copied.
    values = py::array_t<double, py::array::forcecast>::ensure(values);
    if (!values) throw py::error_already_set();
    // Conversion keeps the shape but not the strides: packed float16 entries lie 2 bytes apart,
    // their float64 copies 8. The result needs no test because the same shape has already passed.
    geometryOf(values, layout, size, g);
    vectors.type = EntryType::float64;
  }
  // Taken before the move below empties values. The move hands over the reference, not the buffer,
  // so the pointer stays good as long as owner lives.
  vectors.data = static_cast<const char*>(values.data());
  vectors.owner = std::move(values);
  vectors.count = g.count;
  vectors.vectorStride = g.vectorStride;
  vectors.entryStride = g.entryStride;
  vectors.single = g.single;
  vectors.size = size;
  // Has to follow the assignments above, since checkExact walks the finished view.
  switch (vectors.type) {
    case EntryType::int64:
      checkExact<std::int64_t>(vectors, function);
      break;
    case EntryType::uint64:
      checkExact<std::uint64_t>(vectors, function);
      break;
    case EntryType::longDouble:
      checkExact<long double>(vectors, function);
      break;
    default:  // every value converts exactly
      break;
  }
  return vectors;
}

}  // namespace varnoke::python
