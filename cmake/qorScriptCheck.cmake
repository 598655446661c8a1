# Runs a program headless with a script and compares the window dump it writes at the end with
# the expected one; qor_add_script_test (qorScriptTest.cmake) makes a test of it:
#
#   cmake -DPROGRAM=path/to/hello -DSCRIPT=check.script -DEXPECTED=expected.dump
#         -P qorScriptCheck.cmake
#
# The program runs in a fresh temporary folder, not in the build folder, so it must find its
# fonts the way an installed program does. Fails with the program's own messages when its exit
# status is not 0 or it writes to standard error, and with the differing lines when the dump
# differs.

cmake_minimum_required(VERSION 3.25)

foreach(input PROGRAM SCRIPT EXPECTED)
  if(NOT DEFINED ${input} OR "${${input}}" STREQUAL "")
    message(FATAL_ERROR "qorScriptCheck.cmake: -D${input}=... is missing")
  endif()
  # Relative paths are taken from where we were started, before the folder changes.
  get_filename_component(${input} "${${input}}" ABSOLUTE)
endforeach()
foreach(input SCRIPT EXPECTED)
  if(NOT EXISTS "${${input}}")
    message(FATAL_ERROR "qorScriptCheck.cmake: ${input} ${${input}} does not exist")
  endif()
endforeach()

if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(temp_root "$ENV{TMPDIR}")
else()
  set(temp_root "/tmp")
endif()
get_filename_component(program_name "${PROGRAM}" NAME)
# Tests may run in parallel: each run takes a folder of its own.
string(RANDOM LENGTH 10 suffix)
set(run_dir "${temp_root}/qor-check-${program_name}-${suffix}")
file(MAKE_DIRECTORY "${run_dir}")

execute_process(
  COMMAND "${PROGRAM}" -headless "-script=${SCRIPT}" "-dump=${run_dir}/actual.dump" MOUSE=ELO
  WORKING_DIRECTORY "${run_dir}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
set(actual "")
if(EXISTS "${run_dir}/actual.dump")
  file(READ "${run_dir}/actual.dump" actual)
endif()
file(REMOVE_RECURSE "${run_dir}")

# Messages and dump lines are printed as they are: an error message would fold their spaces.
if(NOT status STREQUAL "0")
  message(NOTICE "${output}${errors}")
  message(FATAL_ERROR "${program_name} ended with status ${status} (its output is above)")
endif()
# A clean run says nothing on standard error: a font found nowhere, for one, is named there,
# and a run with the built-in font instead can still leave the same dump.
if(NOT errors STREQUAL "")
  message(NOTICE "${errors}")
  message(FATAL_ERROR "${program_name} wrote to standard error (above)")
endif()

file(READ "${EXPECTED}" expected)
if(actual STREQUAL expected)
  return()
endif()

# Takes the first line off the text in `text_var` into `line_var`; `more_var` is false once the
# text was empty. Strings, not lists: a dump line may hold ';' or '[' that lists would split.
function(take_line text_var line_var more_var)
  set(text "${${text_var}}")
  if(text STREQUAL "")
    set(${line_var} "" PARENT_SCOPE)
    set(${more_var} FALSE PARENT_SCOPE)
    return()
  endif()
  string(FIND "${text}" "\n" end)
  if(end EQUAL -1)
    set(${line_var} "${text}" PARENT_SCOPE)
    set(${text_var} "" PARENT_SCOPE)
  else()
    string(SUBSTRING "${text}" 0 ${end} line)
    math(EXPR rest "${end} + 1")
    string(SUBSTRING "${text}" ${rest} -1 text)
    set(${line_var} "${line}" PARENT_SCOPE)
    set(${text_var} "${text}" PARENT_SCOPE)
  endif()
  set(${more_var} TRUE PARENT_SCOPE)
endfunction()

# Line by line: each line that differs, "-" as expected and "+" as written.
set(report "")
set(line_number 0)
while(TRUE)
  take_line(expected want more_expected)
  take_line(actual got more_actual)
  if(NOT more_expected AND NOT more_actual)
    break()
  endif()
  math(EXPR line_number "${line_number} + 1")
  if(NOT more_expected)
    string(APPEND report "line ${line_number}:\n+${got}\n")
  elseif(NOT more_actual)
    string(APPEND report "line ${line_number}:\n-${want}\n")
  elseif(NOT want STREQUAL got)
    string(APPEND report "line ${line_number}:\n-${want}\n+${got}\n")
  endif()
endwhile()
if(report STREQUAL "")
  set(report "(the lines are alike: the files differ in their line ends or final newline)\n")
endif()
message(NOTICE "- expected, + written:\n${report}")
message(FATAL_ERROR "${program_name}: the dump differs from ${EXPECTED} (the lines above)")
