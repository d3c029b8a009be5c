# The scan of the core's includes must notice what it is there to notice: it
# runs over a small tree whose core file includes the headers below, each
# line marked with the scan's expected verdict, and must name every line
# marked forbidden, with its number, and no other.
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/app ${WORK_DIR}/platform ${WORK_DIR}/terminal)

set(probe [=[
#include <vector>                   // allowed
#include "screen/display.h"         // allowed
  #  include <cstdint>              // allowed: spaced out
// #include <termios.h>             allowed: a comment
int table[] = {1, 2}; char c = '\\'; // allowed: brackets, a semicolon and a backslash on a line of code
#include <termios.h>                // forbidden
#include <unistd.h>                 // forbidden
#include <SDL2/SDL.h>               // forbidden
#include <SDL.h>                    // forbidden
#include <emscripten.h>             // forbidden
#include <thread>                   // forbidden: standard, but it reaches the host
#include <cstdio>                   // forbidden: standard, but it reaches the host
#include "host/system_time.h"       // forbidden
#include "terminal/tty.h"           // forbidden
#include "memory/fake_clock.h"      // forbidden
#include "program.h"                // forbidden: not named by its folder
]=])
file(WRITE ${WORK_DIR}/app/probe.cpp "${probe}")
# platform/ lies below the core and is read like it; a folder outside the core is not read.
file(WRITE ${WORK_DIR}/platform/clock.h "\n#include <unistd.h>\n")
file(WRITE ${WORK_DIR}/terminal/tty.cpp "#include <termios.h>\n")

execute_process(
  COMMAND ${CMAKE_COMMAND} -DROOT=${WORK_DIR} -DFOLDERS=app,screen,platform -P ${SCAN}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "the scan passed a core file with forbidden includes:\n${output}")
endif()

string(REGEX REPLACE "[][;\\]" "_" probe "${probe}")
string(REPLACE "\n" ";" lines "${probe}")
set(number 0)
foreach(line IN LISTS lines)
  math(EXPR number "${number} + 1")
  string(FIND "${output}" "app/probe.cpp:${number}:" at)
  if(line MATCHES "// forbidden" AND at EQUAL -1)
    message(FATAL_ERROR "line ${number} is not named: ${line}\n${output}")
  elseif(NOT line MATCHES "// forbidden" AND NOT at EQUAL -1)
    message(FATAL_ERROR "line ${number} is named: ${line}\n${output}")
  endif()
endforeach()
if(NOT output MATCHES "platform/clock.h:2: <unistd.h>")
  message(FATAL_ERROR "platform/clock.h's include is not named:\n${output}")
endif()
if(output MATCHES "terminal/tty.cpp")
  message(FATAL_ERROR "a file outside the core is named:\n${output}")
endif()
