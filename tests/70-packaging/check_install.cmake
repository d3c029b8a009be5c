# Installs the build into an empty folder (DESTDIR) and checks that exactly
# the expected files arrive, that the installed programs run and that the
# desktop files hang together; the tree stays for the validators:
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<folder> -DVERSION=<x.y.z> -DAPP_ID=<id>
#         -DWINDOW=<whether the window programs are built> -P check_install.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/expected_files.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(ENV{DESTDIR} ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /opt/scrivo
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${errors}")
endif()

set(expected ${SCRIVO_TERMINAL_FILES})
set(programs ${SCRIVO_TERMINAL_PROGRAMS})
if(WINDOW)
  list(APPEND expected ${SCRIVO_WINDOW_FILES})
  list(APPEND programs ${SCRIVO_WINDOW_PROGRAMS})
endif()
files_under(${WORK_DIR}/opt/scrivo installed)
expect_files("${installed}" "${expected}" "installed under the prefix")

# Nothing outside the prefix.
file(GLOB top RELATIVE ${WORK_DIR} ${WORK_DIR}/*)
if(NOT top STREQUAL "opt")
  message(FATAL_ERROR "installed outside the prefix: ${top}")
endif()

expect_runs(${WORK_DIR}/opt/scrivo/bin "${VERSION}" ${programs})
if(WINDOW)
  expect_desktop_files(${WORK_DIR}/opt/scrivo)
endif()
