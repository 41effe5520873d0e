/*
 * Holds the two bound tables, indexed like the decision vector, and scales random fractions onto
 * them.
 */
#include "varnoke/mission/search_box.h"

#include <random>

namespace varnoke {

const double missionBoxLower[missionVectorSize] = {
    1460.0, 3.0,  0.0,  0.0,  300.0, 150.0, 150.0, 300.0, 700.0, 0.01, 0.01,
    0.01,   0.01, 0.01, 1.05, 1.05,  1.05,  1.05,  -pi,   -pi,   -pi,  -pi};

const double missionBoxUpper[missionVectorSize] = {
    1825.0, 5.0, 1.0, 1.0, 500.0, 800.0, 800.0, 800.0, 1850.0, 0.9, 0.9,
    0.9,    0.9, 0.9, 9.0, 9.0,   9.0,   9.0,   pi,    pi,     pi,  pi};

void drawBoxCandidates(std::size_t count, std::uint64_t seed, std::vector<double>& columns) {
  std::mt19937_64 generator(seed);
  columns.resize(count * missionVectorSize);
  // One draw per entry, candidate after candidate, so with the same seed a smaller count gives the
  // first columns of a larger one.
  for (std::size_t j = 0; j < count; ++j) {
    for (int k = 0; k < missionVectorSize; ++k) {
      // The shift leaves 53 bits, which a double holds exactly, so fraction lies in [0, 1).
      const double fraction = static_cast<double>(generator() >> 11) * 0x1.0p-53;
      columns[j * missionVectorSize + k] =
          missionBoxLower[k] + fraction * (missionBoxUpper[k] - missionBoxLower[k]);
    }
  }
}

}  // namespace varnoke
