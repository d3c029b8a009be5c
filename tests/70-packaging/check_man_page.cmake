# Renders a manual page with groff and fails on any warning:
#   cmake -DGROFF=<groff> -DPAGE=<page> -P check_man_page.cmake
# groff reports problems on standard error but still exits with 0.
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${GROFF} -man -ww -z ${PAGE}
  RESULT_VARIABLE status ERROR_VARIABLE warnings OUTPUT_QUIET)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "${PAGE}: groff status ${status}\n${warnings}")
endif()
