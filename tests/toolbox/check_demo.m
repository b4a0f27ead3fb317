function check_demo (folder)
% CHECK_DEMO  Runs the README's demo into folder and checks what it reports
% and writes: the round trip comes back bit for bit and the picture and both
% mesh files exist.
  report = evalc ('meshprops_demo (folder)');
  assert (numel (strfind (report, 'vertices bit-identical: yes, faces equal: yes')), 2, report);
  assert (isempty (strfind (report, 'NO')), report);
  for file = {'torus.obj', 'torus.off', 'meshprops_demo.png'}
    info = dir (fullfile (folder, file{1}));
    assert (numel (info) == 1 && info.bytes > 0, ['missing ' file{1}]);
  end
end
