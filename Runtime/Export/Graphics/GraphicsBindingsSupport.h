// What the graphics bindings share: their table entries, wrappers of objects
// by persistent pointer, and arrays of wrappers of one engine class.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

class Object;

namespace graphicsbindings
{
struct Entry
{
    const char* name;
    const void* function;
};
#define LUDRA_GRAPHICS_ICALL(Name_, Function_) {Name_, reinterpret_cast<const void*>(&Function_)}

void AddAll(const Entry* entries, size_t count);
template <size_t N>
void AddAll(const Entry (&entries)[N])
{
    AddAll(entries, N);
}

// Null for null; otherwise the object's wrapper.
ScriptingObject* WrapperOrNull(Object* object);
// The script class scripts see for the engine class (null before the
// bridge's class tables are built).
ScriptingClass* ScriptClassForClassID(int32_t classID);
}  // namespace graphicsbindings
