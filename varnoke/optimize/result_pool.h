#pragma once

#include <cstddef>
#include <iosfwd>
#include <vector>

namespace varnoke {

// The best results of finished runs, ordered from the lowest value up, in
// box fractions. Two results closer than sameDistance (Euclidean, in box
// fractions) count as one: the better stays, so that the pool keeps
// distinct basins instead of copies of one.
class ResultPool {
 public:
  struct Entry {
    double value;
    std::vector<double> point;
  };

  ResultPool(std::size_t capacity = 500, double sameDistance = 1e-4)
      : capacity_(capacity), sameDistance_(sameDistance) {}

  // Adds a result with a finite value; others are ignored. The worst entry
  // leaves when the pool is full.
  void insert(double value, const std::vector<double>& point);

  std::size_t size() const { return entries_.size(); }
  const Entry& operator[](std::size_t i) const { return entries_[i]; }

  void write(std::ostream& out) const;
  void read(std::istream& in, std::size_t dimension);

 private:
  std::size_t capacity_;
  double sameDistance_;
  std::vector<Entry> entries_;
};

}  // namespace varnoke
