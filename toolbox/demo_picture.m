function demo_picture (centroid, moments, principalAxes, file)
% DEMO_PICTURE  The demo's picture: principal axes, and the volume's derivative along the normals.
%
%   demo_picture (centroid, moments, principalAxes, file)
%
% Renders the demo's elliptic torus, as a coarser mesh whose edges stay
% visible, into a PNG file without a display. Left: the centroid and the
% principal axes of inertia found for the fine mesh, each labelled with its
% moment. Right: the coarse mesh coloured by D(1,:) from
% mass_properties_jacobian with its vertex normals as directions, the rate at
% which the volume grows as each vertex alone moves out along its normal,
% with a colour bar. Octave draws with its gnuplot toolkit, MATLAB with its
% own.
  [V, F] = elliptic_torus_mesh (48, 24);
  N = vertex_normals (V, F);
  [~, ~, D] = mass_properties_jacobian (V, F, N);

  if (isOctave ())
    % gnuplot renders without a display; its advice to prefer an interactive
    % toolkit does not apply to a picture written straight to a file.
    % PNG comes from gnuplot's own cairo terminal, so Ghostscript is not needed.
    warning ('off', 'Octave:gnuplot-graphics', 'local');
    warning ('off', 'print:nogs', 'local');
    graphics_toolkit ('gnuplot');
  end
  width = 1500;
  height = 560;
  figureHandle = figure ('visible', 'off', 'Position', [0, 0, width, height], ...
                         'DefaultAxesFontSize', 13, 'DefaultTextFontSize', 13);
  cleanup = onCleanup (@() close (figureHandle));

  subplot ('Position', [0.0, 0.02, 0.47, 0.9]);
  trisurf (F, V(:,1), V(:,2), V(:,3), 'FaceColor', [0.66 0.78 0.9], 'EdgeColor', [0.3 0.36 0.5]);
  hold on;
  plot3 (centroid(1), centroid(2), centroid(3), 'k.', 'MarkerSize', 24);
  colours = {[0.85 0.1 0.1], [0.1 0.6 0.1], [0.1 0.2 0.85]};
  extent = max (max (V) - min (V)) / 2;
  for k = 1:3
    tip = centroid(:) + extent * principalAxes(:,k);
    plot3 ([centroid(1) tip(1)], [centroid(2) tip(2)], [centroid(3) tip(3)], ...
           'Color', colours{k}, 'LineWidth', 3);
    label = centroid(:) + 1.35 * extent * principalAxes(:,k);
    text (label(1), label(2), label(3), sprintf ('I_%d = %.4g m^5', k, moments(k)), ...
          'Color', colours{k}, 'FontSize', 12, 'FontWeight', 'bold', ...
          'HorizontalAlignment', 'center');
  end
  decorate ('Centroid and principal axes of inertia');

  subplot ('Position', [0.5, 0.02, 0.43, 0.9]);
  trisurf (F, V(:,1), V(:,2), V(:,3), D(1,:)', 'FaceColor', 'interp', 'EdgeColor', [0.3 0.3 0.3]);
  colorbar ();
  decorate ('Volume''s derivative along each vertex normal, D(1,:) (m^2)');

  if (isOctave ())
    % gnuplot's cairo terminal draws a point of paper as a pixel.
    set (figureHandle, 'PaperUnits', 'points', 'PaperPosition', [0, 0, width, height]);
    print (figureHandle, file, '-dpngcairo');
  else
    set (figureHandle, 'PaperPositionMode', 'auto');
    print (figureHandle, file, '-dpng', '-r0');
  end
end

function decorate (heading)
  axis equal;
  view (60, 18);
  xlabel ('x (m)'); ylabel ('y (m)'); zlabel ('z (m)');
  title (heading);
end

function yes = isOctave ()
  yes = exist ('OCTAVE_VERSION', 'builtin') ~= 0;
end
