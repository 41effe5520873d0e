#include "varnoke/optimize/random.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using varnoke::Random;

std::string stateOf(const Random& random) {
  std::ostringstream text;
  random.write(text);
  return text.str();
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// drawNormals and normalsOf give, number for number and bit for bit, what
// as many calls of normal() give, and leave the generator's whole state
// (the spare included) as those calls do: for counts even and odd, from a
// generator with a spare and one without, with the numbers made in one
// stretch and in two that split a pair.
TEST(Random, NormalsDrawnInTwoHalvesAreTheNumbersOfNormal) {
  for (const bool spare : {false, true}) {
    for (const std::size_t count : {0u, 1u, 2u, 3u, 22u, 31u, 682u}) {
      SCOPED_TRACE(testing::Message() << count << " numbers, spare " << spare);
      Random one(2027);
      if (spare) one.normal();  // leaves the second number of its pair
      Random halves = one;
      std::vector<double> expected(count);
      for (double& z : expected) z = one.normal();

      std::vector<double> coordinates(count), squares(count), whole(count), split(count);
      halves.drawNormals(count, coordinates.data(), squares.data());
      EXPECT_EQ(stateOf(halves), stateOf(one));
      Random::normalsOf(count, coordinates.data(), squares.data(), whole.data());
      const std::size_t cut = count / 2 + (count > 2 ? 1 : 0);  // odd where it can be
      Random::normalsOf(cut, coordinates.data(), squares.data(), split.data());
      Random::normalsOf(count - cut, coordinates.data() + cut, squares.data() + cut,
                        split.data() + cut);
      for (std::size_t j = 0; j < count; ++j) {
        ASSERT_TRUE(sameBits(whole[j], expected[j])) << "number " << j;
        ASSERT_TRUE(sameBits(split[j], expected[j])) << "number " << j;
      }
      EXPECT_TRUE(sameBits(halves.normal(), one.normal()));  // and the next call agrees
    }
  }
}

// The numbers may be made in place of their coordinates.
TEST(Random, NormalsMayReplaceTheirCoordinates) {
  Random one(5);
  Random halves = one;
  std::vector<double> coordinates(9), squares(9);
  halves.drawNormals(9, coordinates.data(), squares.data());
  Random::normalsOf(9, coordinates.data(), squares.data(), coordinates.data());
  for (std::size_t j = 0; j < 9; ++j) EXPECT_TRUE(sameBits(coordinates[j], one.normal()));
}

}  // namespace
