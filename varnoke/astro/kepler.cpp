#include "varnoke/astro/kepler.h"

#include <cmath>
#include <utility>

#include "varnoke/astro/constants.h"
#include "varnoke/astro/detail/zero_finder.h"

namespace varnoke {

double ellipticMeanAnomaly(double E, double e) { return E - e * std::sin(E); }

double hyperbolicMeanAnomaly(double G, double e) {
  return e * std::tan(G) - std::log(std::tan(G / 2.0 + quarterPi));
}

namespace {

constexpr double newtonTolerance = 1e-13;
constexpr int newtonUpdateCap = 100;
constexpr double intervalTolerance = 1e-15;
constexpr int intervalIterationCap = 500;

// Ends of the hyperbolic bracket, about 1e-8 inside +-pi/2 so that tan stays
// finite (about 1e8) there.
constexpr double gudermannianBound = 1.570796316794895;

double keplerResidual(double E, double e, double M) { return ellipticMeanAnomaly(E, e) - M; }

// Kepler's equation E - e sin E = M always has a root in [M - |e|, M + |e|],
// where the residual changes sign. Newton steps that leave the bracket are
// replaced by bisection, so this converges from anywhere.
double safeguardedEccentricAnomaly(double M, double e) {
  double low = M - std::fabs(e);
  double high = M + std::fabs(e);
  double E = (low + high) * 0.5;
  // Bisection alone halves a bracket of width 2 |e| to adjacent doubles in
  // about 60 steps; the cap only bounds pathological e.
  for (int step = 0; step < 200; ++step) {
    const double residual = keplerResidual(E, e, M);
    if (residual == 0.0) return E;
    if (residual < 0.0) {
      low = E;
    } else {
      high = E;
    }
    double next = E - residual / (1.0 - e * std::cos(E));
    const bool newtonStep = next > low && next < high;
    if (!newtonStep) next = (low + high) * 0.5;
    // A small Newton step lands at rounding level; a bisection step is only
    // final once the bracket cannot be halved any more.
    if (newtonStep && std::fabs(next - E) <= newtonTolerance) return next;
    if (next == low || next == high) return next;
    E = next;
  }
  return E;
}

// Newton's iteration on E - e sin E = M from M + e cos M.
double newtonEccentricAnomaly(double M, double e) {
  double E = M + e * std::cos(M);
  for (int update = 0; update < newtonUpdateCap; ++update) {
    const double next = E - (ellipticMeanAnomaly(E, e) - M) / (1.0 - e * std::cos(E));
    const double step = std::fabs(E - next);
    E = next;
    if (!(step > newtonTolerance)) return E;  // a NaN step stops too
  }
  // From this start value Newton can settle into a cycle at high
  // eccentricity; the safeguarded iteration always reaches the root.
  return safeguardedEccentricAnomaly(M, e);
}

// Plain bisection of a bracket with a sign change at its ends, to the
// solver's tolerance.
double bisect(ZeroFinder::Function1D& f, double& lower, double& upper, double sign) {
  while (upper - lower >= intervalTolerance) {
    const double middle = (lower + upper) * 0.5;
    if (middle <= lower || middle >= upper) break;
    const double value = sign * f.evaluate(middle);
    if (value > 0.0) {
      lower = middle;
    } else if (value < 0.0) {
      upper = middle;
    } else {
      return middle;
    }
  }
  return (upper + lower) * 0.5;
}

}  // namespace

double CZF::evaluate(double x) { return hyperbolicMeanAnomaly(x, coef1) - coef2; }

namespace ZeroFinder {

double IntervalSolver::solve(Function1D& f) {
  double fa = f.evaluate(lower);
  double fb = f.evaluate(upper);
  double x = (upper + lower) * 0.5;

  const double product = fa * fb;
  if (product > 0.0) return 0.0;
  if (product == 0.0) return fa == 0.0 ? lower : upper;

  if (lower > upper) {
    std::swap(lower, upper);
    std::swap(fa, fb);
  }
  double fL = fa;
  double fR = fb;
  // sigma v > 0: v lies on the lower end's side; sigma v < 0: the upper's.
  const double sigma = fL > 0.0 ? 1.0 : -1.0;

  for (int iteration = 0; iteration < intervalIterationCap; ++iteration) {
    if (upper - lower < intervalTolerance) return (upper + lower) * 0.5;
    const double fx = f.evaluate(x);

    if (x - lower < intervalTolerance) {
      if (!(sigma * fx > 0.0)) return x;
      lower = x;
      fL = fx;
      x = (x + upper) * 0.5;
      continue;
    }
    if (upper - x < intervalTolerance) {
      if (!(sigma * fx < 0.0)) return x;
      upper = x;
      fR = fx;
      x = (lower + x) * 0.5;
      continue;
    }

    if (sigma * fL > sigma * fx && sigma * fx > sigma * fR) {
      const double D = (fL - fR) * (fL - fx) * (fR - fx);
      if (D != 0.0) {
        const double s = (fx * ((lower - x) * fR * (fR - fx) - (upper - x) * fL * (fL - fx))) / D;
        if (lower - x < s && s < upper - x) {
          if (sigma * fx > 0.0) {
            lower = x;
            fL = fx;
          } else if (sigma * fx < 0.0) {
            upper = x;
            fR = fx;
          } else {
            return x;
          }
          // The step was bounded by the bracket before this update, so the
          // next point may lie beyond the narrowed bracket; the end tests
          // above then treat it as lying at that end.
          x = x + s;
          continue;
        }
      }
    }

    if (sigma * fx > 0.0) {
      lower = x;
      fL = fx;
    } else {
      upper = x;
      fR = fx;
    }
    x = (lower + upper) * 0.5;
  }

  // The interpolation can creep by tiny steps for all its iterations and end
  // far from the root; a bracket that still changes sign is finished safely.
  if (sigma * fL > 0.0 && sigma * fR < 0.0) return bisect(f, lower, upper, sigma);
  return x;
}

}  // namespace ZeroFinder

double eccentricFromMean(double M, double e) {
  if (e < 1.0) return newtonEccentricAnomaly(M, e);

  ZeroFinder::IntervalSolver solver(-gudermannianBound, gudermannianBound);
  CZF kepler;
  kepler.assignParameters(e, M);
  return solver.solve(kepler);
}

}  // namespace varnoke
