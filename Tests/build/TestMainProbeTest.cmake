cmake_minimum_required(VERSION 3.25)
# Runs the test programs' main's disabled probe (ludra_core_tests'), which
# leaves a file, a folder and a dead child's file in its temporary folder and
# fails, with an empty folder of its own as the caller's temporary folder:
# the probe must fail as it says, and the folder must be empty once the
# program has ended.
#   cmake -DEXECUTABLE=<a test program> -P TestMainProbeTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ProbeFolder.cmake")
ludra_probe_folder(folder)
execute_process(COMMAND "${EXECUTABLE}" --gtest_also_run_disabled_tests "--gtest_filter=TestRunFolderProbe.*"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${folder}" "${folder}/*")
file(REMOVE_RECURSE "${folder}")
if(result EQUAL 0 OR NOT "${output}${errors}" MATCHES "the probe fails, its files still in")
  message(FATAL_ERROR "the probe did not fail as it says (status ${result}):\n${output}${errors}")
endif()
if(left)
  message(FATAL_ERROR "the probe's run left in the caller's temporary folder: ${left}")
endif()
