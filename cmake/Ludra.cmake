# Helpers shared by every library of the project.
#
# A library is a folder subtree. Declarations only record what they are told;
# ludra_finalize(), called once at the end of the top-level CMakeLists.txt,
# gives every source file under the owned roots to exactly one target and then
# creates the targets. That order lets a library own a folder nested inside
# another library's (Runtime/Serialize/Persistent inside Runtime/Serialize)
# whatever the order of the declarations.
#
# ludra_library(<name> FOLDERS <dirs...> [PUBLIC <paths...>] [DEPS <libs...>]
#               [TEST_DEPS <libs...>] [COPTS <flags...>] [SCRIPT_CODE] [DISABLED])
#   Owns every source file whose nearest declared folder is one of <dirs>
#   (relative to the top of the tree). A library of headers alone is an
#   interface target. Files ending in "Tests.cpp" form the
#   library's one GoogleTest executable, <name>_tests, built in every build,
#   the sanitizer builds included.
#   PUBLIC names the headers and folders (from the library's first folder or
#   the top of the tree; a folder for every header under it) that other
#   targets may include, as its README's "Public headers:" line does: the library's
#   public face. Every other header it owns is internal, included only by the
#   library and its tests (the layering check refuses the rest).
#   SCRIPT_CODE compiles the library as script code (LUDRA_SCRIPT_COPTS); a
#   library whose folders all lie under one of LUDRA_GAME_ROOTS is game code,
#   which is script code too, and the layering check holds it to the game's
#   rules. Test files always compile as script code: they declare the script
#   classes they test. DISABLED claims the files without building the library
#   or its tests; targets that name it in DEPS do not link it.
#
# ludra_tool(<name> (FOLDERS <dirs...> | SOURCES <files...>) DEPS <libs...>
#            [COPTS <flags...>] [LINK_OPTIONS <flags...>] [DISABLED])
#   An executable under tools/ or Classes/. SOURCES are relative to the
#   calling CMakeLists.txt's folder. DISABLED claims the files without
#   building them (the fuzz targets outside a fuzz build), so the ownership
#   check still sees them.
#
# ludra_generated_sources(<library> TOOL <tool> INPUT <file> FILES <paths...>
#                         [ARGS <args...>] [COPTS <flags...>])
#   Sources a build-time tool writes for a library from one input file of the
#   tree: `<tool> <input> <build>/generated <args...>` writes FILES (paths
#   relative to <build>/generated, the way they are included). They join the
#   library's sources, <build>/generated joins its include path, and the
#   manifest names them so that the layering check follows includes of them.
#   COPTS apply to the generated .cpp files only (which then compile on their
#   own, outside the library's unity batches).
#
# ludra_parser_sources(<library> FLEX <file.l> BISON <file.y> [COPTS <flags...>])
#   A scanner and a parser that flex and bison (FindFLEX, FindBISON) write for
#   a library into <build>/generated, named after their inputs (<stem>.cpp,
#   the grammar's tokens in <stem>.hpp). Like generated sources they compile
#   on their own with COPTS, outside the unity batches.
#
# Configure fails when a source file under one of LUDRA_OWNED_ROOTS belongs to
# no target or to two. The file list, the owners and the declared
# dependencies are written to <build>/libraries.manifest for the layering
# check (tools/layering).

include("${CMAKE_CURRENT_LIST_DIR}/LudraOwnership.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/TestSuites.cmake")

set(LUDRA_WARNINGS -Wall -Wextra)
if(LUDRA_WERROR)
  list(APPEND LUDRA_WARNINGS -Werror)
endif()

# The thread sanitizer build (scripts/test --tsan). -mcx16 lets the 16-byte
# compare-and-swap of the lock-free structures be an atomic it can follow.
# The sanitizer does not model standalone fences (-Wtsan says so at each one);
# it is silenced because it would then report what the fences order as races,
# and the build being clean shows that none of them is needed for that.
# Its -O2 also wakes GCC 12's false out-of-bounds and overflow reports on
# the inlined copies of a string concatenation that starts from a temporary
# (the compiler misreads the moved-from buffer) throughout the sanitized
# code. The other builds keep both warnings: at -Og they stay quiet, and in
# Release (-O2, scripts/bench --build-only in CI) the few places that woke
# them append to a named string instead.
if(LUDRA_TSAN)
  add_compile_options(-fsanitize=thread -mcx16 -fno-omit-frame-pointer -Wno-tsan -Wno-array-bounds -Wno-stringop-overflow)
  add_link_options(-fsanitize=thread)
endif()

# The address and undefined-behaviour sanitizers' build (scripts/test --asan)
# compiles as the test build does, -Og with line tables, which is what its
# reports need to name file and line. At -O0 with full debug information its
# folder took about 47 GB and a link up to about 4 GB: each executable
# carried the undefined-behaviour checks' descriptors of every unoptimised
# path, each padded by the address sanitizer's red zones, and full debug
# information besides (ludra_dynamics_tests with its libraries: 1.5 GB
# against 0.55 GB now, its link 950 MB against 370 MB; the whole folder now
# about 20 GB). Its executables are not position independent: those
# descriptors and the sanitizers' tables then need no load-time relocations,
# which were a third of an executable.
if(LUDRA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>")
endif()

# ccache, when present, set up so that every clone of the tree shares one
# cache: paths under the source root are hashed relative to it, the build
# folder's own path is left out (RelWithDebInfo writes it into the debug
# information), and precompiled headers are accepted. The settings travel in
# the launcher, so they hold for ninja run by hand as well as for scripts/test.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(_ludra_launcher "${CMAKE_COMMAND}" -E env
      "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
      CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      "${CCACHE_PROGRAM}")
  set(CMAKE_C_COMPILER_LAUNCHER "${_ludra_launcher}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${_ludra_launcher}")
endif()

