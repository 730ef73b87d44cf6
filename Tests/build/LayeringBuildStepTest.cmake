cmake_minimum_required(VERSION 3.25)
# The layering check as the build runs it: on a copy of every checked file of
# the tree (and the READMEs) it passes and writes its stamp; with includes that
# the layering refuses added, it fails with the checker's own lines and writes
# no stamp, so every target waiting for the stamp fails to build. The build's
# own wiring is read from build.ninja: the libraries wait for the step.
#   cmake -DCHECKER=<layering_check> -DSOURCE_DIR=<top of the tree>
#         -DBUILD_DIR=<build folder> -P LayeringBuildStepTest.cmake
set(manifest "${BUILD_DIR}/libraries.manifest")
set(scratch "${BUILD_DIR}/layering-build-step")
file(REMOVE_RECURSE "${scratch}")

file(STRINGS "${manifest}" lines)
foreach(line IN LISTS lines)
  if(line MATCHES "^file [^ ]+ (.+)$")
    set(path "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^folder [^ ]+ (.+)$" AND EXISTS "${SOURCE_DIR}/${CMAKE_MATCH_1}/README.md")
    set(path "${CMAKE_MATCH_1}/README.md")
  else()
    continue()
  endif()
  get_filename_component(dir "${scratch}/${path}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${SOURCE_DIR}/${path}" "${scratch}/${path}")
endforeach()

function(run_step out_result out_text)
  file(REMOVE "${scratch}/layering.stamp")
  execute_process(COMMAND "${CHECKER}" "${scratch}" "${manifest}" --stamp "${scratch}/layering.stamp"
                          --cache "${scratch}/layering.cache"
                  RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE err)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_text} "${text}${err}" PARENT_SCOPE)
endfunction()

run_step(result text)
if(NOT result EQUAL 0 OR NOT EXISTS "${scratch}/layering.stamp")
  message(FATAL_ERROR "the check step fails on the tree as it is (${result}):\n${text}")
endif()

# An engine foundation file reaching up to the cameras, game code reaching an
# engine library, game code reaching headers that the script runtime and the
# script-facing classes do not list public (the fault handler's installer
# among them).
file(APPEND "${scratch}/Runtime/Utilities/Argv.cpp" "#include \"Runtime/Camera/CameraUtil.h\"\n")
file(APPEND "${scratch}/vask/core/ProtoHelper.cpp" "#include \"Runtime/BaseClasses/GameObject.h\"\n")
file(APPEND "${scratch}/vask/zuv/Logging.cpp"
     "#include \"Runtime/Kelto/Runtime/KeltoAllocation.h\"\n#include \"LudraEngine/InternalCall.h\"\n"
     "#include \"Runtime/Kelto/Runtime/KeltoFaults.h\"\n")
run_step(result text)
if(result EQUAL 0 OR EXISTS "${scratch}/layering.stamp")
  message(FATAL_ERROR "the check step passes with refused includes:\n${text}")
endif()
foreach(expected IN ITEMS
    "Runtime/Utilities/Argv.cpp:[0-9]+: ludra_core includes Runtime/Camera/CameraUtil.h of ludra_camera, which its DEPS does not name"
    "vask/core/ProtoHelper.cpp:[0-9]+: vask_core includes Runtime/BaseClasses/GameObject.h of ludra_baseclasses; game code may use only"
    "vask/zuv/Logging.cpp:[0-9]+: vask_zuv includes Runtime/Kelto/Runtime/KeltoAllocation.h, an internal header of ludra_kelto; only ludra_kelto and its tests include it"
    "vask/zuv/Logging.cpp:[0-9]+: vask_zuv includes LudraEngine/InternalCall.h, an internal header of ludra_engine_api"
    "vask/zuv/Logging.cpp:[0-9]+: vask_zuv includes Runtime/Kelto/Runtime/KeltoFaults.h, an internal header of ludra_kelto"
    "cycle in the includes: ")
  if(NOT text MATCHES "${expected}")
    message(FATAL_ERROR "the check step does not say '${expected}':\n${text}")
  endif()
endforeach()

# Every library's compilation waits for the step.
file(STRINGS "${BUILD_DIR}/build.ninja" order REGEX "^build cmake_object_order_depends_target_(ludra_core|vask_core|ludra_camera_tests): ")
list(LENGTH order n)
if(NOT n EQUAL 3)
  message(FATAL_ERROR "build.ninja lacks the order of ludra_core, vask_core or ludra_camera_tests")
endif()
foreach(line IN LISTS order)
  if(NOT line MATCHES "ludra_layering_check")
    message(FATAL_ERROR "a target compiles without waiting for the layering check: ${line}")
  endif()
endforeach()
file(REMOVE_RECURSE "${scratch}")
