function test_octave_package (tarball)
% TEST_OCTAVE_PACKAGE  Installs the Octave package into a temporary prefix as a
% user would, loads it, calls all six modules and finds their help, then
% uninstalls it.
  root = tempname ();
  mkdir (root);
  cleanup = onCleanup (@() remove_folder (root));
  pkg ('prefix', fullfile (root, 'packages'), fullfile (root, 'arch'));
  pkg ('local_list', fullfile (root, 'octave_packages'));

  pkg ('install', tarball);
  pkg ('load', 'meshprops');
  installed = fullfile (root, 'packages');
  for name = {'mass_properties', 'mass_properties_jacobian', 'export_wavefront', 'export_geomfile', ...
                 'import_wavefront', 'import_geomfile'}
    module = which (name{1});
    assert (strncmp (module, installed, numel (installed)), [name{1} ' resolves to ' module]);
    assert (strcmp (module(end-3:end), '.mex'), [name{1} ' resolves to ' module]);
    text = evalc (['help ' name{1}]);
    assert (! isempty (strfind (text, upper (name{1}))), ['no help text for ' name{1}]);
  end
  call_each_module ();

  pkg ('unload', 'meshprops');
  pkg ('uninstall', 'meshprops');
  assert (isempty (pkg ('list')));
  assert (isempty (which ('mass_properties')));
end

