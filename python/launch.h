// The launch functions of varnoke._core: porkchop grids and window scans.
#pragma once

#include <pybind11/pybind11.h>

namespace varnoke::python {

// Defines read_epoch, porkchop, windows and contour_levels on the module (their docstrings are the
// package's, in varnoke/__init__.py).
void defineLaunch(pybind11::module_& m);

}  // namespace varnoke::python
