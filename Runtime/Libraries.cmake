# The engine's libraries. Patterns are relative to the top of the tree.

# Engine foundation: logging, threads, memory, containers, utilities.
ludra_library(ludra_core
  GLOBS
    Runtime/Utilities/*.cpp
    Runtime/Allocator/*.cpp
    Runtime/Containers/*.cpp
    Runtime/Core/Callbacks/*.cpp
    Runtime/Modules/*.cpp
    Runtime/Interfaces/*.cpp
    Runtime/Threads/*.cpp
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
  DEPS ludra_files)
