function test_in_host_build ()
% TEST_IN_HOST_BUILD  Builds the six modules with the toolbox's in-host build
% script into a fresh folder, then calls each built module once from there.
  folder = tempname ();
  cleanup = onCleanup (@() remove_folder (folder));
  build_meshprops (folder);
  for name = {'mass_properties', 'mass_properties_jacobian', 'export_wavefront', 'export_geomfile', ...
                 'import_wavefront', 'import_geomfile'}
    assert (isfile (fullfile (folder, [name{1} '.mex'])), ['no module ' name{1}]);
    assert (isfile (fullfile (folder, [name{1} '.m'])), ['no help file for ' name{1}]);
  end
  addpath (folder);
  unwind_protect
    for name = {'mass_properties', 'mass_properties_jacobian', 'export_wavefront', 'export_geomfile', ...
                 'import_wavefront', 'import_geomfile'}
      assert (strcmp (which (name{1}), fullfile (folder, [name{1} '.mex'])));
    end
    call_each_module ();
  unwind_protect_cleanup
    rmpath (folder);
  end_unwind_protect
end

