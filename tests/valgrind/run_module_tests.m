function run_module_tests (scripts, modules)
% RUN_MODULE_TESTS  Runs the modules' Octave test scripts, each in a
% workspace of its own, then the test blocks of every module's help file:
% all of them in this one Octave process, so that a run under valgrind pays
% for Octave's start-up once. Raises an error on the first failure.
  for k = 1:numel (scripts)
    [folder, name] = fileparts (scripts{k});
    addpath (folder);
    printf ('%s\n', name);
    run_script (name);
  end
  for k = 1:numel (modules)
    printf ('help tests of %s\n', modules{k});
    run_help_tests (modules{k});
  end
end

function run_script (name)
  % A script called from a function runs in the function's workspace, which
  % is cleared, with its onCleanup objects, when the function returns.
  eval (name);
end
