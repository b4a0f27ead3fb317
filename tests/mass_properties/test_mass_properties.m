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

%% The vertex-and-face form gives the corner form's bits, from a range as
%% well, with extra vertex columns ignored.
same_bits = @(a, b) isequal (typecast (a, 'uint64'), typecast (b, 'uint64'));
assert (same_bits (mass_properties (V, F), m));
assert (same_bits (mass_properties ([V, V(:,1)], F), m));
line = [0 0 0; 1 0 0; 2 0 0];
assert (mass_properties (line, 1:3), mass_properties (line(1,:), line(2,:), line(3,:)));

%% Far from the origin for its size the module warns of cancellation, and
%% its result keeps its bits; near the origin it says nothing.
cube = [0 0 0; 1 0 0; 0 1 0; 1 1 0; 0 0 1; 1 0 1; 0 1 1; 1 1 1];
faces = [1 5 7; 1 7 3; 2 4 8; 2 8 6; 1 2 6; 1 6 5; 3 7 8; 3 8 4; 1 3 4; 1 4 2; 5 6 8; 5 8 7];
lastwarn ('', '');
near = mass_properties (cube, faces);
[~, id] = lastwarn ();
assert (id, '');
far = mass_properties (cube + 1e6, faces);
[message, id] = lastwarn ();
assert (id, 'MATLAB:mexcpp:cancellation');
assert (! isempty (strfind (message, 'far from the origin for its size')));
assert (far(5) < 0);  % Ixx, exactly as computed: its digits are gone
assert (same_bits (mass_properties (cube(faces(:,1),:) + 1e6, cube(faces(:,2),:) + 1e6, cube(faces(:,3),:) + 1e6), far));

%% Errors, in the order the checks run.
prefix = 'mass_properties: ';
nargin_message = [prefix 'mass_properties requires 3 input arguments (P0, P1, P2) or 2 (V, F)'];
type_message = [prefix 'P0, P1 and P2 must be real double matrices.'];
dims_message = [prefix 'Dimensions of matices do not match.'];
columns_message = [prefix 'All matrices must have at least 3 columns.'];
index_message = [prefix 'Vertex indices must be whole numbers from 1 to the number of rows of V.'];
expect_error (@() mass_properties (P0), 'MATLAB:mexcpp:nargin', nargin_message);
expect_error (@() mass_properties (P0, P1, P2, P2), 'MATLAB:mexcpp:nargin', nargin_message);
expect_error (@() mass_properties (single (P0), P1, P2), 'MATLAB:mexcpp:type', type_message);
expect_error (@() mass_properties (P0, complex (P1), P2), 'MATLAB:mexcpp:type', type_message);
expect_error (@() mass_properties (P0, P1, sparse (P2)), 'MATLAB:mexcpp:type', type_message);
expect_error (@() mass_properties (P0, cat (3, P1, P1), P2), 'MATLAB:matchdims', [prefix 'P1 must be a 2-D matrix.']);
expect_error (@() mass_properties (P0, P1(2:end,:), P2), 'MATLAB:matchdims', dims_message);
expect_error (@() mass_properties (P0, [P1, P1(:,1)], P2), 'MATLAB:matchdims', dims_message);
expect_error (@() mass_properties (P0, P1, P2(2:end,:)), 'MATLAB:matchdims', dims_message);
expect_error (@() mass_properties (P0(:,1:2), P1(:,1:2), P2(:,1:2)), 'MATLAB:matchdims', columns_message);
expect_error (@() mass_properties (V, int32 (F)), 'MATLAB:mexcpp:type', [prefix 'V and F must be real double matrices.']);
expect_error (@() mass_properties (V, [F, F(:,1)]), 'MATLAB:matchdims', ...
              [prefix 'F must list triangles: one row of 3 vertex numbers each.']);
for bad = [0, rows(V) + 1, 2.5, NaN, Inf]
  G = F;
  G(end,2) = bad;
  expect_error (@() mass_properties (V, G), 'MATLAB:mexcpp:index', index_message);
end
try
  [a, b] = mass_properties (P0, P1, P2);
  error ('two outputs were accepted');
catch err
  assert (err.identifier, 'MATLAB:mexcpp:nargout');
end
