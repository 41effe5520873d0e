// The counting side of bench/profile.h. This file and a copy of the library
// sources are compiled with the namespace renamed and linked into one
// shared library with the linker's --wrap, which sends every call of a
// wrapped symbol from these objects to __wrap_<symbol> (and __real_<symbol>
// to the original): the standard mathematical functions, and the kernels
// between library files. sqrt is compiled as a call there (the real build
// inlines it as an instruction), so that the source's square roots count.

#include <cmath>

#include "bench/profile.h"
#include "varnoke/mission/mission.h"
#include "varnoke/trajectory/evaluator.h"
#include "varnoke/transfer/lambert.h"

namespace varnokeBench {

namespace {

// The profile being filled, or null outside a measured evaluation. Every wrapper below tests it
// and forwards the call either way, so the objective comes out the same with or without recording.
// It is an unsynchronised global, like currentKernel, so only one thread may profile at a time.
EvaluationProfile* active = nullptr;
// Math calls are charged to this kernel. legsKernel also stands for "no wrapped kernel is
// running", so whatever an evaluation computes between kernels is charged to it.
Kernel currentKernel = legsKernel;

// Returns x unchanged, so that a wrapper can record inside the argument of the real call. Counts
// are kept per kernel and function, while the arguments of a function are pooled over all kernels.
double record(MathFunction f, double x) {
  if (active) {
    active->calls[currentKernel][f] += 1.0;
    active->arguments[f].push_back(x);
  }
  return x;
}

// Charges the calls made until it goes out of scope to kernel k, unless an
// outer kernel is already running.
class KernelScope {
 public:
  // The outer kernel is saved before it is replaced. A planetEphemerisKernel scope opened inside a
  // solveLambertKernel one leaves currentKernel at solveLambertKernel, yet still adds 1 to
  // kernelCalls[planetEphemerisKernel]: nested calls are counted, but their math is charged to the
  // outer kernel.
  explicit KernelScope(Kernel k) : outer_(currentKernel) {
    if (currentKernel == legsKernel) currentKernel = k;
    if (active) active->kernelCalls[k] += 1.0;
  }
  ~KernelScope() { currentKernel = outer_; }

 private:
  Kernel outer_;
};

// Vector3 belongs to the renamed namespace here, a different type from the one the benchmarks use.
// Recorded calls therefore carry Vec, which the replaying side converts back.
Vec vec(const varnoke::Vector3& v) { return {v.x, v.y, v.z}; }

}  // namespace

const char* mathFunctionName(MathFunction f) {
  // Indexed by the enumerator, so the order must follow MathFunction. A surplus name does not
  // compile, but a missing one leaves a null pointer at the end.
  static const char* const names[mathFunctionCount] = {
      "sqrt", "sin", "cos", "sincos", "tan", "asin", "acos", "atan", "sinh", "exp", "log", "fmod"};
  return names[f];
}

const char* kernelName(Kernel k) {
  static const char* const names[kernelCount] = {"planetEphemeris", "customBodyEphemeris",
                                                 "propagateTwoBody", "solveLambert", "legs"};
  return names[k];
}

// Counts, recorded arguments and evaluations are added to what profile already holds, while
// objectives is overwritten from index 0. They describe the same candidates only if profile starts
// empty.
void profileMissionEvaluations(const double* columns, std::size_t count,
                               EvaluationProfile& profile) {
  // Built while active is still null, so that the set-up's own calls are not counted as part of an
  // evaluation.
  varnoke::TrajectoryEvaluator evaluator(varnoke::missionProblem());
  profile.objectives.resize(count);
  for (std::size_t j = 0; j < count; ++j) {
    const double* column = columns + j * varnoke::missionVectorSize;
    active = &profile;
    const double objective = evaluator.objective({column, varnoke::missionVectorSize});
    active = nullptr;
    profile.objectives[j] = objective;
  }
  profile.evaluations += count;
}

}  // namespace varnokeBench

using varnoke::Vector3;
using varnokeBench::active;
using varnokeBench::KernelScope;
using varnokeBench::record;
using varnokeBench::vec;

