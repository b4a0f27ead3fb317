// The faithful scalar pass, one triangle at a time, compiled at -O2: the
// reference that every instruction-set path must match bit for bit.

#include "triangle_derivative_paths.h"

#include "triangle_subexpressions.h"

namespace {

// The polynomials of the ten sums. Their bits depend on the order of
// evaluation, which is the order written: a chain a + b + c is evaluated left
// to right, as C++ does, and a factor such as 3.0 * b0 is applied before the
// product is used. The derivatives may group their factors freely, and take
// them from these same polynomials: f2 and f3 of each coordinate, h7 to h9,
// and the cubic derivatives of z.

// All monomials of degree 2 in w0, w1, w2.
inline double quadraticMonomials(double w0, double w1, double w2) {
  return w0 * w1 + w0 * w0 + w1 * w1 + w0 * w2 + w1 * w2 + w2 * w2;
}

// All monomials of degree 3 in w0, w1, w2.
inline double cubicMonomials(double w0, double w1, double w2) {
  const double q0 = w0 * w0, q1 = w1 * w1, q2 = w2 * w2;
  return q1 * w1 + q0 * w0 + q1 * w2 + q2 * w1 + q2 * w2 + q0 * (w1 + w2) +
         (q1 + w1 * w2 + q2) * w0;
}

// b0 g0(a) + b1 g1(a) + b2 g2(a), where gk(a) is the derivative of the cubic
// monomials of a with respect to ak: the integrand of the product moment of
// a and b.
inline double productMoment(double a0, double a1, double a2, double b0, double b1, double b2) {
  return (a0 * a0) * (3.0 * b0 + b1 + b2) + (a1 * a1) * (3.0 * b1 + b0 + b2) +
         (a2 * a2) * (b0 + b1 + 3.0 * b2) + (a1 * a2) * (2.0 * (b1 + b2) + b0) +
         a0 * (a1 * (2.0 * b0 + 2.0 * b1 + b2) + a2 * (2.0 * b0 + b1 + 2.0 * b2));
}

// The derivatives gk of the cubic monomials of z with respect to zk, as the
// z-x moment evaluates them.
struct CubicDerivatives {
  double g[3];
};

inline CubicDerivatives cubicDerivativesOfZ(double z0, double z1, double z2) {
  const double q0 = z0 * z0, q1 = z1 * z1, q2 = z2 * z2;
  return {{3.0 * q0 + q1 + z1 * z2 + q2 + (2.0 * z0) * (z1 + z2),
           (2.0 * z0) * z1 + q0 + 3.0 * q1 + z0 * z2 + (2.0 * z1) * z2 + q2,
           z0 * z1 + q0 + q1 + (2.0 * z0) * z2 + (2.0 * z1) * z2 + 3.0 * q2}};
}

// The same polynomial as productMoment for the z-x moment, through the
// derivatives of the cubic monomials of z, last corner first.
inline double productMomentZX(double x0, double x1, double x2, const CubicDerivatives& gz) {
  return x2 * gz.g[2] + x1 * gz.g[1] + x0 * gz.g[0];
}

// The derivative gk of the cubic monomials of w with respect to wk, from the
// sums f1 and f2 of w's monomials of degree 1 and 2.
inline double cubicDerivative(double wk, double f1, double f2) { return f2 + wk * (f1 + wk); }

// Derivative with respect to ak of productMoment(a, b) (and, by symmetry, with
// respect to bk of productMoment(b, a)). Its expanded form
// 2ak (3bk + bk1 + bk2) + ak1 (2bk + 2bk1 + bk2) + ak2 (2bk + bk1 + 2bk2), with
// k1 and k2 the cyclic successors of corner k, is regrouped as
// (b0 + b1 + b2) df2a + bk (df2a + ak) + (a0 b0 + a1 b1 + a2 b2), where
// df2a = 2ak + ak1 + ak2: the first and last sums are the triangle's, shared
// by its three corners, which halves the operations per corner.
inline double productMomentDerivative(double ak, double bk, double df2a, double sumB, double dotAB) {
  return sumB * df2a + (bk * (df2a + ak) + dotAB);
}

// First of the three Jacobian columns of the vertex with this 1-based number.
inline std::int32_t firstColumnOf(double vertexNumber) {
  return static_cast<std::int32_t>((vertexNumber - 1.0) * 3.0);
}

}  // namespace

