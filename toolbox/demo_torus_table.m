function demo_torus_table ()
% DEMO_TORUS_TABLE  The ten mass properties of a torus mesh beside the smooth torus's.
%
% Prints them with their names and units, and how far the mesh's volume
% falls short of the smooth torus's.
  R = 2;      % distance from the axis to the tube's centre, in metres
  r = 0.5;    % radius of the tube, in metres
  [V, F] = torus_mesh (R, r, 192, 96);
  m = mass_properties (V, F);

  volume = 2 * pi^2 * R * r^2;
  Ixx = volume * (R^2/2 + 5*r^2/8);
  Izz = volume * (R^2 + 3*r^2/4);
  analytic = [volume; 0; 0; 0; Ixx; Ixx; Izz; 0; 0; 0];
  names = {'volume', 'centroid x', 'centroid y', 'centroid z', ...
           'Ixx', 'Iyy', 'Izz', 'Ixy', 'Iyz', 'Izx'};
  units = {'m^3', 'm', 'm', 'm', 'm^5', 'm^5', 'm^5', 'm^5', 'm^5', 'm^5'};

  fprintf ('Torus R = %g m, r = %g m, as %d triangles; unit density\n\n', R, r, size (F, 1));
  fprintf ('  %-11s %-5s %22s %22s\n', 'entry', 'unit', 'mesh', 'smooth torus');
  for k = 1:10
    fprintf ('  %-11s %-5s %22.15g %22.15g\n', names{k}, units{k}, m(k), analytic(k));
  end
  % A polygon of n sides inscribed in a circle misses (2*pi/n)^2/6 of its area.
  shortfall = (2*pi/96)^2/6 + (2*pi/192)^2/6;
  fprintf ('\nThe mesh is inscribed in the smooth torus, so its volume falls short\n');
  fprintf ('by about %.1e relatively: here %.1e.\n', shortfall, 1 - m(1) / volume);
end
