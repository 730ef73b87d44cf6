# Writes the configurations the player runs at its start, in order, as one
# line: the system's and the main module's, then every feature module's in
# the order of ModuleConfigs' list (MakeList<...> in the source it was built
# from). The road tests compare what ran with it, so a build whose sources
# changed since is compared with what it was built from.
#   cmake -DSOURCE=<ModuleConfigs.cpp> -DOUTPUT=<file> -P module-config-list.cmake
file(READ "${SOURCE}" text)
string(FIND "${text}" "MakeList<" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${SOURCE}: no MakeList<...> of the module configurations")
endif()
string(SUBSTRING "${text}" ${start} -1 text)
string(FIND "${text}" ">()" end)
if(end EQUAL -1)
  message(FATAL_ERROR "${SOURCE}: the MakeList<...> of the module configurations does not end with >()")
endif()
string(SUBSTRING "${text}" 0 ${end} text)
string(REGEX MATCHALL "::[A-Za-z_]*Config[ \t\r\n]*(,|$)" entries "${text}")
set(names SystemConfig MainConfig)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^::([A-Za-z_]*Config).*" "\\1" name "${entry}")
  list(APPEND names "${name}")
endforeach()
list(LENGTH entries count)
if(count EQUAL 0)
  message(FATAL_ERROR "${SOURCE}: the MakeList<...> names no configuration")
endif()
list(JOIN names " " line)
# Written only when it changes, so that what depends on it rebuilds only then.
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL "${line}\n")
  file(WRITE "${OUTPUT}" "${line}\n")
endif()
