% MESHPROPS_DEMO  The mass properties of a torus, computed from its triangle mesh and
% printed beside the analytic values of the smooth solid.
%
% Run from the repository with the built modules on the path, for example
%   addpath build/release/octave; addpath toolbox; meshprops_demo

R = 2;      % distance from the axis to the tube's centre, in metres
r = 0.5;    % radius of the tube, in metres
[V, F] = torus_mesh (R, r, 192, 96);
P0 = V(F(:,1),:);
P1 = V(F(:,2),:);
P2 = V(F(:,3),:);

m = mass_properties (P0, P1, P2);

volume = 2 * pi^2 * R * r^2;
Ixx = volume * (R^2/2 + 5*r^2/8);
Izz = volume * (R^2 + 3*r^2/4);
analytic = [volume; 0; 0; 0; Ixx; Ixx; Izz; 0; 0; 0];
names = {'volume', 'centroid x', 'centroid y', 'centroid z', ...
         'Ixx', 'Iyy', 'Izz', 'Ixy', 'Iyz', 'Izx'};
units = {'m^3', 'm', 'm', 'm', 'm^5', 'm^5', 'm^5', 'm^5', 'm^5', 'm^5'};

printf ('Torus R = %g m, r = %g m, as %d triangles; unit density\n\n', R, r, rows (F));
printf ('  %-11s %-5s %22s %22s\n', 'entry', 'unit', 'mesh', 'smooth torus');
for k = 1:10
  printf ('  %-11s %-5s %22.15g %22.15g\n', names{k}, units{k}, m(k), analytic(k));
end
% Each polygon of n sides inscribed in a circle misses (2*pi/n)^2/6 of its area.
shortfall = (2*pi/96)^2/6 + (2*pi/192)^2/6;
printf ('\nThe mesh is inscribed in the smooth torus, so its volume falls short\n');
printf ('by about %.1e relatively: here %.1e.\n', shortfall, 1 - m(1) / volume);

printf ('\n');
demo_jacobian ();
