# Builds the Debian packages from the build folder into a folder of its own,
# unpacks each into <folder>/<package>/ (nothing is installed onto the
# machine; the trees stay for the tests that follow) and checks their
# contents, their control fields and that the unpacked programs run:
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<folder> -DVERSION=<x.y.z> -DAPP_ID=<id>
#         -DWINDOW=<whether the window programs are built> -P check_package.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/expected_files.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}${errors}")
endif()
set(packages scrivo-printers)
if(WINDOW)
  list(APPEND packages scrivo-printers-window)
endif()
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
file(GLOB debs RELATIVE ${WORK_DIR} ${WORK_DIR}/*.deb)
set(expected_debs "")
foreach(package ${packages})
  list(APPEND expected_debs ${package}_${VERSION}_${arch}.deb)
endforeach()
expect_files("${debs}" "${expected_debs}" "made by cpack")

function(field deb name out)
  execute_process(COMMAND dpkg-deb -f ${deb} ${name} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# One package: its control fields, exactly its files under /usr, its
# compressed documents, and its programs run from the unpacked tree.
function(check_package package deb files programs)
  field(${deb} Package name)
  field(${deb} Version version)
  field(${deb} Description description)
  if(NOT name STREQUAL package OR NOT version STREQUAL "${VERSION}")
    message(FATAL_ERROR "${deb}: Package '${name}', Version '${version}'")
  endif()
  if(NOT description MATCHES "^[^\n]+\n [^\n]+" OR NOT description MATCHES "\n \\.\n")
    message(FATAL_ERROR "${deb}: Description needs a summary line and a long text of paragraphs:\n${description}")
  endif()

  set(root ${WORK_DIR}/${package})
  execute_process(COMMAND dpkg-deb -x ${deb} ${root} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x ${deb} failed")
  endif()
  files_under(${root}/usr unpacked)
  expect_files("${unpacked}" "${files}" "in ${package} under /usr")
  file(GLOB top RELATIVE ${root} ${root}/*)
  if(NOT top STREQUAL "usr")
    message(FATAL_ERROR "${package} holds files outside /usr: ${top}")
  endif()

  # Manual pages and changelog compressed by gzip with no file name inside (FLG byte, bit 3).
  foreach(file ${files})
    if(file MATCHES "\\.gz$")
      file(READ ${root}/usr/${file} head LIMIT 4 HEX)
      if(NOT head MATCHES "^1f8b08" OR head MATCHES "^1f8b08(08|09|0a|0b|0c|0d|0e|0f|18|19|1a|1b|1c|1d|1e|1f)")
        message(FATAL_ERROR "${package}: ${file} is not compressed as expected (header ${head})")
      endif()
    endif()
  endforeach()

  # No path of the build machine left in the programs.
  foreach(program ${programs})
    file(STRINGS ${root}/usr/bin/${program} leaks REGEX "${BUILD_DIR}")
    if(leaks)
      message(FATAL_ERROR "${program} names the build folder: ${leaks}")
    endif()
  endforeach()
  expect_runs(${root}/usr/bin "${VERSION}" ${programs})
endfunction()

# The terminal programs, with the C and C++ runtime computed from the
# binaries, and nothing of a desktop's.
set(deb ${WORK_DIR}/scrivo-printers_${VERSION}_${arch}.deb)
check_package(scrivo-printers ${deb} "${SCRIVO_TERMINAL_FILES}" "${SCRIVO_TERMINAL_PROGRAMS}")
field(${deb} Depends depends)
if(NOT depends MATCHES "libc6 \\(>= [0-9.]+\\)" OR NOT depends MATCHES "libstdc\\+\\+6 \\(>= [0-9.]+\\)"
   OR depends MATCHES "sdl|libx11|scrivo")
  message(FATAL_ERROR "scrivo-printers: Depends not computed from the terminal programs alone: '${depends}'")
endif()

# The window programs, standing alone: SDL2's library, never its development
# package, and not the terminal package.
if(WINDOW)
  set(deb ${WORK_DIR}/scrivo-printers-window_${VERSION}_${arch}.deb)
  check_package(scrivo-printers-window ${deb} "${SCRIVO_WINDOW_FILES}" "${SCRIVO_WINDOW_PROGRAMS}")
  field(${deb} Depends depends)
  if(NOT depends MATCHES "libc6 \\(>= [0-9.]+\\)" OR NOT depends MATCHES "libsdl2-2\\.0-0 \\(>= [0-9.]+\\)"
     OR depends MATCHES "-dev|scrivo")
    message(FATAL_ERROR "scrivo-printers-window: Depends not computed from the window programs: '${depends}'")
  endif()
  expect_desktop_files(${WORK_DIR}/scrivo-printers-window/usr)
endif()