# Test files are checks, not engine code: in the optimised builds they are
# compiled without optimisation, which takes a fifth to a third off their
# compile time (the code generation of the expanded checks dominates it) and
# costs the test run nothing measurable (the work under test is in the
# libraries, which keep the flags of the build type), and without debug
# information (LUDRA_TEST_NO_DEBUG_INFO): a failed check names its file and
# line itself and the libraries keep their line tables for stack traces,
# while the test objects' own tables were a third of their size and about a
# tenth of their compile time. The tests of the libraries listed in
# LUDRA_TESTS_WITH_LINE_TABLES keep theirs: they check that a script stack
# trace names the file and line of script methods the test files define. A
# Debug build keeps full debug information in every test.
set(LUDRA_TEST_COPTS "$<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O0>")
set(LUDRA_TEST_NO_DEBUG_INFO "$<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-g0>")
# A sanitizer's report names the test's own line too.
if(LUDRA_SANITIZE)
  set(LUDRA_TEST_NO_DEBUG_INFO "")
endif()
set(LUDRA_TESTS_WITH_LINE_TABLES ludra_kelto ludra_engine_api)

# The default build keeps line tables only (-g1): stack traces, sanitizer
# reports and profilers still name file and line, and the debug-information
# pass no longer costs as much as the optimiser on the heaviest files (about
# half their compile time). LUDRA_FULL_DEBUG_INFO=ON keeps full -g for a
# debugger session on an optimised build; Debug builds always have it.
option(LUDRA_FULL_DEBUG_INFO "Full debug information in RelWithDebInfo builds" OFF)
if(NOT LUDRA_FULL_DEBUG_INFO)
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()

# RelWithDebInfo is the build of the tests and of scripts/run; speed is
# measured in Release builds (scripts/bench's build-bench/). -Og compiles the
# libraries in about three fifths of -O2's processor time and keeps most of
# the speed that matters to a test run. The thread sanitizer's build keeps
# -O2: the sanitizer's own cost multiplies the code's.
if(LUDRA_TSAN)
  set(_ludra_optimisation_default -O2)
else()
  set(_ludra_optimisation_default -Og)
endif()
set(LUDRA_OPTIMISATION "${_ludra_optimisation_default}" CACHE STRING
    "Optimisation level of RelWithDebInfo builds (-Og, -O1, -O2)")
foreach(lang IN ITEMS C CXX)
  string(REGEX REPLACE "(^| )-O[0-9sgz]?( |$)" "\\1${LUDRA_OPTIMISATION}\\2" CMAKE_${lang}_FLAGS_RELWITHDEBINFO
         "${CMAKE_${lang}_FLAGS_RELWITHDEBINFO}")
endforeach()

# GCC collects its own heap each time it has doubled since the last
# collection, from 128 MB on; a test batch (GoogleTest's macros over the
# fixtures' headers) grows to about 650 MB. Collecting only past 1 GB, and
# then at four times the size, took 8% off the processor time of eight
# test batches and 6% off eight library batches (picked at random, each
# compiled both ways in turn on one core), for a tenth to a sixth more
# memory at a batch's peak.
foreach(lang IN ITEMS C CXX)
  add_compile_options("$<$<COMPILE_LANG_AND_ID:${lang},GNU>:--param=ggc-min-expand=400;--param=ggc-min-heapsize=1048576>")
endforeach()

# LLVM's linker where it is installed: it links a test executable in less
# than half the processor time of the default one, and the build links about
# sixty of them. The sanitizer and fuzz builds keep their compilers' default.
if(NOT LUDRA_SANITIZE AND NOT LUDRA_TSAN AND NOT LUDRA_FUZZ)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" LUDRA_HAVE_LLD)
  # One thread a link: the build runs as many links and compilers as it has
  # cores, and lld's worker threads only added processor time (a game test
  # executable: 1.5 s with the default threads, 0.86 s with one).
  if(LUDRA_HAVE_LLD)
    add_link_options(-fuse-ld=lld -Wl,--threads=1)
  endif()
endif()

# The fuzz build leaves the process's bookkeeping out of libFuzzer's coverage
# (tools/fuzz/coverage-ignorelist.txt says why). The list's hash rides in the
# flags: the compiler cache hashes the flags, not the files they name, and
# would serve objects instrumented under an older list.
if(LUDRA_FUZZ)
  set(_ludra_coverage_ignorelist "${PROJECT_SOURCE_DIR}/tools/fuzz/coverage-ignorelist.txt")
  file(SHA1 "${_ludra_coverage_ignorelist}" _ludra_coverage_ignorelist_hash)
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_ludra_coverage_ignorelist}")
  add_compile_options("-fsanitize-coverage-ignorelist=${_ludra_coverage_ignorelist}"
                      "-DLUDRA_FUZZ_COVERAGE_LIST=${_ludra_coverage_ignorelist_hash}")
endif()

# Each of the 180-odd executables carries its own copy of the line tables.
# Compressed, they take three fifths of the disk, but compressing them was
# half of each link's processor time (one thread: a game test executable
# 0.75 s against 0.43 s), and a stack trace inflates them again before it
# reads them. The default build keeps them as they are: a full build folder
# grows from 5.6 GB to about 8.5 GB. The sanitizer and fuzz builds, whose
# executables are larger and whose folders sit beside the default one,
# compress them; so does any build configured with LUDRA_COMPRESS_DEBUG=ON.
if(LUDRA_SANITIZE OR LUDRA_TSAN OR LUDRA_FUZZ)
  set(_ludra_compress_debug_default ON)
else()
  set(_ludra_compress_debug_default OFF)
endif()
option(LUDRA_COMPRESS_DEBUG "Compress the executables' debug sections (zlib)" ${_ludra_compress_debug_default})
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,--compress-debug-sections=zlib" LUDRA_HAVE_COMPRESSED_DEBUG)
if(LUDRA_COMPRESS_DEBUG AND LUDRA_HAVE_COMPRESSED_DEBUG)
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()

