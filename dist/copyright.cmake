# Writes the package's copyright file in Debian's machine-readable format from the licence files
# themselves, so their text has one home: cmake -DLICENSE=... -DFONT_LICENSE=... -DOUT=... -P
# copyright.cmake

# A licence text as the body of a copyright field: each line indented by one space, a blank
# line as " .".
function(qor_field_body file out_var)
  file(READ ${file} text)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(body "")
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      string(APPEND body " .\n")
    else()
      string(APPEND body " ${line}\n")
    endif()
  endforeach()
  set(${out_var} "${body}" PARENT_SCOPE)
endfunction()

qor_field_body(${LICENSE} expat)
qor_field_body(${FONT_LICENSE} font)
file(WRITE ${OUT} "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: qor
Upstream-Contact: The QOR kit developers <kit@qor.example>

Files: *
Copyright: 2026 The QOR kit developers
License: Expat

Files: pc/fonts/font8x16.txt pc/fonts/font8x8.txt
Copyright: 2000, 2001 Dmitry Bolkhovityanov
           2026 The QOR kit developers
License: console-font-notice
Comment: The text-mode fonts built into qorgen and qorview, converted from console fonts
 and corrected; how, and the console font's permission notice, in the licence text below,
 also installed as /usr/share/doc/qor/LICENSE-font.txt.

License: Expat
${expat}
License: console-font-notice
${font}")
