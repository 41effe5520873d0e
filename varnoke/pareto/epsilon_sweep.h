#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "varnoke/optimize/box.h"
#include "varnoke/optimize/stop.h"
#include "varnoke/pareto/front.h"

namespace varnoke {

// Both objectives of many points at once.
//
// Given:
//   points       count points of the box's dimension, one after another
//   count        number of points, >= 1
// Returned (arguments):
//   objectives   count values of the objective; NaN where a point has none
//   seconds      count values of the second objective
//
// As for BatchObjective, the same points must give the same values on
// every call, whatever the threads behind it.
using BatchBiObjective = std::function<void(const double* points, std::size_t count,
                                            double* objectives, double* seconds)>;

// How the sweep runs.
struct SweepSettings {
  std::uint64_t seed = 1;
  unsigned threads = 0;         // for the optimiser's own work; 0: availableCpus()
  std::size_t bounds = 32;      // bounded runs after the unbounded one
  double unboundedShare = 0.8;  // share of the budget for the unbounded run
  std::size_t capacity = 100;   // most points on the front, >= 2
  double violationCost = 1e6;   // added per whole second-objective range above a bound
};

// What the caller sees as the sweep goes: after every step of every run,
// the evaluations so far and the seconds since the start.
using SweepObserver = std::function<void(std::uint64_t evaluations, double seconds)>;

// What a sweep found.
struct SweepResult {
  std::vector<ParetoPoint> front;  // sorted by the second objective
  std::uint64_t evaluations = 0;
  double seconds = 0.0;
  StopReason stopped = StopReason::budget;
};

// The front of two minimised objectives over a box, by a sweep of the
// retry optimiser over bounds on the second objective (the
// epsilon-constraint method). Every point any run evaluates is offered to
// the front, so each run adds what it passes on its way.
//
// The first run minimises the objective alone: it is the retry optimiser
// with the seed as it runs on the whole budget (planned for all of it),
// stopped after unboundedShare of it, so that the front's cheapest end is
// at least what the optimiser alone has found by then; the late
// evaluations of a long run mostly refine its best. The next minimises it with the
// second objective bounded by secondLower (the other end), and each later
// one with the bound in the middle of the widest gap of the front so far
// (the distance of neighbours, each objective scaled by the front's span)
// that holds no earlier bound. A bounded run sees the objective plus
// violationCost times how far above the bound a point lies (as a fraction
// of secondUpper - secondLower), so that the bound is as good as hard but
// the runs still see the way back into it, and starts with the front's
// points within the bound in its pool. The runs share the rest of the
// budget equally; their seeds are seed + 1, seed + 2, ...
//
// Given:
//   box          the search box
//   objective    both objectives of a batch of points
//   secondLower, secondUpper   the second objective's range over the box,
//                finite, lower < upper
//   settings     as above; threads are those of each run's optimiser
//   stop         stop.maxEvaluations is the budget (it must be finite);
//                stop.seconds and stop.interrupt end the sweep early;
//                stop.target is not used
//   observer     may be empty
// Returned (function value):
//   the front, sorted by the second objective, the evaluations (exactly
//   the budget unless the time or the interrupt ended the sweep) and why
//   it ended. A seed gives the same front whatever the threads.
//
// Throws std::invalid_argument for an unlimited budget, a malformed range
// or settings.
SweepResult sweepFront(const Box& box, const BatchBiObjective& objective, double secondLower,
                       double secondUpper, const SweepSettings& settings,
                       const StopConditions& stop, const SweepObserver& observer = {});

}  // namespace varnoke
