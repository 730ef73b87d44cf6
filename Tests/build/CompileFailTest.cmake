cmake_minimum_required(VERSION 3.25)
# Compiles a fixture twice: as written it must compile, and with -D<FAULT>
# (LUDRA_FIXTURE_FAULT by default) it must fail with a message matching EXPECT
# (so the fixture fails for the reason under test, not for a missing include).
#   cmake -DCOMPILER=<c++> -DSOURCE_DIR=<top of the tree> -DFIXTURE=<file>
#         -DEXPECT=<regex> [-DFAULT=<macro>] -P CompileFailTest.cmake
set(flags -std=c++20 -fsyntax-only -Wall -Wextra -Werror "-I${SOURCE_DIR}")
execute_process(COMMAND "${COMPILER}" ${flags} "${FIXTURE}"
                RESULT_VARIABLE good_result OUTPUT_VARIABLE good_out ERROR_VARIABLE good_err)
if(NOT good_result EQUAL 0)
  message(FATAL_ERROR "the fixture does not compile as written:\n${good_out}${good_err}")
endif()
if(NOT FAULT)
  set(FAULT LUDRA_FIXTURE_FAULT)
endif()
execute_process(COMMAND "${COMPILER}" ${flags} "-D${FAULT}" "${FIXTURE}"
                RESULT_VARIABLE bad_result OUTPUT_VARIABLE bad_out ERROR_VARIABLE bad_err)
if(bad_result EQUAL 0)
  message(FATAL_ERROR "the fixture compiles with its fault")
endif()
if(NOT "${bad_out}${bad_err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "the fixture fails for another reason than '${EXPECT}':\n${bad_out}${bad_err}")
endif()
