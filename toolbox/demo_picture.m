function demo_picture (centroid, axes, file)
% DEMO_PICTURE  Renders the demo's elliptic torus, as a coarser mesh whose
% edges stay visible, with the centroid and principal axes of inertia found
% for it, to a PNG file without a display (the gnuplot graphics toolkit).
  [V, F] = elliptic_torus_mesh (48, 24);
  % gnuplot renders without a display; its advice to prefer an interactive
  % toolkit does not apply to a picture written straight to a file.
  % PNG comes from gnuplot's own cairo terminal, so Ghostscript is not needed.
  warning ('off', 'Octave:gnuplot-graphics', 'local');
  warning ('off', 'print:nogs', 'local');
  graphics_toolkit ('gnuplot');
  figureHandle = figure ('visible', 'off');
  cleanup = onCleanup (@() close (figureHandle));
  trisurf (F, V(:,1), V(:,2), V(:,3), 'FaceColor', [0.66 0.78 0.9], 'EdgeColor', [0.3 0.36 0.5]);
  hold on;
  plot3 (centroid(1), centroid(2), centroid(3), 'k.', 'MarkerSize', 24);
  colours = {[0.85 0.1 0.1], [0.1 0.6 0.1], [0.1 0.2 0.85]};
  extent = max (max (V) - min (V)) / 2;
  for k = 1:3
    tip = centroid(:) + extent * axes(:,k);
    plot3 ([centroid(1) tip(1)], [centroid(2) tip(2)], [centroid(3) tip(3)], ...
           'Color', colours{k}, 'LineWidth', 3);
  end
  axis equal;
  view (60, 18);
  xlabel ('x (m)'); ylabel ('y (m)'); zlabel ('z (m)');
  title ('Centroid and principal axes of inertia');
  print (figureHandle, file, '-dpngcairo', '-S900,640');
end
