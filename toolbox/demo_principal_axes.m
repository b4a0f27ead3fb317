function [V, F, m, moments, principalAxes] = demo_principal_axes ()
% DEMO_PRINCIPAL_AXES  Principal moments and axes of a tilted elliptic torus beside the analytic values.
%
% The torus is stretched 1.5 times along x, tilted and moved off the origin.
% Prints its inertia tensor about the centroid (inertia_tensor), then its
% principal moments and axes (principal_inertia) beside the moments of the
% smooth solid and the angles to its own axes. Returns the mesh, its mass
% properties, and the principal moments and axes (columns, in ascending
% order of moment).
  [V, F, R, r, s, rotation, offset] = elliptic_torus_mesh (128, 64);

  m = mass_properties (V, F);
  [moments, principalAxes] = principal_inertia (m);

  % The smooth solid: the torus's second moments about its centre are
  % a = volume (R^2/2 + 3 r^2/8) along x and y and b = volume r^2 / 4 along z;
  % stretching x by s scales the volume by s and the x moment by s^3.
  volume = 2 * pi^2 * R * r^2;
  a = volume * (R^2/2 + 3*r^2/8);
  b = volume * r^2 / 4;
  analytic = s * [a + b; s^2*a + b; s^2*a + a];

  fprintf ('Elliptic torus (x stretched by %g), tilted and moved; centroid (%.6f, %.6f, %.6f)\n', ...
           s, m(2), m(3), m(4));
  fprintf ('  moved by (%g, %g, %g)\n\n', offset);
  fprintf ('  inertia tensor about the centroid (m^5)\n');
  fprintf ('    %14.8f %14.8f %14.8f\n', inertia_tensor (m)');
  fprintf ('\n  %-9s %18s %18s   %s\n', 'principal', 'moment (m^5)', 'smooth solid', ...
           'axis, and its angle to the tilted body axis');
  for k = 1:3
    fprintf ('  %-9d %18.12g %18.12g   (%+.6f, %+.6f, %+.6f)  %.1e rad\n', k, moments(k), ...
             analytic(k), principalAxes(:,k), angleBetweenLines (principalAxes(:,k), rotation(:,k)));
  end
end

% The angle between two lines through the origin, accurate when it is tiny.
function angle = angleBetweenLines (u, v)
  angle = atan2 (norm (cross (u, v)), abs (u' * v));
end
