cmake_minimum_required(VERSION 3.25)
# tools/fakeservers/module-config-list.cmake over small sources: the list of
# two configurations after the system's and the main module's, in order, and
# a source without the list refused, naming it.
#   cmake -DSCRIPT=<module-config-list.cmake> -DWORK=<folder> -P ModuleConfigListTest.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/Listed.cpp" "template <class... Configs>\nList* MakeList()\n{\n}\n"
     "List* Get()\n{\n    return MakeList<b::BetaConfig,\n                    union_::AlphaConfig>();\n}\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE=${WORK}/Listed.cpp -DOUTPUT=${WORK}/listed.txt -P "${SCRIPT}"
                RESULT_VARIABLE result ERROR_VARIABLE errors)
file(READ "${WORK}/listed.txt" listed)
if(NOT result EQUAL 0 OR NOT listed STREQUAL "SystemConfig MainConfig BetaConfig AlphaConfig\n")
  message(FATAL_ERROR "the list read was '${listed}' (status ${result}): ${errors}")
endif()
file(WRITE "${WORK}/Unlisted.cpp" "List* Get()\n{\n    return nullptr;\n}\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE=${WORK}/Unlisted.cpp -DOUTPUT=${WORK}/unlisted.txt -P "${SCRIPT}"
                RESULT_VARIABLE result ERROR_VARIABLE errors)
file(REMOVE_RECURSE "${WORK}")
# CMake wraps a message's lines, so the length of the folder's path decides
# where the break falls.
if(result EQUAL 0 OR NOT errors MATCHES "Unlisted\\.cpp:[ \t\r\n]*no[ \t\r\n]+MakeList")
  message(FATAL_ERROR "a source without the list was not refused (status ${result}): ${errors}")
endif()
