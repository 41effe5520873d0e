// The Python package's argument conversion in an embedded interpreter: the
// decision vectors of arrays of any dtype, byte order, shape, strides (zero
// and negative included) and alignment, of lists and of other objects, in
// every layout; and the whole-number and real-number arguments of any
// Python value. A conversion gives vectors whose every entry lies inside
// the argument's own memory (read both ways the batch reads them), or
// throws TypeError or ValueError; a number argument is in its range or is
// rejected the same way. Any other exception, and every sanitizer report
// (a read outside the buffer, a misaligned double), is a finding.

#include <pybind11/embed.h>
#include <pybind11/numpy.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "python/arguments.h"
#include "python/decision_vectors.h"
#include "varnoke/mission/mission.h"

namespace py = pybind11;

namespace {

using varnoke::fuzz::check;
using varnoke::fuzz::FuzzInput;
using varnoke::fuzz::sameBits;
using varnoke::python::Layout;

constexpr std::size_t entries = varnoke::missionVectorSize;

const char* const dtypes[] = {"<f8", ">f8", "<f4", ">f4", "<f2", "<i8",  ">i8",  "<u8",
                              "<i4", "<u2", "i1",  "u1",  "?",   "<c16", "<f16", "S8"};

// An array over memory of its own: the buffer holds exactly the bytes that
// the shape and strides reach, after `misalign` bytes, so that a read
// beyond them is a read outside the allocation.
py::object arrayFrom(FuzzInput& input) {
  const py::dtype dtype(dtypes[input.below(16)]);
  const py::ssize_t itemsize = dtype.itemsize();
  const unsigned ndim = input.below(4);
  std::vector<py::ssize_t> shape(ndim);
  std::vector<py::ssize_t> strides(ndim);
  py::ssize_t elements = 1;
  py::ssize_t low = 0;
  py::ssize_t high = 0;
  for (unsigned d = 0; d < ndim; ++d) {
    shape[d] = input.below(2) != 0 ? static_cast<py::ssize_t>(entries) : input.below(48);
    // Steps of -3 to 3 items, and now and then a stride of any byte count.
    strides[d] = input.below(8) != 0 ? (static_cast<py::ssize_t>(input.below(7)) - 3) * itemsize
                                     : static_cast<py::ssize_t>(input.below(64)) - 32;
    elements *= shape[d];
  }
  if (elements > 8192) return py::none();
  for (unsigned d = 0; d < ndim && elements > 0; ++d) {
    const py::ssize_t reach = strides[d] * (shape[d] - 1);
    (reach < 0 ? low : high) += reach;
  }
  const std::size_t misalign = input.below(8);
  auto* buffer = new std::vector<std::uint8_t>(misalign + (high - low) + itemsize);
  for (std::uint8_t& byte : *buffer) byte = input.next<std::uint8_t>();
  const py::capsule owner(buffer,
                          [](void* b) { delete static_cast<std::vector<std::uint8_t>*>(b); });
  return py::array(dtype, shape, strides, buffer->data() + misalign - low, owner);
}

// A nested list of floats, ints and now and then something else.
py::object listFrom(FuzzInput& input, int depth) {
  py::list list;
  const unsigned length = input.below(2) != 0 ? entries : input.below(30);
  for (unsigned i = 0; i < length && input.remaining() > 0; ++i) {
    const unsigned kind = input.below(16);
    if (kind < 10) {
      list.append(input.next<double>());
    } else if (kind < 13) {
      list.append(py::int_(input.next<std::int64_t>()));
    } else if (kind == 13 && depth < 2) {
      list.append(listFrom(input, depth + 1));
    } else if (kind == 14) {
      list.append(py::none());
    } else {
      list.append(py::str("1.5"));
    }
  }
  return std::move(list);
}

// Any Python value that an argument could be.
py::object valueFrom(FuzzInput& input) {
  switch (input.below(10)) {
    case 0:
      return py::none();
    case 1:
      return py::bool_(input.below(2) != 0);
    case 2:
      return py::float_(input.next<double>());
    case 3: {
      // An int of up to 128 bits, of either sign.
      const std::uint64_t high = input.next<std::uint64_t>();
      const std::uint64_t low = input.next<std::uint64_t>();
      py::object value =
          (py::int_(high) * py::int_(std::uint64_t{1} << 32)) * py::int_(std::uint64_t{1} << 32) +
          py::int_(low);
      return input.below(2) != 0 ? value : -value;
    }
    case 4:
      return py::module_::import("numpy").attr("int32")(input.next<std::int32_t>());
    case 5:
      return py::module_::import("numpy").attr("float32")(input.next<float>());
    case 6:
      return py::str("7");
    case 7:
      return listFrom(input, 1);
    default:
      return py::int_(static_cast<int>(input.below(256)) - 16);
  }
}

void convertVectors(const py::object& argument) {
  const Layout layouts[] = {Layout::single, Layout::rows, Layout::columns, Layout::flat};
  for (Layout layout : layouts) {
    varnoke::python::DecisionVectors vectors;
    try {
      vectors = varnoke::python::toDecisionVectors(argument, layout, "fuzz(x)");
    } catch (const py::error_already_set& error) {
      check(error.matches(PyExc_ValueError) || error.matches(PyExc_TypeError),
            "a conversion failed with neither ValueError nor TypeError");
      continue;
    } catch (const py::type_error&) {
      continue;
    } catch (const py::value_error&) {
      continue;
    }
    check(!vectors.single || vectors.count == 1, "a single vector counted otherwise");
    std::vector<double> gathered(vectors.count * entries);
    vectors.gather(0, vectors.count, gathered.data());
    if (vectors.contiguous()) {
      const double* direct = vectors.firstVector();
      for (std::size_t i = 0; i < gathered.size(); ++i) {
        check(sameBits(direct[i], gathered[i]), "the contiguous vectors differ from the gathered");
      }
    }
  }
}

bool anyNumber(double) { return true; }

void convertNumbers(const py::object& value) {
  try {
    const std::uint64_t n = varnoke::python::wholeNumber(value, "fuzz(n)", "n", 3, 1000);
    check(n >= 3 && n <= 1000, "a whole number outside its range");
  } catch (const py::error_already_set& error) {
    check(error.matches(PyExc_ValueError) || error.matches(PyExc_TypeError),
          "a whole number failed with neither ValueError nor TypeError");
  } catch (const py::type_error&) {
  } catch (const py::value_error&) {
  }
  try {
    const unsigned threads = varnoke::python::threadCount(value, "fuzz(threads)");
    check(threads <= 65536, "a thread count beyond its range");
  } catch (const py::error_already_set& error) {
    check(error.matches(PyExc_ValueError) || error.matches(PyExc_TypeError),
          "a thread count failed with neither ValueError nor TypeError");
  } catch (const py::type_error&) {
  } catch (const py::value_error&) {
  }
  try {
    varnoke::python::optionalNumber(value, "fuzz(f)", "f", 0.5, anyNumber);
  } catch (const py::error_already_set& error) {
    check(error.matches(PyExc_ValueError) || error.matches(PyExc_TypeError),
          "a real number failed with neither ValueError nor TypeError");
  } catch (const py::type_error&) {
  } catch (const py::value_error&) {
  }
}

}  // namespace

// The interpreter and numpy keep memory for the life of the process, which
// a leak check at the end would report by the thousand: this target checks
// reads and undefined behaviour, not leaks.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The interpreter lives as long as the process; this thread holds its lock.
  new py::scoped_interpreter();
  py::module_::import("numpy");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const unsigned kind = input.below(4);
  if (kind < 2) {
    convertVectors(arrayFrom(input));
  } else if (kind == 2) {
    convertVectors(listFrom(input, 0));
  } else {
    convertNumbers(valueFrom(input));
  }
  return 0;
}
