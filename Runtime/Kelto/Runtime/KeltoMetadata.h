// The script runtime's class registry records: classes, fields, methods and
// types. Records are native memory and live for the whole process; they never
// hold script objects by pointer (a class's type object is held by handle).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"

namespace System
{
class Object;
}

namespace Kelto
{
struct ScriptClass;
struct ScriptImage;

template <class T>
using MetaVector = std::vector<T, stl_allocator<T, kMemKelto, 8>>;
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

struct ScriptType
{
    TypeCode code = kTypeClass;
    ScriptClass* klass = nullptr;
    bool byRef = false;
};

struct ScriptField
{
    MetaString name;
    ScriptClass* parent = nullptr;
    const ScriptType* type = nullptr;
    uint32_t flags = kFieldPublic;
    // Instance fields: offset from the start of the (boxed) object.
    int32_t offset = 0;
    // Static fields: their storage. Statics are roots of the collector
    // because they live in the program's data segment.
    void* staticAddress = nullptr;
    MetaVector<ScriptClass*> attributes;
    // Attribute instances that carry data, held by handle (see FindAttributeObject).
    MetaVector<uint32_t> attributeObjects;
};

struct ScriptMethod;
// Calls the method: `self` is null for static methods; `args` holds one
// pointer per parameter (the object itself for reference types, the address
// of the value for value types and by-reference parameters). Returns the
// result, value results boxed. Script exceptions leave as C++ exceptions;
// the backend's invoke catches them.
using MethodInvoker = System::Object* (*)(System::Object* self, void** args);

struct ScriptMethod
{
    MetaString name;
    // "Name(System.Int32,System.String&)": the name with its parameter types.
    MetaString signature;
    ScriptClass* klass = nullptr;
    const ScriptType* returnType = nullptr;
    MetaVector<const ScriptType*> parameters;
    bool isStatic = false;
    bool isGenericDefinition = false;
    MethodInvoker invoker = nullptr;
    MetaVector<ScriptClass*> attributes;
    // Where the C++ function starts (null for virtual members, whose address
    // depends on the object) and the mangled name of the C++ class that
    // declares it: how stack traces tell script frames from native ones.
    const void* nativeEntry = nullptr;
    const char* nativeClassName = nullptr;

    int ParameterCount() const { return static_cast<int>(parameters.size()); }
};

// An accessor pair: a getter and/or a setter method of the class, seen as one
// member with a value type (the getter's result, else the setter's parameter).
struct ScriptProperty
{
    MetaString name;
    ScriptClass* parent = nullptr;
    const ScriptType* type = nullptr;
    ScriptMethod* getter = nullptr;
    ScriptMethod* setter = nullptr;
    MetaVector<ScriptClass*> attributes;
    MetaVector<uint32_t> attributeObjects;
};

class Tracer;
using ExtraTraceFunction = void (*)(System::Object* object, Tracer& tracer);
using ConstructFunction = System::Object* (*)(void* memory);

struct ScriptClass
{
    MetaString name;
    MetaString nameSpace;
    ScriptImage* image = nullptr;
    ScriptClass* parent = nullptr;
    MetaVector<ScriptClass*> interfaces;
    MetaVector<ScriptClass*> attributes;
    MetaVector<ScriptClass*> genericArguments;
    uint32_t flags = kClassPublic;
    bool isValueType = false;
    bool isEnum = false;
    bool isGeneric = false;            // a generic definition or one of its instances
    bool isGenericDefinition = false;  // the open definition: never instantiated
    bool isArray = false;
    bool isPrimitive = false;
    bool hasFinalizer = false;
    bool pointerFree = false;  // its objects hold no script references (strings, primitive arrays)
    ScriptClass* enumBaseType = nullptr;
    ScriptClass* elementClass = nullptr;  // arrays
    int32_t rank = 0;
    // Bytes of one object (including the object header); for value types,
    // the boxed object's size.
    uint32_t instanceSize = 0;
    // Bytes of one unboxed value: the size of an array element of this class.
    uint32_t valueSize = 0;
    ConstructFunction construct = nullptr;  // null for abstract classes and interfaces
    ExtraTraceFunction traceExtra = nullptr;
    MetaVector<ScriptField*> fields;
    MetaVector<ScriptMethod*> methods;
    MetaVector<ScriptProperty*> properties;
    MetaVector<uint32_t> attributeObjects;
    ScriptType byvalType;
    ScriptType byrefType;
    std::atomic<ScriptClass*> arrayClass{nullptr};
    // Makes the C++ object of an array of this class's elements, once native
    // code has named the element type (Kelto::Array<T>): arrays made without
    // it, by the class alone, are then still of their true C++ type.
    std::atomic<ConstructFunction> typedArrayConstruct{nullptr};
    std::atomic<uint32_t> typeObjectHandle{0};
    // Set once the declaration has run to its end.
    std::atomic<bool> complete{false};

    bool IsReferenceType() const { return !isValueType; }
};

struct ScriptImage
{
    MetaString name;  // the assembly's file name, "LudraEngine.dll"
    using DeclareFunction = void (*)();
    DeclareFunction declare = nullptr;
    bool opened = false;
    MetaVector<ScriptClass*> classes;
};

// Where a class's record is kept until first use; constant-initialised so that
// the lazy definition works from any static initialiser.
struct ClassSlot
{
    std::atomic<ScriptClass*> klass{nullptr};
};
}  // namespace Kelto
