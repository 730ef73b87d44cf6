# The engine's libraries. Patterns are relative to the top of the tree.

# Engine foundation: logging, threads, memory, containers, utilities.
ludra_library(ludra_core
  GLOBS
    Runtime/Utilities/*.cpp
    Runtime/Allocator/*.cpp
    Runtime/Containers/*.cpp
    Runtime/Threads/*.cpp
    Runtime/Jobs/*.cpp
    Runtime/Jobs/Internal/*.cpp
    Runtime/Misc/BatchDelete*.cpp
    Runtime/Misc/AllocatorLabels*.cpp
  DEPS Threads::Threads)
