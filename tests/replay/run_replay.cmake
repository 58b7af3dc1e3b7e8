# Runs taldrift-replay once and checks what it did.
#   cmake -DREPLAY=<exe> [-DARGS=a;b] [-DSTDIN=<file> | -DSCRIPTS=<file>|<file>...]
#         [-DEXPECTED_STDOUT=<file>]
#         [-DSTDOUT_MATCH=<regex>] [-DSTDERR_MATCH=<regex>] [-DSTATUS=<n>] [-DWORKDIR=<dir>]
#         -P run_replay.cmake
# SCRIPTS are joined into one script on standard input. STATUS defaults to 0;
# without STDERR_MATCH the run must write nothing to standard error.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
set(input_args)
if(DEFINED SCRIPTS)
  set(joined)
  string(REPLACE "|" ";" SCRIPTS "${SCRIPTS}")
  foreach(script IN LISTS SCRIPTS)
    file(READ ${script} text)
    string(APPEND joined "${text}")
  endforeach()
  get_filename_component(first ${EXPECTED_STDOUT} NAME_WE)
  set(STDIN ${CMAKE_CURRENT_BINARY_DIR}/${first}.joined.script)
  file(WRITE ${STDIN} "${joined}")
endif()
if(DEFINED STDIN)
  set(input_args INPUT_FILE ${STDIN})
endif()
if(DEFINED WORKDIR)
  list(APPEND input_args WORKING_DIRECTORY ${WORKDIR})
endif()
execute_process(COMMAND ${REPLAY} ${ARGS}
                ${input_args}
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err
                RESULT_VARIABLE status)

set(failed FALSE)
if(NOT status STREQUAL STATUS)
  message(SEND_ERROR "exit status ${status}, expected ${STATUS}")
  set(failed TRUE)
endif()
if(DEFINED EXPECTED_STDOUT)
  file(READ ${EXPECTED_STDOUT} expected)
  if(NOT out STREQUAL expected)
    # Show the first line that differs; the whole output goes to a file.
    get_filename_component(name ${EXPECTED_STDOUT} NAME)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual "${out}")
    set(line_no 1)
    while(TRUE)
      string(FIND "${out}" "\n" out_end)
      string(FIND "${expected}" "\n" expected_end)
      string(SUBSTRING "${out}" 0 ${out_end} got)
      string(SUBSTRING "${expected}" 0 ${expected_end} want)
      if(NOT got STREQUAL want OR out_end EQUAL -1 OR expected_end EQUAL -1)
        break()
      endif()
      math(EXPR out_end "${out_end} + 1")
      math(EXPR expected_end "${expected_end} + 1")
      string(SUBSTRING "${out}" ${out_end} -1 out)
      string(SUBSTRING "${expected}" ${expected_end} -1 expected)
      math(EXPR line_no "${line_no} + 1")
    endwhile()
    message(SEND_ERROR "standard output differs from ${EXPECTED_STDOUT} "
                       "(all of it is in ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual); "
                       "first difference at line ${line_no}:\n  got:      ${got}\n"
                       "  expected: ${want}")
    set(failed TRUE)
  endif()
endif()
if(DEFINED STDOUT_MATCH AND NOT out MATCHES "${STDOUT_MATCH}")
  message(SEND_ERROR "standard output does not match '${STDOUT_MATCH}':\n${out}")
  set(failed TRUE)
endif()
if(DEFINED STDERR_MATCH)
  if(NOT err MATCHES "${STDERR_MATCH}")
    message(SEND_ERROR "standard error does not match '${STDERR_MATCH}':\n${err}")
    set(failed TRUE)
  endif()
elseif(NOT err STREQUAL "")
  message(SEND_ERROR "unexpected standard error:\n${err}")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "taldrift-replay ${ARGS}: check failed")
endif()
