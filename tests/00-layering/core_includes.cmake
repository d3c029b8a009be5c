# Reads every #include line of the core's files and fails when one names a
# header outside the allow-list: the standard C++ headers the core may use,
# and the core's own folders. Include paths keep a back end's headers out of
# the core (the probes), but not the headers every compiler finds by itself
# (<termios.h>, <unistd.h>, <SDL2/SDL.h>; <emscripten.h> in the web build):
# this scan does.
cmake_minimum_required(VERSION 3.20)
#   cmake -DROOT=<source folder> -DFOLDERS=app,screen,... -P core_includes.cmake
# prints one line per forbidden include (file:line and the header) and exits
# with a failure, or prints nothing.

# The C++20 standard headers, less those through which a program reaches the
# host system by itself (files and the console, the environment, time,
# threads, signals, the locale): the core reaches the host only through the
# Display, the KeySource and the Clock.
set(standard_headers
  algorithm any array atomic bit bitset cassert cctype cerrno cfloat charconv cinttypes climits
  cmath compare complex concepts coroutine cstdarg cstddef cstdint cstring cuchar cwchar
  cwctype deque exception forward_list functional initializer_list iomanip ios iosfwd
  istream iterator limits list map memory memory_resource new numbers numeric optional ostream
  queue ranges ratio set source_location span sstream stack stdexcept streambuf string
  string_view system_error tuple type_traits typeindex typeinfo unordered_map unordered_set
  utility valarray variant vector version)

string(REPLACE "," ";" folders "${FOLDERS}")
set(faults "")  # one line per forbidden include
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  list(SORT sources)
  foreach(source IN LISTS sources)
    # One list element a line: the characters that a CMake list would read
    # as separators or brackets become harmless ones first.
    file(READ ${ROOT}/${source} text)
    string(REGEX REPLACE "[][;\\]" "_" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"]")
        continue()
      endif()
      set(header ${CMAKE_MATCH_2})
      if(CMAKE_MATCH_1 STREQUAL "<")
        list(FIND standard_headers "${header}" found)
        if(found EQUAL -1)
          list(APPEND faults "${source}:${number}: <${header}> is not a standard C++ header the core may use")
        endif()
      else()
        string(REGEX REPLACE "/.*" "" header_folder "${header}")
        list(FIND folders "${header_folder}" found)
        if(found EQUAL -1 OR NOT header MATCHES "/")
          list(APPEND faults "${source}:${number}: \"${header}\" is not in a folder of the core")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" faults)
  message("${faults}")
  message(FATAL_ERROR "The core includes what it must not (above); it reaches the rest only through its interfaces.")
endif()
