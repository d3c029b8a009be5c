# Runs printer-table-generator on a source with a bad disk digit and checks
# the refusal: exit status 1, a message naming printer and field, no output.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/bad.txt "printer Alps P2000\ntype Dot Matrix\ndefinition Alps P2000\ndisk 3\n")
execute_process(
  COMMAND ${GENERATOR} ${WORK_DIR}/bad.txt ${WORK_DIR}/out.cpp
  RESULT_VARIABLE status
  ERROR_VARIABLE message)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "exit status ${status}, expected 1")
endif()
if(NOT message MATCHES "printer \"Alps P2000\": disk:")
  message(FATAL_ERROR "message does not name printer and field: ${message}")
endif()
file(GLOB written ${WORK_DIR}/out.cpp*)
if(written)
  message(FATAL_ERROR "wrote ${written}")
endif()
