# The test run of one fuzzer: every input of its corpus, then RUNS new ones
# from seed 1. New inputs and any failing one go to WORK, never into the
# committed corpus. The run is the same every time: the scratch folder has a
# name of its own for this build, the new inputs are not read back on a
# timer (-reload=0), and SETARCH (setarch, when found) turns off address
# randomisation, since libFuzzer draws mutations from the values the code
# compares, addresses among them.
#   cmake -DFUZZER=<executable> -DCORPUS=<folder> -DWORK=<folder> -DRUNS=<count>
#         [-DSETARCH=<setarch>] -P run_smoke.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/new)
file(GLOB seeds ${CORPUS}/*)
list(LENGTH seeds seedCount)
# libFuzzer counts the corpus's runs among -runs.
math(EXPR runs "${seedCount} + ${RUNS}")
string(MD5 scratch "${WORK}")
string(SUBSTRING "${scratch}" 0 12 scratch)
if(IS_DIRECTORY /dev/shm)
  set(scratch /dev/shm/meshprops-fuzz-${scratch})
else()
  set(scratch ${WORK}/scratch)
endif()
set(fixedAddresses "")
if(SETARCH)
  set(fixedAddresses ${SETARCH} -R)
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env MESHPROPS_FUZZ_SCRATCH=${scratch}
          ${fixedAddresses} ${FUZZER} -seed=1 -runs=${runs} -reload=0 -max_len=4096 -print_final_stats=1
          -artifact_prefix=${WORK}/ ${WORK}/new ${CORPUS}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${status}); the failing input is in ${WORK}")
endif()
