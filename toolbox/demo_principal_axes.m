function [V, F, m, axes] = demo_principal_axes ()
% DEMO_PRINCIPAL_AXES  Principal moments and axes of inertia of an elliptic
% torus (stretched 1.5 times along x), tilted and moved off the origin, from
% an eigen-decomposition of the inertia tensor mass_properties returns,
% beside the analytic values. Returns the mesh, its mass properties and the
% principal axes (columns, in ascending order of moment).
  [V, F, R, r, s, rotation, offset] = elliptic_torus_mesh (128, 64);

  m = mass_properties (V(F(:,1),:), V(F(:,2),:), V(F(:,3),:));
  tensor = [m(5) m(8) m(10); m(8) m(6) m(9); m(10) m(9) m(7)];
  [axes, moments] = eig (tensor);
  moments = diag (moments);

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
  fprintf ('  %-9s %18s %18s   %s\n', 'principal', 'moment (m^5)', 'smooth solid', ...
           'axis, and its angle to the tilted body axis');
  for k = 1:3
    fprintf ('  %-9d %18.12g %18.12g   (%+.6f, %+.6f, %+.6f)  %.1e rad\n', k, moments(k), ...
             analytic(k), axes(:,k), angleBetweenLines (axes(:,k), rotation(:,k)));
  end
end

% The angle between two lines through the origin, accurate when it is tiny.
function angle = angleBetweenLines (u, v)
  angle = atan2 (norm (cross (u, v)), abs (u' * v));
end
