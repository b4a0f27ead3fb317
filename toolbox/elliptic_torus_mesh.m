function [V, F, R, r, s, rotation, offset] = elliptic_torus_mesh (nMajor, nMinor)
% ELLIPTIC_TORUS_MESH  The demo's solid: a stretched torus, turned and moved off the origin.
%
%   [V, F, R, r, s, rotation, offset] = elliptic_torus_mesh (nMajor, nMinor)
%
% A torus (R = 2, r = 0.5) stretched by s = 1.5 along x, turned by `rotation`
% (30 degrees about x, then 20 about z) and moved by `offset`, as a closed
% outward mesh of 2*nMajor*nMinor triangles.
  R = 2; r = 0.5; s = 1.5;
  [V, F] = torus_mesh (R, r, nMajor, nMinor);
  V(:,1) = s * V(:,1);
  rotation = rotationZ (20) * rotationX (30);
  offset = [0.5, -0.25, 1];
  V = V * rotation' + offset;
end

function Q = rotationX (degrees)
  Q = [1, 0, 0; 0, cosd(degrees), -sind(degrees); 0, sind(degrees), cosd(degrees)];
end

function Q = rotationZ (degrees)
  Q = [cosd(degrees), -sind(degrees), 0; sind(degrees), cosd(degrees), 0; 0, 0, 1];
end
