#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

#include "varnoke/optimize/box.h"
#include "varnoke/optimize/random.h"
#include "varnoke/optimize/result_pool.h"
#include "varnoke/optimize/schedule.h"

namespace varnoke {

struct RunStart;
class SearchRun;
class WorkerPool;

// Objectives of many points at once.
//
// Given:
//   points       count points of the box's dimension, one after another
//   count        number of points, >= 1
// Returned (arguments):
//   objectives   count values, objectives[j] that of point j; NaN where a
//                point has none (it then never counts as a best)
//
// The same points must give the same values on every call, whatever the
// number of threads behind it: the optimiser is then deterministic.
using BatchObjective =
    std::function<void(const double* points, std::size_t count, double* objectives)>;

// How the retry scheme runs. How many runs go at once, how large and how
// long they are and how soon the pool is used follow from the budget
// planned and the dimension (scheduleFor); the rest are fractions of the
// box, the same for every problem.
struct RetrySettings {
  std::uint64_t seed = 1;
  std::uint64_t budget = 0;       // evaluations planned in all; 0: defaultPlannedBudget
  double evolutionShare = 0.5;    // share of a crossing run's budget for its DE phase
  double crossingShare = 0.7;     // share of later runs started from two pool results
  std::size_t crossingPool = 20;  // ... two of the best this many, equally likely
  double randomSpread = 0.3;      // spread of a random start (box fraction)
  double crossingMargin = 0.5;    // sub-box margin, as a multiple of the pair's difference
  double smallestWidth = 0.05;    // ... and at least this (box fraction) each side
  double crossingSpread = 0.5;    // spread of a crossing start (fraction of its sub-box)
  std::size_t poolCapacity = 500;
  double sameDistance = 1e-4;  // pool results closer than this are one (box fraction)
  unsigned threads = 0;  // for the optimiser's own work, without a pool given; 0: availableCpus()
};

// An improvement of the best: its value and the evaluation (counted from
// 1) that found it; the point itself is bestPoint() after the step.
struct Found {
  double value;
  std::uint64_t evaluation;
};

// Minimises an objective over a box by many short runs. Early runs are
// CMA-ES from random points of the whole box; their results fill a pool.
// Later runs start, for the most part (crossingShare), between two results
// drawn from the best of the pool: in the box the pair spans, widened by a
// margin, DE first samples that box, then CMA-ES descends from the best it
// found. The rest start at random again, so that new basins keep coming
// in. The budget of a run grows with the number of runs finished, so that
// the scheme first samples many basins cheaply and later explores the
// best ones thoroughly; Schedule says how, for the budget planned.
//
// All runs advance in lockstep: one step asks every run for a generation,
// evaluates them all in one batch, and hands each run its values. All
// random numbers come from generators seeded from the seed, and every
// decision is taken in a fixed order, so a seed gives the same points and
// values whatever the objective's thread count. The whole state can be
// written between steps and read back; a run continued from it makes the
// very steps the uninterrupted run makes.
class RetryOptimizer {
 public:
  // Given:
  //   box        the search box: lower[i] < upper[i], both finite, of
  //              dimension >= 1
  //   settings   shares in [0, 1], spreads and smallestWidth > 0, margin
  //              and sameDistance >= 0, crossingPool and poolCapacity >= 2
  //   workers    the threads for the optimiser's own work; null: a pool of
  //              settings.threads. Share one with the objective (a
  //              BatchEvaluator's), so that a step's parts take turns on
  //              one set of threads.
  //
  // Out of domain: a box or settings outside those throw
  // std::invalid_argument; starting the threads may throw
  // std::system_error.
  RetryOptimizer(Box box, RetrySettings settings, std::shared_ptr<WorkerPool> workers = nullptr);
  // Defined where the runs are complete: the runs' internals (and Eigen,
  // which CMA-ES uses) stay out of this header.
  RetryOptimizer(const RetryOptimizer& other);
  RetryOptimizer(RetryOptimizer&& other) noexcept;
  RetryOptimizer& operator=(const RetryOptimizer& other);
  RetryOptimizer& operator=(RetryOptimizer&& other) noexcept;
  ~RetryOptimizer();