# A thin archive names its members' object files instead of holding copies
# of them: the objects are on the disk once, not twice. The sanitizer and
# fuzz builds, whose objects are larger, make their archives thin; any build
# may (LUDRA_THIN_ARCHIVES=ON).
option(LUDRA_THIN_ARCHIVES "Make the libraries thin archives" ${_ludra_compress_debug_default})
if(LUDRA_THIN_ARCHIVES)
  foreach(lang IN ITEMS C CXX)
    set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
  endforeach()
endif()

# Links run in a pool of their own (Ninja), as many at a time as the
# machine's memory holds at LUDRA_LINK_MEMORY_MB each, whatever the number
# of parallel jobs: ten links of the sanitizers' build at once ran a 23 GB
# machine out of memory. Its largest link now takes 1.8 GB (a library's
# tests 0.4 to 1 GB), so three gigabytes a link leave the compilers beside
# them room; the default build's links (lld, line tables) take a fraction of
# that (ludra_dynamics_tests: 160 MB).
if(LUDRA_SANITIZE OR LUDRA_TSAN OR LUDRA_FUZZ)
  set(_ludra_link_memory_default 3072)
else()
  set(_ludra_link_memory_default 1024)
endif()
set(LUDRA_LINK_MEMORY_MB "${_ludra_link_memory_default}" CACHE STRING
    "Memory to count for each link when sizing the pool of parallel links")
cmake_host_system_information(RESULT _ludra_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR _ludra_link_jobs "${_ludra_memory_mb} / ${LUDRA_LINK_MEMORY_MB}")
if(_ludra_link_jobs LESS 1)
  set(_ludra_link_jobs 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS "ludra_link=${_ludra_link_jobs}")
set(CMAKE_JOB_POOL_LINK ludra_link)

# Where build-time tools write the sources they generate (ludra_generated_sources).
set(LUDRA_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")

# Folders whose every source file must belong to a target.
set(LUDRA_OWNED_ROOTS Runtime LudraEngine LudraStandardAssets LudraUI vask Classes Platform PlatformDependent TarnwelSDK tools Tests/ScreenHarness)

# Folders of game code (a game's libraries are declared under one of them).
set(LUDRA_GAME_ROOTS vask)
include("${CMAKE_CURRENT_LIST_DIR}/GamePrecompiled.cmake")

# Script code: a load or a store through a null reference faults in the low
# pages the runtime reserves, and its fault handler raises
# NullReferenceException there (Runtime/Kelto/Runtime/KeltoFaults.h). The
# faulting instruction must be able to throw, and the compiler must keep the
# null tests it would drop after a dereference. The sanitizers' own null check
# would stop the process before the fault, and their dynamic-type check reads
# the object's vtable at the call site, so a member call through null would
# fault in the caller rather than in the script method the trace must name.
set(LUDRA_SCRIPT_COPTS -fnon-call-exceptions -fno-delete-null-pointer-checks)
if(LUDRA_SANITIZE OR LUDRA_FUZZ)
  list(APPEND LUDRA_SCRIPT_COPTS -fno-sanitize=null,vptr)
endif()
# An instance method called on null raises too, whether or not it reads its
# object: the compiler plugin of tools/nullthis reads a byte of `this` at the
# entry of every instance method of a script class, which faults in the null
# guard as any null read does (docs/kelto-runtime.md).
# GCC only (the fuzz build's clang does not rely on the null rules); the
# version in the arguments changes with the plugin, so that the compiler
# cache, which hashes the arguments, does not serve objects of an older one.
set(LUDRA_NULL_THIS_PLUGIN "${CMAKE_BINARY_DIR}/null_this_check.so")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT LUDRA_FUZZ)
  list(APPEND LUDRA_SCRIPT_COPTS "-fplugin=${LUDRA_NULL_THIS_PLUGIN}" -fplugin-arg-null_this_check-version=8)
endif()
# Game code (its libraries and the game's precompiled header, not its tests)
# keeps script pointers only in the runtime's traced forms: the same plugin
# refuses, by type, a raw or plain-struct member of a script class, a
# standard container, owner or new of what holds a script pointer, and a
# byte copy into one, in the files under the game folders. They are named
# from the build folder, where the compiler runs, so that every clone's
# arguments are the same to the compiler cache; the check's own version
# changes with it.
set(LUDRA_GAME_COPTS)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT LUDRA_FUZZ)
  list(APPEND LUDRA_GAME_COPTS -fplugin-arg-null_this_check-pointers-version=2)
  foreach(root IN LISTS LUDRA_GAME_ROOTS)
    file(RELATIVE_PATH _ludra_game_folder "${CMAKE_BINARY_DIR}" "${PROJECT_SOURCE_DIR}/${root}")
    list(APPEND LUDRA_GAME_COPTS "-fplugin-arg-null_this_check-game=${_ludra_game_folder}")
  endforeach()
endif()

function(_ludra_record kind name)
  set_property(GLOBAL APPEND PROPERTY LUDRA_TARGETS "${name}")
  set_property(GLOBAL PROPERTY LUDRA_KIND_${name} "${kind}")
  foreach(key IN ITEMS FOLDERS SOURCES DEPS TEST_DEPS PUBLIC COPTS LINK_OPTIONS)
    set_property(GLOBAL PROPERTY LUDRA_${key}_${name} "${ARG_${key}}")
  endforeach()
  set(game FALSE)
  if(kind STREQUAL "library")
    set(game TRUE)
    foreach(d IN LISTS ARG_FOLDERS)
      set(under FALSE)
      foreach(root IN LISTS LUDRA_GAME_ROOTS)
        if(d STREQUAL root OR d MATCHES "^${root}/")
          set(under TRUE)
        endif()
      endforeach()
      if(NOT under)
        set(game FALSE)
      endif()
    endforeach()
  endif()
  set(script FALSE)
  if(game OR ARG_SCRIPT_CODE)
    set(script TRUE)
  endif()
  set_property(GLOBAL PROPERTY LUDRA_FLAGS_${name} "${ARG_DISABLED};${script};${game}")
  foreach(d IN LISTS ARG_FOLDERS)
    if(NOT IS_DIRECTORY "${PROJECT_SOURCE_DIR}/${d}")
      message(FATAL_ERROR "${name}: folder ${d} does not exist")
    endif()
    set_property(GLOBAL APPEND PROPERTY LUDRA_CLAIMS "${d}=${name}")
  endforeach()
  # A public entry is a path from the top of the tree, or from the library's
  # first folder.
  set(public)
  if(ARG_PUBLIC)
    list(GET ARG_FOLDERS 0 first)
  endif()
  foreach(p IN LISTS ARG_PUBLIC)
    if(EXISTS "${PROJECT_SOURCE_DIR}/${first}/${p}")
      list(APPEND public "${first}/${p}")
    elseif(EXISTS "${PROJECT_SOURCE_DIR}/${p}")
      list(APPEND public "${p}")
    else()
      message(FATAL_ERROR "${name}: public ${p} does not exist (a path from the top of the tree or from ${first})")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY LUDRA_PUBLIC_${name} "${public}")
