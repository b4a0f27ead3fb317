% mass_properties_jacobian called from Octave code, as a user calls it.

addpath (fullfile (fileparts (mfilename ('fullpath')), '..', '..', 'toolbox'));

%% A torus with every vertex used, each vertex nudged so that no symmetry can
%% hide a misplaced column, and a different direction for every vertex.
[V, F] = torus_mesh (2, 0.7, 12, 8);
nv = rows (V);
V = V + 0.02 * sin ((1:nv)' * [1.3, 2.1, 3.7]);
N = cos ((1:nv)' * [0.7, 1.1, 1.9]);
corner = @(V, k) V(F(:,k),:);
massOf = @(V) mass_properties (corner (V, 1), corner (V, 2), corner (V, 3));

[m, J, D] = mass_properties_jacobian (corner (V, 1), corner (V, 2), corner (V, 3), F, N);
assert (size (m), [10 1]);
assert (size (J), [10 3*nv]);
assert (size (D), [10 nv]);

%% Output 1 is the mass properties, which mass_properties forms from the same
%% integrals in another order: they agree to rounding.
assert (m, massOf (V), 1e-12);

%% Column 3(v-1) + c of output 2 is the derivative along coordinate c of vertex
%% v. Central differences at h = 1e-5 agree with it to about 1e-9 of a row's
%% largest entry at best: the inertia is a difference of larger second
%% moments, whose rounding divided by h dominates. The bound allows 1e-8.
h = 1e-5;
differences = zeros (10, 3*nv);
for j = 1:3*nv
  v = ceil (j / 3);
  c = j - 3 * (v - 1);
  up = V;
  up(v,c) += h;
  down = V;
  down(v,c) -= h;
  differences(:,j) = (massOf (up) - massOf (down)) / (up(v,c) - down(v,c));
end
scale = max (abs (J), [], 2);
assert (all (scale > 0.01));
assert (abs (J - differences) <= 1e-8 * scale);

%% Output 3 is each vertex's three columns contracted with its row of N.
assert (D, J(:,1:3:end) .* N(:,1)' + J(:,2:3:end) .* N(:,2)' + J(:,3:3:end) .* N(:,3)');

%% Every number of outputs returns what was asked for, with the same values.
mass_properties_jacobian (corner (V, 1), corner (V, 2), corner (V, 3), F, N);
assert (ans, m);
m1 = mass_properties_jacobian (corner (V, 1), corner (V, 2), corner (V, 3), F, N);
assert (m1, m);
[m2, J2] = mass_properties_jacobian (corner (V, 1), corner (V, 2), corner (V, 3), F, N);
assert (m2, m);
assert (J2, J);

%% The vertex-and-face forms give the five-argument form's bits.
same_bits = @(a, b) isequal (size (a), size (b)) && isequal (typecast (a(:), 'uint64'), typecast (b(:), 'uint64'));
[mi, Ji, Di] = mass_properties_jacobian (V, F, N);
assert (same_bits (mi, m) && same_bits (Ji, J) && same_bits (Di, D));
[mi, Ji] = mass_properties_jacobian (V, F);
assert (same_bits (mi, m) && same_bits (Ji, J));

%% Moving every vertex along x moves only the centroid's x, at unit rate; a
%% vertex that no triangle names gets zero columns.
along_x = repmat ([1, 0, 0], nv + 1, 1);
[~, J_shift, D_shift] = mass_properties_jacobian (corner (V, 1), corner (V, 2), corner (V, 3), F, along_x);
assert (sum (D_shift, 2), [0; 1; 0; 0; 0; 0; 0; 0; 0; 0], 1e-12);
assert (J_shift(:,end-2:end), zeros (10, 3));
assert (D_shift(:,end), zeros (10, 1));

%% No triangles: the volume is +0 and everything divided by it NaN, no error.
[m0, J0, D0] = mass_properties_jacobian (zeros (0, 3), zeros (0, 3), zeros (0, 3), zeros (0, 3), ones (2, 3));
assert (size (J0), [10 6]);
assert (size (D0), [10 2]);
for M = {m0, J0, D0}
  assert (M{1}(1,:), zeros (1, columns (M{1})));
  assert (all (isnan (M{1}(2:end,:))(:)));
end

%% Errors, in the order the checks run.
P0 = corner (V, 1); P1 = corner (V, 2); P2 = corner (V, 3);
prefix = 'mass_properties_jacobian: ';
nargin_message = [prefix 'mass_properties_jacobian requires 5 input arguments (P0, P1, P2, F, N), 3 (V, F, N) or 2 (V, F)'];
type_message = [prefix 'P0, P1, P2, F and N must be real double matrices.'];
columns_message = [prefix 'All matrices must have 3 columns.'];
dims_message = [prefix 'Dimensions of matices do not match.'];
index_message = [prefix 'Vertex indices must be whole numbers from 1 to the number of rows of N.'];
expect_error (@() mass_properties_jacobian (P0, P1, P2, F), 'MATLAB:mexcpp:nargin', nargin_message);
expect_error (@() mass_properties_jacobian (P0), 'MATLAB:mexcpp:nargin', nargin_message);
expect_error (@() mass_properties_jacobian (P0, P1, P2, F, N, N), 'MATLAB:mexcpp:nargin', nargin_message);
expect_error (@() mass_properties_jacobian (single (P0), P1, P2, F, N), 'MATLAB:mexcpp:type', type_message);
expect_error (@() mass_properties_jacobian (P0, P1, P2, int32 (F), N), 'MATLAB:mexcpp:type', type_message);
expect_error (@() mass_properties_jacobian (P0, P1, P2, sparse (F), N), 'MATLAB:mexcpp:type', type_message);
expect_error (@() mass_properties_jacobian (P0, P1, P2, F, complex (N)), 'MATLAB:mexcpp:type', type_message);
expect_error (@() mass_properties_jacobian (P0(:,1:2), P1(2:end,:), P2, F, N), 'MATLAB:matchdims', columns_message);
expect_error (@() mass_properties_jacobian (P0, P1, P2, F, [N, N(:,1)]), 'MATLAB:matchdims', columns_message);
expect_error (@() mass_properties_jacobian (P0, P1, P2(2:end,:), F, N), 'MATLAB:matchdims', dims_message);
expect_error (@() mass_properties_jacobian (P0, P1, P2, F(2:end,:), zeros (0, 3)), 'MATLAB:matchdims', dims_message);
for bad = [0, nv + 1, 2.5, NaN, -Inf]
  G = F;
  G(end,end) = bad;
  expect_error (@() mass_properties_jacobian (P0, P1, P2, G, N), 'MATLAB:mexcpp:index', index_message);
end
expect_error (@() mass_properties_jacobian (V, F, N(2:end,:)), 'MATLAB:matchdims', dims_message);
expect_error (@() mass_properties_jacobian (cat (3, V, V), F), 'MATLAB:matchdims', [prefix 'V must be a 2-D matrix.']);
G = F;
G(1) = nv + 1;
expect_error (@() mass_properties_jacobian (V, G), 'MATLAB:mexcpp:index', ...
              [prefix 'Vertex indices must be whole numbers from 1 to the number of rows of V.']);
try
  [a, b, c] = mass_properties_jacobian (V, F);
  error ('D was returned without N');
catch err
  assert (err.identifier, 'MATLAB:mexcpp:nargin');
end
try
  [a, b, c, d] = mass_properties_jacobian (P0, P1, P2, F, N);
  error ('four outputs were accepted');
catch err
  assert (err.identifier, 'MATLAB:mexcpp:nargout');
end
