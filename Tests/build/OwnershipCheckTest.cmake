cmake_minimum_required(VERSION 3.25)
# Runs the build's ownership rule on made-up trees: a nested claim wins over
# its parent, an orphan file, a doubly claimed file or folder and a listed file
# that is missing are each refused with the file named.
#   cmake -DLUDRA_SOURCE_DIR=<top of the tree> -P OwnershipCheckTest.cmake
include("${LUDRA_SOURCE_DIR}/cmake/LudraOwnership.cmake")

set(failures 0)
function(expect what got want)
  if(NOT "${got}" STREQUAL "${want}")
    message(SEND_ERROR "${what}:\n  got  '${got}'\n  want '${want}'")
  endif()
endfunction()

# A clean tree, with one folder nested inside another library's.
ludra_assign_owners(
  FILES Runtime/Serialize/A.cpp Runtime/Serialize/Persistent/B.cpp Runtime/Serialize/Persistent/Deep/C.h tools/x/main.cpp
  CLAIMS Runtime/Serialize=ser Runtime/Serialize/Persistent=per
  FILE_CLAIMS tools/x/main.cpp=tool
  OUT owners ERRORS errors)
expect("clean tree errors" "${errors}" "")
expect("clean tree owners" "${owners}"
  "Runtime/Serialize/A.cpp=ser;Runtime/Serialize/Persistent/B.cpp=per;Runtime/Serialize/Persistent/Deep/C.h=per;tools/x/main.cpp=tool")

# A file in a folder that no library declares.
ludra_assign_owners(
  FILES Runtime/Serialize/A.cpp Runtime/Misc/Foo.cpp
  CLAIMS Runtime/Serialize=ser
  OUT owners ERRORS errors)
expect("orphan" "${errors}" "Runtime/Misc/Foo.cpp belongs to no library or tool (declare its folder)")

# A tool that lists a file inside a library's folder.
ludra_assign_owners(
  FILES tools/w/Lib.cpp tools/w/main.cpp
  CLAIMS tools/w=lib
  FILE_CLAIMS tools/w/main.cpp=tool
  OUT owners ERRORS errors)
expect("file claimed twice" "${errors}" "tools/w/main.cpp is claimed by tool and lib")

# Two libraries that declare one folder.
ludra_assign_owners(
  FILES Runtime/Math/V.cpp
  CLAIMS Runtime/Math=a Runtime/Math/=b
  OUT owners ERRORS errors)
list(GET errors 0 first)
expect("folder claimed twice" "${first}" "folder Runtime/Math/ is claimed by a and by b")

# A listed file that is not there.
ludra_assign_owners(
  FILES tools/x/main.cpp
  FILE_CLAIMS tools/x/main.cpp=tool tools/x/Gone.cpp=tool
  OUT owners ERRORS errors)
expect("missing listed file" "${errors}" "tools/x/Gone.cpp is listed by tool but is not in the tree")