endfunction()

# ctest runs two slots a core (scripts/test's -j is twice the cores): a test
# takes a core's two unless it says otherwise. A test that sleeps for most
# of its run takes one, so that two share a core. Called at the end of each
# folder that adds tests.
function(ludra_default_test_slots)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(t IN LISTS tests)
    get_test_property(${t} PROCESSORS slots)
    if(NOT slots)
      set_tests_properties(${t} PROPERTIES PROCESSORS 2)
    endif()
  endforeach()
endfunction()

function(ludra_library name)
  cmake_parse_arguments(ARG "SCRIPT_CODE;DISABLED" "" "FOLDERS;PUBLIC;DEPS;TEST_DEPS;COPTS" ${ARGN})
  if(NOT ARG_FOLDERS)
    message(FATAL_ERROR "library ${name} names no folder")
  endif()
  set(ARG_SOURCES)
  set(ARG_LINK_OPTIONS)
  _ludra_record(library ${name})
endfunction()

function(ludra_tool name)
  cmake_parse_arguments(ARG "DISABLED" "" "FOLDERS;SOURCES;DEPS;COPTS;LINK_OPTIONS" ${ARGN})
  set(ARG_SCRIPT_CODE FALSE)
  set(ARG_TEST_DEPS)
  set(ARG_PUBLIC)
  set(sources)
  foreach(s IN LISTS ARG_SOURCES)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/${s}")
    list(APPEND sources "${rel}")
    set_property(GLOBAL APPEND PROPERTY LUDRA_FILE_CLAIMS "${rel}=${name}")
  endforeach()
  set(ARG_SOURCES "${sources}")
  _ludra_record(tool ${name})
endfunction()

function(ludra_generated_sources name)
  cmake_parse_arguments(ARG "" "TOOL;INPUT" "FILES;ARGS;COPTS;OPTIMISED" ${ARGN})
  if(NOT ARG_TOOL OR NOT ARG_INPUT OR NOT ARG_FILES)
    message(FATAL_ERROR "ludra_generated_sources(${name}) needs TOOL, INPUT and FILES")
  endif()
  set_property(GLOBAL PROPERTY LUDRA_GENERATED_TOOL_${name} "${ARG_TOOL}")
  set_property(GLOBAL PROPERTY LUDRA_GENERATED_INPUT_${name} "${ARG_INPUT}")
  set_property(GLOBAL PROPERTY LUDRA_GENERATED_FILES_${name} "${ARG_FILES}")
  set_property(GLOBAL PROPERTY LUDRA_GENERATED_ARGS_${name} "${ARG_ARGS}")
  set_property(GLOBAL PROPERTY LUDRA_GENERATED_COPTS_${name} "${ARG_COPTS}")
  set_property(GLOBAL PROPERTY LUDRA_GENERATED_OPTIMISED_${name} "${ARG_OPTIMISED}")
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ARG_INPUT}")
endfunction()

function(ludra_parser_sources name)
  cmake_parse_arguments(ARG "" "FLEX;BISON" "COPTS" ${ARGN})
  if(NOT ARG_FLEX OR NOT ARG_BISON)
    message(FATAL_ERROR "ludra_parser_sources(${name}) needs FLEX and BISON")
  endif()
  get_filename_component(lstem "${ARG_FLEX}" NAME_WE)
  get_filename_component(ystem "${ARG_BISON}" NAME_WE)
  set_property(GLOBAL PROPERTY LUDRA_PARSER_FLEX_${name} "${ARG_FLEX}")
  set_property(GLOBAL PROPERTY LUDRA_PARSER_BISON_${name} "${ARG_BISON}")
  set_property(GLOBAL PROPERTY LUDRA_PARSER_COPTS_${name} "${ARG_COPTS}")
  set_property(GLOBAL PROPERTY LUDRA_PARSER_FILES_${name} "${lstem}.cpp;${ystem}.cpp;${ystem}.hpp")
endfunction()

# Every source file below the owned roots, relative to the top of the tree.
function(_ludra_tree_files out)
  set(patterns)
  foreach(root IN LISTS LUDRA_OWNED_ROOTS)
    foreach(ext IN ITEMS cpp cc c h hpp inl)
      list(APPEND patterns "${PROJECT_SOURCE_DIR}/${root}/*.${ext}")
    endforeach()
  endforeach()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}" ${patterns})
  list(SORT files)
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