void accumulateTriangleDerivativesReference(std::int32_t n, const double* P0, const double* P1,
                                            const double* P2, const double* F, std::int32_t /*V*/,
                                            double* rawJacobian, RawIntegrals& sums) {
  // The sums start at +0.0 so that an empty mesh yields +0.0.
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0;
  double s5 = 0.0, s6 = 0.0, s7 = 0.0, s8 = 0.0, s9 = 0.0;
  const std::int64_t stride = n;

  for (std::int32_t i = 0; i < n; ++i) {
    const double x[3] = {P0[i], P1[i], P2[i]};
    const double y[3] = {P0[i + stride], P1[i + stride], P2[i + stride]};
    const double z[3] = {P0[i + 2 * stride], P1[i + 2 * stride], P2[i + 2 * stride]};

    // The first four sums use the edge form of the doubled-area normal, the
    // last six and every derivative the expanded form; the two agree only to
    // rounding.
    const triangle::Normal d = triangle::edgeFormNormal(x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2]);
    const double D0 = (y[0] * (z[1] - z[2]) + y[2] * (z[0] - z[1])) + y[1] * (z[2] - z[0]);
    const double D1 = (x[1] * (z[0] - z[2]) + x[2] * (z[1] - z[0])) + x[0] * (z[2] - z[1]);
    const double D2 = (x[0] * (y[1] - y[2]) + x[2] * (y[0] - y[1])) + x[1] * (y[2] - y[0]);

    // The polynomials of the sums, which are also factors of the derivatives,
    // shared by the three corners.
    const double f1x = (x[0] + x[1]) + x[2];
    const double f2x = quadraticMonomials(x[0], x[1], x[2]);
    const double f2y = quadraticMonomials(y[0], y[1], y[2]);
    const double f2z = quadraticMonomials(z[0], z[1], z[2]);
    const double f3x = cubicMonomials(x[0], x[1], x[2]);
    const double f3y = cubicMonomials(y[0], y[1], y[2]);
    const double f3z = cubicMonomials(z[0], z[1], z[2]);
    const double h7 = productMoment(x[0], x[1], x[2], y[0], y[1], y[2]);
    const double h8 = productMoment(y[0], y[1], y[2], z[0], z[1], z[2]);
    const CubicDerivatives gz = cubicDerivativesOfZ(z[0], z[1], z[2]);
    const double h9 = productMomentZX(x[0], x[1], x[2], gz);

    // Each term is divided before it is added, so that the sums are the
    // integrals themselves and need no scaling at the end.
    s0 = s0 + (d.d0 * f1x) / 6.0;
    s1 = s1 + (d.d0 * f2x) / 24.0;
    s2 = s2 + (d.d1 * f2y) / 24.0;
    s3 = s3 + (d.d2 * f2z) / 24.0;
    s4 = s4 + (D0 * f3x) / 60.0;
    s5 = s5 + (D1 * f3y) / 60.0;
    s6 = s6 + (D2 * f3z) / 60.0;
    s7 = s7 + (D0 * h7) / 120.0;
    s8 = s8 + (D1 * h8) / 120.0;
    s9 = s9 + (D2 * h9) / 120.0;

    // The remaining factors shared by the three corners.
    const double f1y = (y[0] + y[1]) + y[2];
    const double f1z = (z[0] + z[1]) + z[2];
    const double gx[3] = {cubicDerivative(x[0], f1x, f2x), cubicDerivative(x[1], f1x, f2x),
                          cubicDerivative(x[2], f1x, f2x)};
    const double gy[3] = {cubicDerivative(y[0], f1y, f2y), cubicDerivative(y[1], f1y, f2y),
                          cubicDerivative(y[2], f1y, f2y)};
    const double xy = (x[0] * y[0] + x[1] * y[1]) + x[2] * y[2];
    const double yz = (y[0] * z[0] + y[1] * z[1]) + y[2] * z[2];
    const double zx = (z[0] * x[0] + z[1] * x[1]) + z[2] * x[2];

    const std::int32_t firstColumn[3] = {firstColumnOf(F[i]), firstColumnOf(F[i + stride]),
                                         firstColumnOf(F[i + 2 * stride])};

    // Corner 0's entries are added before corner 1's and corner 1's before
    // corner 2's, so a vertex named twice by one triangle sums its corners in
    // a fixed order.
    for (int k = 0; k < 3; ++k) {
      const int k1 = k == 2 ? 0 : k + 1;
      const int k2 = k == 0 ? 2 : k - 1;

      // Derivatives of the normal's components with respect to corner k; D0
      // does not depend on any x, D1 on any y, D2 on any z. The other three
      // are their negatives, dD1/dx = -dD0/dy, dD2/dx = -dD0/dz and
      // dD2/dy = -dD1/dz, and the entries that need them divide by the
      // negated divisor instead. Negation is exact, so each quotient is the
      // one of the derivative itself, but for the sign of a zero (x - x is
      // +0.0 either way round); the matrix does not see it, since its
      // elements start at +0.0 and a sum of doubles is -0.0 only when both
      // of its terms are.
      const double dD0dy = z[k1] - z[k2], dD0dz = y[k2] - y[k1], dD1dz = x[k1] - x[k2];

      // Derivatives of the quadratic monomials with respect to corner k,
      // 2wk + wk1 + wk2, as wk + (w0 + w1 + w2).
      const double df2x = x[k] + f1x, df2y = y[k] + f1y, df2z = z[k] + f1z;

      // The cubic terms' derivatives times the normal, each shared by a
      // second-moment row and a product-moment row.
      const double gD0 = gx[k] * D0, gD1 = gy[k] * D1, gD2 = gz.g[k] * D2;

      const double dh7dx = productMomentDerivative(x[k], y[k], df2x, f1y, xy);
      const double dh8dy = productMomentDerivative(y[k], z[k], df2y, f1z, yz);
      const double dh9dz = productMomentDerivative(z[k], x[k], df2z, f1x, zx);

      double* const dx = rawJacobian + 10 * static_cast<std::int64_t>(firstColumn[k]);
      double* const dy = dx + 10;
      double* const dz = dx + 20;

      dx[0] += D0 / 6.0;
      dy[0] += (f1x * dD0dy) / 6.0;
      dz[0] += (f1x * dD0dz) / 6.0;

      dx[1] += (df2x * D0) / 24.0;
      dy[1] += (f2x * dD0dy) / 24.0;
      dz[1] += (f2x * dD0dz) / 24.0;

      dx[2] += (f2y * dD0dy) / -24.0;
      dy[2] += (df2y * D1) / 24.0;
      dz[2] += (f2y * dD1dz) / 24.0;

      dx[3] += (f2z * dD0dz) / -24.0;
      dy[3] += (f2z * dD1dz) / -24.0;
      dz[3] += (df2z * D2) / 24.0;

      dx[4] += gD0 / 60.0;
      dy[4] += (f3x * dD0dy) / 60.0;
      dz[4] += (f3x * dD0dz) / 60.0;

      dx[5] += (f3y * dD0dy) / -60.0;
      dy[5] += gD1 / 60.0;
      dz[5] += (f3y * dD1dz) / 60.0;

      dx[6] += (f3z * dD0dz) / -60.0;
      dy[6] += (f3z * dD1dz) / -60.0;
      dz[6] += gD2 / 60.0;

      dx[7] += (dh7dx * D0) / 120.0;
      dy[7] += (h7 * dD0dy + gD0) / 120.0;
      dz[7] += (h7 * dD0dz) / 120.0;

      dx[8] += (h8 * dD0dy) / -120.0;
      dy[8] += (dh8dy * D1) / 120.0;
      dz[8] += (h8 * dD1dz + gD1) / 120.0;

      dx[9] += (gD2 - h9 * dD0dz) / 120.0;
      dy[9] += (h9 * dD1dz) / -120.0;
      dz[9] += (dh9dz * D2) / 120.0;
    }
  }

  sums = {s0, s1, s2, s3, s4, s5, s6, s7, s8, s9};
}
