function test_in_host_build (modules)
% TEST_IN_HOST_BUILD  Builds the modules with the toolbox's in-host build
% script into a fresh folder, checks that every module named in modules (a
% cell array of names) is there beside its help file, then calls each built
% module once from there.
  folder = tempname ();
  cleanup = onCleanup (@() remove_folder (folder));
  build_meshprops (folder);
  for name = modules
    assert (isfile (fullfile (folder, [name{1} '.mex'])), ['no module ' name{1}]);
    assert (isfile (fullfile (folder, [name{1} '.m'])), ['no help file for ' name{1}]);
  end
  addpath (folder);
  unwind_protect
    for name = modules
      assert (strcmp (which (name{1}), fullfile (folder, [name{1} '.mex'])));
    end
    call_each_module ();
  unwind_protect_cleanup
    rmpath (folder);
  end_unwind_protect
end
