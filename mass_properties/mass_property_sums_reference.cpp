#include "mass_property_sums.h"

#include "mass_properties_types.h"
#include "triangle_subexpressions.h"

void accumulateMassPropertySumsReference(std::uint64_t n, const double* P0, const double* P1,
                                         const double* P2, double sums[10]) {
  const CornerMatrix corner0{P0, n}, corner1{P1, n}, corner2{P2, n};

  // The sums start at +0.0 so that an empty mesh yields a volume of +0.0, and
  // they are plain running sums in triangle order so that every build gives
  // the same bits.
  double u0 = 0.0, u1 = 0.0, u2 = 0.0, u3 = 0.0, u4 = 0.0;
  double u5 = 0.0, u6 = 0.0, u7 = 0.0, u8 = 0.0, u9 = 0.0;

  for (std::uint64_t i = 0; i < n; ++i) {
    const double x0 = corner0(i, 0), y0 = corner0(i, 1), z0 = corner0(i, 2);
    const double x1 = corner1(i, 0), y1 = corner1(i, 1), z1 = corner1(i, 2);
    const double x2 = corner2(i, 0), y2 = corner2(i, 1), z2 = corner2(i, 2);

    const triangle::Normal d = triangle::edgeFormNormal(x0, y0, z0, x1, y1, z1, x2, y2, z2);
    const triangle::CoordinateSums x = triangle::coordinateSums(x0, x1, x2);
    const triangle::CoordinateSums y = triangle::coordinateSums(y0, y1, y2);
    const triangle::CoordinateSums z = triangle::coordinateSums(z0, z1, z2);

    u0 = u0 + d.d0 * x.f1;
    u1 = u1 + d.d0 * x.f2;
    u2 = u2 + d.d1 * y.f2;
    u3 = u3 + d.d2 * z.f2;
    u4 = u4 + d.d0 * x.f3;
    u5 = u5 + d.d1 * y.f3;
    u6 = u6 + d.d2 * z.f3;
    u7 = u7 + d.d0 * ((y0 * x.g0 + y1 * x.g1) + y2 * x.g2);
    u8 = u8 + d.d1 * ((z0 * y.g0 + z1 * y.g1) + z2 * y.g2);
    u9 = u9 + d.d2 * ((x0 * z.g0 + x1 * z.g1) + x2 * z.g2);
  }

  sums[0] = u0, sums[1] = u1, sums[2] = u2, sums[3] = u3, sums[4] = u4;
  sums[5] = u5, sums[6] = u6, sums[7] = u7, sums[8] = u8, sums[9] = u9;
}