  // One step: evaluates every run's next generation through objective,
  // hands the runs their values and restarts the runs that end.
  //
  // Given:
  //   objective        the objective of a batch of points of the box
  //   maxEvaluations   the most points to evaluate in this step
  // Returned (function value):
  //   the improvements of the best in this step, in order
  //
  // With maxEvaluations below stepSize(), only the first maxEvaluations
  // points (in run order) are evaluated and counted, and the step ends
  // there: the runs learn nothing, and a later step evaluates the whole
  // generation again; 0 evaluates nothing.
  std::vector<Found> step(const BatchObjective& objective,
                          std::uint64_t maxEvaluations = UINT64_MAX);

  // Candidates the next step evaluates (all runs' populations; runs start
  // at the first step, so 0 before it).
  std::size_t stepSize() const { return values_.size(); }

  // Plans a budget from now on: runs started later follow its schedule.
  // runUntil plans its budget, or with only a time limit what the rate so
  // far promises.
  //
  // Given:
  //   budget   evaluations planned in all; 0 for defaultPlannedBudget
  void planBudget(std::uint64_t budget);
  std::uint64_t plannedBudget() const { return settings_.budget; }
  const Schedule& schedule() const { return schedule_; }

  std::uint64_t evaluations() const { return evaluations_; }
  // A best exists from the first value that is not NaN (an infinite one
  // included, which any finite value then replaces).
  bool hasBest() const { return !bestPoint_.empty(); }
  double bestValue() const { return bestValue_; }
  const std::vector<double>& bestPoint() const { return bestPoint_; }
  const Box& box() const { return box_; }
  const ResultPool& pool() const { return pool_; }

  // Adds a point evaluated elsewhere (a migrant from another optimiser) to
  // the pool, and makes it the best if it is better; it costs no evaluation
  // here.
  //
  // Given:
  //   point   of the box's dimension (box coordinates); clipped to the box
  //   value   its objective; NaN never becomes the best, and the pool
  //           ignores values that are not finite
  //
  // Out of domain: a point of another size throws std::invalid_argument.
  void inject(const std::vector<double>& point, double value);

  // The whole state (settings but the thread count, counters, pool, runs,
  // random generators) as text, and back.
  //
  // Given:
  //   out   where write() puts the text
  //   in    text that write() made, for read() to restore
  //
  // Out of domain: read() throws std::runtime_error, and changes nothing,
  // if the text is not a state of an optimiser of this box's dimension with
  // no more runs than mostConcurrentRuns, no larger population than this
  // one's schedule starts and no larger pool than this one's (so that
  // reading never sizes anything beyond what this optimiser may hold), or
  // if it has a best point whose value is NaN.
  void write(std::ostream& out) const;
  void read(std::istream& in);

  // Returned (function value):
  //        the length (bytes) that no state read() takes can exceed
  std::size_t largestStateSize() const;

 private:
  SearchRun newRun();
  RunStart randomStart();
  RunStart crossingStart();
  std::uint64_t nextBudget() const;
  std::uint64_t plannedOrDefault() const;
  std::size_t largestPopulation() const;
  void layOut(bool sample);
  void toBox(const double* fractions, double* point) const;
  void toFractions(const std::vector<double>& point, std::vector<double>& fractions) const;

  Box box_;
  RetrySettings settings_;
  Schedule schedule_;
  Random random_;
  ResultPool pool_;
  std::vector<SearchRun> runs_;
  std::uint64_t evaluations_ = 0;
  std::uint64_t runsStarted_ = 0;
  std::uint64_t runsFinished_ = 0;
  std::uint64_t randomRunsStarted_ = 0;
  double bestValue_ = 0.0;
  std::vector<double> bestPoint_;

  // The generation every run has asked for, in the box's coordinates, run
  // after run from first_[slot], and work space for their values.
  std::vector<std::size_t> first_;
  std::vector<double> points_;
  std::vector<double> values_;
  // Work space of layOut: candidates [first, last) of the run in slot.
  struct CandidateBlock {
    std::size_t slot, first, last;
  };
  std::vector<CandidateBlock> blocks_;
  // Update the runs after each batch; copies share them, so copies step one
  // at a time.
  std::shared_ptr<WorkerPool> workers_;
};

}  // namespace varnoke
