# The test run of one fuzzer: every input of its corpus, then RUNS new ones
# from seed 1, the same every time. New inputs and any failing one go to
# WORK, never into the committed corpus.
#   cmake -DFUZZER=<executable> -DCORPUS=<folder> -DWORK=<folder> -DRUNS=<count> -P run_smoke.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/new)
file(GLOB seeds ${CORPUS}/*)
list(LENGTH seeds seedCount)
# libFuzzer counts the corpus's runs among -runs.
math(EXPR runs "${seedCount} + ${RUNS}")
execute_process(
  COMMAND ${FUZZER} -seed=1 -runs=${runs} -max_len=4096 -print_final_stats=1
          -artifact_prefix=${WORK}/ ${WORK}/new ${CORPUS}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${status}); the failing input is in ${WORK}")
endif()
