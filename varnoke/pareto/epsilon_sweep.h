#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

#include "varnoke/optimize/box.h"
#include "varnoke/optimize/retry_optimizer.h"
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
  std::size_t bounds = 32;      // bounded runs after the unbounded one, at most
  double unboundedShare = 0.8;  // share of the budget for the unbounded run, at most
  // The least budget of a bounded run, as a share of the optimiser's
  // longest run for the whole budget (Schedule::lastBudget), as long as
  // the bounded runs take no more than half the budget for it.
  double leastBoundedRun = 0.2;
  std::size_t capacity = 100;  // most points on the front, >= 2
  double violationCost = 1e6;  // added per whole second-objective range above a bound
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
// epsilon-constraint method), one step at a time. Every point any run
// evaluates is offered to the front, so each run adds what it passes on
// its way.
//
// The first run minimises the objective alone: it is the retry optimiser
// with the seed as it runs on the whole budget (planned for all of it),
// ended after the step that reaches unboundedShare of it, so that the
// front's cheapest end is at least what the optimiser alone has found by
// then; the late evaluations of a long run mostly refine its best. The
// next minimises it with the second objective bounded by secondLower (the
// other end), and each later one with the bound in the middle of the
// widest gap of the front so far (the distance of neighbours, each
// objective scaled by the front's span) that holds no earlier bound. A
// bounded run sees the objective plus violationCost times how far above
// the bound a point lies (as a fraction of secondUpper - secondLower), so
// that the bound is as good as hard but the runs still see the way back
// into it, and starts with the front's points within the bound in its
// pool. The runs share the rest of the budget equally; their seeds are
// seed + 1, seed + 2, ... Where that rest would give a bounded run less
// than leastBoundedRun of the optimiser's longest run, the unbounded run
// gives up more of its share, down to half the budget (boundedBudget),
// and where even half is too little, there are fewer bounded runs
// (boundedRuns).
// The front that the sweep returns (runSweep) is chosen at the end from
// all points found.
//
// The whole state can be written between steps and read back; a sweep
// continued from it makes the very steps the uninterrupted sweep makes.
class EpsilonSweep {
 public:
  static constexpr std::size_t candidatesPerPoint = 10;

  // Given:
  //   box          the search box
  //   objective    both objectives of a batch of points
  //   secondLower, secondUpper   the second objective's range over the
  //                box, finite, lower < upper
  //   settings     as above
  //   budget       evaluations in all, finite (< UINT64_MAX)
  //   workers      the threads of every run's optimiser; null: a pool of
  //                settings.threads. Share one with the objective, as for
  //                RetryOptimizer.
  // Throws std::invalid_argument for an unlimited budget, a malformed box,
  // range or settings.
  EpsilonSweep(Box box, BatchBiObjective objective, double secondLower, double secondUpper,
               SweepSettings settings, std::uint64_t budget,
               std::shared_ptr<WorkerPool> workers = nullptr);
  EpsilonSweep(EpsilonSweep&&) noexcept;
  EpsilonSweep& operator=(EpsilonSweep&&) noexcept;
  ~EpsilonSweep();

  // One step of the current run, the next run started first where the
  // last has ended; at most maxEvaluations (>= 1) evaluations, fewer where
  // a run's share ends. Returned: the evaluations made, 0 once the budget
  // is spent.
  std::uint64_t step(std::uint64_t maxEvaluations = UINT64_MAX);

  bool finished() const { return evaluations_ >= budget_; }
  std::uint64_t evaluations() const;
  // The front that steers the runs (at most settings.capacity points,
  // sorted by the second objective).
  const std::vector<ParetoPoint>& front() const { return archive_.points(); }
  // The non-dominated points among all found, sorted: the front and a
  // larger archive of candidates (candidatesPerPoint x capacity points)
  // that the result is chosen from (bestSubset), so that it keeps the
  // points that dominate the most at the end rather than those that did
  // as the runs went.
  std::vector<ParetoPoint> found() const;
  std::size_t capacity() const { return settings_.capacity; }
  std::size_t dimension() const { return box_.lower.size(); }

