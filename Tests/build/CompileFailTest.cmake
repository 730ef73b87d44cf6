cmake_minimum_required(VERSION 3.25)
# Compiles a fixture twice: as written it must compile, and with -D<FAULT>
# (LUDRA_FIXTURE_FAULT by default) it must fail with a message matching EXPECT
# (so the fixture fails for the reason under test, not for a missing include).
#   cmake -DCOMPILER=<c++> -DSOURCE_DIR=<top of the tree> -DFIXTURE=<file>
#         -DEXPECT=<regex> [-DFAULT=<macro>] [-DFLAGS=<options...>]
#         [-DMARKED=ON] -P CompileFailTest.cmake
# FLAGS are further compiler options (a plugin and its arguments). With
# MARKED, the message must name the fixture and the line of the fault's
# `#ifdef <FAULT>` block that ends in "// refused", before EXPECT.
set(flags -std=c++20 -fsyntax-only -Wall -Wextra -Werror "-I${SOURCE_DIR}" ${FLAGS})
# Messages quote with plain quotes.
set(ENV{LC_ALL} C)
execute_process(COMMAND "${COMPILER}" ${flags} "${FIXTURE}"
                RESULT_VARIABLE good_result OUTPUT_VARIABLE good_out ERROR_VARIABLE good_err)
if(NOT good_result EQUAL 0)
  message(FATAL_ERROR "the fixture does not compile as written:\n${good_out}${good_err}")
endif()
if(NOT FAULT)
  set(FAULT LUDRA_FIXTURE_FAULT)
endif()
if(MARKED)
  file(STRINGS "${FIXTURE}" lines)
  set(number 0)
  set(block "")
  set(marked "")
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^#ifdef ([A-Z_]+)")
      set(block "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^#endif")
      set(block "")
    elseif(block STREQUAL FAULT AND line MATCHES "// refused$" AND NOT marked)
      set(marked ${number})
    endif()
  endforeach()
  if(NOT marked)
    message(FATAL_ERROR "the fixture marks no line of its ${FAULT} block \"// refused\"")
  endif()
  get_filename_component(name "${FIXTURE}" NAME)
  string(REPLACE "." "\\." name "${name}")
  set(EXPECT "${name}:${marked}:[0-9]+: error: [^\n]*${EXPECT}")
endif()
execute_process(COMMAND "${COMPILER}" ${flags} "-D${FAULT}" "${FIXTURE}"
                RESULT_VARIABLE bad_result OUTPUT_VARIABLE bad_out ERROR_VARIABLE bad_err)
if(bad_result EQUAL 0)
  message(FATAL_ERROR "the fixture compiles with its fault")
endif()
if(NOT "${bad_out}${bad_err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "the fixture fails for another reason than '${EXPECT}':\n${bad_out}${bad_err}")
endif()
