cmake_minimum_required(VERSION 3.25)
# Registers the suites of a stand-in test executable the way the build does
# (cmake/TestSuites.cmake) and runs them under ctest: one entry a suite, a
# skip that hides no failure, disabled suites, the names of parameterised
# and typed suites, the environment of a prefixed copy, a suite name two
# executables share, a target not built, and a list kept until the
# executable changes.
#   cmake -DLUDRA_SOURCE_DIR=<top of the tree> -DCTEST=<ctest> -DWORK=<scratch folder> -P TestSuitesTest.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# The stand-in prints what a GoogleTest executable prints for the list and
# for each suite's run (the summary lines as GoogleTest writes them), and
# counts its listings.
file(WRITE "${WORK}/fake_tests" [=[#!/bin/sh
case "$1" in
--gtest_list_tests)
  echo x >> "$(dirname "$0")/listings"
  cat <<'EOF'
Running main() from gtest_main.cc
Passes.
  One
  Two
Skips.
  One
  DISABLED_Two
SkipsAndFails.
  One
  Two
Off.
  DISABLED_One
DISABLED_Whole.
  One
Inst/Param.
  Case/0  # GetParam() = [1; "a\b"]
Typed/0.  # TypeParam = std::pair<int, char>
  Works
EOF
  ;;
--gtest_filter=Passes.\*)
  printf '[==========] 2 tests from 1 test suite ran. (0 ms total)\n[  PASSED  ] 2 tests.\n' ;;
--gtest_filter=Skips.\*)
  printf '[  PASSED  ] 0 tests.\n[  SKIPPED ] 1 test, listed below:\n[  SKIPPED ] Skips.One\n\n  YOU HAVE 1 DISABLED TEST\n\n' ;;
--gtest_filter=SkipsAndFails.\*)
  printf '[  PASSED  ] 0 tests.\n[  SKIPPED ] 1 test, listed below:\n[  SKIPPED ] SkipsAndFails.One\n'
  printf '[  FAILED  ] 1 test, listed below:\n[  FAILED  ] SkipsAndFails.Two\n\n 1 FAILED TEST\n'
  exit 1 ;;
--gtest_filter=Inst/Param.\*|--gtest_filter=Typed/0.\*)
  printf '[  PASSED  ] 1 test.\n' ;;
