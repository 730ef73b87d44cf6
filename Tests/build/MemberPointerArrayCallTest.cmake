cmake_minimum_required(VERSION 3.25)
# Refuses a call through an element of an array of member-function pointers,
# `(this->*table[i])(...)`: with its bounds check on (the sanitizer build)
# GCC 12 reads a wrong index for such a call when an argument makes a call,
# and the call jumps to a wild address. The element is picked into a local
# first, `const auto f = table[i]; (this->*f)(...)`.
#   cmake -DLUDRA_SOURCE_DIR=<top of the tree> -P MemberPointerArrayCallTest.cmake
set(found "")
foreach(top IN ITEMS Classes LudraEngine Platform PlatformDependent Runtime TarnwelSDK Tests tools vask)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false "${LUDRA_SOURCE_DIR}/${top}/*.cpp" "${LUDRA_SOURCE_DIR}/${top}/*.h")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "(->|\\.)\\*[A-Za-z_][A-Za-z_0-9]*\\[")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name "${LUDRA_SOURCE_DIR}" "${source}")
      string(STRIP "${line}" line)
      string(APPEND found "\n  ${name}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "calls through an element of a member-pointer array (pick the element into a local first):${found}")
endif()
