/*
 * Counts the solver's reports in one process-wide atomic that is never reset, so a LambertWarnings
 * notes the value at its construction and warn() reports the difference.
 */
#include "python/lambert_warnings.h"

#include <pybind11/pybind11.h>

#include <atomic>
#include <string>

#include "varnoke/transfer/lambert_report.h"

namespace py = pybind11;

namespace varnoke::python {

namespace {

std::atomic<std::uint64_t> reports{0};

}  // namespace

void countLambertReports() {
  // Relaxed order is enough: only the total matters, and no other data is published through it.
  setLambertReportSink([](const std::string&) { reports.fetch_add(1, std::memory_order_relaxed); });
}

LambertWarnings::LambertWarnings() : before_(reports.load(std::memory_order_relaxed)) {}

void LambertWarnings::warn() const {
  const std::uint64_t count = reports.load(std::memory_order_relaxed) - before_;
  if (count == 0) return;
  const std::string message =
      "the Lambert solver reported " + std::to_string(count) + (count == 1 ? " time" : " times") +
      " \"Negative Time in input\": a leg without a positive arc time, whose objective is NaN";
  if (PyErr_WarnEx(PyExc_RuntimeWarning, message.c_str(), 1) != 0) {
    throw py::error_already_set();
  }
}

}  // namespace varnoke::python