  // Adds a point with its objective found elsewhere (a migrant) to the
  // pool of the unbounded run while that run goes; the bounded runs, whose
  // objective is another, take none. Costs no evaluation.
  void inject(const std::vector<double>& point, double objective);

  // The whole state (settings but the thread count, counters, bounds, the
  // front, the candidates, the running optimiser) as text. read() restores
  // it; it throws std::runtime_error, and changes nothing, if the text is
  // not a state of a sweep of this box, range, budget and settings, or
  // holds a front or candidates that are not sorted and non-dominated or
  // more than their archive holds.
  void write(std::ostream& out) const;
  void read(std::istream& in);

  // The length (bytes) that no state read() takes can exceed.
  std::size_t largestStateSize() const;

 private:
  std::size_t runs() const;
  void startRun();
  RetrySettings retrySettings(std::size_t run) const;
  std::uint64_t plannedBudget(std::size_t run) const;

  Box box_;
  BatchBiObjective objective_;
  double secondLower_;
  double secondUpper_;
  SweepSettings settings_;
  std::uint64_t budget_;
  std::uint64_t longestRun_ = 0;  // the optimiser's for the whole budget
  std::size_t boundedRuns_ = 0;
  std::shared_ptr<WorkerPool> workers_;  // of every run, kept from run to run
  ParetoArchive archive_;
  ParetoArchive candidates_;
  std::vector<double> bounds_;     // of the bounded runs started, in order
  std::size_t run_ = 0;            // runs started
  std::uint64_t evaluations_ = 0;  // of the runs ended
  // The current run: its budget, bound and optimiser (none between runs).
  std::uint64_t runBudget_ = 0;
  double runBound_ = 0.0;
  std::unique_ptr<RetryOptimizer> optimizer_;
  // Work space of a step.
  std::vector<double> objectives_;
  std::vector<double> seconds_;
};

// The evaluations that the bounded runs of a sweep share: the larger of
// (1 - settings.unboundedShare) x budget and settings.bounds runs of
// settings.leastBoundedRun x longestRun each, the latter at most half the
// budget; longestRun is the optimiser's longest run (Schedule::lastBudget)
// for the budget and the box's dimension. Rounded to whole evaluations.
std::uint64_t boundedBudget(const SweepSettings& settings, std::uint64_t budget,
                            std::uint64_t longestRun);

// The number of bounded runs: settings.bounds, or fewer where
// boundedBudget does not give each settings.leastBoundedRun x longestRun,
// as many as it gives such runs, but at least one (none where
// settings.bounds is 0).
std::size_t boundedRuns(const SweepSettings& settings, std::uint64_t budget,
                        std::uint64_t longestRun);

// The front of a sweep stepped to its end or an earlier stop.
//
// Given:
//   sweep        a sweep of budget stop.maxEvaluations, new or restored
//   stop         stop.seconds and stop.interrupt end the sweep early;
//                stop.maxEvaluations and stop.target are not used
//   observer     may be empty
// Returned (function value):
//   the front: the settings.capacity points of all found (found()) that
//   dominate the most (bestSubset), sorted by the second objective; the
//   evaluations (those of a restored state included: exactly the budget
//   unless the time or the interrupt ended the sweep) and why it ended
// Returned (arguments):
//   sweep        stepped
SweepResult runSweep(EpsilonSweep& sweep, const StopConditions& stop,
                     const SweepObserver& observer = {});

// The front by an EpsilonSweep run to its end or an earlier stop.
//
// Given:
//   box, objective, secondLower, secondUpper, settings   as EpsilonSweep
//   stop         stop.maxEvaluations is the budget (it must be finite);
//                stop.seconds and stop.interrupt end the sweep early;
//                stop.target is not used
//   observer     may be empty
// Returned (function value):
//   the front, sorted by the second objective, the evaluations (exactly
//   the budget unless the time or the interrupt ended the sweep) and why
//   it ended. A seed gives the same front whatever the threads.
//
// Throws std::invalid_argument as EpsilonSweep does.
SweepResult sweepFront(const Box& box, const BatchBiObjective& objective, double secondLower,
                       double secondUpper, const SweepSettings& settings,
                       const StopConditions& stop, const SweepObserver& observer = {});

}  // namespace varnoke
