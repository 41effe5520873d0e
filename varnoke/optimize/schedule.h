#pragma once

#include <cstddef>
#include <cstdint>

namespace varnoke {

// How many runs the retry scheme advances together, how large and how long
// they are and how soon the pool is used, all from the budget planned and
// the dimension n.
//
// The unit is a long run: 400 n^2 evaluations (CMA-ES learns a covariance
// in a number of generations that grows as n^2), and at least 200
// generations. Runs' budgets grow from 10 n^2 evaluations (at least 20
// generations) to one long run (at most half the budget).
//
// - 32 long runs or more: 32 runs at once of population 31 (or the standard
//   4 + 3 ln n where larger), their budgets grown over 500 finished runs,
//   the pool crossed after the first 64 runs: the scheme of the largest
//   budgets, which cut short at a smaller one still ends lower than fewer
//   runs at once whose budgets grow sooner.
// - Fewer: 8 long runs of the budget make one concurrent run, the budgets
//   grow over twice as many finished runs as the budget holds long ones,
//   and random starts double their population from one round (as many as
//   run at once) to the next, the restarts of IPOP-CMA-ES, for the same
//   number of generations: on such budgets a larger population, not
//   another short run, is what gets past local minima. After the warm-up,
//   every other random start runs DE over the whole box first.
// - Fewer than 16: no crossing at all. The pool of so few results is not
//   worth the budget; the runs are IPOP-CMA-ES.
struct Schedule {
  std::size_t concurrentRuns = 32;      // runs that advance together
  std::size_t population = 31;          // candidates per run and generation, at first
  std::uint64_t firstBudget = 5000;     // evaluations of the first runs
  std::uint64_t lastBudget = 200000;    // ... growing linearly to this
  std::size_t growthRuns = 500;         // finished runs until lastBudget
  std::size_t warmupRuns = 64;          // runs from random starts before any crossing ...
  std::uint64_t warmupEvaluations = 0;  // ... and evaluations
  bool growingPopulation = false;       // random starts double their population per round
  bool alternateEvolution = false;      // after the warm-up, every other random start runs DE first
};

// The most runs that ever advance together.
constexpr std::size_t mostConcurrentRuns = 32;

// The budget planned when the caller states none.
constexpr std::uint64_t defaultPlannedBudget = 50000000;

// The schedule of a retry run.
//
// Given:
//   budget      evaluations planned; 0 for defaultPlannedBudget
//   dimension   n, the number of decision variables, >= 1
// Returned (function value):
//               the schedule described above
//
// Out of domain: nothing is checked; dimension 0 takes the logarithm of 0
// and converts -infinity to an integer (undefined behaviour).
Schedule scheduleFor(std::uint64_t budget, std::size_t dimension);

}  // namespace varnoke