function(_ludra_make_target name files)
  get_property(kind GLOBAL PROPERTY LUDRA_KIND_${name})
  get_property(deps GLOBAL PROPERTY LUDRA_DEPS_${name})
  get_property(test_deps GLOBAL PROPERTY LUDRA_TEST_DEPS_${name})
  get_property(copts GLOBAL PROPERTY LUDRA_COPTS_${name})
  get_property(link_options GLOBAL PROPERTY LUDRA_LINK_OPTIONS_${name})
  get_property(flags GLOBAL PROPERTY LUDRA_FLAGS_${name})
  list(GET flags 0 disabled)
  list(GET flags 1 script)
  list(GET flags 2 game)
  if(disabled)
    return()
  endif()
  # A disabled library stays a declared dependency (the READMEs and the
  # layering read the declarations) but nothing links it.
  set(linked)
  foreach(d IN LISTS deps)
    get_property(dflags GLOBAL PROPERTY LUDRA_FLAGS_${d})
    if(dflags)
      list(GET dflags 0 ddisabled)
      if(ddisabled)
        continue()
      endif()
    endif()
    list(APPEND linked ${d})
  endforeach()
  set(deps "${linked}")
  # The library's own options, which its tests share; script code adds the
  # script options.
  set(own_copts "${copts}")
  if(script)
    list(APPEND copts ${LUDRA_SCRIPT_COPTS})
  endif()
  if(game)
    list(APPEND copts ${LUDRA_GAME_COPTS})
  endif()
  set(sources)
  set(tests)
  foreach(f IN LISTS files)
    if(NOT f MATCHES "\\.(cpp|cc|c)$")
      continue()
    endif()
    if(kind STREQUAL "library" AND f MATCHES "Tests\\.cpp$")
      list(APPEND tests "${PROJECT_SOURCE_DIR}/${f}")
    else()
      list(APPEND sources "${PROJECT_SOURCE_DIR}/${f}")
    endif()
  endforeach()
  if(NOT sources AND NOT kind STREQUAL "library")
    message(FATAL_ERROR "${name} has no sources")
  endif()
  get_property(generated GLOBAL PROPERTY LUDRA_GENERATED_FILES_${name})
  set(generated_paths)
  if(generated)
    get_property(gen_tool GLOBAL PROPERTY LUDRA_GENERATED_TOOL_${name})
    get_property(gen_input GLOBAL PROPERTY LUDRA_GENERATED_INPUT_${name})
    get_property(gen_args GLOBAL PROPERTY LUDRA_GENERATED_ARGS_${name})
    foreach(g IN LISTS generated)
      list(APPEND generated_paths "${LUDRA_GENERATED_DIR}/${g}")
    endforeach()
    file(MAKE_DIRECTORY "${LUDRA_GENERATED_DIR}")
    foreach(g IN LISTS generated)
      get_filename_component(gdir "${LUDRA_GENERATED_DIR}/${g}" DIRECTORY)
      file(MAKE_DIRECTORY "${gdir}")
    endforeach()
    add_custom_command(OUTPUT ${generated_paths}
      COMMAND ${gen_tool} "${PROJECT_SOURCE_DIR}/${gen_input}" "${LUDRA_GENERATED_DIR}" ${gen_args}
      DEPENDS ${gen_tool} "${PROJECT_SOURCE_DIR}/${gen_input}"
      COMMENT "Generating ${name}'s sources from ${gen_input}"
      VERBATIM)
    list(APPEND sources ${generated_paths})
    get_property(gen_copts GLOBAL PROPERTY LUDRA_GENERATED_COPTS_${name})
    get_property(gen_optimised GLOBAL PROPERTY LUDRA_GENERATED_OPTIMISED_${name})
    set(optimised_paths)
    foreach(g IN LISTS gen_optimised)
      list(APPEND optimised_paths "${LUDRA_GENERATED_DIR}/${g}")
    endforeach()
    # COPTS go to every generated source but the OPTIMISED ones, which keep
    # the build's options; all of them stay out of the batches.
    foreach(g IN LISTS generated_paths)
      if(g MATCHES "\\.cpp$")
        if(g IN_LIST optimised_paths)
          set_source_files_properties("${g}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        elseif(gen_copts)
          set_source_files_properties("${g}" PROPERTIES COMPILE_OPTIONS "${gen_copts}")
        endif()
      endif()
    endforeach()
  endif()
  get_property(parser_flex GLOBAL PROPERTY LUDRA_PARSER_FLEX_${name})
  if(parser_flex)
    find_package(FLEX 2.6 REQUIRED)
    find_package(BISON 3.8 REQUIRED)
    get_property(parser_bison GLOBAL PROPERTY LUDRA_PARSER_BISON_${name})
    get_property(parser_copts GLOBAL PROPERTY LUDRA_PARSER_COPTS_${name})
    get_filename_component(lstem "${parser_flex}" NAME_WE)
    get_filename_component(ystem "${parser_bison}" NAME_WE)
    file(MAKE_DIRECTORY "${LUDRA_GENERATED_DIR}")
    bison_target(${name}_grammar "${PROJECT_SOURCE_DIR}/${parser_bison}" "${LUDRA_GENERATED_DIR}/${ystem}.cpp"
      DEFINES_FILE "${LUDRA_GENERATED_DIR}/${ystem}.hpp" COMPILE_FLAGS "-Wall")
    flex_target(${name}_scanner "${PROJECT_SOURCE_DIR}/${parser_flex}" "${LUDRA_GENERATED_DIR}/${lstem}.cpp")
    add_flex_bison_dependency(${name}_scanner ${name}_grammar)
    set(parser_outputs ${BISON_${name}_grammar_OUTPUT_SOURCE} ${FLEX_${name}_scanner_OUTPUTS})
    set_source_files_properties(${parser_outputs} PROPERTIES COMPILE_OPTIONS "${parser_copts}" SKIP_UNITY_BUILD_INCLUSION ON)
    list(APPEND sources ${parser_outputs})
    list(APPEND generated_paths ${parser_outputs})
  endif()
  if(kind STREQUAL "tool")
    add_executable(${name} ${sources})
    target_compile_options(${name} PRIVATE ${LUDRA_WARNINGS} ${copts})
    target_link_options(${name} PRIVATE ${link_options})
    target_link_libraries(${name} PRIVATE ${deps})
    return()
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    if(generated_paths)
      target_include_directories(${name} PUBLIC "${LUDRA_GENERATED_DIR}")
    endif()
    target_compile_options(${name} PRIVATE ${LUDRA_WARNINGS} ${copts})
    set(has_c_sources FALSE)
    foreach(f IN LISTS sources)
      if(f MATCHES "\\.c$")
        set(has_c_sources TRUE)
      endif()
    endforeach()
    _ludra_library_pch(${name} "${script}" "${has_c_sources}")
    if(LUDRA_UNITY)
      # In a batch every source file is an included file, so the warning
      # about a type using a file-local type would fire on every file-local
      # helper held by a file-local class.
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${LUDRA_UNITY_BATCH_SIZE})
      target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
    endif()
    target_link_libraries(${name} PUBLIC ${deps})
  else()
    # Headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${deps})
  endif()
  if(tests)
    add_executable(${name}_tests ${tests})
    target_compile_options(${name}_tests PRIVATE ${LUDRA_WARNINGS} ${own_copts} ${LUDRA_SCRIPT_COPTS} ${LUDRA_TEST_COPTS})
    if(NOT name IN_LIST LUDRA_TESTS_WITH_LINE_TABLES)
      target_compile_options(${name}_tests PRIVATE ${LUDRA_TEST_NO_DEBUG_INFO})
    endif()
    _ludra_test_pch(${name} ${name}_tests)
    if(LUDRA_UNITY)
      set_target_properties(${name}_tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${LUDRA_TEST_UNITY_BATCH_SIZE})
      target_compile_options(${name}_tests PRIVATE -Wno-subobject-linkage)
    endif()
    _ludra_test_main()
    target_link_libraries(${name}_tests PRIVATE ${name} ${test_deps} ludra_test_main GTest::gtest GTest::gmock Threads::Threads)
    # Listing the tests starts the executable with its static set-up, which
    # under the sanitizers on a loaded machine outlasts a few seconds.
    ludra_test_suites(${name}_tests LIST_TIMEOUT 120 TIMEOUT 300 TIMEOUT_PER_TEST 10 PROCESSORS 2)
  endif()
