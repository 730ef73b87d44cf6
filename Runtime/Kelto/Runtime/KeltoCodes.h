// The registry's codes and flags, the function types it calls and the slot a
// class's record is published in: what script classes and the declaration
// templates name. The records themselves (KeltoMetadata.h) hold strings,
// vectors and atomics, whose headers would cost every file with a script
// class more than all of its own code; here the records are only declared.
#pragma once

#include <cstdint>
#include <iosfwd>  // declares std::basic_string and std::char_traits

#include "Runtime/Allocator/AllocatorLabels.h"

// The engine's allocator (Runtime/Allocator/STLAllocator.h), declared for MetaString.
template <class T, MemLabelId Label, int Align>
class stl_allocator;

namespace System
{
class Object;
}

namespace Kelto
{
struct ScriptClass;
struct ScriptImage;
struct ScriptType;
struct ScriptField;
struct ScriptMethod;
struct ScriptProperty;
class Tracer;

// The registry's strings (complete with <string>, as KeltoMetadata.h has it).
using MetaString = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemKelto, 8>>;

// The runtime's type codes; one per primitive, and the reference kinds the
// engine tells apart when it converts message arguments.
enum TypeCode : int32_t
{
    kTypeEnd = 0x00,
    kTypeVoid = 0x01,
    kTypeBoolean = 0x02,
    kTypeChar = 0x03,
    kTypeI1 = 0x04,
    kTypeU1 = 0x05,
    kTypeI2 = 0x06,
    kTypeU2 = 0x07,
    kTypeI4 = 0x08,
    kTypeU4 = 0x09,
    kTypeI8 = 0x0a,
    kTypeU8 = 0x0b,
    kTypeR4 = 0x0c,
    kTypeR8 = 0x0d,
    kTypeString = 0x0e,
    kTypePtr = 0x0f,
    kTypeValueType = 0x11,
    kTypeClass = 0x12,
    kTypeGenericInst = 0x15,
    kTypeI = 0x18,
    kTypeU = 0x19,
    kTypeObject = 0x1c,
    kTypeSZArray = 0x1d,
};

// Class attribute flags as the engine reads them from scripting_class_get_flags.
enum ClassAttributes : uint32_t
{
    kClassPublic = 0x1,
    kClassInterface = 0x20,
    kClassAbstract = 0x80,
    kClassSealed = 0x100,
    kClassSerializable = 0x2000,
};

// Field attribute flags. The low four bits are the access (6 = public).
enum FieldAttributes : uint32_t
{
    kFieldAccessMask = 0x7,
    kFieldPrivate = 0x1,
    kFieldFamily = 0x4,
    kFieldPublic = 0x6,
    kFieldStatic = 0x10,
    kFieldInitOnly = 0x20,
    kFieldLiteral = 0x40,
    kFieldNotSerialized = 0x80,
};

// Calls a method's C++ function: `function` is what the method's record
// keeps for its invoker (its function pointer), `self` is null for static
// methods; `args` holds one pointer per parameter (the object itself for
// reference types, the address of the value for value types and
// by-reference parameters). Returns the result, value results boxed. Script
// exceptions leave as C++ exceptions; the backend's invoke catches them.
using InvokerFunction = System::Object* (*)(const void* function, System::Object* self, void** args);
// A method's invoker with its function: invoker(self, args) calls the method.
struct MethodInvoker
{
    InvokerFunction call = nullptr;
    const void* function = nullptr;

    System::Object* operator()(System::Object* self, void** args) const { return call(function, self, args); }
    explicit operator bool() const { return call != nullptr; }
    bool operator==(const MethodInvoker&) const = default;
};
using ExtraTraceFunction = void (*)(System::Object* object, Tracer& tracer);
using ConstructFunction = System::Object* (*)(void* memory);

// Where a class's record is kept until first use; zero-initialised, so that
// the lazy definition works from any static initialiser. Both words are read
// and written atomically (the compiler's builtins here, std::atomic_ref in
// the registry): `klass` is the record from its creation on (a class naming
// itself while it is declared gets it), `ready` only once it is complete.
struct ClassSlot
{
    ScriptClass* klass = nullptr;
    ScriptClass* ready = nullptr;
};

// The slot's complete record, else null: the one load of a class's fast path.
inline ScriptClass* ReadyClass(ClassSlot& slot)
{
    return __atomic_load_n(&slot.ready, __ATOMIC_ACQUIRE);
}
}  // namespace Kelto
