# The engine's libraries. Patterns are relative to the top of the tree.

# Engine foundation: logging, threads, memory, containers, utilities.
ludra_library(ludra_core
  GLOBS
    Runtime/Utilities/*.cpp
    Runtime/Allocator/*.cpp
    Runtime/Containers/*.cpp
    Runtime/Core/Callbacks/*.cpp
    Runtime/Threads/*.cpp
    Runtime/Jobs/*.cpp
    Runtime/Jobs/Internal/*.cpp
    Runtime/Misc/BatchDelete*.cpp
    Runtime/Misc/AllocatorLabels*.cpp
    Runtime/Misc/UTF8*.cpp
    Runtime/Testing/*.cpp
  DEPS Threads::Threads ludra_shell_services)

# Stand-ins for the application shell's folders and player preferences.
ludra_library(ludra_shell_services
  GLOBS
    Platform/ShellServices/*.cpp)

# Virtual file system, files, asynchronous reads and the cached reader and writer.
ludra_library(ludra_files
  GLOBS
    Runtime/VirtualFileSystem/*.cpp
    Runtime/VirtualFileSystem/*/*.cpp
    Runtime/File/*.cpp
    Runtime/Serialize/SerializationCaching/*.cpp
    Runtime/Profiler/TimeHelper*.cpp
  DEPS ludra_core ludra_shell_services)

# Transfer kinds, type trees, the safe reader, the remapper, blobs.
ludra_library(ludra_serialize
  GLOBS
    Runtime/Serialize/*.cpp
    Runtime/Serialize/TransferFunctions/*.cpp
    Runtime/Serialize/Blobification/*.cpp
  DEPS ludra_files ludra_math)

# Serialized files, the persistent manager and the awake-from-load queue.
# Kept in a subfolder of their own: ludra_serialize globs Runtime/Serialize/*.cpp.
ludra_library(ludra_persistent
  GLOBS
    Runtime/Serialize/Persistent/*.cpp
  DEPS ludra_serialize ludra_baseclasses ludra_files
  TEST_DEPS ludra_assetwriter)

# The writing side of serialized files, for the project's tools and tests.
ludra_library(ludra_assetwriter
  GLOBS
    Tests/AssetWriter/*.cpp
  DEPS ludra_persistent)

# Math value types, matrices, rotations, bounds, intersections, curves and
# gradients. Built without floating-point contraction so that products and
# sums round the same way in every build (the vector and plain matrix routines
# must agree to the bit).
find_package(Imath CONFIG REQUIRED)
ludra_library(ludra_math
  GLOBS
    Runtime/Math/*.cpp
    Runtime/Math/Random/*.cpp
    Runtime/Geometry/*.cpp
  DEPS ludra_core Imath::Imath
  COPTS -ffp-contract=off -fno-fast-math)

# The module manager and the module interfaces (physics, audio, ray casts...),
# which speak in math types.
ludra_library(ludra_modules
  GLOBS
    Runtime/Modules/*.cpp
    Runtime/Interfaces/*.cpp
  DEPS ludra_core ludra_math)

# Core objects: the object registry, game objects, components, messages,
# managers, tags and layers, behaviours and delayed calls, instantiation and
# destruction, component requirements, the transform hierarchy and queries.
ludra_library(ludra_baseclasses
  GLOBS
    Runtime/BaseClasses/*.cpp
    Runtime/Graphics/Transform/*.cpp
    Runtime/Misc/UserList*.cpp
    Runtime/Misc/MessageParameters*.cpp
    Runtime/GameCode/*.cpp
    Runtime/Misc/ComponentRequirement*.cpp
    Runtime/Misc/GameObjectUtility*.cpp
  DEPS ludra_core ludra_math ludra_serialize)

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

# The script-facing engine classes (LudraEngine.dll): what game code calls.
ludra_library(ludra_engine_api
  GLOBS
    LudraEngine/*.cpp
  DEPS ludra_scripting
  NO_SANITIZER_TESTS)

# The byte-segment list of the game core framework, the tag-based format's
# output (only what the format uses so far).
ludra_library(zuv_bytes_list
  GLOBS
    vask/zuv/basal/BytesList*.cpp
  DEPS ludra_kelto
  NO_SANITIZER_TESTS)

# The game server's tag-based binary message format (vask.core).
ludra_library(vask_core
  GLOBS
    vask/core/*.cpp
  DEPS ludra_kelto ludra_engine_api zuv_bytes_list
  NO_SANITIZER_TESTS)
# Copying objects and hierarchies: streams through the serialization layer and
# awakes the copies through the awake-from-load queue, hence its own library
# above the persistent one.
ludra_library(ludra_cloning
  GLOBS
    Runtime/GameCode/Cloning/*.cpp
  DEPS ludra_persistent ludra_baseclasses)
# The player runtime: engine start-up and shutdown, the player loop, the
# preload manager and level loading, the player's settings and resources.
ludra_library(ludra_player
  GLOBS
    Runtime/Misc/Player*.cpp
    Runtime/Misc/AsyncOperation*.cpp
    Runtime/Misc/PreloadManager*.cpp
    Runtime/Misc/LevelLoading*.cpp
    Runtime/Misc/BuildSettings*.cpp
    Runtime/Misc/ResourceManager*.cpp
    Runtime/Misc/RuntimeInitializeOnLoadManager*.cpp
    Runtime/Misc/AssetBundleManifest*.cpp
    Runtime/Misc/GarbageCollectSharedAssets*.cpp
  DEPS ludra_persistent ludra_baseclasses ludra_files ludra_serialize ludra_modules
  TEST_DEPS ludra_assetwriter)

# The headless driver in the application shell's place.
ludra_tool(ludra_headless SOURCES Classes/HeadlessPlayer/main.cpp DEPS ludra_player)
