#pragma once

// What a counting copy of the libraries saw while it evaluated candidates:
// the standard mathematical calls, per kernel that made them, with their
// arguments, and the arguments of the kernels themselves. The counting copy
// lives in its own shared library (bench/CMakeLists.txt says how it is
// built); these types are plain so that both sides can share them.

#include <cstddef>
#include <string>
#include <vector>

namespace varnokeBench {

struct Vec {
  double x, y, z;
};

// The mathematical functions of the standard library that the model calls,
// as the compiled code calls them: where the compiler pairs sin and cos of
// one argument it calls sincos instead, which counts as one call here.
enum MathFunction {
  sqrtCall,
  sinCall,
  cosCall,
  sincosCall,
  tanCall,
  asinCall,
  acosCall,
  atanCall,
  sinhCall,
  expCall,
  logCall,
  fmodCall,
  mathFunctionCount
};

// The kernels that the calls are charged to: the outermost one running
// when the call is made; legsKernel for the trajectory code outside them.
enum Kernel {
  planetEphemerisKernel,
  customBodyEphemerisKernel,
  propagateTwoBodyKernel,
  solveLambertKernel,
  legsKernel,
  kernelCount
};

const char* mathFunctionName(MathFunction f);
const char* kernelName(Kernel k);

struct PlanetCall {
  double mjd2000;
  int code;
};

struct CustomBodyCall {
  double mjd2000;
  double epochMjd;
  double elements[6];
};

struct KeplerCall {
  double M;
  double e;
};

struct PropagateCall {
  Vec r0, v0;
  double t, mu;
};

// The arc's inputs and the velocity it delivers at r2.
struct LambertCall {
  Vec r1, r2;
  double t, mu;
  int longWay;
  Vec arrivalVelocity;
};

struct EvaluationProfile {
  std::size_t evaluations = 0;
  // Calls summed over all evaluations, by kernel and function.
  double calls[kernelCount][mathFunctionCount] = {};
  // Kernel calls summed over all evaluations.
  double kernelCalls[kernelCount] = {};
  // Every argument each function was called with (the dividend for fmod),
  // in call order; fmodDivisors beside the fmod dividends.
  std::vector<double> arguments[mathFunctionCount];
  std::vector<double> fmodDivisors;
  std::vector<PlanetCall> planetCalls;
  std::vector<CustomBodyCall> customBodyCalls;
  std::vector<KeplerCall> keplerCalls;
  std::vector<PropagateCall> propagateCalls;
  std::vector<LambertCall> lambertCalls;
  // The counting copy's objectives, which must equal the real ones.
  std::vector<double> objectives;
};

// Evaluates count mission candidates (columns of 22 doubles, one after the
// other) with the counting copy and records what they call.
void profileMissionEvaluations(const double* columns, std::size_t count,
                               EvaluationProfile& profile);

}  // namespace varnokeBench
