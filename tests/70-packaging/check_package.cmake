# Builds the Debian package from the build folder into a folder of its own,
# unpacks it there (nothing is installed onto the machine) and checks its
# contents, its control fields and that the unpacked programs run:
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<folder> -DVERSION=<x.y.z> -P check_package.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/expected_files.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}${errors}")
endif()
file(GLOB debs ${WORK_DIR}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package, found: ${debs}")
endif()
get_filename_component(deb_name ${debs} NAME)
if(NOT deb_name MATCHES "^scrivo-printers_${VERSION}_[a-z0-9]+\\.deb$")
  message(FATAL_ERROR "package file name ${deb_name}")
endif()

# Control fields.
function(field name out)
  execute_process(COMMAND dpkg-deb -f ${debs} ${name} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
field(Package package)
field(Version version)
field(Depends depends)
field(Description description)
if(NOT package STREQUAL "scrivo-printers" OR NOT version STREQUAL "${VERSION}")
  message(FATAL_ERROR "Package '${package}', Version '${version}'")
endif()
# Computed from the binaries: the C and C++ runtime, with versions.
if(NOT depends MATCHES "libc6 \\(>= [0-9.]+\\)" OR NOT depends MATCHES "libstdc\\+\\+6 \\(>= [0-9.]+\\)")
  message(FATAL_ERROR "Depends not computed from the binaries: '${depends}'")
endif()
if(NOT description MATCHES "^[^\n]+\n [^\n]+" OR NOT description MATCHES "\n \\.\n")
  message(FATAL_ERROR "Description needs a summary line and a long text of paragraphs:\n${description}")
endif()

# Contents: exactly the installed files under /usr, nothing else.
execute_process(COMMAND dpkg-deb -x ${debs} ${WORK_DIR}/root RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed")
endif()
file(GLOB_RECURSE unpacked LIST_DIRECTORIES false RELATIVE ${WORK_DIR}/root/usr ${WORK_DIR}/root/*)
list(SORT unpacked)
expect_files("${unpacked}" "${SCRIVO_INSTALLED_FILES}" "in the package under /usr")
file(GLOB top RELATIVE ${WORK_DIR}/root ${WORK_DIR}/root/*)
if(NOT top STREQUAL "usr")
  message(FATAL_ERROR "package holds files outside /usr: ${top}")
endif()

# Manual pages and changelog compressed by gzip with no file name inside (FLG byte, bit 3).
foreach(page man/man1/scrivo-printers.1.gz man/man1/scrivo-keys.1.gz doc/scrivo-printers/changelog.gz)
  file(READ ${WORK_DIR}/root/usr/share/${page} head LIMIT 4 HEX)
  if(NOT head MATCHES "^1f8b08" OR head MATCHES "^1f8b08(08|09|0a|0b|0c|0d|0e|0f|18|19|1a|1b|1c|1d|1e|1f)")
    message(FATAL_ERROR "${page} is not compressed as expected (header ${head})")
  endif()
endforeach()

# No path of the build machine left in the programs.
foreach(program scrivo-printers scrivo-keys)
  file(STRINGS ${WORK_DIR}/root/usr/bin/${program} leaks REGEX "${BUILD_DIR}")
  if(leaks)
    message(FATAL_ERROR "${program} names the build folder: ${leaks}")
  endif()
endforeach()

expect_runs(${WORK_DIR}/root/usr/bin "${VERSION}")
