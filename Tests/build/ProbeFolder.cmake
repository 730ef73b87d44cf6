# ludra_probe_folder(<var>): a new folder under the caller's temporary folder
# (TMPDIR, else /tmp), made, named in <var>, and given to the programs this
# script runs as their TMPDIR and TEST_TMPDIR; the script removes it.
function(ludra_probe_folder var)
  set(caller "$ENV{TMPDIR}")
  if(caller STREQUAL "")
    set(caller /tmp)
  endif()
  string(RANDOM LENGTH 8 tag)
  set(folder "${caller}/probe-${tag}")
  file(MAKE_DIRECTORY "${folder}")
  set(ENV{TMPDIR} "${folder}")
  set(ENV{TEST_TMPDIR} "${folder}")
  set(${var} "${folder}" PARENT_SCOPE)
endfunction()
