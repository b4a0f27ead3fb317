% mass_properties called from Octave code, as a user calls it.

addpath (fullfile (fileparts (mfilename ('fullpath')), '..', '..', 'toolbox'));

%% A finely tessellated torus against its analytic volume and inertia.
R = 2; r = 0.5;
[V, F] = torus_mesh (R, r, 256, 128);
P0 = V(F(:,1),:); P1 = V(F(:,2),:); P2 = V(F(:,3),:);
m = mass_properties (P0, P1, P2);
assert (size (m), [10 1]);

volume = 2 * pi^2 * R * r^2;
inertia = volume * [R^2/2 + 5*r^2/8; R^2/2 + 5*r^2/8; R^2 + 3*r^2/4];
% The inscribed polyhedron misses a sliver of relative size about
% (2*pi/128)^2 / 6 = 4e-4 of the tube.
assert (m(1) < volume);
assert (m(1), volume, -1e-3);
assert (m(2:4), [0; 0; 0], 1e-12);
assert (m(5:7), inertia, -2e-3);
assert (m(8:10), [0; 0; 0], 1e-12);

%% Moving the torus moves its centroid and leaves its central inertia.
offset = [1.5, -2, 0.25];
moved = mass_properties (P0 + offset, P1 + offset, P2 + offset);
assert (moved(1), m(1), -1e-12);
assert (moved(2:4), offset', 1e-12);
assert (moved(5:10), m(5:10), 1e-10);

%% Reversing every triangle negates volume and inertia and keeps the centroid.
reversed = mass_properties (P0, P2, P1);
assert (reversed([1 5:10]), -m([1 5:10]), 1e-12);
assert (reversed(2:4), m(2:4), 1e-12);

%% A fourth column is ignored; an empty mesh gives +0 then NaN.
assert (mass_properties ([P0, P0(:,1)], [P1, P1(:,1)], [P2, P2(:,1)]), m);
empty = mass_properties (zeros (0, 3), zeros (0, 3), zeros (0, 3));
assert (empty(1), 0);
assert (all (isnan (empty(2:10))));

%% A call that asks for no output still answers.
mass_properties (P0, P1, P2);
assert (ans, m);

%% Errors, in the order the checks run.
prefix = 'mass_properties: ';
nargin_message = [prefix 'mass_properties requires 3 input arguments: P0, P1, P2'];
type_message = [prefix 'P0, P1 and P2 must be real double matrices.'];
dims_message = [prefix 'Dimensions of matices do not match.'];
columns_message = [prefix 'All matrices must have at least 3 columns.'];
expect_error (@() mass_properties (P0, P1), 'MATLAB:mexcpp:nargin', nargin_message);
expect_error (@() mass_properties (P0, P1, P2, P2), 'MATLAB:mexcpp:nargin', nargin_message);
expect_error (@() mass_properties (single (P0), P1, P2), 'MATLAB:mexcpp:type', type_message);
expect_error (@() mass_properties (P0, complex (P1), P2), 'MATLAB:mexcpp:type', type_message);
expect_error (@() mass_properties (P0, P1, sparse (P2)), 'MATLAB:mexcpp:type', type_message);
expect_error (@() mass_properties (P0, P1(2:end,:), P2), 'MATLAB:matchdims', dims_message);
expect_error (@() mass_properties (P0, [P1, P1(:,1)], P2), 'MATLAB:matchdims', dims_message);
expect_error (@() mass_properties (P0, P1, P2(2:end,:)), 'MATLAB:matchdims', dims_message);
expect_error (@() mass_properties (P0(:,1:2), P1(:,1:2), P2(:,1:2)), 'MATLAB:matchdims', columns_message);
