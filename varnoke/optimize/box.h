#pragma once

#include <vector>

namespace varnoke {

// A search box: lower[i] < upper[i], both finite.
struct Box {
  std::vector<double> lower;
  std::vector<double> upper;
};

}  // namespace varnoke
