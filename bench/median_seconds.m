function seconds = median_seconds (run, repetitions)
% MEDIAN_SECONDS  The median time in seconds of repetitions calls of run (), after
% one call that is not timed (it loads whatever modules run calls).
  run ();
  times = zeros (repetitions, 1);
  for k = 1:repetitions
    start = tic ();
    run ();
    times(k) = toc (start);
  end
  seconds = median (times);
end
