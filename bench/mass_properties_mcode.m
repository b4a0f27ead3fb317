function m = mass_properties_mcode (P0, P1, P2)
% MASS_PROPERTIES_MCODE  The mass-properties formulas as vectorised m-code, for
% timing the compiled module against what a user could write without it. Sums
% in Octave's own order, so it agrees with mass_properties to rounding only.
  x0 = P0(:,1); y0 = P0(:,2); z0 = P0(:,3);
  x1 = P1(:,1); y1 = P1(:,2); z1 = P1(:,3);
  x2 = P2(:,1); y2 = P2(:,2); z2 = P2(:,3);
  a1 = x1 - x0; b1 = y1 - y0; c1 = z1 - z0;
  a2 = x2 - x0; b2 = y2 - y0; c2 = z2 - z0;
  d0 = b1 .* c2 - b2 .* c1;
  d1 = a2 .* c1 - a1 .* c2;
  d2 = a1 .* b2 - a2 .* b1;
  [f1x, f2x, f3x, g0x, g1x, g2x] = subexpressions (x0, x1, x2);
  [~,   f2y, f3y, g0y, g1y, g2y] = subexpressions (y0, y1, y2);
  [~,   f2z, f3z, g0z, g1z, g2z] = subexpressions (z0, z1, z2);
  S = [sum(d0 .* f1x) / 6;
       sum(d0 .* f2x) / 24; sum(d1 .* f2y) / 24; sum(d2 .* f2z) / 24;
       sum(d0 .* f3x) / 60; sum(d1 .* f3y) / 60; sum(d2 .* f3z) / 60;
       sum(d0 .* (y0 .* g0x + y1 .* g1x + y2 .* g2x)) / 120;
       sum(d1 .* (z0 .* g0y + z1 .* g1y + z2 .* g2y)) / 120;
       sum(d2 .* (x0 .* g0z + x1 .* g1z + x2 .* g2z)) / 120];
  c = S(2:4) / S(1);
  m = [S(1); c;
       (S(6) + S(7)) - (c(2)^2 + c(3)^2) * S(1);
       (S(5) + S(7)) - (c(1)^2 + c(3)^2) * S(1);
       (S(5) + S(6)) - (c(1)^2 + c(2)^2) * S(1);
       -(S(8) - c(1) * S(1) * c(2));
       -(S(9) - c(2) * S(1) * c(3));
       -(S(10) - c(3) * S(1) * c(1))];
end

function [f1, f2, f3, g0, g1, g2] = subexpressions (w0, w1, w2)
  f1 = w0 + w1 + w2;
  t2 = w0 .* w0 + w1 .* (w0 + w1);
  f2 = t2 + w2 .* f1;
  f3 = w0 .* w0 .* w0 + w1 .* t2 + w2 .* f2;
  g0 = f2 + w0 .* (f1 + w0);
  g1 = f2 + w1 .* (f1 + w1);
  g2 = f2 + w2 .* (f1 + w2);
end
