% import_wavefront and import_geomfile called from Octave code, as a user
% calls them.

scratch = tempname ();
mkdir (scratch);
confirm_recursive_rmdir (false);
cleanup = onCleanup (@() rmdir (scratch, 's'));

function write_text (path, text)
  fid = fopen (path, 'w');
  fwrite (fid, text);
  fclose (fid);
end

%% What the exporters wrote reads back bit for bit: random bit patterns,
%% NaN in the form a text keeps, infinities, subnormals and both zeros.
rand ('seed', 7);
V = typecast (uint32 (floor (rand (2 * 3000 * 3, 1) * 2^32)), 'double');
V(isnan (V)) = NaN;
V(1:9) = [NaN; -NaN; Inf; -Inf; 0; -0; 5e-324; -2.2250738585072009e-308; realmax];
V = reshape (V, [], 3);
F = floor (rand (5000, 3) * rows (V)) + 1;
modules = struct ('write', {@export_wavefront, @export_geomfile}, 'read', {@import_wavefront, @import_geomfile}, ...
                  'name', {'import_wavefront', 'import_geomfile'}, 'extension', {'.obj', '.off'});
for m = modules
  path = fullfile (scratch, ['mesh' m.extension]);
  m.write (path, V, F);
  [W, G] = m.read (path);
  assert (size (W), size (V));
  assert (typecast (W(:), 'uint64'), typecast (V(:), 'uint64'));
  assert (G, F);
  % One output: the vertices alone.
  assert (typecast (reshape (m.read (path), [], 1), 'uint64'), typecast (V(:), 'uint64'));
end

%% Polygons mixed with triangles: rows padded with NaN, which patch takes.
path = fullfile (scratch, 'mixed.obj');
write_text (path, "v 0 0 0\r\nv 1 0 0\r\nv 1 1 0\r\nv 0 1 0\r\nvt 0 0\r\nf 1/1 2/1 3/1 4/1\r\nf -4 -3 \\\r\n -1\r\n");
[W, G] = import_wavefront (path);
assert (W, [0 0 0; 1 0 0; 1 1 0; 0 1 0]);
assert (G, [1 2 3 4; 1 2 4 NaN]);
figure ('visible', 'off');
h = patch ('Vertices', W, 'Faces', G);
assert (size (get (h, 'faces')), [2 4]);
close all;
path = fullfile (scratch, 'mixed.off');
write_text (path, "OFF\n# counts\n4 2 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 3 255 0 0\n3 0 1 3\n");
[W, G] = import_geomfile (path);
assert (W, [0 0 0; 1 0 0; 1 1 0; 0 1 0]);
assert (G, [1 2 3 4; 1 2 4 NaN]);

%% No faces: F is 0 x 3.
path = fullfile (scratch, 'points.obj');
write_text (path, "v 1 2 3\n");
[W, G] = import_wavefront (path);
assert (W, [1 2 3]);
assert (size (G), [0 3]);

%% Errors: the identifiers, and the messages after Octave's module prefix.
for m = modules
  file = fullfile (scratch, ['mesh' m.extension]);
  prefix = [m.name ': '];
  expect_error (@() m.read (), 'MATLAB:mexcpp:nargin', [prefix m.name ' requires 1 input argument: filename']);
  expect_error (@() m.read (file, file), 'MATLAB:mexcpp:nargin', [prefix m.name ' requires 1 input argument: filename']);
  try
    [a, b, c] = m.read (file);
    error ('test:noError', 'three outputs were accepted');
  catch err
    assert (err.identifier, 'MATLAB:mexcpp:nargout');
    assert (err.message, [prefix m.name ' returns at most 2 outputs: V, F']);
  end
  type_message = [prefix m.name ' requires the file name as a character row vector'];
  expect_error (@() m.read (42), 'MATLAB:mexcpp:type', type_message);
  expect_error (@() m.read ({file}), 'MATLAB:mexcpp:type', type_message);
  expect_error (@() m.read ([file; file]), 'MATLAB:mexcpp:type', type_message);
  expect_error (@() m.read ([file char(0) 'x']), 'MATLAB:mexcpp:type', [prefix 'the file name holds a NUL character']);
  missing = fullfile (scratch, 'missing');
  expect_error (@() m.read (missing), 'MATLAB:mexcpp:fileio', ...
                [prefix 'cannot open ''' missing ''': No such file or directory']);
  expect_error (@() m.read (scratch), 'MATLAB:mexcpp:fileio', [prefix 'cannot read ''' scratch ''': Is a directory']);
end
broken = fullfile (scratch, 'broken.obj');
write_text (broken, "v 1 2 3\nv 4 5\n");
expect_error (@() import_wavefront (broken), 'MATLAB:mexcpp:format', ...
              ['import_wavefront: ''' broken ''', line 2: a vertex needs 3 coordinates, this one has 2']);
broken = fullfile (scratch, 'broken.off');
write_text (broken, "OFF\n3 1 0\n0 0 0\n1 0 0\n");
expect_error (@() import_geomfile (broken), 'MATLAB:mexcpp:format', ...
              ['import_geomfile: ''' broken ''', line 5: the file ends after 2 of the 3 vertices the header promises']);