extern "C" {

// Calling sin itself in this file would be sent back to __wrap_sin and recurse without end; the
// __real_ names are the way to the originals.
double __real_sqrt(double);
double __real_sin(double);
double __real_cos(double);
void __real_sincos(double, double*, double*);
double __real_tan(double);
double __real_asin(double);
double __real_acos(double);
double __real_atan(double);
double __real_sinh(double);
double __real_exp(double);
double __real_log(double);
double __real_fmod(double, double);

double __wrap_sqrt(double x) { return __real_sqrt(record(varnokeBench::sqrtCall, x)); }
double __wrap_sin(double x) { return __real_sin(record(varnokeBench::sinCall, x)); }
double __wrap_cos(double x) { return __real_cos(record(varnokeBench::cosCall, x)); }
// Counts as one sincos call, not as a sine and a cosine; the real function writes both results
// through the caller's pointers.
void __wrap_sincos(double x, double* s, double* c) {
  __real_sincos(record(varnokeBench::sincosCall, x), s, c);
}
double __wrap_tan(double x) { return __real_tan(record(varnokeBench::tanCall, x)); }
double __wrap_asin(double x) { return __real_asin(record(varnokeBench::asinCall, x)); }
double __wrap_acos(double x) { return __real_acos(record(varnokeBench::acosCall, x)); }
double __wrap_atan(double x) { return __real_atan(record(varnokeBench::atanCall, x)); }
double __wrap_sinh(double x) { return __real_sinh(record(varnokeBench::sinhCall, x)); }
double __wrap_exp(double x) { return __real_exp(record(varnokeBench::expCall, x)); }
double __wrap_log(double x) { return __real_log(record(varnokeBench::logCall, x)); }
double __wrap_fmod(double x, double y) {
  // record takes a single argument, so the divisor is stored separately. Both are stored under the
  // same test of active, which keeps fmodDivisors[k] beside the k-th recorded dividend.
  if (active) active->fmodDivisors.push_back(y);
  return __real_fmod(record(varnokeBench::fmodCall, x), y);
}

// The kernels, by their mangled names in the renamed namespace.
varnoke::StateVector __real__ZN15varnokeCounting15planetEphemerisEdi(double, int);
// The numbers in a mangled name give the length of the identifier that follows, as in
// 15varnokeCounting, and the tail encodes the parameters: Edi is (double, int). Renaming a kernel
// or changing its parameters changes the symbol, and with C linkage the linker cannot notice a
// declaration here that no longer fits.
varnoke::StateVector __real__ZN15varnokeCounting19customBodyEphemerisEddPKd(double, double,
                                                                            const double*);
double __real__ZN15varnokeCounting17eccentricFromMeanEdd(double, double);
varnoke::StateVector __real__ZN15varnokeCounting16propagateTwoBodyERKNS_7Vector3ES2_dd(
    const Vector3&, const Vector3&, double, double);
varnoke::LambertArc __real__ZN15varnokeCounting12solveLambertERKNS_7Vector3ES2_ddb(const Vector3&,
                                                                                   const Vector3&,
                                                                                   double, double,
                                                                                   bool);

varnoke::StateVector __wrap__ZN15varnokeCounting15planetEphemerisEdi(double mjd2000, int code) {
  if (active) active->planetCalls.push_back({mjd2000, code});
  // Lives until the return expression has been evaluated, so all math calls of the real kernel
  // fall inside it.
  KernelScope scope(varnokeBench::planetEphemerisKernel);
  return __real__ZN15varnokeCounting15planetEphemerisEdi(mjd2000, code);
}

varnoke::StateVector __wrap__ZN15varnokeCounting19customBodyEphemerisEddPKd(
    double mjd2000, double epochMjd, const double* elements) {
  if (active) {
    varnokeBench::CustomBodyCall call{mjd2000, epochMjd, {}};
    // The elements are copied because the record is replayed long after this call, when the
    // caller's array may be gone.
    for (int k = 0; k < 6; ++k) call.elements[k] = elements[k];
    active->customBodyCalls.push_back(call);
  }
  KernelScope scope(varnokeBench::customBodyEphemerisKernel);
  return __real__ZN15varnokeCounting19customBodyEphemerisEddPKd(mjd2000, epochMjd, elements);
}

// Records its arguments but opens no KernelScope, so the math calls of the iteration stay charged
// to the kernel that asked for the solution, or to legsKernel if none did.
double __wrap__ZN15varnokeCounting17eccentricFromMeanEdd(double M, double e) {
  if (active) active->keplerCalls.push_back({M, e});
  return __real__ZN15varnokeCounting17eccentricFromMeanEdd(M, e);
}

varnoke::StateVector __wrap__ZN15varnokeCounting16propagateTwoBodyERKNS_7Vector3ES2_dd(
    const Vector3& r0, const Vector3& v0, double t, double mu) {
  if (active) active->propagateCalls.push_back({vec(r0), vec(v0), t, mu});
  KernelScope scope(varnokeBench::propagateTwoBodyKernel);
  return __real__ZN15varnokeCounting16propagateTwoBodyERKNS_7Vector3ES2_dd(r0, v0, t, mu);
}

varnoke::LambertArc __wrap__ZN15varnokeCounting12solveLambertERKNS_7Vector3ES2_ddb(
    const Vector3& r1, const Vector3& r2, double t, double mu, bool longWay) {
  // Recorded after the solve, unlike the other kernels, because the entry also keeps arc.v2. The
  // inner block ends the kernel's scope as soon as the solver returns.
  varnoke::LambertArc arc;
  {
    KernelScope scope(varnokeBench::solveLambertKernel);
    arc = __real__ZN15varnokeCounting12solveLambertERKNS_7Vector3ES2_ddb(r1, r2, t, mu, longWay);
  }
  if (active) active->lambertCalls.push_back({vec(r1), vec(r2), t, mu, longWay, vec(arc.v2)});
  return arc;
}

}  // extern "C"
