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

# Core objects: the object registry, game objects, components, messages,
# managers, tags and layers (the transform grows with the hierarchy work).
ludra_library(ludra_baseclasses
  GLOBS
    Runtime/BaseClasses/*.cpp
    Runtime/Graphics/Transform/*.cpp
    Runtime/Misc/UserList*.cpp
    Runtime/Misc/MessageParameters*.cpp
  DEPS ludra_core)
