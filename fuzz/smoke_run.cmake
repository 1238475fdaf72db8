# cmake -DFUZZER=... -DSEEDS=dir -DSCRATCH=dir -DRUNS=n [-DDICT=file] -P smoke_run.cmake
# Runs a fuzzer for RUNS inputs from the seed corpus, with a fresh scratch corpus for the inputs
# it finds, so that every run starts from the committed seeds alone.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
set(options -runs=${RUNS} -seed=1 -artifact_prefix=${SCRATCH}/)
if(DICT)
  list(APPEND options -dict=${DICT})
endif()
execute_process(COMMAND ${FUZZER} ${options} ${SCRATCH} ${SEEDS} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the input that failed is in ${SCRATCH}")
endif()
