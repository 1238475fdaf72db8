# Constant data is kept in readable text beside the code that uses it and turned into C++ at build
# time. qor_generate(OUTPUT out.cpp TOOL tool INPUTS a b ...) runs `tool out.cpp a b ...`, where
# the tool is one of the converters built from tools/.
function(qor_generate)
  cmake_parse_arguments(G "" "OUTPUT;TOOL" "INPUTS;ARGS" ${ARGN})
  set(inputs)
  foreach(i IN LISTS G_INPUTS)
    list(APPEND inputs ${CMAKE_CURRENT_SOURCE_DIR}/${i})
  endforeach()
  add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${G_OUTPUT}
    COMMAND ${G_TOOL} ${CMAKE_CURRENT_BINARY_DIR}/${G_OUTPUT} ${G_ARGS} ${inputs}
    DEPENDS ${G_TOOL} ${inputs}
    COMMENT "Generating ${G_OUTPUT}"
    VERBATIM)
endfunction()
