# qor_add_script_test(NAME PROGRAM SCRIPT EXPECTED_DUMP): a CTest test that runs PROGRAM (a target
# or a path) headless with SCRIPT, from an empty temporary folder so that it finds its fonts as an
# installed program does, and passes when the program ends with status 0, writes nothing on
# standard error (a script error, a font found nowhere, a `check` line that found the screen
# differing from a repaint) and leaves the window dump EXPECTED_DUMP. Relative SCRIPT and
# EXPECTED_DUMP paths are taken from the calling folder. A failure prints the program's messages
# or the differing dump lines.
#
#   qor_add_script_test(hello_check hello check.script expected.dump)
#
# A new expected dump is the run's own: run the program with -dump=FILE and look at the screens
# (-shot=FILE) before keeping it.

set_property(GLOBAL PROPERTY QOR_SCRIPT_CHECK "${CMAKE_CURRENT_LIST_DIR}/qorScriptCheck.cmake")

function(qor_add_script_test name program script expected)
  if(ARGN)
    message(FATAL_ERROR "qor_add_script_test: unexpected arguments after the expected dump: ${ARGN}")
  endif()
  get_property(runner GLOBAL PROPERTY QOR_SCRIPT_CHECK)
  get_filename_component(script "${script}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(expected "${expected}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(TARGET ${program})
    set(program "$<TARGET_FILE:${program}>")
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} "-DPROGRAM=${program}" "-DSCRIPT=${script}"
      "-DEXPECTED=${expected}" -P "${runner}")
endfunction()