endfunction()

# Every test executable's main, in place of GoogleTest's (Tests/TestMain.cpp):
# the tests run in a temporary folder of the run's own, made under the
# caller's and removed with all it holds when they end. Compiled once.
function(_ludra_test_main)
  if(TARGET ludra_test_main)
    return()
  endif()
  add_library(ludra_test_main OBJECT "${PROJECT_SOURCE_DIR}/Tests/TestMain.cpp")
  target_compile_options(ludra_test_main PRIVATE ${LUDRA_WARNINGS})
  target_link_libraries(ludra_test_main PRIVATE GTest::gtest)
endfunction()

# An object library that only builds a precompiled header, from a stub
# source that says whose header it is.
function(_ludra_pch_target name whose)
  set(stub "${CMAKE_BINARY_DIR}/${name}.cpp")
  file(CONFIGURE OUTPUT "${stub}" CONTENT "// Only the precompiled header of ${whose} is built from here.\n")
  add_library(${name} OBJECT "${stub}")
endfunction()

# The test executables precompile Tests/TestPrecompiled.h once, in
# ludra_test_pch, and share it. A library's extra options (floating-point
# contraction off, warnings silenced, another optimisation level that the
# tests' -O0 overrides) change none of the macros the compiler defines, so
# the compiler takes the shared header for them too; one that did would be
# refused (-Winvalid-pch, an error with the warnings) rather than misread.
# It keeps line tables, and serves the tests compiled without them too.
# The header is named through the include path, not by an absolute path, so
# that the precompiled header of every clone is the same to ccache.
function(_ludra_test_pch name target)
  if(NOT LUDRA_PCH)
    return()
  endif()
  if(NOT TARGET ludra_test_pch)
    _ludra_pch_target(ludra_test_pch "the tests")
    target_include_directories(ludra_test_pch PRIVATE "${PROJECT_SOURCE_DIR}")
    target_compile_options(ludra_test_pch PRIVATE ${LUDRA_WARNINGS} ${LUDRA_SCRIPT_COPTS} ${LUDRA_TEST_COPTS})
    target_link_libraries(ludra_test_pch PRIVATE GTest::gtest)
    target_precompile_headers(ludra_test_pch PRIVATE <Tests/TestPrecompiled.h>)
  endif()
  _ludra_takes_game_pch(${name} TEST reach)
  if(NOT reach)
    target_precompile_headers(${target} REUSE_FROM ludra_test_pch)
    return()
  endif()
  if(NOT TARGET ludra_game_test_pch)
    _ludra_pch_target(ludra_game_test_pch "the game's tests")
    target_compile_options(ludra_game_test_pch PRIVATE ${LUDRA_WARNINGS} ${LUDRA_SCRIPT_COPTS} ${LUDRA_TEST_COPTS})
    # Linked for the libraries' include folders and generated headers only.
    get_property(owners GLOBAL PROPERTY LUDRA_GAME_PCH_OWNERS_TEST)
    target_link_libraries(ludra_game_test_pch PRIVATE ${owners} GTest::gtest)
    set(headers <Tests/TestPrecompiled.h>)
    foreach(h IN LISTS LUDRA_GAME_TEST_PCH_HEADERS)
      list(APPEND headers "<${h}>")
    endforeach()
    target_precompile_headers(ludra_game_test_pch PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ludra_game_test_pch)
endfunction()

# The libraries that own the headers of a game precompiled header list
# (cmake/GamePrecompiled.cmake), kept as LUDRA_GAME_PCH_OWNERS_<kind>.
# Configure fails on a header no library owns or one its library keeps
# internal.
function(_ludra_game_pch_owners kind headers owners)
  set(libraries)
  foreach(path IN LISTS headers)
    string(REPLACE "." "\\." pattern "${path}")
    set(found ${owners})
    list(FILTER found INCLUDE REGEX "^${pattern}=")
    if(NOT found)
      message(FATAL_ERROR "game precompiled header: no library owns ${path}")
    endif()
    string(REGEX REPLACE "^[^=]*=" "" owner "${found}")
    get_property(public GLOBAL PROPERTY LUDRA_PUBLIC_${owner})
    set(listed FALSE)
    foreach(p IN LISTS public)
      string(FIND "${path}" "${p}/" at)
      if(path STREQUAL p OR at EQUAL 0)
        set(listed TRUE)
      endif()
    endforeach()
    if(NOT listed)
      message(FATAL_ERROR "game precompiled header: ${path} is internal to ${owner}")
    endif()
    list(APPEND libraries ${owner})
  endforeach()
  list(REMOVE_DUPLICATES libraries)
  set_property(GLOBAL PROPERTY LUDRA_GAME_PCH_OWNERS_${kind} "${libraries}")
