function test_demo ()
% TEST_DEMO  Runs the README's demo from the source tree into a fresh folder
% and checks what it reports and writes.
  folder = tempname ();
  cleanup = onCleanup (@() remove_folder (folder));
  check_demo (folder);
end
