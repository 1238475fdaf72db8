# Installs the build into PREFIX and checks that every file the kit promises is there: the
# programs, the demo pack, the licences and README, the manual pages, the desktop entries with
# the paths of this prefix, the icons and the AppStream metadata.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  OUTPUT_QUIET RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

set(expected
  bin/qorgen bin/qorview bin/qorart
  share/qor/demo/CONFIG.DAT
  share/doc/qor/LICENSE share/doc/qor/LICENSE-font.txt share/doc/qor/README.md
  share/doc/qor/copyright share/doc/qor/changelog.gz
  share/man/man6/qorgen.6.gz share/man/man6/qorview.6.gz share/man/man1/qorart.1.gz
  share/applications/org.qor.qorgen.desktop share/applications/org.qor.qorview.desktop
  share/metainfo/org.qor.qorgen.metainfo.xml share/metainfo/org.qor.qorview.metainfo.xml
  share/mime/packages/org.qor.qorview.xml)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/qor.png)
endforeach()
set(missing)
foreach(file IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${file})
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()

# The licence the fonts need travels whole; the copyright file carries both licences.
file(READ ${PREFIX}/share/doc/qor/copyright copyright)
foreach(needle "License: Expat\n MIT License\n .\n Copyright (c) 2026"
               "License: console-font-notice\n Where the text fonts come from"
               " Copyright © 2000, 2001 by Dmitry Bolkhovityanov.")
  string(FIND "${copyright}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the copyright file lacks '${needle}'")
  endif()
endforeach()

# The entries start the installed programs, the viewer in the installed pack.
file(READ ${PREFIX}/share/applications/org.qor.qorview.desktop viewer)
foreach(needle "Exec=${PREFIX}/bin/qorview %F\n" "Path=${PREFIX}/share/qor/demo\n"
               "MimeType=text/x-ansi;text/x-file-id;text/x-nfo;application/zip;")
  string(FIND "${viewer}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the viewer's entry lacks '${needle}':\n${viewer}")
  endif()
endforeach()
