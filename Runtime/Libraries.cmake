# The engine's libraries. Patterns are relative to the top of the tree.

# Engine foundation: logging, threads, memory, containers, utilities.
ludra_library(ludra_core
  GLOBS
    Runtime/Utilities/*.cpp
    Runtime/Allocator/*.cpp
    Runtime/Containers/*.cpp
    Runtime/Threads/*.cpp
    Runtime/Misc/AllocatorLabels*.cpp
  DEPS Threads::Threads)

# The script runtime (collected heap, class registry) and its core library.
# bdwgc scans stacks and data conservatively, which the address sanitizer
# reports as wild reads: its tests are not built under LUDRA_SANITIZE.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BDWGC REQUIRED IMPORTED_TARGET bdw-gc)
find_package(OpenSSL REQUIRED)
ludra_library(ludra_kelto
  GLOBS
    Runtime/Kelto/Runtime/*.cpp
    Runtime/Kelto/System/*.cpp
    Runtime/Kelto/System/*/*.cpp
    Runtime/Kelto/System/*/*/*.cpp
  DEPS ludra_core PkgConfig::BDWGC OpenSSL::Crypto
  NO_SANITIZER_TESTS)

# The engine's road into the script runtime: the scripting backend, wrappers,
# raised exceptions, the assembly manager and the internal-call registration.
ludra_library(ludra_scripting
  GLOBS
    Runtime/Scripting/*.cpp
    Runtime/Scripting/Backend/*.cpp
    Runtime/Scripting/Backend/Kelto/*.cpp
    Runtime/Export/*.cpp
  DEPS ludra_kelto
  NO_SANITIZER_TESTS)
