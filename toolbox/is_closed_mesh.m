function [closed, edges] = is_closed_mesh (F)
% IS_CLOSED_MESH  Whether a triangle mesh is closed and consistently oriented.
%
%   closed = is_closed_mesh (F)
%   [closed, edges] = is_closed_mesh (F)
%
%   Input: F, the n x 3 matrix of one-based vertex numbers, one triangle per
%   row, in any real numeric class.
%
%   Outputs:
%     closed  true when every edge is used exactly twice, once in each
%             direction: triangle [i j k] uses the edges i->j, j->k and k->i,
%             and one other triangle must use each of them the other way.
%             That is a closed, consistently oriented surface, on which
%             MASS_PROPERTIES describes a solid: the volume and the inertia
%             about the centroid then do not depend on where the mesh lies.
%             On an open or inconsistently oriented mesh they change when
%             the mesh is moved.
%     edges   k x 2, the edges that break the condition, each once as
%             [i j] with i < j, in ascending order of i, then j: an edge
%             used once (a hole's rim), twice the same way (a flipped
%             triangle beside it), or more than twice (surfaces meeting on
%             it). A triangle with a repeated vertex gives the edge [i i].
%             Empty (0 x 2) when closed is true.
%
%   A mesh with no triangles is closed. The test looks at edges only: two
%   closed surfaces touching at a vertex pass it, and so do surfaces that
%   cross themselves. The work is mostly one sort of the 3n edges: a
%   million triangles take about a second in Octave, half that when
%   neighbouring triangles are near each other in F.
%
%   Errors (identifier: message):
%     is_closed_mesh:input  is_closed_mesh: F must be an n x 3 matrix of vertex numbers from 1 up
%
%   Example: turning one triangle of a closed cube around breaks its three
%   edges:
%     F = [1 5 7; 1 7 3; 2 4 8; 2 8 6; 1 2 6; 1 6 5;
%          3 7 8; 3 8 4; 1 3 4; 1 4 2; 5 6 8; 5 8 7];
%     is_closed_mesh (F)                       % true
%     F(1,:) = F(1, [1 3 2]);
%     [closed, edges] = is_closed_mesh (F)     % false, [1 5; 1 7; 5 7]
%
%   See also MASS_PROPERTIES, VERTEX_NORMALS, INERTIA_TENSOR,
%   PRINCIPAL_INERTIA, MASS_PROPERTIES_JACOBIAN.

  narginchk (1, 1);
  if (~(isnumeric (F) && isreal (F) && ismatrix (F) && size (F, 2) == 3))
    throwInputError ();
  end
  F = double (F);
  if (~all (F(:) >= 1 & F(:) == round (F(:)) & F(:) < Inf))
    throwInputError ();
  end
  if (isempty (F))
    closed = true;
    edges = zeros (0, 2);
    return;
  end

  % Each directed edge as its undirected pair [low high] and whether it runs
  % from low to high.
  from = [F(:,1); F(:,2); F(:,3)];
  to = [F(:,2); F(:,3); F(:,1)];
  [starts, low, high, forward] = sortByPair (min (from, to), max (from, to), double (from < to));

  % Runs of one pair: its number of uses, and how many of them run forward.
  ends = [starts(2:end) - 1; numel(forward)];
  forwardSums = cumsum ([0; forward]);
  forwardUses = forwardSums(ends + 1) - forwardSums(starts);
  broken = ends - starts ~= 1 | forwardUses ~= 1 | low == high;

  closed = ~any (broken);
  edges = [low(broken), high(broken)];
end

% The edges sorted by pair, with the direction flags in that order; starts
% are the positions where each pair's run begins, low and high that pair.
% One key holds pair and direction while 2 * (vertex count)^2 stays below
% 2^53, where it is exact; larger vertex numbers take a row sort.
function [starts, low, high, forward] = sortByPair (low, high, forward)
  vertexCount = max (high);
  if (vertexCount < 2^26)
    key = sort (2 * ((low - 1) * vertexCount + (high - 1)) + forward);
    pair = floor (key / 2);
    forward = key - 2 * pair;
    starts = find ([true; pair(2:end) ~= pair(1:end-1)]);
    low = floor (pair(starts) / vertexCount) + 1;
    high = pair(starts) - (low - 1) * vertexCount + 1;
  else
    sorted = sortrows ([low, high, forward]);
    forward = sorted(:,3);
    starts = find ([true; any(diff (sorted(:,1:2)) ~= 0, 2)]);
    low = sorted(starts,1);
    high = sorted(starts,2);
  end