*) echo "unexpected arguments: $*"; exit 2 ;;
esac
]=])
file(CHMOD "${WORK}/fake_tests" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(COPY_FILE "${WORK}/fake_tests" "${WORK}/other_tests")
file(CHMOD "${WORK}/other_tests" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# What the build's include files call, for three targets and a prefixed copy.
set(common WORKING_DIRECTORY "${WORK}" TIMEOUT 100 TIMEOUT_PER_TEST 10 PROCESSORS 2 LIST_TIMEOUT 30)
file(WRITE "${WORK}/CTestTestfile.cmake" "
include([==[${LUDRA_SOURCE_DIR}/cmake/TestSuites.cmake]==])
ludra_register_test_suites(EXECUTABLE [==[${WORK}/fake_tests]==] TARGET fake_tests LIST [==[${WORK}/fake.suites]==] PREFIX \"\" ${common})
ludra_register_test_suites(EXECUTABLE [==[${WORK}/fake_tests]==] TARGET fake_tests LIST [==[${WORK}/copy.suites]==] PREFIX copy. ${common}
                           ENVIRONMENT FAKE_COPY=1 OTHER=2)
ludra_register_test_suites(EXECUTABLE [==[${WORK}/other_tests]==] TARGET other_tests LIST [==[${WORK}/other.suites]==] PREFIX \"\" ${common})
ludra_register_test_suites(EXECUTABLE [==[${WORK}/missing_tests]==] TARGET missing_tests LIST [==[${WORK}/missing.suites]==] PREFIX \"\" ${common})
")

function(run_ctest out)
  execute_process(COMMAND "${CTEST}" --output-on-failure WORKING_DIRECTORY "${WORK}" OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(${out} "${output}${errors}" PARENT_SCOPE)
endfunction()
run_ctest(output)

# Each entry's result as ctest prints it.
foreach(pair IN ITEMS "Passes\\.\\*;Passed" "Skips\\.\\*;\\*\\*\\*Skipped" "SkipsAndFails\\.\\*;\\*\\*\\*Failed"
                      "Off\\.\\*;\\*\\*\\*Not Run \\(Disabled\\)" "DISABLED_Whole\\.\\*;\\*\\*\\*Not Run \\(Disabled\\)"
                      "Inst/Param\\.\\*;Passed" "Typed/0\\.\\*;Passed" "copy\\.Passes\\.\\*;Passed"
                      "Passes\\.\\*\\.InTwoExecutables;\\*\\*\\*Failed" "missing_tests\\.NotBuilt;\\*\\*\\*Not Run")
  list(GET pair 0 name)
  list(GET pair 1 result)
  if(NOT output MATCHES "Test +#[0-9]+: ${name} \\.+ *${result}")
    message(SEND_ERROR "the entry ${name} is not '${result}':\n${output}")
  endif()
endforeach()
if(NOT output MATCHES "SkipsAndFails\\.Two")
  message(SEND_ERROR "the failing test is not named in the output:\n${output}")
endif()
if(NOT output MATCHES "Passes\\.\\* is a suite of fake_tests and of other_tests")
  message(SEND_ERROR "the shared suite name is not explained:\n${output}")
endif()

# The time limits and the copy's environment.
execute_process(COMMAND "${CTEST}" --show-only=json-v1 WORKING_DIRECTORY "${WORK}" OUTPUT_VARIABLE json)
string(JSON count LENGTH "${json}" tests)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${json}" tests ${i} name)
  string(JSON properties GET "${json}" tests ${i} properties)
  set(timeout "")
  set(environment "")
  string(JSON n LENGTH "${properties}")
  math(EXPR p_last "${n} - 1")
  foreach(p RANGE ${p_last})
    string(JSON key GET "${properties}" ${p} name)
    string(JSON value GET "${properties}" ${p} value)
    if(key STREQUAL "TIMEOUT")
      set(timeout "${value}")
    elseif(key STREQUAL "ENVIRONMENT")
      set(environment "${value}")
    endif()
  endforeach()
  set(seen_${name} "${timeout}|${environment}")
endforeach()
foreach(pair IN ITEMS "Passes.*;120.0|" "Skips.*;110.0|" "Off.*;100.0|" "copy.Passes.*;120.0|[\"FAKE_COPY=1\",\"OTHER=2\"]")
  list(GET pair 0 name)
  list(GET pair 1 want)
  string(REPLACE " " "" got "${seen_${name}}")
  if(NOT got STREQUAL want)
    message(SEND_ERROR "${name}: time limit and environment '${got}', want '${want}'")
  endif()
endforeach()

# Listed once a target (the copy lists the same executable again), and
# again only once the executable is newer than its list.
file(STRINGS "${WORK}/listings" listings)
list(LENGTH listings before)
run_ctest(output)
file(STRINGS "${WORK}/listings" listings)
list(LENGTH listings again)
execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 1.1)
file(TOUCH "${WORK}/other_tests")
run_ctest(output)
file(STRINGS "${WORK}/listings" listings)
list(LENGTH listings touched)
if(NOT "${before} ${again} ${touched}" STREQUAL "3 3 4")
  message(SEND_ERROR "listings after the first run, a second and a changed executable: ${before} ${again} ${touched}, want 3 3 4")
endif()

# A change to the entries' properties, with the executables as they were,
# takes effect at once: the list is written again.
execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 1.1)
file(READ "${WORK}/CTestTestfile.cmake" calls)
string(REPLACE "TIMEOUT;100;" "TIMEOUT;200;" calls "${calls}")
file(WRITE "${WORK}/CTestTestfile.cmake" "${calls}")
execute_process(COMMAND "${CTEST}" --show-only=json-v1 WORKING_DIRECTORY "${WORK}" OUTPUT_VARIABLE json)
if(NOT json MATCHES "\"name\" *: *\"TIMEOUT\",[ \n]*\"value\" *: *220")
  message(SEND_ERROR "a changed time limit did not reach the entries (want 220 s for Passes.*)")
endif()
