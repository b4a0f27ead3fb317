function [moments, axes] = principal_inertia (m, tol)
% PRINCIPAL_INERTIA  Principal moments and axes of inertia, in a fixed right-handed frame.
%
%   [moments, axes] = principal_inertia (m)
%   [moments, axes] = principal_inertia (m, tol)
%
%   Input: m, the 10 x 1 mass properties from MASS_PROPERTIES or
%   MASS_PROPERTIES_JACOBIAN. tol, a relative tolerance under which two
%   moments count as repeated (below); sqrt (eps), about 1.5e-8, when not
%   given or empty.
%
%   Outputs:
%     moments  3 x 1  the eigenvalues of INERTIA_TENSOR (m), in ascending
%                     order, in L^5 at unit density
%     axes     3 x 3  the principal axes as orthonormal columns, axes(:,k)
%                     the axis of moments(k); det (axes) = +1, so the frame
%                     is right-handed and axes' takes body coordinates to
%                     these axes: inertia_tensor (m) = axes*diag (moments)*axes'
%
%   Signs: the tensor fixes an axis only up to its sign, so a convention
%   fixes it here. axes(:,1) and axes(:,2) each have their component of
%   largest magnitude positive (the first of them, on a tie), and
%   axes(:,3) = cross (axes(:,1), axes(:,2)). The same input always gives the
%   same axes.
%
%   Repeated moments: when a moment lies within tol * max (abs (moments)) of
%   the next, every direction in the plane of their axes is a principal axis,
%   and an eigensolver's pick among them follows rounding noise. The two are
%   then grouped, and their axes no longer come from the eigensolver: with n
%   the remaining axis (signed as above), the first of the pair is the
%   coordinate axis (x, y or z, the first of them on a tie) at the largest
%   angle to n, projected onto the plane and normalised, and the second
%   completes the right-handed frame. A body with an axis of symmetry along
%   z thus gets x and y in the plane. When all three moments are grouped
%   (a sphere, a cube, an empty tensor) the axes are eye (3). The moments are
%   returned as computed, grouped or not. Moments further apart than tol get
%   the eigensolver's axes, which are then accurate to about the relative
%   error of m over the relative gap: 1e-8 radians at worst for m exact to
%   rounding. tol = 0 groups only exactly equal moments.
%
%   A mesh of zero volume gives NaN or infinite entries in m; then moments
%   and axes are all NaN.
%
%   Errors (identifier: message):
%     inertia_tensor:input     inertia_tensor: m must be a real vector of 10 mass properties
%     principal_inertia:input  principal_inertia: tol must be a real scalar of at least 0
%
%   Example: a box of sides 1, 2 and 3 along x, y and z has principal moments
%   5/2, 10/2 and 13/2 about the z, y and x axes:
%     V = [0 0 0; 1 0 0; 0 1 0; 1 1 0; 0 0 1; 1 0 1; 0 1 1; 1 1 1] .* [1 2 3];
%     F = [1 5 7; 1 7 3; 2 4 8; 2 8 6; 1 2 6; 1 6 5;
%          3 7 8; 3 8 4; 1 3 4; 1 4 2; 5 6 8; 5 8 7];
%     [moments, axes] = principal_inertia (mass_properties (V(F(:,1),:), V(F(:,2),:), V(F(:,3),:)))
%
%   See also INERTIA_TENSOR, MASS_PROPERTIES, MASS_PROPERTIES_JACOBIAN,
%   IS_CLOSED_MESH, VERTEX_NORMALS.

  narginchk (1, 2);
  if (nargin < 2 || isempty (tol))
    tol = sqrt (eps);
  elseif (~(isfloat (tol) && isreal (tol) && isscalar (tol) && tol >= 0))
    error ('principal_inertia:input', 'principal_inertia: tol must be a real scalar of at least 0');
  end
  T = inertia_tensor (m);
  if (~all (isfinite (T(:))))
    moments = NaN (3, 1);
    axes = NaN (3, 3);
    return;
  end

  % T is exactly symmetric, so eig takes its symmetric path: real moments and
  % orthonormal axes. The sort makes the order a property of this function.
  [vectors, values] = eig (double (T));
  [moments, order] = sort (diag (values));
  vectors = vectors(:, order);

  limit = tol * max (abs (moments));
  firstPairRepeated = moments(2) - moments(1) <= limit;
  secondPairRepeated = moments(3) - moments(2) <= limit;
  if (firstPairRepeated && secondPairRepeated)
    axes = eye (3);
  elseif (firstPairRepeated)
    n = withLargestComponentPositive (vectors(:,3));
    u = inPlaneAxis (n);
    axes = [u, cross(n, u), n];
  elseif (secondPairRepeated)
    n = withLargestComponentPositive (vectors(:,1));
    u = inPlaneAxis (n);
    axes = [n, u, cross(n, u)];
  else
    a = withLargestComponentPositive (vectors(:,1));
    b = withLargestComponentPositive (vectors(:,2));
    axes = [a, b, cross(a, b)];
  end
