function run_help_tests (name)
% RUN_HELP_TESTS  Runs the %!test and %!error blocks of a module's help file
% with Octave's own test runner and raises an error unless all of them pass.
  [passed, total] = test (name, 'quiet', stdout);
  if (total == 0)
    error ('run_help_tests:none', 'the help file of %s has no tests', name);
  end
  if (passed < total)
    error ('run_help_tests:failed', '%s: %d of %d help-file tests failed', name, total - passed, total);
  end
end
