# Every file that the build reads from outside the repository, in one list.
# Nothing made from them is committed; each is credited in
# packaging/copyright, and a test fails when an entry has no Files: stanza
# there or a stanza names nothing listed here.
#
# scrivo_external_input(<name>
#   PATH    <file read by the build>
#   PACKAGE <Debian package that installs it>
#   STANZA  <the Files: pattern of its stanza in packaging/copyright>)

set(SCRIVO_EXTERNAL_INPUTS "")

function(scrivo_external_input name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PATH;PACKAGE;STANZA" "")
  if(NOT arg_PATH OR NOT arg_PACKAGE OR NOT arg_STANZA)
    message(FATAL_ERROR "external input ${name}: PATH, PACKAGE and STANZA are all needed")
  endif()
  set(SCRIVO_EXTERNAL_INPUTS ${SCRIVO_EXTERNAL_INPUTS} ${name} PARENT_SCOPE)
  set(SCRIVO_EXTERNAL_${name}_PATH ${arg_PATH} PARENT_SCOPE)
  set(SCRIVO_EXTERNAL_${name}_PACKAGE ${arg_PACKAGE} PARENT_SCOPE)
  set(SCRIVO_EXTERNAL_${name}_STANZA ${arg_STANZA} PARENT_SCOPE)
endfunction()

# The window program's bitmap font: Terminus Font in code page 437, 8x16,
# SIL Open Font License 1.1, converted into built-in data at build time.
scrivo_external_input(font
  PATH    /usr/share/fonts/X11/misc/ter-u16n_ibm437.pcf.gz
  PACKAGE xfonts-terminus-dos
  STANZA  /usr/share/fonts/X11/misc/ter-u16n_ibm437.pcf.gz)
set(SCRIVO_FONT_PCF ${SCRIVO_EXTERNAL_font_PATH})
