// The launch functions of varnoke._core: porkchop grids.
#pragma once

#include <pybind11/pybind11.h>

namespace varnoke::python {

// Defines read_epoch and porkchop on the module (their docstrings are the
// package's, in varnoke/__init__.py).
void defineLaunch(pybind11::module_& m);

}  // namespace varnoke::python
