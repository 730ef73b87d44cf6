// The script runtime's class registry records: classes, fields, methods and
// types. Records are native memory and live for the whole process; they never
// hold script objects by pointer (a class's type object is held by handle).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Kelto/Runtime/KeltoCodes.h"

namespace System
{
class Object;
}

namespace Kelto
{
template <class T>
using MetaVector = std::vector<T, stl_allocator<T, kMemKelto, 8>>;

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
    MethodInvoker invoker;
    MetaVector<ScriptClass*> attributes;
    // Attribute instances that carry data, held by handle (see FindAttributeObject).
    MetaVector<uint32_t> attributeObjects;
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
    // Its objects come out of their C++ construction holding no script
    // pointer (arrays, generated messages): a new one needs no report to an
    // incremental collection, since every store into it afterwards is the
    // barrier's. The heap check looks at each new one (ClassBuilder::ConstructedEmpty).
    bool constructedEmpty = false;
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

// Attribute instances: the first one of that class (or derived), else null.
System::Object* FindAttributeObject(const MetaVector<uint32_t>& attributeObjects, ScriptClass* attributeClass);
void AddAttributeObject(MetaVector<ScriptClass*>& attributes, MetaVector<uint32_t>& attributeObjects,
                        System::Object* instance);

// The audit of class declarations against the heap, for tests: after a
// collection, every reachable script object whose words point to script
// objects that its declared reference fields do not reach (a reference field
// left out of its class's declaration, which the precise walk would miss) is
// reported once per class and offset: "Game.Boss: a reference at offset 24 is
// not a declared field". Classes walked conservatively (arrays, coroutine
// frames, closures) are skipped.
MetaVector<MetaString> AuditReferenceLayouts();

// For tests of the write barrier: clears the collector's marks of every
// object reachable from `object` through declared references (not of
// `object` itself), as if all of them were made after the collector last
// marked. A store of one into an object already marked is then lost at the
// next collection unless it passed the barrier (Kelto::HeapCheck counts it).
void UnmarkReachableFrom(System::Object* object);
}  // namespace Kelto
