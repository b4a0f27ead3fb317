function octave_call_bench (outputFile)
% OCTAVE_CALL_BENCH  Times the whole mass_properties call from Octave, the
% same formulas as vectorised m-code, and the vertex-and-face call against
% gathering the corner matrices for the three-argument call, on a torus of
% about 1e6 triangles. Writes the median times in seconds as JSON to
% outputFile.
  addpath (fullfile (fileparts (mfilename ('fullpath')), '..', 'toolbox'));
  [V, F] = torus_mesh (2, 0.5, 1000, 500);   % 1e6 triangles
  P0 = V(F(:,1),:); P1 = V(F(:,2),:); P2 = V(F(:,3),:);

  m = mass_properties (P0, P1, P2);
  assert (mass_properties_mcode (P0, P1, P2), m, -1e-10);

  assert (mass_properties (V, F), m);

  callSeconds = median_seconds (@() mass_properties (P0, P1, P2), 60);
  mcodeSeconds = median_seconds (@() mass_properties_mcode (P0, P1, P2), 8);
  indexedSeconds = median_seconds (@() mass_properties (V, F), 60);
  gatheredSeconds = median_seconds (@() mass_properties (V(F(:,1),:), V(F(:,2),:), V(F(:,3),:)), 30);

  fid = fopen (outputFile, 'w');
  fprintf (fid, ['{"triangles": %d, "octave_call_seconds": %.9g, "mcode_seconds": %.9g, ' ...
                 '"indexed_call_seconds": %.9g, "gather_and_call_seconds": %.9g}\n'], ...
           size (F, 1), callSeconds, mcodeSeconds, indexedSeconds, gatheredSeconds);
  fclose (fid);
end
