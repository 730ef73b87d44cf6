# A GoogleTest executable's tests as ctest entries, one entry a test suite.
#
# Most of a small test's time under ctest is its process: the start of a
# test executable (the dynamic loader over some sixty shared libraries, exec,
# page faults) costs about as much as a game test does. One process a suite
# keeps ctest's view of what failed, its parallel run and `ctest -R Suite`,
# and pays the start once for every test of the suite. Every executable's
# tests pass run whole, so a suite's tests share their process safely.
#
# ludra_test_suites(<target> [PREFIX <text>] [TIMEOUT <seconds>]
#                   [TIMEOUT_PER_TEST <seconds>] [PROCESSORS <n>]
#                   [LIST_TIMEOUT <seconds>] [ENVIRONMENT <name=value>...])
#   Each suite S of the executable is the entry "<PREFIX>S.*", which runs
#   `<target> --gtest_filter=S.*` (so `ctest -R S` runs it, as does a
#   pattern that ends at the suite's dot, `-R '^S\.'`). A
#   parameterised or typed suite keeps the name GoogleTest gives it
#   ("Instance/S.*", "S/0.*"). A suite whose every test is disabled is a
#   disabled entry; one that skipped every test it ran is shown skipped.
#   The entry's time limit is TIMEOUT plus TIMEOUT_PER_TEST for each of its
#   tests, so that a long suite has the room its tests had one by one.
#   The list of suites is read when ctest starts (never by the build), and
#   read again when the executable is newer than it; a target that was not
#   built is one failing entry, "<PREFIX><target>.NotBuilt". Each entry has
#   its executable's target as its label (`ctest -L '^target$'`).

# ctest reads the test files with no policies set; the functions keep these.
cmake_policy(VERSION 3.25)

