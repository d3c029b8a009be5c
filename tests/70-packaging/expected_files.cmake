# What an installation holds, relative to the prefix, and checks shared by
# the install and package tests. The scripts get APP_ID, the component ID
# that names the desktop files.
if(NOT APP_ID)
  message(FATAL_ERROR "APP_ID: the component ID naming the desktop files")
endif()

# The terminal programs: the package scrivo-printers.
set(SCRIVO_TERMINAL_PROGRAMS scrivo-keys scrivo-printers)
set(SCRIVO_TERMINAL_FILES
  bin/scrivo-keys
  bin/scrivo-printers
  share/doc/scrivo-printers/README.md
  share/doc/scrivo-printers/changelog.gz
  share/doc/scrivo-printers/copyright
  share/man/man1/scrivo-keys.1.gz
  share/man/man1/scrivo-printers.1.gz
)

# The window programs and what a desktop needs: the package scrivo-printers-window.
set(SCRIVO_WINDOW_PROGRAMS scrivo-keys-window scrivo-printers-window)
set(SCRIVO_ICON_SIZES 16 32 48 64 128 256)
set(SCRIVO_WINDOW_FILES
  bin/scrivo-keys-window
  bin/scrivo-printers-window
  share/applications/${APP_ID}.desktop
  share/doc/scrivo-printers-window/README.md
  share/doc/scrivo-printers-window/changelog.gz
  share/doc/scrivo-printers-window/copyright
  share/man/man1/scrivo-keys-window.1.gz
  share/man/man1/scrivo-printers-window.1.gz
  share/metainfo/${APP_ID}.metainfo.xml
)
foreach(size ${SCRIVO_ICON_SIZES})
  list(APPEND SCRIVO_WINDOW_FILES share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()

# Every file under `root`, relative to it, sorted.
function(files_under root out)
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
  list(SORT found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(expect_files actual expected what)
  list(SORT expected)
  if(NOT actual STREQUAL expected)
    set(missing ${expected})
    set(extra ${actual})
    if(actual)
      list(REMOVE_ITEM missing ${actual})
    endif()
    if(expected)
      list(REMOVE_ITEM extra ${expected})
    endif()
    message(FATAL_ERROR "files ${what} differ\n  missing: ${missing}\n  unexpected: ${extra}")
  endif()
endfunction()

# The programs answer --version and --help from where they are, without a
# display: the window programs too, before they would open a window.
function(expect_runs bin_dir version)
  foreach(program ${ARGN})
    set(run ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${bin_dir}/${program})
    execute_process(COMMAND ${run} --version TIMEOUT 20
      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT out STREQUAL "${program} (SCRIVO Printers) ${version}\n" OR NOT err STREQUAL "")
      message(FATAL_ERROR "${bin_dir}/${program} --version: status ${status}, output '${out}', errors '${err}'")
    endif()
    execute_process(COMMAND ${run} --help TIMEOUT 20
      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT out MATCHES "^Usage: ${program} " OR NOT err STREQUAL "")
      message(FATAL_ERROR "${bin_dir}/${program} --help: status ${status}, output '${out}', errors '${err}'")
    endif()
  endforeach()
endfunction()

# The desktop files under `prefix` hang together: each icon is a PNG of its
# folder's size, and the desktop entry starts a program that is installed
# and names the icons as they are installed.
function(expect_desktop_files prefix)
  foreach(size ${SCRIVO_ICON_SIZES})
    set(icon ${prefix}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
    # The PNG signature and the IHDR chunk's header, then width and height.
    file(READ ${icon} head LIMIT 24 HEX)
    string(SUBSTRING "${head}" 0 32 signature)
    string(SUBSTRING "${head}" 32 8 width)
    string(SUBSTRING "${head}" 40 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT signature STREQUAL "89504e470d0a1a0a0000000d49484452" OR NOT width EQUAL size OR NOT height EQUAL size)
      message(FATAL_ERROR "${icon} is not a ${size}x${size} PNG (its first bytes: ${head})")
    endif()
  endforeach()
  set(entry ${prefix}/share/applications/${APP_ID}.desktop)
  file(STRINGS ${entry} exec REGEX "^Exec=")
  string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" program "${exec}")
  if(NOT program OR NOT EXISTS ${prefix}/bin/${program})
    message(FATAL_ERROR "${entry}: '${exec}' starts no installed program")
  endif()
  file(STRINGS ${entry} icon REGEX "^Icon=")
  if(NOT icon STREQUAL "Icon=${APP_ID}")
    message(FATAL_ERROR "${entry}: '${icon}' does not name the installed icons, ${APP_ID}")
  endif()
endfunction()
