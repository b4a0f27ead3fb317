function octave_jacobian_bench (outputFile)
% OCTAVE_JACOBIAN_BENCH  Times the whole five-argument mass_properties_jacobian
% call from Octave, with all three outputs, on tori of about 1e5 and 1e6
% vertices, with the module found on the path (this build's, or an earlier
% build's, to compare the two), and, where output_floor is on the path, the
% host's own cost of creating and returning outputs of the same shapes.
% Writes the median times in seconds as JSON to outputFile.
  addpath (fullfile (fileparts (mfilename ('fullpath')), '..', 'toolbox'));
  sizes = [100000, 1000000];
  seconds = zeros (size (sizes));
  floors = NaN (size (sizes));
  for k = 1:numel (sizes)
    minor = round (sqrt (sizes(k) / 2));
    [V, F] = torus_mesh (2, 0.5, 2 * minor, minor);
    N = V;
    P0 = V(F(:,1),:); P1 = V(F(:,2),:); P2 = V(F(:,3),:);
    repetitions = max (5, round (2e6 / size (V, 1)));
    seconds(k) = median_seconds (@() callWithThreeOutputs (P0, P1, P2, F, N), repetitions);
    if (exist ('output_floor') == 3)
      floors(k) = median_seconds (@() outputsOnly (size (V, 1)), repetitions);
    end
  end
  fid = fopen (outputFile, 'w');
  fprintf (fid, '{"vertices": [%d, %d], "jacobian_call_seconds": [%.9g, %.9g]', sizes, seconds);
  if (all (isfinite (floors)))
    fprintf (fid, ', "output_floor_seconds": [%.9g, %.9g]', floors);
  end
  fprintf (fid, '}\n');
  fclose (fid);
end

function callWithThreeOutputs (P0, P1, P2, F, N)
  [m, J, D] = mass_properties_jacobian (P0, P1, P2, F, N); %#ok<ASGLU>
end

function outputsOnly (V)
  [m, J, D] = output_floor (V); %#ok<ASGLU>
end
