# Helpers shared by every library of the project.
#
# ludra_library(<name> GLOBS <patterns...> [DEPS <libs...>] [TEST_DEPS <libs...>] [COPTS <flags...>]
#               [NO_SANITIZER_TESTS])
#
# Sources are found by the glob patterns (relative to the top of the tree), so
# adding a file to an existing folder needs no CMake change. Files ending in
# "Tests.cpp" become the library's one GoogleTest executable, <name>_tests.
# NO_SANITIZER_TESTS leaves the tests out of a LUDRA_SANITIZE build (for code
# that the sanitizers cannot run, such as a conservative garbage collector).

set(LUDRA_WARNINGS -Wall -Wextra)
if(LUDRA_WERROR)
  list(APPEND LUDRA_WARNINGS -Werror)
endif()

if(LUDRA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(ludra_library name)
  cmake_parse_arguments(ARG "NO_SANITIZER_TESTS" "" "GLOBS;DEPS;TEST_DEPS;COPTS" ${ARGN})
  set(patterns)
  foreach(g IN LISTS ARG_GLOBS)
    list(APPEND patterns "${PROJECT_SOURCE_DIR}/${g}")
  endforeach()
  file(GLOB all_sources CONFIGURE_DEPENDS ${patterns})
  set(sources)
  set(tests)
  foreach(f IN LISTS all_sources)
    if(f MATCHES "Tests\\.cpp$")
      list(APPEND tests "${f}")
    else()
      list(APPEND sources "${f}")
    endif()
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "library ${name} has no sources")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_compile_options(${name} PRIVATE ${LUDRA_WARNINGS} ${ARG_COPTS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(tests AND ARG_NO_SANITIZER_TESTS AND LUDRA_SANITIZE)
    set(tests)
  endif()
  if(tests)
    add_executable(${name}_tests ${tests})
    target_compile_options(${name}_tests PRIVATE ${LUDRA_WARNINGS} ${ARG_COPTS})
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# ludra_tool(<name> SOURCES <files...> DEPS <libs...>): a developer tool under tools/.
function(ludra_tool name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${LUDRA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()