end

function v = withLargestComponentPositive (v)
  [~, k] = max (abs (v));
  if (v(k) < 0)
    v = -v;
  end
end

% The coordinate axis at the largest angle to the unit vector n, projected
% onto the plane normal to n: at least sqrt (2/3) long before normalising.
function u = inPlaneAxis (n)
  [~, k] = min (abs (n));
  u = -n(k) * n;
  u(k) = u(k) + 1;
  u = u / norm (u);
end

%!shared boxCorners, boxFaces, massProperties
%! boxCorners = [0 0 0; 1 0 0; 0 1 0; 1 1 0; 0 0 1; 1 0 1; 0 1 1; 1 1 1] - 0.5;
%! boxFaces = [1 5 7; 1 7 3; 2 4 8; 2 8 6; 1 2 6; 1 6 5; 3 7 8; 3 8 4; 1 3 4; 1 4 2; 5 6 8; 5 8 7];
%! massProperties = @(V) mass_properties (V(boxFaces(:,1),:), V(boxFaces(:,2),:), V(boxFaces(:,3),:));
%!function Q = rotation (degreesX, degreesY, degreesZ)
%!  c = cosd ([degreesX degreesY degreesZ]);
%!  s = sind ([degreesX degreesY degreesZ]);
%!  Q = [c(3) -s(3) 0; s(3) c(3) 0; 0 0 1] * [c(2) 0 s(2); 0 1 0; -s(2) 0 c(2)] ...
%!      * [1 0 0; 0 c(1) -s(1); 0 s(1) c(1)];
%!endfunction
%!function checkFrame (moments, axes, m)
%!  assert (issorted (moments));
%!  assert (axes' * axes, eye (3), 1e-14);
%!  assert (det (axes), 1, 1e-14);
%!  assert (inertia_tensor (m) * axes, axes * diag (moments), 1e-13 * max (abs (moments)));
%!endfunction
%!test
%! % A box of sides 1, 2, 3, turned and moved: the moments of the box
%! % (V/12 times the sum of the other two sides squared) about its own axes,
%! % z, y, x in ascending order.
%! Q = rotation (30, -50, 110);
%! m = massProperties (boxCorners .* [1 2 3] * Q' + [4 -2 7]);
%! [moments, axes] = principal_inertia (m);
%! assert (moments, [5; 10; 13] / 2, -1e-12);
%! assert (abs (axes' * Q(:, [3 2 1])), eye (3), 1e-12);
%! checkFrame (moments, axes, m);
%!test
%! % The sign convention, on tensors whose axes are the coordinate axes.
%! [moments, axes] = principal_inertia ([1 0 0 0 1 2 3 0 0 0]);
%! assert (moments, [1; 2; 3]);
%! assert (axes, eye (3));
%! [moments, axes] = principal_inertia ([1 0 0 0 3 2 1 0 0 0]);
%! assert (moments, [1; 2; 3]);
%! assert (axes, [0 0 -1; 0 1 0; 1 0 0]);
%!test
%! % Same input, same axes; a rounding-level change of the input moves the
%! % axes by no more than rounding, with no sign flips.
%! Q = rotation (10, 20, 30);
%! m = massProperties (boxCorners .* [1 2 3] * Q');
%! [~, axes] = principal_inertia (m);
%! [~, again] = principal_inertia (m);
%! assert (isequal (again, axes));
%! [~, nearby] = principal_inertia (m .* (1 + eps * [0; 0; 0; 0; 1; -2; 1; 3; -1; 2]));
%! assert (nearby, axes, 1e-13);
%! for k = 1:2
%!   [~, largest] = max (abs (axes(:,k)));
%!   assert (axes(largest,k) > 0);
%! end
%!test
%! % A square box, 2 by 2 by 1, has a repeated pair of moments. Turning it
%! % about its own short axis leaves the tensor the same up to rounding, so
%! % the axes come out the same whatever an eigensolver makes of the plane;
%! % the distinct axis is the box's short one.
%! Q = rotation (25, 35, -70);
%! expected = [];
%! for spin = [0 17 45 90 133]
%!   m = massProperties (boxCorners .* [2 2 1] * rotation (0, 0, spin)' * Q');
%!   [moments, axes] = principal_inertia (m);
%!   assert (moments, [5; 5; 8] / 3, 1e-13);
%!   checkFrame (moments, axes, m);
%!   assert (abs (Q(:,3)' * axes(:,3)), 1, 1e-13);
%!   if (isempty (expected))
%!     expected = axes;
%!   end
%!   assert (axes, expected, 1e-12);
%! end
%!test
%! % The pair may be the upper one (a long square rod), and the plane's
%! % first axis is the coordinate axis furthest from the distinct one.
%! [moments, axes] = principal_inertia ([1 0 0 0 5 5 2 0 0 0]);
%! assert (moments, [2; 5; 5]);
%! assert (axes, [0 1 0; 0 0 1; 1 0 0]);
%! [~, axes] = principal_inertia ([1 0 0 0 2 5 5 0 0 0]);
%! assert (axes, eye (3));
%! [~, axes] = principal_inertia ([1 0 0 0 5 2 5 0 0 0]);
%! assert (axes, [0 1 0; 1 0 0; 0 0 -1]);
%!test
%! % A cube turned anyhow: three equal moments, the coordinate axes.
%! m = massProperties (boxCorners * rotation (12, 34, 56)');
%! [moments, axes] = principal_inertia (m);
%! assert (moments, [1; 1; 1] / 6, 1e-15);
%! assert (axes, eye (3));
%!test
%! % tol decides what counts as repeated.
%! m = [1 0 0 0 1 1 + 1e-10 2 0 0 0];
%! [~, grouped] = principal_inertia (m);
%! [~, apart] = principal_inertia (m, 1e-12);
%! assert (grouped, eye (3));
%! assert (apart, eye (3));
%! m = [1 0 0 0 1 + 1e-10 1 2 0 0 0];
%! [moments, grouped] = principal_inertia (m);
%! [~, apart] = principal_inertia (m, 0);
%! assert (moments, [1; 1 + 1e-10; 2]);
%! assert (grouped, eye (3));
%! assert (apart, [0 1 0; 1 0 0; 0 0 -1]);
%!test
%! % An empty mesh: volume 0 and NaN elsewhere.
%! [moments, axes] = principal_inertia (mass_properties (zeros (0, 3), zeros (0, 3), zeros (0, 3)));
%! assert (moments, NaN (3, 1));
%! assert (axes, NaN (3, 3));
%!error <tol must be a real scalar of at least 0> principal_inertia ((1:10)', -1)
%!error <tol must be a real scalar of at least 0> principal_inertia ((1:10)', [1 2])
%!error <m must be a real vector of 10 mass properties> principal_inertia (ones (3))
