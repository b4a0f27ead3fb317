function T = inertia_tensor (m)
% INERTIA_TENSOR  The 3 x 3 inertia tensor about the centroid, from the mass properties.
%
%   T = inertia_tensor (m)
%
%   Input: m, the 10 x 1 mass properties from MASS_PROPERTIES or
%   MASS_PROPERTIES_JACOBIAN (volume, cx, cy, cz, Ixx, Iyy, Izz, Ixy, Iyz,
%   Izx); a row of 10 is taken as well.
%
%   Output: the symmetric tensor
%     T = [Ixx Ixy Izx; Ixy Iyy Iyz; Izx Iyz Izz]
%   at unit density, in L^5 for coordinates in L. Entries 8 to 10 of m already
%   carry the tensor's minus sign (Ixy is minus the integral of
%   (x-cx)(y-cy)), so they are placed as they are. T*w is the angular momentum
%   of the solid spinning about its centroid at angular velocity w, and
%   w'*T*w/2 its kinetic energy.
%
%   Errors (identifier: message):
%     inertia_tensor:input  inertia_tensor: m must be a real vector of 10 mass properties
%
%   Example: the unit cube has T = eye (3) / 6:
%     V = [0 0 0; 1 0 0; 0 1 0; 1 1 0; 0 0 1; 1 0 1; 0 1 1; 1 1 1];
%     F = [1 5 7; 1 7 3; 2 4 8; 2 8 6; 1 2 6; 1 6 5;
%          3 7 8; 3 8 4; 1 3 4; 1 4 2; 5 6 8; 5 8 7];
%     T = inertia_tensor (mass_properties (V(F(:,1),:), V(F(:,2),:), V(F(:,3),:)))
%
%   See also PRINCIPAL_INERTIA, MASS_PROPERTIES, MASS_PROPERTIES_JACOBIAN,
%   IS_CLOSED_MESH, VERTEX_NORMALS.

  narginchk (1, 1);
  if (~(isfloat (m) && isreal (m) && isvector (m) && numel (m) == 10))
    error ('inertia_tensor:input', 'inertia_tensor: m must be a real vector of 10 mass properties');
  end
  T = [m(5) m(8) m(10); m(8) m(6) m(9); m(10) m(9) m(7)];
end

%!test
%! % A box of sides 1, 2, 3 along x, y, z, turned by 40 degrees about z and moved: the
%! % tensor is R * diag (Ixx, Iyy, Izz) * R' with the box's own moments.
%! V = [0 0 0; 1 0 0; 0 1 0; 1 1 0; 0 0 1; 1 0 1; 0 1 1; 1 1 1] .* [1 2 3];
%! F = [1 5 7; 1 7 3; 2 4 8; 2 8 6; 1 2 6; 1 6 5; 3 7 8; 3 8 4; 1 3 4; 1 4 2; 5 6 8; 5 8 7];
%! R = [cosd(40) -sind(40) 0; sind(40) cosd(40) 0; 0 0 1];
%! V = V * R' + [3 -1 2];
%! T = inertia_tensor (mass_properties (V(F(:,1),:), V(F(:,2),:), V(F(:,3),:)));
%! assert (T, R * diag ([13 10 5] / 2) * R', 1e-13);
%! assert (isequal (T, T'));
%!test
%! % Each of the ten entries lands in its own place, row or column input.
%! expected = [5 8 10; 8 6 9; 10 9 7];
%! assert (inertia_tensor ((1:10)'), expected);
%! assert (inertia_tensor (1:10), expected);
%!error <m must be a real vector of 10 mass properties> inertia_tensor (ones (9, 1))
%!error <m must be a real vector of 10 mass properties> inertia_tensor (ones (10, 2))
%!error <m must be a real vector of 10 mass properties> inertia_tensor (int32 (1:10))
%!error <m must be a real vector of 10 mass properties> inertia_tensor (complex (1:10))
