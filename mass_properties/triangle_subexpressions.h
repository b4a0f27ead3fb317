#ifndef MESHPROPS_TRIANGLE_SUBEXPRESSIONS_H
#define MESHPROPS_TRIANGLE_SUBEXPRESSIONS_H

// Per-triangle quantities of the divergence-theorem form of the polyhedral
// mass-properties integrals, for the triangles held in T: T is double for
// the scalar path, a vector of doubles (vector_lanes.h) for the others, one
// triangle per lane. The groupings are load-bearing: every build gives the
// same bits only because each operation here is rounded on its own, in the
// order written (the numerical targets are compiled without contraction).
//
// In an unnamed namespace, like everything an instruction-set path compiles
// for itself (vector_lanes.h says why).

namespace triangle {
namespace {

// The doubled-area normal (P1 - P0) x (P2 - P0), in edge form.
template <typename T>
struct Normal {
  T d0, d1, d2;
};

template <typename T>
inline Normal<T> edgeFormNormal(T x0, T y0, T z0, T x1, T y1, T z1, T x2, T y2, T z2) {
  const T a1 = x1 - x0, b1 = y1 - y0, c1 = z1 - z0;
  const T a2 = x2 - x0, b2 = y2 - y0, c2 = z2 - z0;
  return {b1 * c2 - b2 * c1, a2 * c1 - a1 * c2, a1 * b2 - a2 * b1};
}

// Subexpressions of one coordinate w over the three corners: f1, f2 and f3 are
// the sums of all monomials of degree 1, 2 and 3 in w0, w1, w2, and gk is the
// derivative of f3 with respect to wk.
template <typename T>
struct CoordinateSums {
  T f1, f2, f3, g0, g1, g2;
};

template <typename T>
inline CoordinateSums<T> coordinateSums(T w0, T w1, T w2) {
  const T f1 = (w0 + w1) + w2;
  const T t2 = w0 * w0 + w1 * (w0 + w1);
  const T f2 = t2 + w2 * f1;
  const T f3 = (w0 * (w0 * w0) + w1 * t2) + w2 * f2;
  return {f1, f2, f3, f2 + w0 * (f1 + w0), f2 + w1 * (f1 + w1), f2 + w2 * (f1 + w2)};
}

}  // namespace
}  // namespace triangle

#endif
