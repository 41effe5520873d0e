// The Lambert solver's report line ("ERROR in Lambert Solver: Negative Time
// in input.", for a leg whose arc has no positive time of flight), which
// the library prints on standard output, as Python's warnings instead: one
// RuntimeWarning per call that counts them, which warnings filters silence,
// turn into errors or record as usual.
#pragma once

#include <cstdint>

namespace varnoke::python {

// Sends the reports of every evaluation of the module, on any thread, to a
// counter. Called once, when the module is imported.
void countLambertReports();

// The reports made while an object lives. Concurrent calls from several
// Python threads share the counter, so each may count the other's too.
class LambertWarnings {
 public:
  LambertWarnings();

  // With the GIL held: a RuntimeWarning if the solver reported since the
  // object was made, naming how often. Throws pybind11::error_already_set
  // where a filter makes the warning an error.
  void warn() const;

 private:
  std::uint64_t before_;
};

}  // namespace varnoke::python
