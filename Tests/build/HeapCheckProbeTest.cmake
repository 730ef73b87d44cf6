cmake_minimum_required(VERSION 3.25)
# Runs a test executable's disabled probe under the script heap check, which
# must end the program at the probe's store past the write barrier with its
# report (the end is an abort, which ctest would count against the test).
#   cmake -DEXECUTABLE=<tests> -DFILTER=<gtest filter> -DEXPECT=<regex> -P HeapCheckProbeTest.cmake
set(ENV{KELTO_HEAP_CHECK} 1)
# The abort skips the test program's removal of its temporary folder: the
# run gets one of its own, removed here.
include("${CMAKE_CURRENT_LIST_DIR}/ProbeFolder.cmake")
ludra_probe_folder(folder)
execute_process(COMMAND "${EXECUTABLE}" --gtest_also_run_disabled_tests "--gtest_filter=${FILTER}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REMOVE_RECURSE "${folder}")
if(result EQUAL 0)
  message(FATAL_ERROR "the probe's store past the barrier went through the heap check:\n${output}${errors}")
endif()
if(NOT "${output}${errors}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "the probe failed for another reason than '${EXPECT}':\n${output}${errors}")
endif()
