#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "varnoke/optimize/random.h"

namespace varnoke {

// One run of differential evolution (best/1, binomial crossover, the
// scale factor drawn per trial from [0.5, 1) and the crossover rate per
// generation from {0.1, 0.9}), driven one generation at a time like
// CmaesRun. The first population is uniform in the run's box, with the
// given start point as one member; trials are clipped to the box, so its
// bounds are reached exactly. Coordinates are box fractions.
class DeRun {
 public:
  DeRun() = default;
  DeRun(const std::vector<double>& start, const std::vector<double>& lower,
        const std::vector<double>& upper, std::size_t population, std::uint64_t budget,
        std::uint64_t seed);

  std::size_t population() const { return population_; }
  std::size_t dimension() const { return lower_.size(); }
  void ask();
  const std::vector<double>& asked() const { return trials_; }
  // Draws the random choices of the next generation (the crossover rate,
  // and per trial its partners, scale and crossed coordinates) while the
  // one asked is out for evaluation: they depend on nothing but the
  // generator. The next ask() then takes them and makes the trials alone.
  // Until it does, the state holds the generator as it was before, as
  // CmaesRun::drawAhead keeps it.
  void drawAhead();
  void tell(const double* objectives);
  bool finished() const { return evaluations_ + population_ > budget_; }
  std::uint64_t evaluations() const { return evaluations_; }
  double bestValue() const { return values_[best_]; }
  const double* bestPoint() const { return members_.data() + best_ * dimension(); }
  // Standard deviation of the population in coordinate i.
  double spread(std::size_t i) const;

  // The whole state as text. read() restores a state of a run of n
  // coordinates and the population given, and sets failbit on the stream
  // for any other text before it sizes anything.
  void write(std::ostream& out) const;
  void read(std::istream& in, std::size_t n, std::size_t population);
  // Numbers and words that write() writes for such a run.
  static std::size_t stateFields(std::size_t n, std::size_t population);

 private:
  std::size_t population_ = 0;
  std::uint64_t budget_ = 0;
  std::vector<double> lower_, upper_;
  Random random_;
  std::vector<double> members_;  // population x dimension
  std::vector<double> values_;   // their values; NaN before the first generation is told
  std::size_t best_ = 0;
  std::uint64_t evaluations_ = 0;
  bool started_ = false;        // the first population has been evaluated
  std::vector<double> trials_;  // the generation asked

  // The random choices of a generation, drawn in the generator's order.
  struct Choice {
    std::size_t a, b;  // the members whose difference a trial adds
    double scale;
  };
  void drawChoices(Random& random);
  double crossover_ = 0.0;
  std::vector<Choice> choices_;
  std::vector<unsigned char> crossed_;  // population x dimension: the trial's coordinate crossed
  Random ahead_;                        // the generator after drawAhead()'s choices
  bool drawnAhead_ = false;
};

}  // namespace varnoke
