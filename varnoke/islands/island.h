#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace varnoke {

// One optimiser as the islands of an MPI job see it: it advances in steps
// of evaluations, takes migrants from other islands, and gives its whole
// state as text and takes it back. An island makes the same steps for the
// same state and migrants, so that a job is reproducible and a resumed job
// continues exactly where its checkpoint was taken.
class Island {
 public:
  virtual ~Island() = default;

  // Number of coordinates of a point.
  virtual std::size_t dimension() const = 0;

  // One step of evaluations, at most maxEvaluations (>= 1) of them.
  // Returned (function value):
  //   evaluations made, >= 1
  virtual std::uint64_t step(std::uint64_t maxEvaluations) = 0;

  // Evaluations made since the start (a restored state included).
  virtual std::uint64_t evaluations() const = 0;

  // The best point found or taken in so far, and its value; none before
  // the first value that is not NaN (an infinite one counts until a finite
  // one replaces it).
  virtual bool hasBest() const = 0;
  virtual double bestValue() const = 0;
  virtual const std::vector<double>& bestPoint() const = 0;

  // Takes a point of dimension() coordinates that another island found,
  // with its value there. Costs no evaluation.
  virtual void inject(const std::vector<double>& point, double value) = 0;

  // The whole state as text; restore() takes such a text back, exactly,
  // and throws std::runtime_error (saying what is wrong) for any other.
  virtual std::string state() const = 0;
  virtual void restore(const std::string& state) = 0;

  // The length (bytes) that no state restore() takes can exceed.
  virtual std::size_t largestStateSize() const = 0;
};

}  // namespace varnoke
