#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "varnoke/optimize/detail/cmaes_run.h"
#include "varnoke/optimize/detail/de_run.h"

namespace varnoke {

// One run of the retry scheme: differential evolution over the run's box
// for the first share of its budget, then CMA-ES from the best point that
// it found, with the spread of its last population, for the rest. DE
// samples the whole box and keeps several candidates in play; CMA-ES then
// descends into the basin it picked much faster than DE would. With a
// share of 0 the run is CMA-ES alone from the start point.
class SearchRun {
 public:
  SearchRun() = default;
  SearchRun(const RunStart& start, double evolutionShare);

  std::size_t population() const;
  std::size_t dimension() const { return start_.lower.size(); }
  // The next generation, as CmaesRun makes it: draw() takes its random
  // numbers, sample() makes candidates [first, last) from them, and
  // different candidates may be sampled on different threads at once. (DE
  // makes its trials as it draws; sampling them costs nothing.)
  void draw();
  void sample(std::size_t first, std::size_t last);
  const std::vector<double>& asked() const;
  // The random numbers of the next generation while this one is out
  // (CmaesRun::drawAhead, DeRun::drawAhead).
  void drawAhead();
  void tell(const double* objectives);
  bool finished() const;
  double bestValue() const { return bestValue_; }
  const std::vector<double>& bestPoint() const { return bestPoint_; }

  // The whole state as text. read() restores a state of a run of n
  // coordinates and a population of 4 to largestPopulation, and sets
  // failbit on the stream for any other text before it sizes anything.
  void write(std::ostream& out) const;
  void read(std::istream& in, std::size_t n, std::size_t largestPopulation);
  // Numbers and words that write() writes, at most, for such a run.
  static std::size_t largestStateFields(std::size_t n, std::size_t population);

 private:
  void switchToCmaes();

  RunStart start_;  // the CMA-ES phase's settings, its mean and spread still to come
  bool evolving_ = false;
  DeRun evolution_;
  CmaesRun cmaes_;
  double bestValue_ = 0.0;
  std::vector<double> bestPoint_;
};

}  // namespace varnoke
