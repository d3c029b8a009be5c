# What an installation holds, relative to the prefix, and checks shared by
# the install and package tests.
set(SCRIVO_INSTALLED_FILES
  bin/scrivo-keys
  bin/scrivo-printers
  share/doc/scrivo-printers/README.md
  share/doc/scrivo-printers/changelog.gz
  share/doc/scrivo-printers/copyright
  share/man/man1/scrivo-keys.1.gz
  share/man/man1/scrivo-printers.1.gz
)

function(expect_files actual expected what)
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

# The installed programs answer --version and --help from where they are.
function(expect_runs bin_dir version)
  foreach(program scrivo-printers scrivo-keys)
    execute_process(COMMAND ${bin_dir}/${program} --version
      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT out STREQUAL "${program} (SCRIVO Printers) ${version}\n" OR NOT err STREQUAL "")
      message(FATAL_ERROR "${bin_dir}/${program} --version: status ${status}, output '${out}', errors '${err}'")
    endif()
    execute_process(COMMAND ${bin_dir}/${program} --help
      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT out MATCHES "^Usage: ${program} " OR NOT err STREQUAL "")
      message(FATAL_ERROR "${bin_dir}/${program} --help: status ${status}, output '${out}', errors '${err}'")
    endif()
  endforeach()
endfunction()
