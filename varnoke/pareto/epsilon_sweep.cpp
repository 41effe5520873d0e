#include "varnoke/pareto/epsilon_sweep.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "varnoke/optimize/retry_optimizer.h"
#include "varnoke/optimize/run_until.h"

namespace varnoke {

namespace {

const double unbounded = std::numeric_limits<double>::infinity();

bool holdsBound(const std::vector<double>& bounds, double from, double to) {
  return std::any_of(bounds.begin(), bounds.end(), [&](double b) { return from < b && b < to; });
}

// The bound of the next run: the middle of the widest gap of the front
// that no earlier bound lies in; without one, the middle of the widest
// interval between earlier bounds and the cheapest point.
double nextBound(const std::vector<ParetoPoint>& front, const std::vector<double>& bounds,
                 double secondSpan) {
  double objectiveSpan = front.front().objective - front.back().objective;
  if (!(objectiveSpan > 0.0)) objectiveSpan = 1.0;
  double widest = -1.0;
  double bound = unbounded;
  for (std::size_t i = 0; i + 1 < front.size(); ++i) {
    const double from = front[i].second;
    const double to = front[i + 1].second;
    if (holdsBound(bounds, from, to)) continue;
    const double width = std::hypot((to - from) / secondSpan,
                                    (front[i].objective - front[i + 1].objective) / objectiveSpan);
    if (width > widest) {
      widest = width;
      bound = from + (to - from) / 2;
    }
  }
  if (bound != unbounded) return bound;
  std::vector<double> ends(bounds);
  ends.push_back(front.back().second);
  std::sort(ends.begin(), ends.end());
  for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
    if (ends[i + 1] - ends[i] > widest) {
      widest = ends[i + 1] - ends[i];
      bound = ends[i] + widest / 2;
    }
  }
  return bound;
}

void checkSweep(const Box& box, double secondLower, double secondUpper,
                const SweepSettings& settings, const StopConditions& stop) {
  if (box.lower.empty() || box.lower.size() != box.upper.size()) {
    throw std::invalid_argument("sweepFront: a box of matching, non-empty bounds");
  }
  if (stop.maxEvaluations == UINT64_MAX) {
    throw std::invalid_argument("sweepFront: a finite evaluation budget");
  }
  if (!(std::isfinite(secondLower) && std::isfinite(secondUpper) && secondLower < secondUpper)) {
    throw std::invalid_argument("sweepFront: a finite second-objective range, lower < upper");
  }
  if (settings.capacity < 2 || !(settings.unboundedShare > 0.0 && settings.unboundedShare <= 1.0) ||
      !(settings.violationCost > 0.0 && std::isfinite(settings.violationCost))) {
    throw std::invalid_argument(
        "sweepFront: a capacity of at least 2, an unbounded share in (0, 1], a finite positive "
        "violation cost");
  }
}

}  // namespace

SweepResult sweepFront(const Box& box, const BatchBiObjective& objective, double secondLower,
                       double secondUpper, const SweepSettings& settings,
                       const StopConditions& stop, const SweepObserver& observer) {
  checkSweep(box, secondLower, secondUpper, settings, stop);
  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [&start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  const std::size_t dimension = box.lower.size();
  const double secondSpan = secondUpper - secondLower;
  ParetoArchive archive(settings.capacity);
  std::vector<double> objectives;
  std::vector<double> seconds;
  std::vector<double> bounds;
  SweepResult result;
  const std::size_t runs = 1 + settings.bounds;
  for (std::size_t run = 0; run < runs && result.stopped == StopReason::budget; ++run) {
    const std::uint64_t left = stop.maxEvaluations - result.evaluations;
    std::uint64_t budget = left / (runs - run);
    if (run + 1 == runs) {
      budget = left;
    } else if (run == 0) {
      budget =
          std::min(left, static_cast<std::uint64_t>(std::llround(
                             settings.unboundedShare * static_cast<double>(stop.maxEvaluations))));
    }
    if (budget == 0) continue;
    double bound = unbounded;
    if (run == 1 || (run > 1 && archive.points().empty())) {
      bound = secondLower;
    } else if (run > 1) {
      bound = nextBound(archive.points(), bounds, secondSpan);
    }
    if (run > 0) bounds.push_back(bound);

    RetrySettings retry;
    retry.seed = settings.seed + run;
    retry.threads = settings.threads;
    RetryOptimizer optimizer(box, retry);
    for (const ParetoPoint& p : archive.points()) {
      if (p.second <= bound) optimizer.inject(p.x, p.objective);
    }
    const BatchObjective bounded = [&](const double* points, std::size_t count, double* values) {
      objectives.resize(count);
      seconds.resize(count);
      objective(points, count, objectives.data(), seconds.data());
      for (std::size_t j = 0; j < count; ++j) {
        archive.offer(objectives[j], seconds[j], points + j * dimension, dimension);
        const double excess = seconds[j] - bound;
        values[j] = excess > 0.0 ? objectives[j] + settings.violationCost * (excess / secondSpan)
                                 : objectives[j];
      }
    };
    // The unbounded run is the optimiser as it runs on the whole budget
    // (which runUntil plans), ended after the step that reaches its share:
    // its best is what the optimiser alone has found by then.
    StopConditions runStop;
    runStop.maxEvaluations = run == 0 ? left : budget;
    runStop.seconds = stop.seconds - elapsed();
    std::atomic<bool> ended{false};
    runStop.interrupt = &ended;
    const auto interrupted = [&stop] {
      return stop.interrupt != nullptr && stop.interrupt->load();
    };
    RunObservers observers;
    const std::uint64_t before = result.evaluations;
    observers.stepped = [&](const RetryOptimizer& o, double) {
      if (interrupted() || o.evaluations() >= budget) ended = true;
      if (observer) observer(before + o.evaluations(), elapsed());
    };
    result.stopped = runUntil(optimizer, bounded, runStop, observers);
    if (result.stopped == StopReason::interrupted && !interrupted()) {
      result.stopped = StopReason::budget;
    }
    result.evaluations += optimizer.evaluations();
  }
  result.front = archive.points();
  result.seconds = elapsed();
  return result;
}

}  // namespace varnoke
