#pragma once

#include <cstddef>
#include <vector>

#include "bench/profile.h"

namespace varnokeBench {

// Arguments of timeToRadius: a heliocentric state in AU and in units of
// the circular speed at 1 AU, and a distance (AU) that the orbit reaches.
struct TimeToRadiusCall {
  Vec r, v;
  double distance;
};

// Everything the benchmarks run on, drawn once before any of them runs.
struct BenchInputs {
  std::size_t candidates = 0;
  std::vector<double> columns;  // candidates x 22, from the standard search box
  EvaluationProfile profile;    // what evaluating them calls, and with what
  std::vector<KeplerCall> ellipticKepler;
  std::vector<KeplerCall> hyperbolicKepler;
  std::vector<TimeToRadiusCall> timeToRadiusCalls;
  // Per function, at most mathSampleSize of its recorded arguments, spread
  // evenly over the recording; fmodDivisors beside the fmod dividends.
  std::vector<double> mathArguments[mathFunctionCount];
  std::vector<double> fmodDivisors;
};

constexpr std::size_t mathSampleSize = 4096;

// Draws the candidates with a fixed seed, profiles their evaluations with
// the counting copy and derives the kernel inputs. Fails (returns false,
// with a message on standard error) when the counting copy's objectives
// differ from the real ones, which would make its counts meaningless.
bool prepareInputs(std::size_t candidates, BenchInputs& inputs);

}  // namespace varnokeBench