endfunction()

# Whether game library <name> (LIBRARY) or its tests (TEST) take the game's
# precompiled header of that kind: when it depends on every library that
# owns one of its headers, through DEPS (and, for its tests, TEST_DEPS).
# Only in batches: the lists were chosen for what a batch includes, and a
# build file by file (the sanitizers') would load them for files that
# include few of the headers.
function(_ludra_takes_game_pch name kind out)
  set(${out} FALSE PARENT_SCOPE)
  get_property(flags GLOBAL PROPERTY LUDRA_FLAGS_${name})
  list(GET flags 2 game)
  get_property(needed GLOBAL PROPERTY LUDRA_GAME_PCH_OWNERS_${kind})
  if(NOT LUDRA_UNITY OR NOT game OR NOT needed)
    return()
  endif()
  set(reached ${name})
  get_property(todo GLOBAL PROPERTY LUDRA_DEPS_${name})
  if(kind STREQUAL "TEST")
    get_property(test_deps GLOBAL PROPERTY LUDRA_TEST_DEPS_${name})
    list(APPEND todo ${test_deps})
  endif()
  while(todo)
    list(POP_FRONT todo d)
    if(NOT d IN_LIST reached)
      list(APPEND reached ${d})
      get_property(more GLOBAL PROPERTY LUDRA_DEPS_${d})
      list(APPEND todo ${more})
    endif()
  endwhile()
  foreach(lib IN LISTS needed)
    if(NOT lib IN_LIST reached)
      return()
    endif()
  endforeach()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# The libraries precompile the standard headers of Runtime/Core/StandardHeaders.h
# the same way: one shared by the engine's libraries (built by
# ludra_library_pch), one shared by the script code (ludra_script_library_pch),
# whatever extra options a library adds (as for the tests above).
# A library with C sources (where a C library's error jumps must cross only C
# frames) builds its own, for its C++ sources alone.
function(_ludra_library_pch target script has_c_sources)
  get_property(first GLOBAL PROPERTY LUDRA_BUILD_FIRST)
  if(NOT LUDRA_PCH OR target IN_LIST first)
    return()
  endif()
  if(has_c_sources)
    target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:<Runtime/Core/StandardHeaders.h$<ANGLE-R>>")
    return()
  endif()
  set(shared ludra_library_pch)
  set(shared_copts)
  set(headers <Runtime/Core/StandardHeaders.h>)
  if(script)
    set(shared ludra_script_library_pch)
    set(shared_copts ${LUDRA_SCRIPT_COPTS})
    _ludra_takes_game_pch(${target} LIBRARY reach)
    if(reach)
      set(shared ludra_game_library_pch)
      list(APPEND shared_copts ${LUDRA_GAME_COPTS})
      foreach(h IN LISTS LUDRA_GAME_LIBRARY_PCH_HEADERS)
        list(APPEND headers "<${h}>")
      endforeach()
    endif()
  endif()
  if(NOT TARGET ${shared})
    _ludra_pch_target(${shared} "the libraries")
    # The game's header takes no generated header: linking the libraries
    # that would give it one would close a loop through their own batches.
    target_include_directories(${shared} PRIVATE "${PROJECT_SOURCE_DIR}")
    target_compile_options(${shared} PRIVATE ${LUDRA_WARNINGS} ${shared_copts})
    target_precompile_headers(${shared} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${shared})
endfunction()

