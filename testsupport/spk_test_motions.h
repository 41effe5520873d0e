#pragma once

#include <cmath>
#include <cstdint>

#include "varnoke/astro/vector.h"

// The known motions of the test kernels in testdata/ (written by
// testdata/write_test_kernels.py from the same table): each body's state
// relative to its centre, in its segment's frame, is the cubic
// c0 + c1 t + c2 t^2 + c3 t^3 km per component, t in days from MJD2000 0.
namespace varnoke {
namespace testsupport {

struct KnownMotion {
  std::int32_t motion;  // the table's key: the target, or minus it for an override
  double c[3][4];
};

inline const KnownMotion knownMotions[] = {
    {3,
     {{-2.6e7, 2.9e4, -1.1e-1, 2.0e-5},
      {1.32e8, 5.1e3, 3.2e-1, -1.0e-5},
      {5.7e7, -2.0e3, 1.5e-1, 3.0e-6}}},
    {399,
     {{3.0e3, 1.0e2, -2.0e-2, 1.0e-6},
      {-4.0e3, -5.0e1, 3.0e-2, -2.0e-6},
      {1.0e3, 2.0e1, 1.0e-2, 5.0e-7}}},
    {10,
     {{-1.0e6, 1.2e2, 3.0e-3, -1.0e-7},
      {4.0e5, -8.0e1, 2.0e-3, 1.0e-7},
      {2.0e4, 5.0e0, -1.0e-3, 2.0e-8}}},
    {4,
     {{2.0e8, -1.5e4, 2.0e-1, -3.0e-5},
      {1.0e7, 2.2e4, -1.0e-1, 1.0e-5},
      {-4.5e6, 8.0e2, 3.0e-2, -2.0e-6}}},
    {2000001,
     {{3.0e8, 1.0e4, -1.0e-1, 1.0e-5},
      {-1.0e8, 1.5e4, 2.0e-1, -1.0e-5},
      {2.0e7, -1.0e3, 5.0e-2, 1.0e-6}}},
    {-2000001, {{3.1e8, 9.0e3, 0.0, 0.0}, {-9.0e7, 1.4e4, 0.0, 0.0}, {2.1e7, -9.0e2, 0.0, 0.0}}},
};

// Position (km) and velocity (km/s) of a known motion at t days; NaN for a
// motion not in the table.
inline void knownState(std::int32_t motion, double t, double position[3], double velocity[3]) {
  for (int k = 0; k < 3; ++k) position[k] = velocity[k] = std::nan("");
  for (const KnownMotion& m : knownMotions) {
    if (m.motion != motion) continue;
    for (int k = 0; k < 3; ++k) {
      const double* c = m.c[k];
      position[k] = c[0] + t * (c[1] + t * (c[2] + t * c[3]));
      velocity[k] = (c[1] + t * (2.0 * c[2] + t * 3.0 * c[3])) / 86400.0;
    }
  }
}

}  // namespace testsupport
}  // namespace varnoke
