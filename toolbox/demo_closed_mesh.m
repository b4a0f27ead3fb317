function demo_closed_mesh ()
% DEMO_CLOSED_MESH  Why mass_properties wants a closed mesh: an open mesh's volume moves with it.
%
% Cuts a patch out of the outer side of a torus, checks both meshes with
% is_closed_mesh, and prints the volume mass_properties gives for each as it
% lies and moved 1 m along x. The closed torus keeps its volume; the sum over
% the open one depends on where the origin lies and describes no solid.
  [V, F] = torus_mesh (2, 0.5, 96, 48);
  centres = (V(F(:,1),:) + V(F(:,2),:) + V(F(:,3),:)) / 3;
  withHole = F(centres(:,1) < 2.4, :);
  shift = [1, 0, 0];

  fprintf ('A torus (R = 2 m, r = 0.5 m) of %d triangles, and the same with the %d triangles\n', ...
           size (F, 1), size (F, 1) - size (withHole, 1));
  fprintf ('beyond x = 2.4 m cut out, moved %g m along x:\n\n', shift(1));
  fprintf ('  %-18s %-9s %-13s %16s %16s\n', 'mesh', 'closed', 'edges broken', ...
           'volume (m^3)', 'moved');
  printRow ('closed torus', V, F, shift);
  printRow ('torus with a hole', V, withHole, shift);
end

function printRow (name, V, F, shift)
  [closed, edges] = is_closed_mesh (F);
  answers = {'no', 'yes'};
  fprintf ('  %-18s %-9s %-13d %16.10f %16.10f\n', name, answers{closed + 1}, size (edges, 1), ...
           volumeOf (V, F), volumeOf (V + shift, F));
end

function volume = volumeOf (V, F)
  m = mass_properties (V, F);
  volume = m(1);
end
