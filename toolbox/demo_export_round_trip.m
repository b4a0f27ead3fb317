function demo_export_round_trip (V, F, outputFolder)
% DEMO_EXPORT_ROUND_TRIP  OBJ and OFF export of a mesh, read back bit for bit.
%
% Writes the mesh as OBJ and OFF, reads both files back and reports whether
% every vertex coordinate came back bit for bit.
  objFile = fullfile (outputFolder, 'torus.obj');
  offFile = fullfile (outputFolder, 'torus.off');
  export_wavefront (objFile, V, F);
  export_geomfile (offFile, V, F);

  [objVertices, objFaces] = readObj (objFile);
  [offVertices, offFaces] = readOff (offFile);
  sameBits = @(A) isequal (size (A), size (V)) && ...
                  isequal (typecast (A(:), 'uint64'), typecast (V(:), 'uint64'));
  fprintf ('Wrote %d vertices and %d triangles to\n  %s\n  %s\n', size (V, 1), size (F, 1), ...
           objFile, offFile);
  fprintf ('Read back: OBJ vertices bit-identical: %s, faces equal: %s\n', ...
           yesNo (sameBits (objVertices)), yesNo (isequal (objFaces, F)));
  fprintf ('           OFF vertices bit-identical: %s, faces equal: %s\n', ...
           yesNo (sameBits (offVertices)), yesNo (isequal (offFaces, F)));
end

% The "v x y z" and "f i j k" lines of an OBJ file.
function [V, F] = readObj (file)
  lines = strsplit (fileread (file), sprintf ('\n'));
  V = numbersAfter (lines(strncmp (lines, 'v ', 2)), 2, 3);
  F = numbersAfter (lines(strncmp (lines, 'f ', 2)), 2, 3);
end

% The header, vertex and face lines of an OFF file; faces back to 1-based.
function [V, F] = readOff (file)
  lines = strsplit (fileread (file), sprintf ('\n'));
  counts = sscanf (lines{2}, '%d');
  V = numbersAfter (lines(3:2+counts(1)), 0, 3);
  F = numbersAfter (lines(3+counts(1):2+counts(1)+counts(2)), 0, 4);
  F = F(:,2:end) + 1;
end

% The numbers of each line after its first `skip` characters, as rows of `width`.
function values = numbersAfter (lines, skip, width)
  text = strjoin (cellfun (@(line) line(skip+1:end), lines, 'UniformOutput', false), ' ');
  % sscanf parses with correct rounding, so the shortest decimal forms the
  % exporters write come back as the very doubles they were written from.
  values = reshape (sscanf (text, '%f'), width, [])';
end

function text = yesNo (condition)
  if (condition)
    text = 'yes';
  else
    text = 'NO';
  end
end
