# The layers of the house and what each may include (HACKING.md gives the picture). The
# configuration stops when a source breaks a rule, naming the file, the line and the rule, so a
# stray include is caught on the machine that made it rather than by a reader months later.
#
# A rule names the folders it covers (from the top), a regular expression of the quoted include
# paths ("...") or of the system headers (<...>) those folders' files may not include, and the
# includes it allows all the same: a path pattern allowed everywhere in the rule, or a file that
# may include one header.

# Every C++ file under `folders` (from the top), as paths from the top.
function(qor_layer_files out)
  set(files)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found RELATIVE ${PROJECT_SOURCE_DIR}
         ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    list(APPEND files ${found})
  endforeach()
  list(FILTER files EXCLUDE REGEX "/node_modules/")
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# qor_layer_rule(WHAT text FOLDERS f... [SKIP f...] (QUOTED|SYSTEM) regex [ALLOW regex]
#                [FILE_MAY file=header ...])
# Adds to `qor_layer_breaches` in the caller's scope each include that breaks the rule.
function(qor_layer_rule)
  cmake_parse_arguments(R "" "WHAT;QUOTED;SYSTEM;ALLOW" "FOLDERS;SKIP;FILE_MAY" ${ARGN})
  qor_layer_files(files ${R_FOLDERS})
  foreach(skip IN LISTS R_SKIP)
    list(FILTER files EXCLUDE REGEX "^${skip}/")
  endforeach()
  if(R_QUOTED)
    set(open "\"")
    set(close "\"")
    set(forbidden "${R_QUOTED}")
  else()
    set(open "<")
    set(close ">")
    set(forbidden "${R_SYSTEM}")
  endif()
  set(breaches ${qor_layer_breaches})
  foreach(file IN LISTS files)
    file(STRINGS ${PROJECT_SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "include[ \t]*${open}([^${close}]+)${close}")
        continue()
      endif()
      set(header "${CMAKE_MATCH_1}")
      if(NOT header MATCHES "${forbidden}")
        continue()
      endif()
      if(R_ALLOW AND header MATCHES "${R_ALLOW}")
        continue()
      endif()
      if("${file}=${header}" IN_LIST R_FILE_MAY)
        continue()
      endif()
      list(APPEND breaches "${file}: ${open}${header}${close}: ${R_WHAT}")
    endforeach()
  endforeach()
  set(qor_layer_breaches ${breaches} PARENT_SCOPE)
endfunction()

function(qor_check_layers)
  set(qor_layer_breaches)
  # The PC is beneath everything: it knows no host, no program and no tool of the kit's; only the
  # catalogue library (the SAUCE reader) is shared with it.
  qor_layer_rule(WHAT "the PC includes no host, program, tool or test"
    FOLDERS pc QUOTED "^(hosts|qorgen|qorview|qorart|tools|tests|bench|fuzz|web)/"
    ALLOW "^qorart/catalogue/")
  # The programs run on the PC and know nothing of who shows it, nor of each other; each one's
  # start-up hands itself to the hosts' start-up.
  qor_layer_rule(WHAT "qorgen includes no host, no other program, no tool or test"
    FOLDERS qorgen QUOTED "^(hosts|qorview|qorart|tools|tests|bench|fuzz|web)/"
    FILE_MAY qorgen/flow/main.cpp=hosts/run.h)
  qor_layer_rule(WHAT "qorview includes no host, no other program, no tool or test"
    FOLDERS qorview QUOTED "^(hosts|qorgen|qorart|tools|tests|bench|fuzz|web)/"
    FILE_MAY qorview/main.cpp=hosts/run.h)
  # The hosts show the PC; they never reach into a program. The catalogue library makes the
  # catalogue of a directory that has none.
  qor_layer_rule(WHAT "a host includes no program, tool or test"
    FOLDERS hosts QUOTED "^(qorgen|qorview|qorart|tools|tests|bench|fuzz|web)/"
    ALLOW "^qorart/catalogue/")
  # Only the hosts talk to the desktop, the terminal and the browser. The page's own C++ (web/),
  # the hosts' tests and the benchmark that probes the window's presenting are hosts' work too.
  qor_layer_rule(WHAT "only hosts/ includes SDL, curses, X11 or Emscripten"
    FOLDERS pc qorgen qorview qorart tools tests bench fuzz
    SKIP tests/hosts
    SYSTEM "^(SDL|SDL2/|curses\\.h|ncurses|ncursesw/|term\\.h|X11/|emscripten)"
    FILE_MAY bench/present_probe.cpp=SDL.h)
  if(qor_layer_breaches)
    list(JOIN qor_layer_breaches "\n  " names)
    message(FATAL_ERROR "Includes across the house's layers (HACKING.md, \"Layers\"):\n  ${names}")
  endif()
endfunction()