function(ludra_finalize)
  _ludra_tree_files(tree)
  get_property(claims GLOBAL PROPERTY LUDRA_CLAIMS)
  get_property(file_claims GLOBAL PROPERTY LUDRA_FILE_CLAIMS)
  ludra_assign_owners(FILES ${tree} CLAIMS ${claims} FILE_CLAIMS ${file_claims}
                      OUT owners ERRORS errors)
  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "source files without exactly one owner:\n  ${text}")
  endif()

  get_property(targets GLOBAL PROPERTY LUDRA_TARGETS)
  set(manifest "# Written by CMake at configure time; read by tools/layering.\n")
  foreach(name IN LISTS targets)
    get_property(kind GLOBAL PROPERTY LUDRA_KIND_${name})
    get_property(deps GLOBAL PROPERTY LUDRA_DEPS_${name})
    get_property(test_deps GLOBAL PROPERTY LUDRA_TEST_DEPS_${name})
    get_property(folders GLOBAL PROPERTY LUDRA_FOLDERS_${name})
    string(APPEND manifest "target ${name} ${kind}\n")
    get_property(flags GLOBAL PROPERTY LUDRA_FLAGS_${name})
    list(GET flags 2 game)
    if(game)
      string(APPEND manifest "game ${name}\n")
    endif()
    foreach(d IN LISTS folders)
      string(APPEND manifest "folder ${name} ${d}\n")
    endforeach()
    foreach(d IN LISTS deps)
      string(APPEND manifest "dep ${name} ${d}\n")
    endforeach()
    foreach(d IN LISTS test_deps)
      string(APPEND manifest "testdep ${name} ${d}\n")
    endforeach()
    get_property(public GLOBAL PROPERTY LUDRA_PUBLIC_${name})
    foreach(p IN LISTS public)
      string(APPEND manifest "public ${name} ${p}\n")
    endforeach()
    get_property(generated GLOBAL PROPERTY LUDRA_GENERATED_FILES_${name})
    get_property(parser_files GLOBAL PROPERTY LUDRA_PARSER_FILES_${name})
    list(APPEND generated ${parser_files})
    foreach(g IN LISTS generated)
      string(APPEND manifest "generated ${name} ${g}\n")
    endforeach()
  endforeach()
  set(checked)
  foreach(pair IN LISTS owners)
    string(REPLACE "=" ";" parts "${pair}")
    list(GET parts 0 f)
    list(GET parts 1 owner)
    string(APPEND manifest "file ${owner} ${f}\n")
    list(APPEND files_of_${owner} "${f}")
    list(APPEND checked "${PROJECT_SOURCE_DIR}/${f}")
  endforeach()
  # The benchmarks and the test-support headers are checked whether or not
  # this build compiles them: they may include any library's public headers.
  _ludra_open_files(bench_files "bench/*")
  _ludra_open_files(support_files "Tests/*")
  string(APPEND manifest "target ludra_benchmarks bench\n")
  foreach(f IN LISTS bench_files)
    string(APPEND manifest "file ludra_benchmarks ${f}\n")
    list(APPEND checked "${PROJECT_SOURCE_DIR}/${f}")
  endforeach()
  string(APPEND manifest "target ludra_test_support support\n")
  foreach(f IN LISTS support_files)
    string(APPEND manifest "file ludra_test_support ${f}\n")
    list(APPEND checked "${PROJECT_SOURCE_DIR}/${f}")
  endforeach()
  file(WRITE "${CMAKE_BINARY_DIR}/libraries.manifest.tmp" "${manifest}")
  file(COPY_FILE "${CMAKE_BINARY_DIR}/libraries.manifest.tmp" "${CMAKE_BINARY_DIR}/libraries.manifest" ONLY_IF_DIFFERENT)

  _ludra_game_pch_owners(LIBRARY "${LUDRA_GAME_LIBRARY_PCH_HEADERS}" "${owners}")
  _ludra_game_pch_owners(TEST "${LUDRA_GAME_TEST_PCH_HEADERS}" "${owners}")
  foreach(name IN LISTS targets)
    _ludra_make_target(${name} "${files_of_${name}}")
  endforeach()

  # Every library with sources, without tests, tools or benchmarks: what CI
  # builds file by file to show that each source compiles on its own
  # includes (the batches of the default build would hide a missing one).
  set(libraries)
  foreach(name IN LISTS targets)
    get_property(kind GLOBAL PROPERTY LUDRA_KIND_${name})
    if(kind STREQUAL "library" AND TARGET ${name})
      get_target_property(type ${name} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND libraries ${name})
      endif()
    endif()
  endforeach()
  add_custom_target(ludra_libraries DEPENDS ${libraries})

  _ludra_layering_step("${targets}" "${checked}")
endfunction()

# The benchmarks' sources and the test-support headers, relative to the top
# of the tree. The support headers sit under Tests/ in folders named as the
# library's folder they serve (Tests/Runtime/Animation/ for the animation's
# tests); the fixtures, goldens, fuzz corpora, build probes and the screen
# harness (a library of its own) under Tests/ are not support headers.
function(_ludra_open_files out pattern)
  set(patterns)
  foreach(ext IN ITEMS cpp cc c h hpp inl)
    list(APPEND patterns "${PROJECT_SOURCE_DIR}/${pattern}.${ext}")
  endforeach()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}" ${patterns})
  if(pattern MATCHES "^Tests")
    list(FILTER files EXCLUDE REGEX "^Tests/(fixtures|golden|fuzz|build|ScreenHarness)/")
  endif()
  list(SORT files)
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# The layering check as a step of the build: every target but the checker's
# own waits for it, so a refused include fails ninja with the checker's
# message. It runs again when a checked file or the manifest changes, reading
# only the files that changed (its include cache). The READMEs are checked by
# the ctest LayeringCheck only.
function(_ludra_layering_step targets checked)
  if(NOT TARGET layering_check)
    return()
  endif()
  set(stamp "${CMAKE_BINARY_DIR}/layering.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND layering_check "${PROJECT_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/libraries.manifest"
            --stamp "${stamp}" --cache "${CMAKE_BINARY_DIR}/layering.cache"
    DEPENDS layering_check "${CMAKE_BINARY_DIR}/libraries.manifest" ${checked}
    COMMENT "Checking the includes against the layering"
    VERBATIM)
  add_custom_target(ludra_layering_check ALL DEPENDS "${stamp}")

  get_property(first GLOBAL PROPERTY LUDRA_BUILD_FIRST)
  set(gated)
  foreach(name IN LISTS targets)
    list(APPEND gated ${name} ${name}_tests)
  endforeach()
  get_property(top_dirs DIRECTORY "${PROJECT_SOURCE_DIR}" PROPERTY SUBDIRECTORIES)
  set(bench_dirs)
  if("${PROJECT_SOURCE_DIR}/bench" IN_LIST top_dirs)
    get_property(bench_dirs DIRECTORY "${PROJECT_SOURCE_DIR}/bench" PROPERTY SUBDIRECTORIES)
  endif()
  foreach(dir IN LISTS bench_dirs)
    get_property(bench_targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND gated ${bench_targets})
  endforeach()
  # Script code, its precompiled headers included, compiles with the null
  # check's plugin, which is built first.
  # (Through a target of no build of its own: a compiled target's objects
  # wait only for what another compiled target generates, not its link.)
  if(TARGET null_this_check)
    add_custom_target(null_this_check_built)
    add_dependencies(null_this_check_built null_this_check)
    add_dependencies(ludra_layering_check null_this_check_built)
    foreach(pch IN ITEMS ludra_test_pch ludra_game_test_pch ludra_script_library_pch ludra_game_library_pch)
      if(TARGET ${pch})
        add_dependencies(${pch} null_this_check_built)
      endif()
    endforeach()
  endif()
  foreach(t IN LISTS gated)
    if(TARGET ${t} AND NOT t IN_LIST first)
      get_target_property(type ${t} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        add_dependencies(${t} ludra_layering_check)
      endif()
    endif()
  endforeach()
endfunction()
