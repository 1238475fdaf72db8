# Runs qor_make_logo and compares its output with the picture file kept in the repository.
# cmake -DGENERATOR=... -DOUTPUT=... -DEXPECTED=... -P regenerate.cmake
execute_process(COMMAND ${GENERATOR} ${OUTPUT} RESULT_VARIABLE made OUTPUT_QUIET)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "qor_make_logo failed: ${made}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "qor_make_logo no longer makes qorgen/vga/qor.pcx")
endif()
