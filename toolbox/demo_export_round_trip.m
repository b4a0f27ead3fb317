function demo_export_round_trip (V, F, outputFolder)
% DEMO_EXPORT_ROUND_TRIP  OBJ and OFF export of a mesh, read back bit for bit.
%
% Writes the mesh as OBJ and OFF with export_wavefront and export_geomfile,
% reads both files back with import_wavefront and import_geomfile, and
% reports whether every vertex coordinate came back bit for bit.
  objFile = fullfile (outputFolder, 'torus.obj');
  offFile = fullfile (outputFolder, 'torus.off');
  export_wavefront (objFile, V, F);
  export_geomfile (offFile, V, F);

  [objVertices, objFaces] = import_wavefront (objFile);
  [offVertices, offFaces] = import_geomfile (offFile);
  sameBits = @(A) isequal (size (A), size (V)) && ...
                  isequal (typecast (A(:), 'uint64'), typecast (V(:), 'uint64'));
  fprintf ('Wrote %d vertices and %d triangles to\n  %s\n  %s\n', size (V, 1), size (F, 1), ...
           objFile, offFile);
  fprintf ('Read back: OBJ vertices bit-identical: %s, faces equal: %s\n', ...
           yesNo (sameBits (objVertices)), yesNo (isequal (objFaces, F)));
  fprintf ('           OFF vertices bit-identical: %s, faces equal: %s\n', ...
           yesNo (sameBits (offVertices)), yesNo (isequal (offFaces, F)));
end

function text = yesNo (condition)
  if (condition)
    text = 'yes';
  else
    text = 'NO';
  end
end
