function octave_import_bench (outputFile)
% OCTAVE_IMPORT_BENCH  Times import_wavefront and import_geomfile from Octave
% on a torus of 1e6 vertices and 2e6 triangles, beside export_wavefront and
% export_geomfile writing it and beside a reader in m-code of the kind users
% write (fgetl and sscanf over the lines). Writes the times in seconds as
% JSON to outputFile: medians of several calls for the modules, one call for
% each m-code reader, which takes minutes.
  addpath (fullfile (fileparts (mfilename ('fullpath')), '..', 'toolbox'));
  [V, F] = torus_mesh (2, 0.5, 1000, 1000);
  folder = tempname ();
  mkdir (folder);
  cleanup = onCleanup (@() removeFolder (folder));
  obj = fullfile (folder, 'torus.obj');
  off = fullfile (folder, 'torus.off');
  export_wavefront (obj, V, F);
  export_geomfile (off, V, F);

  times = struct ();
  times.import_wavefront_seconds = median_seconds (@() readBoth (@import_wavefront, obj), 7);
  times.export_wavefront_seconds = median_seconds (@() export_wavefront (fullfile (folder, 'w.obj'), V, F), 7);
  times.import_geomfile_seconds = median_seconds (@() readBoth (@import_geomfile, off), 7);
  times.export_geomfile_seconds = median_seconds (@() export_geomfile (fullfile (folder, 'w.off'), V, F), 7);

  start = tic ();
  [W, G] = readObjLines (obj);
  times.mcode_obj_seconds = toc (start);
  assert (W, V);
  assert (G, F);
  start = tic ();
  [W, G] = readOffLines (off);
  times.mcode_off_seconds = toc (start);
  assert (W, V);
  assert (G, F);

  fid = fopen (outputFile, 'w');
  names = fieldnames (times);
  fprintf (fid, '{"vertices": %d, "faces": %d', rows (V), rows (F));
  for k = 1:numel (names)
    fprintf (fid, ', "%s": %.9g', names{k}, times.(names{k}));
  end
  fprintf (fid, '}\n');
  fclose (fid);
end

function readBoth (reader, file)
  [V, F] = reader (file);
end

% A user's OBJ reader: one line at a time, each "v" and "f" line through
% sscanf, the matrices doubled whenever they are full.
function [V, F] = readObjLines (file)
  fid = fopen (file, 'r');
  V = zeros (1024, 3);
  F = zeros (1024, 3);
  nv = 0;
  nf = 0;
  while (true)
    line = fgetl (fid);
    if (! ischar (line))
      break;
    end
    if (strncmp (line, 'v ', 2))
      nv += 1;
      if (nv > rows (V))
        V(2 * end, 3) = 0;
      end
      V(nv, :) = sscanf (line(3:end), '%f', 3)';
    elseif (strncmp (line, 'f ', 2))
      nf += 1;
      if (nf > rows (F))
        F(2 * end, 3) = 0;
      end
      F(nf, :) = sscanf (line(3:end), '%d', 3)';
    end
  end
  fclose (fid);
  V = V(1:nv, :);
  F = F(1:nf, :);
end

% A user's OFF reader: the header and the counts, then the vertex and face
% lines one at a time through sscanf.
function [V, F] = readOffLines (file)
  fid = fopen (file, 'r');
  fgetl (fid);
  counts = sscanf (fgetl (fid), '%d');
  V = zeros (counts(1), 3);
  F = zeros (counts(2), 3);
  for k = 1:counts(1)
    V(k, :) = sscanf (fgetl (fid), '%f', 3)';
  end
  for k = 1:counts(2)
    face = sscanf (fgetl (fid), '%d');
    F(k, :) = face(2:4)' + 1;
  end
  fclose (fid);
end

function removeFolder (folder)
  confirm_recursive_rmdir (false, 'local');
  rmdir (folder, 's');
end
