function demo_jacobian ()
% DEMO_JACOBIAN  A first-order prediction from the Jacobian beside the values recomputed.
%
% Pushes the surface of a tilted torus outwards a little along its vertex
% normals, more on one side than on the other, and prints the mass properties
% predicted from the derivatives mass_properties_jacobian returns beside the
% values recomputed from the moved mesh.
%
% Run from the repository with the built modules on the path, for example
%   addpath build/release/octave; addpath toolbox; demo_jacobian

  R = 2;      % distance from the axis to the tube's centre, in metres
  r = 0.5;    % radius of the tube, in metres
  [V, F] = torus_mesh (R, r, 96, 48);
  % Swell the side facing +x+y most and the opposite side not at all: a
  % weight from 0 to 1 per vertex, taken before the torus is tilted 30 degrees
  % about the x axis and moved off the origin.
  weight = ((1 + (V(:,1) + V(:,2)) / (sqrt (2) * (R + r))) / 2) .^ 2;
  tilt = [1, 0, 0; 0, cosd(30), -sind(30); 0, sind(30), cosd(30)];
  V = V * tilt' + [0.5, -0.25, 1];
  % One outward unit direction per vertex: the area-weighted vertex normals.
  N = vertex_normals (V, F);

  [m, ~, D] = mass_properties_jacobian (V, F, N);

  % Column v of D is the rate of change of the ten quantities when vertex v
  % alone moves along N(v,:), per metre. Moving vertex v by t * weight(v)
  % along its direction changes them, to first order, by D * weight * t.
  t = 0.01;
  predicted = m + D * weight * t;
  moved = V + t * weight .* N;
  recomputed = mass_properties_jacobian (moved, F);

  names = {'volume', 'centroid x', 'centroid y', 'centroid z', ...
           'Ixx', 'Iyy', 'Izz', 'Ixy', 'Iyz', 'Izx'};
  units = {'m^3', 'm', 'm', 'm', 'm^5', 'm^5', 'm^5', 'm^5', 'm^5', 'm^5'};
  fprintf ('Torus R = %g m, r = %g m, as %d triangles, tilted and off the origin;\n', R, r, size (F, 1));
  fprintf ('its vertices moved outwards by up to %g m, most on one side\n\n', t);
  fprintf ('  %-11s %-5s %17s %17s %17s %10s\n', 'entry', 'unit', 'before', ...
           'first-order guess', 'recomputed', 'guess off');
  for k = 1:10
    fprintf ('  %-11s %-5s %17.10f %17.10f %17.10f %10.1e\n', names{k}, units{k}, ...
             m(k), predicted(k), recomputed(k), predicted(k) - recomputed(k));
  end
  fprintf ('\nThe guess misses by terms of order t^2: halving t would quarter the misses,\n');
  fprintf ('while the changes themselves only halve.\n');
end
