#pragma once

#include <cmath>

namespace varnoke {
namespace detail {

// N independent doubles that go through the same operations at once: the
// lane type over which the evaluation's kernels are written, so that one
// thread carries N evaluations in lockstep and the processor overlaps
// their chains of dependent mathematical calls. Every operation acts on
// each lane alone, with the scalar operation of the same name, so lane l
// of a result is bit for bit what the kernel gives for double inputs of
// lane l. The kernels are also instantiated for plain double (one lane),
// which is the single evaluation.
template <int N>
struct Lanes {
  double v[N];

  Lanes() = default;
  // Every lane the same value: constants and starting values.
  Lanes(double all) {  // NOLINT: implicit, so that constants mix with lanes
    for (int l = 0; l < N; ++l) v[l] = all;
  }

  friend Lanes operator+(const Lanes& a, const Lanes& b) {
    Lanes r;
    for (int l = 0; l < N; ++l) r.v[l] = a.v[l] + b.v[l];
    return r;
  }
  friend Lanes operator-(const Lanes& a, const Lanes& b) {
    Lanes r;
    for (int l = 0; l < N; ++l) r.v[l] = a.v[l] - b.v[l];
    return r;
  }
  friend Lanes operator*(const Lanes& a, const Lanes& b) {
    Lanes r;
    for (int l = 0; l < N; ++l) r.v[l] = a.v[l] * b.v[l];
    return r;
  }
  friend Lanes operator/(const Lanes& a, const Lanes& b) {
    Lanes r;
    for (int l = 0; l < N; ++l) r.v[l] = a.v[l] / b.v[l];
    return r;
  }
  friend Lanes operator-(const Lanes& a) {
    Lanes r;
    for (int l = 0; l < N; ++l) r.v[l] = -a.v[l];
    return r;
  }
  Lanes& operator+=(const Lanes& b) { return *this = *this + b; }
  Lanes& operator*=(const Lanes& b) { return *this = *this * b; }
};

// One truth value per lane, what comparisons of lanes give.
template <int N>
struct LaneMask {
  bool v[N];

  LaneMask() = default;
  LaneMask(bool all) {  // NOLINT: implicit, as for Lanes
    for (int l = 0; l < N; ++l) v[l] = all;
  }

  friend LaneMask operator&&(const LaneMask& a, const LaneMask& b) {
    LaneMask r;
    for (int l = 0; l < N; ++l) r.v[l] = a.v[l] && b.v[l];
    return r;
  }
  friend LaneMask operator!(const LaneMask& a) {
    LaneMask r;
    for (int l = 0; l < N; ++l) r.v[l] = !a.v[l];
    return r;
  }
};

#define VARNOKE_LANE_COMPARISON(op)                               \
  template <int N>                                                \
  LaneMask<N> operator op(const Lanes<N>& a, const Lanes<N>& b) { \
    LaneMask<N> r;                                                \
    for (int l = 0; l < N; ++l) r.v[l] = a.v[l] op b.v[l];        \
    return r;                                                     \
  }                                                               \
  template <int N>                                                \
  LaneMask<N> operator op(const Lanes<N>& a, double b) {          \
    return a op Lanes<N>(b);                                      \
  }
VARNOKE_LANE_COMPARISON(<)
VARNOKE_LANE_COMPARISON(>)
VARNOKE_LANE_COMPARISON(<=)
VARNOKE_LANE_COMPARISON(==)
VARNOKE_LANE_COMPARISON(!=)
#undef VARNOKE_LANE_COMPARISON

// The lane count, the mask type and the lanes themselves, alike for double
// and Lanes, so that a kernel reads the same for both.
template <class D>
struct LaneTraits {
  static constexpr int count = 1;
  using Mask = bool;
};
template <int N>
struct LaneTraits<Lanes<N>> {
  static constexpr int count = N;
  using Mask = LaneMask<N>;
};
template <class D>
constexpr int laneCount = LaneTraits<D>::count;
template <class D>
using MaskOf = typename LaneTraits<D>::Mask;

inline double lane(double d, int) { return d; }
inline bool lane(bool b, int) { return b; }
template <int N>
double lane(const Lanes<N>& d, int l) {
  return d.v[l];
}
template <int N>
bool lane(const LaneMask<N>& m, int l) {
  return m.v[l];
}
inline void setLane(double& d, int, double value) { d = value; }
inline void setLane(bool& b, int, bool value) { b = value; }
template <int N>
void setLane(Lanes<N>& d, int l, double value) {
  d.v[l] = value;
}
template <int N>
void setLane(LaneMask<N>& m, int l, bool value) {
  m.v[l] = value;
}

inline bool anyOf(bool b) { return b; }
inline bool allOf(bool b) { return b; }
template <int N>
bool anyOf(const LaneMask<N>& m) {
  bool any = false;
  for (int l = 0; l < N; ++l) any = any || m.v[l];
  return any;
}
template <int N>
bool allOf(const LaneMask<N>& m) {
  bool all = true;
  for (int l = 0; l < N; ++l) all = all && m.v[l];
  return all;
}

// b where the mask holds, c elsewhere.
inline double select(bool m, double b, double c) { return m ? b : c; }
template <int N>
Lanes<N> select(const LaneMask<N>& m, const Lanes<N>& b, const Lanes<N>& c) {
  Lanes<N> r;
  for (int l = 0; l < N; ++l) r.v[l] = m.v[l] ? b.v[l] : c.v[l];
  return r;
}

// The mathematical functions, lane by lane with the C library's own.
#define VARNOKE_LANE_FUNCTION(name)                         \
  inline double name(double x) { return std::name(x); }     \
  template <int N>                                          \
  Lanes<N> name(const Lanes<N>& x) {                        \
    Lanes<N> r;                                             \
    for (int l = 0; l < N; ++l) r.v[l] = std::name(x.v[l]); \
    return r;                                               \
  }
VARNOKE_LANE_FUNCTION(sqrt)
VARNOKE_LANE_FUNCTION(sin)
VARNOKE_LANE_FUNCTION(cos)
VARNOKE_LANE_FUNCTION(tan)
VARNOKE_LANE_FUNCTION(asin)
VARNOKE_LANE_FUNCTION(acos)
VARNOKE_LANE_FUNCTION(atan)
VARNOKE_LANE_FUNCTION(sinh)
VARNOKE_LANE_FUNCTION(exp)
VARNOKE_LANE_FUNCTION(log)
VARNOKE_LANE_FUNCTION(fabs)
#undef VARNOKE_LANE_FUNCTION

inline double fmod(double x, double y) { return std::fmod(x, y); }
template <int N>
Lanes<N> fmod(const Lanes<N>& x, double y) {
  Lanes<N> r;
  for (int l = 0; l < N; ++l) r.v[l] = std::fmod(x.v[l], y);
  return r;
}

}  // namespace detail
}  // namespace varnoke