function(ludra_test_suites target)
  cmake_parse_arguments(ARG "" "PREFIX;TIMEOUT;TIMEOUT_PER_TEST;PROCESSORS;LIST_TIMEOUT" "ENVIRONMENT" ${ARGN})
  foreach(pair IN ITEMS "TIMEOUT;300" "TIMEOUT_PER_TEST;0" "PROCESSORS;1" "LIST_TIMEOUT;60")
    list(GET pair 0 key)
    list(GET pair 1 default)
    if("${ARG_${key}}" STREQUAL "")
      set(ARG_${key} ${default})
    endif()
  endforeach()
  string(MAKE_C_IDENTIFIER "${ARG_PREFIX}${target}" stem)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${stem}.suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${stem}.include.cmake")
  # Bracket arguments carry the values into the include file as they stand.
  set(call "ludra_register_test_suites(\n")
  foreach(pair IN ITEMS "EXECUTABLE;$<TARGET_FILE:${target}>" "TARGET;${target}" "LIST;${list_file}"
                        "WORKING_DIRECTORY;${CMAKE_CURRENT_BINARY_DIR}" "PREFIX;${ARG_PREFIX}"
                        "TIMEOUT;${ARG_TIMEOUT}" "TIMEOUT_PER_TEST;${ARG_TIMEOUT_PER_TEST}"
                        "PROCESSORS;${ARG_PROCESSORS}" "LIST_TIMEOUT;${ARG_LIST_TIMEOUT}")
    list(GET pair 0 key)
    list(SUBLIST pair 1 -1 value)
    string(APPEND call "  ${key} [==[${value}]==]\n")
  endforeach()
  if(ARG_ENVIRONMENT)
    string(APPEND call "  ENVIRONMENT")
    foreach(value IN LISTS ARG_ENVIRONMENT)
      string(APPEND call " [==[${value}]==]")
    endforeach()
    string(APPEND call "\n")
  endif()
  string(APPEND call ")\n")
  file(GENERATE OUTPUT "${include_file}"
       CONTENT "include([==[${_LUDRA_TEST_SUITES_FILE}]==])\n${call}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
set(_LUDRA_TEST_SUITES_FILE "${CMAKE_CURRENT_LIST_FILE}")

# From here on, what runs inside ctest, as it reads the test files.

# Quotes a value for the list file.
function(_ludra_suites_quote out value)
  set(${out} "[==[${value}]==]" PARENT_SCOPE)
endfunction()

# The entries' add_test and set_tests_properties calls for the suites that
# `<executable> --gtest_list_tests` prints, into <out>.
function(_ludra_suites_write out)
  execute_process(COMMAND "${ARG_EXECUTABLE}" --gtest_list_tests
                  WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}"
                  TIMEOUT ${ARG_LIST_TIMEOUT}
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result STREQUAL "0")
    message(FATAL_ERROR "${ARG_TARGET}: listing its tests failed (${result}):\n${listing}\n${errors}")
  endif()
  # A typed or parameterised test's line ends with its type or value after
  # "#"; what is left of a line is a name, which has none of the characters
  # a CMake list treats specially.
  string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
  string(REGEX REPLACE "[][;\\\\]" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites)
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(tests_${suite})
    elseif(line MATCHES "^  ([A-Za-z0-9_/]+)$" AND NOT suite STREQUAL "")
      list(APPEND tests_${suite} "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  # ctest marks an entry skipped whatever its exit status when the skip
  # pattern matches, so the pattern must match only a run in which nothing
  # passed and nothing failed: gtest's summary then ends with its skipped
  # lines (and the count of disabled tests).
  # (Written out quoted, as it is read back.)
  set(skip [==["\\[  PASSED  \\] 0 tests\\.\n(\\[  SKIPPED \\][^\n]*\n)+(\n *YOU HAVE [0-9]+ DISABLED TESTS?\n\n?)?$"]==])
  _ludra_suites_quote(exe "${ARG_EXECUTABLE}")
  _ludra_suites_quote(dir "${ARG_WORKING_DIRECTORY}")
  list(JOIN ARG_ENVIRONMENT ";" environment)
  _ludra_suites_quote(environment "${environment}")
  _ludra_suites_quote(label "${ARG_TARGET}")
  set(text "")
  set(names "")
  set(count 0)
  foreach(suite IN LISTS suites)
    set(enabled 0)
    foreach(test IN LISTS tests_${suite})
      if(NOT "${suite}.${test}" MATCHES "(^|/|\\.)DISABLED_")
        math(EXPR enabled "${enabled} + 1")
      endif()
    endforeach()
    math(EXPR timeout "${ARG_TIMEOUT} + ${ARG_TIMEOUT_PER_TEST} * ${enabled}")
    _ludra_suites_quote(name "${ARG_PREFIX}${suite}.*")
    _ludra_suites_quote(filter "--gtest_filter=${suite}.*")
    string(APPEND text "add_test(${name} ${exe} ${filter})\n"
           "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${dir} TIMEOUT ${timeout}"
           " PROCESSORS ${ARG_PROCESSORS} LABELS ${label} SKIP_REGULAR_EXPRESSION ${skip}")
    if(ARG_ENVIRONMENT)
      string(APPEND text " ENVIRONMENT ${environment}")
    endif()
    if(enabled EQUAL 0)
      string(APPEND text " DISABLED TRUE")
    endif()
    string(APPEND text ")\n")
    string(APPEND names " ${name}")
    math(EXPR count "${count} + 1")
  endforeach()
  string(PREPEND text "# ${count} entries for the suites of ${ARG_EXECUTABLE}\n")
  _ludra_suites_quote(q_target "${ARG_TARGET}")
  string(APPEND text "_ludra_suites_claim(${q_target}${names})\n")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Two executables with a suite of one name would make two entries of one
# name, which ctest runs and reports apart but `ctest -R` and its timings
# cannot tell apart: the second is a failing entry that names both.
function(_ludra_suites_claim target)
  foreach(name IN LISTS ARGN)
    get_property(owner GLOBAL PROPERTY "_ludra_suite ${name}")
    if(owner AND NOT owner STREQUAL target)
      add_test("${name}.InTwoExecutables" sh -c "echo '${name} is a suite of ${owner} and of ${target}: rename one'; exit 1")
    else()
      set_property(GLOBAL PROPERTY "_ludra_suite ${name}" "${target}")
    endif()
  endforeach()
endfunction()

function(ludra_register_test_suites)
  cmake_parse_arguments(ARG "" "EXECUTABLE;TARGET;LIST;WORKING_DIRECTORY;PREFIX;TIMEOUT;TIMEOUT_PER_TEST;PROCESSORS;LIST_TIMEOUT"
                        "ENVIRONMENT" ${ARGN})
  if(NOT EXISTS "${ARG_EXECUTABLE}")
    # Running it fails with ctest's "Could not find executable".
    add_test("${ARG_PREFIX}${ARG_TARGET}.NotBuilt" "${ARG_EXECUTABLE}")
    set_tests_properties("${ARG_PREFIX}${ARG_TARGET}.NotBuilt" PROPERTIES LABELS "${ARG_TARGET}")
    return()
  endif()
  # The list is kept until the executable, this file or the entries'
  # properties (the generated file that calls this, rewritten only when its
  # text changes) change: starting every executable each time ctest reads
  # the test files would cost what one entry a suite saves.
  if(NOT EXISTS "${ARG_LIST}" OR "${ARG_EXECUTABLE}" IS_NEWER_THAN "${ARG_LIST}"
     OR "${CMAKE_CURRENT_FUNCTION_LIST_FILE}" IS_NEWER_THAN "${ARG_LIST}"
     OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${ARG_LIST}")
    _ludra_suites_write(text)
    # Two ctest runs in one build folder may list at once: each writes a file
    # of its own and renames it into place.
    string(RANDOM LENGTH 8 tag)
    file(WRITE "${ARG_LIST}.${tag}" "${text}")
    file(RENAME "${ARG_LIST}.${tag}" "${ARG_LIST}")
  endif()
  include("${ARG_LIST}")
endfunction()
