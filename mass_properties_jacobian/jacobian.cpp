#include "jacobian.h"

void normaliseJacobian(double* jacobian, std::int32_t V, const RawIntegrals& sums) {
  const double s0 = sums[0], s1 = sums[1], s2 = sums[2], s3 = sums[3];

  // With Q0 = S0^2 as the common denominator, the quotient rule needs only
  // these squares and doubled products of the volume and first moments; the
  // second moments enter linearly and come from each column itself.
  const double q0 = s0 * s0, q1 = s1 * s1, q2 = s2 * s2, q3 = s3 * s3;
  const double l1 = (2.0 * s0) * s1, l2 = (2.0 * s0) * s2, l3 = (2.0 * s0) * s3;

  const std::int64_t columnCount = 3 * static_cast<std::int64_t>(V);
  for (std::int64_t j = 0; j < columnCount; ++j) {
    double* const column = jacobian + 10 * j;
    // Every new entry depends on the old entries of its own column only, so
    // all ten are read before the first is overwritten.
    const double r0 = column[0], r1 = column[1], r2 = column[2], r3 = column[3];
    const double r4 = column[4], r5 = column[5], r6 = column[6];
    const double r7 = column[7], r8 = column[8], r9 = column[9];

    const double e1 = s0 * r1 - r0 * s1;
    const double e2 = s0 * r2 - r0 * s2;
    const double e3 = s0 * r3 - r0 * s3;

    column[kCentroidX] = e1 / q0;
    column[kCentroidY] = e2 / q0;
    column[kCentroidZ] = e3 / q0;
    column[kInertiaXX] = ((((q3 * r0 + q2 * r0) - l2 * r2) - l3 * r3) + (r6 + r5) * q0) / q0;
    column[kInertiaYY] = ((((q3 * r0 + q1 * r0) - l1 * r1) - l3 * r3) + (r6 + r4) * q0) / q0;
    column[kInertiaZZ] = ((((q1 * r0 + q2 * r0) - l1 * r1) - l2 * r2) + (r5 + r4) * q0) / q0;
    column[kInertiaXY] = ((s2 * r1 - s0 * r7) * s0 + e2 * s1) / q0;
    column[kInertiaYZ] = ((s3 * r2 - s0 * r8) * s0 + e3 * s2) / q0;
    column[kInertiaZX] = ((s1 * r3 - s0 * r9) * s0 + e1 * s3) / q0;
  }
}

void projectJacobian(const double* jacobian, std::int32_t V, const double* directions,
                     double* directional) {
  const std::int64_t vertexCount = V;
  for (std::int64_t v = 0; v < vertexCount; ++v) {
    const double nx = directions[v];
    const double ny = directions[v + vertexCount];
    const double nz = directions[v + 2 * vertexCount];
    const double* const block = jacobian + 30 * v;
    double* const column = directional + 10 * v;
    for (int r = 0; r < 10; ++r)
      column[r] = ((0.0 + block[r] * nx) + block[10 + r] * ny) + block[20 + r] * nz;
  }
}

void finaliseMassProperties(const RawIntegrals& sums, double* out) {
  const double s0 = sums[0];
  // The centroid is divided out, not multiplied by 1/S0, and the inertia uses
  // these rounded quotients.
  const double cx = sums[1] / s0;
  const double cy = sums[2] / s0;
  const double cz = sums[3] / s0;

  out[kVolume] = s0;
  out[kCentroidX] = cx;
  out[kCentroidY] = cy;
  out[kCentroidZ] = cz;
  out[kInertiaXX] = (sums[6] + sums[5]) - (cy * cy + cz * cz) * s0;
  out[kInertiaYY] = (sums[6] + sums[4]) - (cx * cx + cz * cz) * s0;
  out[kInertiaZZ] = (sums[5] + sums[4]) - (cx * cx + cy * cy) * s0;
  out[kInertiaXY] = -(sums[7] - (cx * s0) * cy);
  out[kInertiaYZ] = -(sums[8] - (cy * s0) * cz);
  out[kInertiaZX] = -(sums[9] - (cz * s0) * cx);
}
