function meshprops_demo (outputFolder)
% MESHPROPS_DEMO  The toolbox at work on a torus: its mass properties beside
% the analytic values, the principal axes of a tilted elliptic torus, a
% first-order prediction from the Jacobian, a lossless OBJ/OFF round trip,
% and a picture of the mesh with its centroid and principal axes.
%
%   meshprops_demo ()              writes the files into a temporary folder
%   meshprops_demo (outputFolder)  writes torus.obj, torus.off and
%                                  meshprops_demo.png into outputFolder
%
% Run from the repository with the built modules on the path, for example
%   addpath build/release/octave; addpath toolbox; meshprops_demo

  if (nargin < 1)
    outputFolder = tempname ();
  end
  if (~exist (outputFolder, 'dir'))
    mkdir (outputFolder);
  end

  demo_torus_table ();
  fprintf ('\n');
  [V, F, m, axes] = demo_principal_axes ();
  fprintf ('\n');
  demo_jacobian ();
  fprintf ('\n');
  demo_export_round_trip (V, F, outputFolder);
  fprintf ('\n');
  picture = fullfile (outputFolder, 'meshprops_demo.png');
  demo_picture (m(2:4), axes, picture);
  fprintf ('Picture of the mesh, its centroid and principal axes: %s\n', picture);
end
