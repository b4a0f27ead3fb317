#ifndef MESHPROPS_TRIANGLE_SUBEXPRESSIONS_H
#define MESHPROPS_TRIANGLE_SUBEXPRESSIONS_H

// Per-triangle quantities of the divergence-theorem form of the polyhedral
// mass-properties integrals. The groupings are load-bearing: every build gives
// the same bits only because each operation here is rounded on its own, in the
// order written (the numerical targets are compiled without contraction).

namespace triangle {

// The doubled-area normal (P1 - P0) x (P2 - P0), in edge form.
struct Normal {
  double d0, d1, d2;
};

inline Normal edgeFormNormal(double x0, double y0, double z0, double x1, double y1, double z1,
                             double x2, double y2, double z2) {
  const double a1 = x1 - x0, b1 = y1 - y0, c1 = z1 - z0;
  const double a2 = x2 - x0, b2 = y2 - y0, c2 = z2 - z0;
  return {b1 * c2 - b2 * c1, a2 * c1 - a1 * c2, a1 * b2 - a2 * b1};
}

// Subexpressions of one coordinate w over the three corners: f1, f2 and f3 are
// the sums of all monomials of degree 1, 2 and 3 in w0, w1, w2, and gk is the
// derivative of f3 with respect to wk.
struct CoordinateSums {
  double f1, f2, f3, g0, g1, g2;
};

inline CoordinateSums coordinateSums(double w0, double w1, double w2) {
  const double f1 = (w0 + w1) + w2;
  const double t2 = w0 * w0 + w1 * (w0 + w1);
  const double f2 = t2 + w2 * f1;
  const double f3 = (w0 * (w0 * w0) + w1 * t2) + w2 * f2;
  return {f1, f2, f3, f2 + w0 * (f1 + w0), f2 + w1 * (f1 + w1), f2 + w2 * (f1 + w2)};
}

}  // namespace triangle

#endif
