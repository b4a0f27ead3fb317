function [V, F] = torus_mesh (R, r, nMajor, nMinor)
% TORUS_MESH  Closed, outward-oriented triangle mesh of a torus around the z axis.
%
%   [V, F] = torus_mesh (R, r, nMajor, nMinor)
%
%   R       distance from the z axis to the centre of the tube
%   r       radius of the tube (r < R)
%   nMajor  number of segments around the z axis
%   nMinor  number of segments around the tube
%
%   V  (nMajor*nMinor) x 3 vertex positions, one (x, y, z) per row
%   F  (2*nMajor*nMinor) x 3 one-based vertex numbers, counter-clockwise seen
%      from outside, so that mass_properties (V(F(:,1),:), V(F(:,2),:), V(F(:,3),:))
%      gives a positive volume.

  [j, i] = meshgrid (0:nMinor-1, 0:nMajor-1);   % i around the axis, j around the tube
  u = 2 * pi * i(:) / nMajor;
  v = 2 * pi * j(:) / nMinor;
  V = [(R + r * cos(v)) .* cos(u), (R + r * cos(v)) .* sin(u), r * sin(v)];

  vertex = @(i, j) mod (i, nMajor) + nMajor * mod (j, nMinor) + 1;
  a = vertex (i(:), j(:));
  b = vertex (i(:) + 1, j(:));
  c = vertex (i(:) + 1, j(:) + 1);
  d = vertex (i(:), j(:) + 1);
  % The first edge runs around the axis and the second around the tube, whose
  % cross product points away from the tube's centre line.
  F = [a, b, c; a, c, d];
end
