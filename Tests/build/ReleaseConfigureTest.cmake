cmake_minimum_required(VERSION 3.25)
# A release configure (LUDRA_DEVELOPER_BUILD off) leaves the developer login
# out of the player: its library is declared (its files claimed, the player's
# README still naming it) but neither built nor linked, and the player is
# compiled without the call that installs it. The developer build's player
# carries VaskAuthController.
#   cmake -DSOURCE_DIR=<top of the tree> -DBUILD_DIR=<build folder>
#         -DGENERATOR=<generator> -DPLAYER=<the developer build's ludra_headless>
#         -P ReleaseConfigureTest.cmake
set(scratch "${BUILD_DIR}/release-configure")
file(REMOVE_RECURSE "${scratch}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${scratch}" -G "${GENERATOR}"
                        -DLUDRA_DEVELOPER_BUILD=OFF -DLUDRA_BENCHMARKS=OFF
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the release configure fails (${result}):\n${out}${err}")
endif()

file(READ "${scratch}/libraries.manifest" manifest)
if(NOT manifest MATCHES "\ndep ludra_headless zuv_login_dev\n")
  message(SEND_ERROR "the release manifest no longer declares the player's use of zuv_login_dev")
endif()
file(READ "${scratch}/build.ninja" ninja)
if(NOT ninja MATCHES "build ludra_headless:")
  message(SEND_ERROR "the release configure has no player to build")
endif()
foreach(unwanted IN ITEMS "libzuv_login_dev.a" "zuv_login_dev_tests" "LUDRA_DEVELOPER_BUILD=1")
  string(FIND "${ninja}" "${unwanted}" at)
  if(NOT at EQUAL -1)
    message(SEND_ERROR "the release build still names ${unwanted}")
  endif()
endforeach()
file(REMOVE_RECURSE "${scratch}")

find_program(NM nm)
if(NM)
  execute_process(COMMAND "${NM}" -C "${PLAYER}" OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
  string(FIND "${symbols}" "vask::zuv::login::VaskAuthController::" at)
  if(NOT result EQUAL 0 OR at EQUAL -1)
    message(SEND_ERROR "the developer build's player carries no VaskAuthController")
  endif()
endif()
