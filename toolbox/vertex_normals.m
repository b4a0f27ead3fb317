function N = vertex_normals (V, F)
% VERTEX_NORMALS  Area-weighted unit normal at each vertex of a triangle mesh.
%
%   N = vertex_normals (V, F)
%
%   Inputs: V, the nV x 3 real double vertex matrix, one (x, y, z) per row;
%   F, the n x 3 matrix of one-based vertex numbers, one triangle per row.
%
%   Output: N, nV x 3. Row k is the sum, over the triangles that name vertex
%   k, of each triangle's normal (P1 - P0) x (P2 - P0), whose length is twice
%   its area, scaled to unit length: the normals of the triangles around the
%   vertex weighted by their areas. On a mesh oriented as MASS_PROPERTIES
%   expects (counter-clockwise seen from outside) the normals point
%   outwards. A vertex that no triangle names, or whose triangles' normals
%   cancel, gets a zero row.
%
%   N has a row for every vertex, as MASS_PROPERTIES_JACOBIAN wants its
%   directions, whose output D then holds the rates of change of the mass
%   properties as each vertex moves out along its normal; D(1,k) is about a
%   third of the area of the triangles around vertex k.
%
%   Errors (identifier: message):
%     vertex_normals:input  vertex_normals: V must be a real double matrix with 3 columns
%     vertex_normals:input  vertex_normals: F must be an n x 3 matrix of vertex numbers from 1 to the number of rows of V
%
%   Example: the unit cube's corners get the normals of the diagonals, tilted
%   by how its faces are split into triangles:
%     V = [0 0 0; 1 0 0; 0 1 0; 1 1 0; 0 0 1; 1 0 1; 0 1 1; 1 1 1];
%     F = [1 5 7; 1 7 3; 2 4 8; 2 8 6; 1 2 6; 1 6 5;
%          3 7 8; 3 8 4; 1 3 4; 1 4 2; 5 6 8; 5 8 7];
%     N = vertex_normals (V, F);
%     [m, J, D] = mass_properties_jacobian (V(F(:,1),:), V(F(:,2),:), V(F(:,3),:), F, N);
%
%   See also MASS_PROPERTIES_JACOBIAN, MASS_PROPERTIES, IS_CLOSED_MESH,
%   INERTIA_TENSOR, PRINCIPAL_INERTIA.

  narginchk (2, 2);
  if (~(isa (V, 'double') && isreal (V) && ismatrix (V) && size (V, 2) == 3))
    error ('vertex_normals:input', 'vertex_normals: V must be a real double matrix with 3 columns');
  end
  vertexCount = size (V, 1);
  if (~(isnumeric (F) && isreal (F) && ismatrix (F) && size (F, 2) == 3 ...
        && all (F(:) >= 1 & F(:) <= vertexCount & F(:) == round (F(:)))))
    error ('vertex_normals:input', ...
           'vertex_normals: F must be an n x 3 matrix of vertex numbers from 1 to the number of rows of V');
  end
  F = double (F);

  P0 = V(F(:,1),:);
  faceNormals = cross (V(F(:,2),:) - P0, V(F(:,3),:) - P0, 2);
  corners = [F(:,1); F(:,2); F(:,3)];
  N = zeros (vertexCount, 3);
  for c = 1:3
    N(:,c) = accumarray (corners, repmat (faceNormals(:,c), 3, 1), [vertexCount, 1]);
  end
  lengths = sqrt (sum (N .^ 2, 2));
  named = lengths > 0;
  N(named,:) = N(named,:) ./ lengths(named);
end

%!test
%! % A regular octahedron: every vertex sees four equal faces symmetrically,
%! % so its normal is its own direction.
%! V = [1 0 0; -1 0 0; 0 1 0; 0 -1 0; 0 0 1; 0 0 -1];
%! F = [1 3 5; 3 2 5; 2 4 5; 4 1 5; 3 1 6; 2 3 6; 4 2 6; 1 4 6];
%! assert (mass_properties (V(F(:,1),:), V(F(:,2),:), V(F(:,3),:))(1) > 0);
%! assert (vertex_normals (V, F), V, eps);
%! assert (vertex_normals (V, F(:, [1 3 2])), -V, eps);
%!test
%! % The weights are the areas: at the shared corner, a triangle of area 2
%! % facing z and one of area 1/2 facing x give (1, 0, 4) / sqrt (17). A
%! % vertex no triangle names gets zeros; each other vertex its one face's
%! % normal.
%! V = [0 0 0; 2 0 0; 0 2 0; 0 1 0; 0 0 1; 7 7 7];
%! F = [1 2 3; 1 4 5];
%! expected = [[1 0 4] / sqrt(17); 0 0 1; 0 0 1; 1 0 0; 1 0 0; 0 0 0];
%! assert (vertex_normals (V, F), expected, eps);
%!function [V, F] = sphereMesh (nAround, nDown)
%!  % Rings of latitude between two poles, counter-clockwise seen from outside.
%!  [i, j] = ndgrid (0:nAround-1, 1:nDown-1);
%!  phi = 2 * pi * i(:) / nAround;
%!  theta = pi * j(:) / nDown;
%!  V = [0 0 1; sin(theta) .* cos(phi), sin(theta) .* sin(phi), cos(theta); 0 0 -1];
%!  last = size (V, 1);
%!  ring = @(i, j) 2 + mod (i, nAround) + nAround * (j - 1);
%!  [i, j] = ndgrid (0:nAround-1, 1:nDown-2);
%!  a = ring (i(:), j(:)); b = ring (i(:), j(:) + 1);
%!  c = ring (i(:) + 1, j(:) + 1); d = ring (i(:) + 1, j(:));
%!  k = (0:nAround-1)';
%!  F = [ones(nAround, 1), ring(k, 1), ring(k + 1, 1);
%!       a, b, c; a, c, d;
%!       ring(k, nDown - 1), last * ones(nAround, 1), ring(k + 1, nDown - 1)];
%!endfunction
%!test
%! % A sphere: the normals approach the radial directions as the mesh is
%! % refined. Typical vertices see a symmetric ring of triangles and their
%! % error falls with the square of the spacing h; the rings by the poles,
%! % split one way, stay within h/4.
%! medians = zeros (1, 2);
%! for level = 1:2
%!   [V, F] = sphereMesh (24 * level, 12 * level);
%!   N = vertex_normals (V, F);
%!   assert (size (N), size (V));
%!   angles = atan2 (sqrt (sum (cross (N, V, 2) .^ 2, 2)), sum (N .* V, 2));
%!   assert (max (angles) < pi / (12 * level) / 4);
%!   medians(level) = median (angles);
%! end
%! assert (medians(1) < 0.02);
%! assert (medians(2) < medians(1) / 3.5);
%!error <V must be a real double matrix with 3 columns> vertex_normals (zeros (3, 2), [1 2 3])
%!error <V must be a real double matrix with 3 columns> vertex_normals (single (eye (3)), [1 2 3])
%!error <F must be an n x 3 matrix of vertex numbers from 1 to the number of rows of V> vertex_normals (eye (3), [1 2 4])
%!error <F must be an n x 3 matrix of vertex numbers from 1 to the number of rows of V> vertex_normals (eye (3), [1 2 1.5])
%!error <F must be an n x 3 matrix of vertex numbers from 1 to the number of rows of V> vertex_normals (eye (3), [1 2])
