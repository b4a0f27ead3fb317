#include "jacobian.h"

#include "normalisation_paths.h"
#include "normalised_columns.h"

void normaliseAndProjectJacobianScalar(double* jacobian, std::int32_t V, const RawIntegrals& sums,
                                       const double* directions, double* directional) {
  normaliseAndProject<double>(jacobian, V, sums, directions, directional);
}

void normaliseAndProjectJacobian(double* jacobian, std::int32_t V, const RawIntegrals& sums,
                                 const double* directions, double* directional) {
  cpu::fastestOf(kNormalisationPaths).normalise(jacobian, V, sums, directions, directional);
}

void normaliseJacobian(double* jacobian, std::int32_t V, const RawIntegrals& sums) {
  normaliseAndProjectJacobian(jacobian, V, sums, nullptr, nullptr);
}

void projectJacobian(const double* jacobian, std::int32_t V, const double* directions,
                     double* directional) {
  const std::int64_t vertexCount = V > 0 ? V : 0;
  for (std::int64_t v = 0; v < vertexCount; ++v) projectVertex(jacobian, vertexCount, directions, v, directional);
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
