# Runs vga-font-converter on files that are no usable font and checks each
# refusal: exit status 1, a message naming the file, nothing written.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/not-a-font.pcf "STARTFONT 2.1\n")
# The real font cut off inside its tables.
execute_process(COMMAND head -c 600 ${FONT_PCF} OUTPUT_FILE ${WORK_DIR}/cut-short.pcf)
foreach(case not-a-font cut-short missing)
  execute_process(
    COMMAND ${CONVERTER} ${WORK_DIR}/${case}.pcf ${WORK_DIR}/${case}.cpp
    RESULT_VARIABLE status
    ERROR_VARIABLE message)
  if(NOT status EQUAL 1)
    message(FATAL_ERROR "${case}: exit status ${status}, expected 1")
  endif()
  if(NOT message MATCHES "${case}.pcf: ")
    message(FATAL_ERROR "${case}: the message does not name the file: ${message}")
  endif()
  if(EXISTS ${WORK_DIR}/${case}.cpp)
    message(FATAL_ERROR "${case}: wrote ${case}.cpp")
  endif()
endforeach()
