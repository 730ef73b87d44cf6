cmake_minimum_required(VERSION 3.25)
# Runs the layering check over one fixture file as game code: as written it
# must pass, and with the lines of its `#ifdef <FAULT>` blocks kept it must
# fail with a message matching EXPECT.
#   cmake -DCHECK=<layering_check> -DFIXTURE=<file> -DWORK=<scratch folder>
#         -DFAULT=<macro> -DEXPECT=<regex> -P LayeringFailTest.cmake
function(check_fixture fault out_result out_text)
  file(STRINGS "${FIXTURE}" lines)
  set(text "")
  set(block "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^#ifdef ([A-Z_]+)")
      set(block "${CMAKE_MATCH_1}")
      continue()
    endif()
    if(block AND line MATCHES "^#endif")
      set(block "")
      continue()
    endif()
    if(NOT block OR block STREQUAL fault)
      string(APPEND text "${line}\n")
    endif()
  endforeach()
  set(root "${WORK}/${FAULT}/${fault}")
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/game/fixture/Fixture.cpp" "${text}")
  file(WRITE "${root}/game/fixture/README.md" "# fixture_game\n\nOne file of game code, for the layering check's test.\n\n- Folders: `game/fixture`.\n- Public headers: none\n- Uses: none\n")
  file(WRITE "${root}/libraries.manifest"
       "target fixture_game library\nfolder fixture_game game/fixture\ngame fixture_game\n"
       "file fixture_game game/fixture/Fixture.cpp\n")
  execute_process(COMMAND "${CHECK}" "${root}" "${root}/libraries.manifest"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_text} "${output}${errors}" PARENT_SCOPE)
endfunction()

check_fixture(NONE good_result good_text)
if(NOT good_result EQUAL 0)
  message(FATAL_ERROR "the fixture does not pass as written:\n${good_text}")
endif()
check_fixture("${FAULT}" bad_result bad_text)
if(bad_result EQUAL 0)
  message(FATAL_ERROR "the fixture passes with its fault")
endif()
if(NOT "${bad_text}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "the fixture fails for another reason than '${EXPECT}':\n${bad_text}")
endif()
