#pragma once

// Standard test functions with known minima, as batch objectives, for the
// optimiser's tests.

#include <cmath>
#include <cstddef>
#include <vector>

#include "varnoke/optimize/retry_optimizer.h"

namespace varnoke::testfunctions {

const double pi = 3.141592653589793;

// Rastrigin's function of x - shift: 10 n + sum(z^2 - 10 cos(2 pi z)),
// minimum 0 at x = shift, a regular grid of local minima about 1 apart.
inline BatchObjective shiftedRastrigin(std::vector<double> shift) {
  return [shift](const double* points, std::size_t count, double* objectives) {
    const std::size_t n = shift.size();
    for (std::size_t j = 0; j < count; ++j) {
      double sum = 10.0 * static_cast<double>(n);
      for (std::size_t i = 0; i < n; ++i) {
        const double z = points[j * n + i] - shift[i];
        sum += z * z - 10.0 * std::cos(2.0 * pi * z);
      }
      objectives[j] = sum;
    }
  };
}

// Rosenbrock's function in n dimensions: sum(100 (x[i+1] - x[i]^2)^2 +
// (1 - x[i])^2), minimum 0 at x = (1, ..., 1), at the end of a long
// curved valley.
inline BatchObjective rosenbrock(std::size_t n) {
  return [n](const double* points, std::size_t count, double* objectives) {
    for (std::size_t j = 0; j < count; ++j) {
      const double* x = points + j * n;
      double sum = 0.0;
      for (std::size_t i = 0; i + 1 < n; ++i) {
        sum += 100.0 * (x[i + 1] - x[i] * x[i]) * (x[i + 1] - x[i] * x[i]) +
               (1.0 - x[i]) * (1.0 - x[i]);
      }
      objectives[j] = sum;
    }
  };
}

// An ellipsoid of x - shift with axes weighted 10^(6 i / (n - 1)): condition
// number 10^6, minimum 0 at x = shift; a search has to learn the scales.
inline BatchObjective shiftedEllipsoid(std::vector<double> shift) {
  return [shift](const double* points, std::size_t count, double* objectives) {
    const std::size_t n = shift.size();
    for (std::size_t j = 0; j < count; ++j) {
      double sum = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        const double z = points[j * n + i] - shift[i];
        sum += std::pow(10.0, 6.0 * static_cast<double>(i) / static_cast<double>(n - 1)) * z * z;
      }
      objectives[j] = sum;
    }
  };
}

inline Box cube(std::size_t n, double lower, double upper) {
  return Box{std::vector<double>(n, lower), std::vector<double>(n, upper)};
}

}  // namespace varnoke::testfunctions
