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
  DEPS Threads::Threads)

# Transfer kinds, type trees, the safe reader, the remapper, blobs.
ludra_library(ludra_serialize
  GLOBS
    Runtime/Serialize/*.cpp
    Runtime/Serialize/TransferFunctions/*.cpp
    Runtime/Serialize/Blobification/*.cpp
  DEPS ludra_core)