end

function throwInputError ()
  error ('is_closed_mesh:input', ...
         'is_closed_mesh: F must be an n x 3 matrix of vertex numbers from 1 up');
end

%!shared cubeFaces
%! cubeFaces = [1 5 7; 1 7 3; 2 4 8; 2 8 6; 1 2 6; 1 6 5; 3 7 8; 3 8 4; 1 3 4; 1 4 2; 5 6 8; 5 8 7];
%!test
%! % Closed: a cube, in any face order, with its corners rotated within each
%! % triangle, in another numeric class, beside a second cube.
%! [closed, edges] = is_closed_mesh (cubeFaces);
%! assert (closed, true);
%! assert (edges, zeros (0, 2));
%! assert (is_closed_mesh (cubeFaces(end:-1:1, [2 3 1])));
%! assert (is_closed_mesh (int32 (cubeFaces)));
%! assert (is_closed_mesh ([cubeFaces; cubeFaces + 8]));
%! assert (is_closed_mesh (zeros (0, 3)));
%!test
%! % A flipped triangle: its three edges are each used twice the same way.
%! F = cubeFaces;
%! F(4,:) = F(4, [1 3 2]);
%! [closed, edges] = is_closed_mesh (F);
%! assert (closed, false);
%! assert (edges, [2 6; 2 8; 6 8]);
%!test
%! % A hole: the rim of a missing triangle is used once.
%! [closed, edges] = is_closed_mesh (cubeFaces([1:6, 8:12],:));
%! assert (closed, false);
%! assert (edges, [3 7; 3 8; 7 8]);
%! % Reversing every triangle keeps the mesh closed; the cube beside its own
%! % reverse uses each of its 18 edges four times.
%! assert (is_closed_mesh (cubeFaces(:, [1 3 2])));
%! [closed, edges] = is_closed_mesh ([cubeFaces; cubeFaces(:, [1 3 2])]);
%! assert (closed, false);
%! assert (size (edges), [18 2]);
%!test
%! % Two tetrahedra sharing the edge 1-2: it is used four times; a triangle
%! % with a repeated vertex breaks its own edge.
%! tetrahedron = [1 3 2; 1 2 4; 1 4 3; 2 3 4];
%! other = [1 2 5; 1 6 2; 1 5 6; 2 6 5];
%! assert (is_closed_mesh (other));
%! [closed, edges] = is_closed_mesh ([tetrahedron; other]);
%! assert (closed, false);
%! assert (edges, [1 2]);
%! [closed, edges] = is_closed_mesh ([tetrahedron; 5 5 6]);
%! assert (closed, false);
%! assert (edges, [5 5]);
%!test
%! % The demo's torus, and with one quad (rows 1 and 801) gone its four rim
%! % edges.
%! [~, F] = torus_mesh (2, 0.5, 40, 20);
%! assert (is_closed_mesh (F));
%! [closed, edges] = is_closed_mesh (F([2:800, 802:end],:));
%! assert (closed, false);
%! rim = [F(1, [1 2]); F(1, [2 3]); F(801, [2 3]); F(801, [3 1])];
%! assert (edges, sortrows (sort (rim, 2)));
%!test
%! % Vertex numbers too large for the exact key take the row sort.
%! big = 2^27 + [1 2 3 4];
%! assert (is_closed_mesh (big([1 3 2; 1 2 4; 1 4 3; 2 3 4])));
%! [closed, edges] = is_closed_mesh (big([1 3 2; 1 2 4; 1 4 3]));
%! assert (closed, false);
%! assert (edges, big([2 3; 2 4; 3 4]));
%!error <F must be an n x 3 matrix of vertex numbers from 1 up> is_closed_mesh ([1 2 3 4])
%!error <F must be an n x 3 matrix of vertex numbers from 1 up> is_closed_mesh ([0 1 2])
%!error <F must be an n x 3 matrix of vertex numbers from 1 up> is_closed_mesh ([1 2 2.5])
%!error <F must be an n x 3 matrix of vertex numbers from 1 up> is_closed_mesh ([1 2 NaN])
%!error <F must be an n x 3 matrix of vertex numbers from 1 up> is_closed_mesh ([1 2 Inf])
%!error <F must be an n x 3 matrix of vertex numbers from 1 up> is_closed_mesh ({1, 2, 3})
