// The class registry: images, classes, their members and the internal calls.

#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>
#include <gc/gc_mark.h>

#include <cxxabi.h>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoAllocation.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/Runtime/KeltoDeclare.h"
#include "Runtime/Kelto/Runtime/KeltoFaults.h"
#include "Runtime/Kelto/Runtime/KeltoRuntimeInternal.h"
#include "Runtime/Kelto/Runtime/KeltoStackTraceInternal.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Kelto
{
namespace
{
// The line breaks keep the three parts apart: namespace "A.B" with class "C" and namespace "A"
// with class "B.C" get different keys. A null image counts as an empty name.
MetaString ClassKey(const ScriptImage* image, const char* nameSpace, const char* name)
{
    MetaString key(image ? image->name.c_str() : "");
    key += '\n';
    key += nameSpace;
    key += '\n';
    key += name;
    return key;
}

// The caller must hold r.mutex. A class definition may create the image before its assembly is
// declared; such an image has no declare function yet, and OpenAssembly returns null for it.
ScriptImage* FindOrCreateImageLocked(Registry& r, const char* fileName)
{
    auto it = r.images.find(std::string_view(fileName));
    if (it != r.images.end())
        return it->second;
    ScriptImage* image = NewNative<ScriptImage>();
    // The map's key is taken from the record, so the name has to be set before the image is
    // entered.
    image->name = fileName;
    r.images.emplace(image->name, image);
    return image;
}
}  // namespace

// ---- Registry ------------------------------------------------------------------------
ScriptImage* DeclareAssembly(const char* fileName, ScriptImage::DeclareFunction declare)
{
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.mutex);
    ScriptImage* image = FindOrCreateImageLocked(r, fileName);
    // Declaring the same file name again keeps the record and replaces its function.
    image->declare = declare;
    return image;
}

// Runs the assembly's declare function on the first opening and returns the same image afterwards.
// The result is null for a null name, an unknown one, or an image without a declare function.
ScriptImage* OpenAssembly(const char* fileName)
{
    if (fileName == nullptr)
        return nullptr;
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.mutex);
    auto it = r.images.find(std::string_view(fileName));
    if (it == r.images.end() || it->second->declare == nullptr)
        return nullptr;
    ScriptImage* image = it->second;
    if (!image->opened)
    {
        // Set before the call, so that an OpenAssembly of the same image from inside declare()
        // returns it instead of running the declaration again.
        image->opened = true;
        image->declare();
    }
    return image;
}

ScriptImage* GetCorlib()
{
    return GetRegistry().corlib;
}

// A class gets its name entered only after its declaration has run, so one still being declared is
// not found here.
ScriptClass* FindClass(ScriptImage* image, const char* nameSpace, const char* name)
{
    if (image == nullptr || nameSpace == nullptr || name == nullptr)
        return nullptr;
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.mutex);
    auto it = r.classesByName.find(ClassKey(image, nameSpace, name));
    return it == r.classesByName.end() ? nullptr : it->second;
}

namespace
{
// A class that said it holds no references: each instance field, its own and
// its parents', must be a number, an enum or a pointer-free value.
void CheckPointerFree(ScriptClass* k)
{
    // Parents are walked too, because an object contains their fields as well as its own.
    for (const ScriptClass* c = k; c != nullptr; c = c->parent)
        for (const ScriptField* f : c->fields)
        {
            const ScriptClass* type = f->type != nullptr ? f->type->klass : nullptr;
            // Static fields lie outside the object, and a field without a known type cannot be
            // judged, so both are passed over.
            if ((f->flags & kFieldStatic) || type == nullptr || (type->isValueType && type->pointerFree))
                continue;
            char message[512];
            std::snprintf(message, sizeof(message),
                          "%s%s%s says it holds no references, but its field '%s' is a %s: it stays in scanned memory",
                          k->nameSpace.c_str(), k->nameSpace.empty() ? "" : ".", k->name.c_str(), f->name.c_str(),
                          type->isValueType ? "value holding references" : "reference");
            ErrorString(message);
            // One field that may hold a reference is enough: the claim is withdrawn, so that the
            // collector goes on looking at these objects.
            k->pointerFree = false;
            return;
        }
}

// DefineClassSlow, with `define` called with `context`.
ScriptClass* DefineClassWith(ClassSlot& slot, const char* assembly, const char* nameSpace, const char* name,
                             void (*define)(ScriptClass* klass, const void* context), const void* context)
{
    // The quick way out, without the lock. A class still being declared is not in slot.ready yet
    // and goes on to the locked path.
    if (ScriptClass* ready = ReadyClass(slot))
        return ready;
    std::atomic_ref<ScriptClass*> created(slot.klass);
    Registry& r = GetRegistry();
    // The lock is held while the declaration runs, and declarations come back here or to FindClass
    // on the same thread (SetValueShape does), so the mutex has to be one its owner can take
    // again.
    Mutex::AutoLock lock(r.mutex);
    ScriptClass* k = created.load(std::memory_order_acquire);
    if (k != nullptr)
        return k;  // complete, or being declared further up this thread's stack
    k = NewNative<ScriptClass>();
    k->name = name;
    k->nameSpace = nameSpace;
    k->image = FindOrCreateImageLocked(r, assembly);
    // Both type records are filled before the class is published, because a declaration that
    // refers back to this class may take their addresses at once.
    k->byvalType = ScriptType{kTypeClass, k, false};
    k->byrefType = ScriptType{kTypeClass, k, true};
    // Published before `define` runs: a class with a field of its own type asks for itself during
    // its declaration and must get this record, not start a second one.
    created.store(k, std::memory_order_release);
    r.allClasses.insert(k);
    define(k, context);
    // The claim can only be tested once the fields are entered. Primitives and enums are marked by
    // SetPrimitive and SetEnum and need no test.
    if (k->pointerFree && !k->isPrimitive && !k->isEnum)
        CheckPointerFree(k);

    // Primitives have their codes from SetPrimitive.
    TypeCode code = k->byvalType.code;
    // A generic value type gets kTypeValueType, since this case is tested first; kTypeGenericInst
    // is left for generic reference classes. Any other class keeps the code it has.
    if (!k->isPrimitive && k->isValueType)
        code = kTypeValueType;
    else if (!k->isValueType && k->isGeneric)
        code = kTypeGenericInst;
    // The core library's String and Object have codes of their own. The image is compared as well,
    // so a class of the same name in another assembly is not taken for them.
    if (k->image == r.corlib && k->nameSpace == "System")
    {
        if (k->name == "String")
            code = kTypeString, k->pointerFree = true;
        else if (k->name == "Object")
            code = kTypeObject;
    }
    k->byvalType.code = code;
    k->byrefType.code = code;

    // Entered only after the declaration, so classes that were first declared in the course of it,
    // such as a parent, come earlier in both lists.
    k->image->classes.push_back(k);
    r.classesInOrder.push_back(k);
    // Instances of a generic are left out of the name map; the open definition is entered.
    if (!k->isGeneric || k->isGenericDefinition)
        r.classesByName.emplace(ClassKey(k->image, nameSpace, name), k);
    k->complete.store(true, std::memory_order_release);
    // Stored last and with release order: a thread that reads the slot with acquire order and
    // without the lock then sees the finished record.
    std::atomic_ref<ScriptClass*>(slot.ready).store(k, std::memory_order_release);
    return k;
}

// The context is the address of the function pointer, not the function itself, because standard
// C++ does not promise that a function pointer fits in a void pointer. It points at the caller's
// parameter, which lasts as long as the call.
void CallDefine(ScriptClass* klass, const void* define)
{
    (*static_cast<const DefineFunction*>(define))(klass);
}

// Fills a class from its constant description. The kind comes first because EnterMembers reads
// isValueType to place the fields; the class's own declare function runs after the members, so it
// can rely on them being there.
void EnterClassShape(ScriptClass* k, const void* context)
{
    const ClassShape& shape = *static_cast<const ClassShape*>(context);
    switch (shape.kind)
    {
    case ClassShape::kReference:
        SetObjectShape(k, shape.object);
        break;
    case ClassShape::kInterface:
        // An interface has no objects of its own, so instanceSize stays 0 and construct stays
        // null.
        AddClassFlags(k, kClassInterface | kClassAbstract);
        // What a field or an array element of the interface holds.
        k->valueSize = sizeof(void*);
        break;
    case ClassShape::kValue:
        SetValueShape(k, shape.valueSize);
        break;
    }
    if (shape.members != nullptr)
        EnterMembers(k, shape.members, shape.memberCount);
    if (shape.flags != 0)
        AddClassFlags(k, shape.flags);
    if (shape.declare != nullptr)
        shape.declare(k);
    if (shape.scriptConstructor != nullptr)
        AddScriptConstructor(k, shape.scriptConstructor);
}

// The script namespace and name of the C++ class whose mangled name is given.
void SplitNativeName(const char* mangledName, MetaString& nameSpace, MetaString& name)
{
    // A name that cannot be demangled is used as it stands, so the class still gets a name.
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangledName, nullptr, nullptr, &status);
    const char* cursor = status == 0 && demangled != nullptr ? demangled : mangledName;
    // "a::b::C": every part but the last, dotted, is the namespace.
    while (const char* separator = std::strstr(cursor, "::"))
    {
        // For "Game::(anonymous namespace)::Boss" the parts are "Game", which is kept, and the
        // anonymous one, which is dropped: the namespace is "Game" and the name "Boss". A name
        // without "::" leaves the namespace as it was passed in.
        MetaString part(cursor, separator);
        if (part != "(anonymous namespace)")
        {
            if (!nameSpace.empty())
                nameSpace += '.';
            nameSpace += part;
        }
        cursor = separator + 2;
    }
    name = cursor;
    // The demangler allocates its result with malloc, so it is released with free, which also
    // accepts the null of a failed call. The name was copied out before.
    std::free(demangled);
}
}  // namespace

ScriptClass* DefineClassSlow(ClassSlot& slot, const char* assembly, const char* nameSpace, const char* name,
                             DefineFunction define)
{
    return DefineClassWith(slot, assembly, nameSpace, name, &CallDefine, &define);
}

// The two strings live only for this call, which is enough: the class record makes its own copies
// of them.
ScriptClass* DefineClassNamedAfter(ClassSlot& slot, const char* assembly, const char* mangledName,
                                   DefineFunction define)
{
    MetaString nameSpace, name;
    SplitNativeName(mangledName, nameSpace, name);
    return DefineClassSlow(slot, assembly, nameSpace.c_str(), name.c_str(), define);
}

ScriptClass* DefineClassFromShape(ClassSlot& slot, const char* assembly, const char* nameSpace, const char* name,
                                  const ClassShape& shape)
{
    return DefineClassWith(slot, assembly, nameSpace, name, &EnterClassShape, &shape);
}

ScriptClass* DefineClassFromShapeNamedAfter(ClassSlot& slot, const char* assembly, const std::type_info& type,
                                            const ClassShape& shape)
{
    // Asked before demangling, so that a class already declared costs neither the demangling nor
    // the strings.
    if (ScriptClass* ready = ReadyClass(slot))
        return ready;
    MetaString nameSpace, name;
    SplitNativeName(type.name(), nameSpace, name);
    return DefineClassFromShape(slot, assembly, nameSpace.c_str(), name.c_str(), shape);
}

// Gives the one array class of an element class, made on first use. Applied to its own result it
// gives arrays of arrays: "Int32[]" leads to "Int32[][]". A null element gives null.
ScriptClass* GetArrayClass(ScriptClass* element)
{
    if (element == nullptr)
        return nullptr;
    ScriptClass* existing = element->arrayClass.load(std::memory_order_acquire);
    if (existing != nullptr)
        return existing;
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.mutex);
    // Looked at again under the lock, since another thread may have made the class between the
    // first look and here. Two array classes for one element would compare as different types.
    existing = element->arrayClass.load(std::memory_order_acquire);
    if (existing != nullptr)
        return existing;
    ScriptClass* k = NewNative<ScriptClass>();
    k->name = element->name + "[]";
    k->nameSpace = element->nameSpace;
    k->image = element->image;
    k->parent = System::Array::KeltoStaticClass();
    k->isArray = true;
    k->rank = 1;
    k->elementClass = element;
    k->flags = kClassPublic | kClassSealed | kClassSerializable;
    // Covers the header up to the first element; the elements depend on the length and are not
    // counted.
    k->instanceSize = kArrayDataOffset;
    // An array is itself a reference, so an array of arrays stores a pointer for each element.
    k->valueSize = sizeof(void*);
    // What counts is what the elements store. Int32[] holds numbers and is pointer-free; String[]
    // holds references and is not, although a String itself is marked pointer-free.
    k->pointerFree = element->isPrimitive || element->isEnum || (element->isValueType && element->pointerFree);
    k->construct = [](void* memory) -> System::Object* { return new (memory) System::Array; };
    // Every array is made by this or by Array<T>::Construct: a header, no
    // element stored.
    k->constructedEmpty = true;
    k->byvalType = ScriptType{kTypeSZArray, k, false};
    k->byrefType = ScriptType{kTypeSZArray, k, true};
    k->complete.store(true);
    r.allClasses.insert(k);
    r.classesInOrder.push_back(k);
    // Published after the record is filled, for the readers above that do not take the lock.
    element->arrayClass.store(k, std::memory_order_release);
    return k;
}

// True for the class itself, its parents, and the interfaces of each of them, including interfaces
// those interfaces list. Null on either side gives false.
bool IsSubclassOf(const ScriptClass* a, const ScriptClass* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    for (const ScriptClass* c = a; c != nullptr; c = c->parent)
    {
        if (c == b)
            return true;
        for (const ScriptClass* i : c->interfaces)
            if (IsSubclassOf(i, b))
                return true;
    }
    return false;
}

// Looks up the pointer's value without reading through it, so it can be asked about an address
// that may not be a class at all. Classes still being declared already count.
bool IsScriptClass(const void* pointer)
{
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.mutex);
    return r.allClasses.count(static_cast<const ScriptClass*>(pointer)) != 0;
}

// Compares the whole signature, parameter types included, so overloads are told apart:
// "Add(System.Int32)" does not find "Add(System.String)". Parents are not searched.
ScriptMethod* FindOwnMethodBySignature(ScriptClass* klass, const char* signature)
{
    if (klass == nullptr)
        return nullptr;
    for (ScriptMethod* m : klass->methods)
        if (m->signature == signature)
            return m;
    return nullptr;
}

// Takes the offset as given. For a value type the caller must already have added kBoxOffset, as
// EnterMembers and AddInstanceField do.
ScriptField* AddField(ScriptClass* klass, const char* name, const ScriptType* type, uint32_t flags, int32_t offset,
                      void* staticAddress)
{
    ScriptField* f = NewNative<ScriptField>();
    f->name = name;
    f->parent = klass;
    f->type = type;
    f->flags = flags;
    f->offset = offset;
    f->staticAddress = staticAddress;
    klass->fields.push_back(f);
    return f;
}

ScriptField* AddField(ScriptClass* klass, const char* name, TypeGetter type, uint32_t flags, int32_t offset,
                      void* staticAddress)
{
    return AddField(klass, name, type(), flags, offset, staticAddress);
}

// Enters the method without parameters or signature. The caller adds the parameters and then calls
// FinishMethod, or sets the signature itself; until then FindOwnMethodBySignature cannot find the
// method.
ScriptMethod* AddMethod(ScriptClass* klass, const char* name, bool isStatic, const ScriptType* returnType,
                        MethodInvoker invoker)
{
    ScriptMethod* m = NewNative<ScriptMethod>();
    m->name = name;
    m->klass = klass;
    m->isStatic = isStatic;
    m->returnType = returnType;
    m->invoker = invoker;
    klass->methods.push_back(m);
    return m;
}

namespace
{
// Writes the namespace, a dot and the name, with "&" behind a by-reference type: "System.String&".
// Without a namespace the dot is left out too.
void AppendTypeName(MetaString& out, const ScriptType* type)
{
    const ScriptClass* k = type->klass;
    if (!k->nameSpace.empty())
    {
        out += k->nameSpace;
        out += '.';
    }
    out += k->name;
    if (type->byRef)
        out += '&';
}
}  // namespace

// Must run after the last parameter is added, because the signature is built from the list as it
// is now. A method Run without parameters becomes "Run()".
void FinishMethod(ScriptMethod* m)
{
    m->signature = m->name;
    m->signature += '(';
    for (size_t i = 0; i < m->parameters.size(); ++i)
    {
        if (i != 0)
            m->signature += ',';
        AppendTypeName(m->signature, m->parameters[i]);
    }
    m->signature += ')';
    NoteScriptMethod(m);
}

ScriptMethod* AddMethod(ScriptClass* klass, const char* name, bool isStatic, TypeGetter returnType,
                        MethodInvoker invoker, const TypeGetter* parameters, const void* nativeEntry,
                        const char* nativeClassName)
{
    ScriptMethod* m = AddMethod(klass, name, isStatic, returnType(), invoker);
    // The list ends with a null getter, so a method without parameters still needs a list holding
    // just that null.
    for (; *parameters != nullptr; ++parameters)
        m->parameters.push_back((*parameters)());
    // Set before FinishMethod, which passes the record on to NoteScriptMethod.
    m->nativeEntry = nativeEntry;
    m->nativeClassName = nativeClassName;
    FinishMethod(m);
    return m;
}

// The result points into the class's own record, so it needs no release and stays valid as long as
// the class.
const ScriptType* TypeFromShape(const TypeShape& type)
{
    ScriptClass* k = type.klass();
    return type.byRef ? &k->byrefType : &k->byvalType;
}

ScriptMethod* AddMethod(ScriptClass* klass, const char* name, const MethodShape& shape)
{
    const void* entry;
    // In the generic Itanium C++ ABI the first word of a member function pointer is the function's
    // address, or for a virtual function its offset in the virtual table plus 1. An offset of 16
    // gives 17, whose low bit is set, so no fixed address is recorded.
    if (shape.entryIsMember)
    {
        static_assert(sizeof(void(ScriptClass::*)()) == 2 * sizeof(uintptr_t),
                      "member function pointers of the Itanium C++ ABI");
        uintptr_t word;
        std::memcpy(&word, shape.entry, sizeof word);
        entry = (word & 1) != 0 ? nullptr : reinterpret_cast<const void*>(word);
    }
    else
    {
        void (*function)();
        // shape.entry points at a stored function pointer, so the pointer is copied out rather
        // than shape.entry being taken as the function.
        std::memcpy(&function, shape.entry, sizeof function);
        entry = reinterpret_cast<const void*>(function);
    }
    ScriptMethod* m = AddMethod(klass, name, shape.isStatic, TypeFromShape(shape.returnType),
                                MethodInvoker{shape.invoker, shape.entry});
    // The parameter list ends at the first entry whose klass is null.
    for (const TypeShape* p = shape.parameters; p->klass != nullptr; ++p)
        m->parameters.push_back(TypeFromShape(*p));
    m->nativeEntry = entry;
    m->nativeClassName = shape.nativeClass->name();
    FinishMethod(m);
    return m;
}

// Enters the accessors as ordinary methods and then joins them. For Level they are "get_Level"
// and, by changing the first letter, "set_Level". A null setter makes a property that can only be
// read.
ScriptProperty* AddProperty(ScriptClass* klass, const char* name, const MethodShape& getter, const MethodShape* setter)
{
    MetaString accessor = "get_";
    accessor += name;
    ScriptMethod* get = AddMethod(klass, accessor.c_str(), getter);
    ScriptMethod* set = nullptr;
    if (setter != nullptr)
    {
        accessor[0] = 's';
        set = AddMethod(klass, accessor.c_str(), *setter);
    }
    return AddProperty(klass, name, get, set);
}

// Enters the members in the order of the table, which becomes their order in the class's lists.
// The class's kind must already be set, since the field offsets depend on it.
void EnterMembers(ScriptClass* klass, const MemberShape* members, size_t count)
{
    for (const MemberShape* m = members; m != members + count; ++m)
    {
        ScriptField* field = nullptr;
        switch (m->kind)
        {
        case MemberShape::kNone:
            break;
        case MemberShape::kField:
        {
            // A data member pointer of the Itanium C++ ABI is the member's offset.
            static_assert(sizeof(int ScriptClass::*) == sizeof(ptrdiff_t),
                          "data member pointers of the Itanium C++ ABI");
            ptrdiff_t offset;
            std::memcpy(&offset, m->place, sizeof offset);
            // Offsets count from the start of the boxed object. A reference class's member offset
            // already does; a value type's counts from the bare value, so a member at 4 is entered
            // at kBoxOffset + 4.
            field = AddField(klass, m->name, TypeFromShape(m->type), kFieldPublic,
                             static_cast<int32_t>(offset) + (klass->isValueType ? static_cast<int32_t>(kBoxOffset) : 0),
                             nullptr);
            break;
        }
        case MemberShape::kStaticField:
        {
            void* address;
            // The table holds the place where the variable's address is stored, so the address is
            // copied out of it.
            std::memcpy(&address, m->place, sizeof address);
            field = AddField(klass, m->name, TypeFromShape(m->type), kFieldPublic | kFieldStatic, 0, address);
            break;
        }
        case MemberShape::kLiteral:
            // A literal has no storage: its record carries the name, type and flags, with offset 0
            // and no address.
            field = AddField(klass, m->name, TypeFromShape(m->type), kFieldPrivate | kFieldStatic | kFieldLiteral, 0,
                             nullptr);
            break;
        case MemberShape::kMethod:
            AddMethod(klass, m->name, *m->method);
            break;
        case MemberShape::kProperty:
            AddProperty(klass, m->name, *m->method, m->setter);
            break;
        case MemberShape::kEnters:
            // The entry brings its own function, which may enter whatever it needs into the class.
            m->enter(klass);
            break;
        }
        // Options work on the finished field record, so they run after it is made, and only for
        // the three kinds that make one.
        if (field != nullptr && m->options != nullptr)
            m->options(field);
    }
}

void ShareInstance(ScriptClass* klass, ScriptClass* shared, int index, ScriptClass* argument,
                   ConstructFunction construct)
{
    // An instance made by substitution: its code is the shared class's, written for System.Object,
    // and only the records say the real argument. The shared class must therefore be fully
    // declared when its lists are copied.
    ScriptClass* object = System::Object::KeltoStaticClass();
    ScriptClass* objects = GetArrayClass(object);
    ScriptClass* arguments = GetArrayClass(argument);
    // Every System.Object in the shared record's member types is the argument
    // (its other type arguments are never System.Object).
    auto substitute = [&](const ScriptType* type) -> const ScriptType* {
        if (type == nullptr)
            return nullptr;
        // With String as the argument, Object becomes String, Object[] becomes String[] and
        // Object& becomes String&, while Int32 keeps its type record.
        ScriptClass* k = type->klass == object ? argument : type->klass == objects ? arguments : nullptr;
        if (k == nullptr)
            return type;
        return type->byRef ? &k->byrefType : &k->byvalType;
    };
    klass->parent = shared->parent;
    klass->interfaces = shared->interfaces;
    klass->attributes = shared->attributes;
    // The handle numbers are copied, so both classes refer to the same attribute objects and no
    // new handles are made.
    klass->attributeObjects = shared->attributeObjects;
    klass->genericArguments = shared->genericArguments;
    // The list was copied just above, so the shared class must have more than `index` arguments.
    // With Object and Int32, index 0 and String, the result is String and Int32.
    klass->genericArguments[static_cast<size_t>(index)] = argument;
    klass->flags = shared->flags;
    klass->isGeneric = true;
    klass->hasFinalizer = shared->hasFinalizer;
    klass->pointerFree = shared->pointerFree;
    // An instance only converts at the shared class's members: it adds no
    // field (its size is the shared class's), so no construction of its own.
    klass->constructedEmpty = shared->constructedEmpty;
    klass->instanceSize = shared->instanceSize;
    klass->valueSize = shared->valueSize;
    klass->construct = construct;
    klass->traceExtra = shared->traceExtra;
    // Offsets and static addresses are taken over unchanged: the layout is the same, and a static
    // field of either class names the same storage.
    for (const ScriptField* f : shared->fields)
    {
        ScriptField* field =
            AddField(klass, f->name.c_str(), substitute(f->type), f->flags, f->offset, f->staticAddress);
        field->attributes = f->attributes;
        field->attributeObjects = f->attributeObjects;
    }
    MetaVector<ScriptMethod*> copies;
    for (const ScriptMethod* m : shared->methods)
    {
        ScriptMethod* method = AddMethod(klass, m->name.c_str(), m->isStatic, substitute(m->returnType), m->invoker);
        for (const ScriptType* parameter : m->parameters)
            method->parameters.push_back(substitute(parameter));
        method->isGenericDefinition = m->isGenericDefinition;
        method->attributes = m->attributes;
        method->nativeEntry = m->nativeEntry;
        method->nativeClassName = m->nativeClassName;
        // Other methods get a new signature because their parameter types may have changed:
        // "Add(System.Object)" becomes "Add(System.String)".
        if (m->name == ".ctor")
            method->signature = m->signature;  // as AddScriptConstructor enters it
        else
            FinishMethod(method);
        // Kept in step with shared->methods, so that entry i is the copy of method i; copyOf
        // depends on this.
        copies.push_back(method);
    }
    auto copyOf = [&](const ScriptMethod* m) -> ScriptMethod* {
        for (size_t i = 0; i < shared->methods.size(); ++i)
            if (shared->methods[i] == m)
                return copies[i];
        // A property without a getter or setter asks for null, matches no method and gets null
        // back.
        return nullptr;
    };
    for (const ScriptProperty* p : shared->properties)
    {
        // AddProperty takes the type from the copied accessor, so it is the substituted one.
        ScriptProperty* property = AddProperty(klass, p->name.c_str(), copyOf(p->getter), copyOf(p->setter));
        property->attributes = p->attributes;
        property->attributeObjects = p->attributeObjects;
    }
}

namespace
{
void EnterSharedShape(ScriptClass* k, const void* context)
{
    const SharedShape& shape = *static_cast<const SharedShape*>(context);
    ScriptClass* argument = shape.argument();
    ShareInstance(k, shape.shared(), shape.index, argument, shape.construct);
    // Notes how a native array of the argument is constructed, which NewArgumentArray looks up
    // later.
    TypedElementClass(argument, shape.argumentArray);
}
}  // namespace

ScriptClass* DefineSharedInstance(ClassSlot& slot, const char* nameSpace, const char* name, const SharedShape& shape)
{
    return DefineClassWith(slot, kCoreAssembly, nameSpace, name, &EnterSharedShape, &shape);
}

// Makes an array whose elements are of the class's type argument at `index`, so that shared code
// can create arrays of the real argument type.
System::Array* NewArgumentArray(ScriptClass* klass, int index, int32_t length)
{
    // The class itself, or the first of its parents, with the argument.
    const size_t argument = static_cast<size_t>(index);
    // A class with too few arguments of its own passes the question to its parent: an ordinary
    // class derived from a generic one has none and uses the parent's. If no parent has the
    // argument either, the element is System.Object.
    while (klass != nullptr && klass->genericArguments.size() <= argument)
        klass = klass->parent;
    ScriptClass* element = klass != nullptr ? klass->genericArguments[argument] : System::Object::KeltoStaticClass();
    ConstructFunction construct = element->typedArrayConstruct.load(std::memory_order_acquire);
    // Until native code has named the element type there is no typed constructor, and the array is
    // built as one of object references; its script class still has the right element.
    return NewArray(element, length, construct != nullptr ? construct : &Array<System::Object*>::Construct);
}

MetaString TypeName(const ScriptType* type)
{
    MetaString s;
    AppendTypeName(s, type);
    return s;
}

void SetParent(ScriptClass* klass, ScriptClass* parent)
{
    klass->parent = parent;
}

const ScriptType* ByValueType(ScriptClass* klass)
{
    return &klass->byvalType;
}

const ScriptType* ByRefType(ScriptClass* klass)
{
    return &klass->byrefType;
}

// The offset is the C++ member's, counted for a value type from the bare value, so the box header
// is added here.
ScriptField* AddInstanceField(ScriptClass* klass, const char* name, TypeGetter type, int32_t offset)
{
    if (klass->isValueType)
        offset += static_cast<int32_t>(kBoxOffset);
    return AddField(klass, name, type, kFieldPublic, offset, nullptr);
}

void SetFieldFlags(ScriptField* field, uint32_t flags)
{
    // Replaces the other flags but keeps the static and literal bits. FieldAddress chooses between
    // staticAddress and offset by the static bit, so losing it would send reads and stores to the
    // wrong place.
    field->flags = flags | (field->flags & (kFieldStatic | kFieldLiteral));
}

// Records the class only. FindAttributeObject does not find such an attribute, because there is no
// instance.
void AddFieldAttribute(ScriptField* field, ScriptClass* attributeClass)
{
    field->attributes.push_back(attributeClass);
}

void AddFieldAttributeObject(ScriptField* field, System::Object* instance)
{
    AddAttributeObject(field->attributes, field->attributeObjects, instance);
}

void AddPropertyAttributeObject(ScriptProperty* property, System::Object* instance)
{
    AddAttributeObject(property->attributes, property->attributeObjects, instance);
}

void AddInterface(ScriptClass* klass, ScriptClass* interfaceClass)
{
    klass->interfaces.push_back(interfaceClass);
}

void AddClassAttribute(ScriptClass* klass, ScriptClass* attributeClass)
{
    klass->attributes.push_back(attributeClass);
}

void AddMethodAttribute(ScriptMethod* method, ScriptClass* attributeClass)
{
    method->attributes.push_back(attributeClass);
}

void AddMethodAttributeObject(ScriptMethod* method, System::Object* instance)
{
    AddAttributeObject(method->attributes, method->attributeObjects, instance);
}

void AddClassAttributeObject(ScriptClass* klass, System::Object* instance)
{
    AddAttributeObject(klass->attributes, klass->attributeObjects, instance);
}

// Flags are only added: a flag already set, such as the default kClassPublic, cannot be taken away
// here.
void AddClassFlags(ScriptClass* klass, uint32_t flags)
{
    klass->flags |= flags;
}

void SetTraceExtra(ScriptClass* klass, ExtraTraceFunction trace)
{
    klass->traceExtra = trace;
}

// A claim by the declaration, to be made while it runs: DefineClassWith tests it against the
// fields afterwards and withdraws it if one may hold a reference.
void SetPointerFree(ScriptClass* klass)
{
    klass->pointerFree = true;
}

void SetConstructedEmpty(ScriptClass* klass)
{
    klass->constructedEmpty = true;
}

// `size` is the size of the bare value. A value of 12 bytes has valueSize 12, which array elements
// use, and instanceSize kBoxOffset + 12 for its box.
void SetValueShape(ScriptClass* klass, uint32_t size)
{
    klass->isValueType = true;
    klass->flags |= kClassSealed;
    klass->instanceSize = static_cast<uint32_t>(kBoxOffset + size);
    klass->valueSize = size;
    klass->construct = &ConstructValueBox;
    // Looked up by name, so System.ValueType has to be registered first; otherwise FindClass
    // returns null and the class is left without a parent.
    klass->parent = FindClass(GetCorlib(), "System", "ValueType");
}

ScriptClass* TypedElementClass(ScriptClass* element, ConstructFunction construct)
{
    // A constructor already recorded stays. The release order matches the acquire load in
    // NewArgumentArray.
    if (element->typedArrayConstruct.load(std::memory_order_relaxed) == nullptr)
        element->typedArrayConstruct.store(construct, std::memory_order_release);
    return element;
}

// A parent is given as a function and asked for here, so it is obtained before the rest of the
// shape is entered. Without a construct function the class becomes abstract.
void SetObjectShape(ScriptClass* klass, const ObjectShape& shape)
{
    if (shape.parent != nullptr)
        klass->parent = shape.parent();
    klass->instanceSize = shape.instanceSize;
    klass->valueSize = sizeof(void*);
    if (shape.construct == nullptr)
        klass->flags |= kClassAbstract;
    else
        klass->construct = shape.construct;
    if (shape.hasFinalizer)
        klass->hasFinalizer = true;
}

void AddScriptConstructor(ScriptClass* klass, InvokerFunction invoker)
{
    // The signature is written directly instead of by FinishMethod, so constructors are not passed
    // to NoteScriptMethod. ShareInstance treats ".ctor" the same way.
    AddMethod(klass, ".ctor", false, TypeOf<void>(), MethodInvoker{invoker})->signature = ".ctor()";
}

// The order of the calls fixes the argument's index, which ShareInstance and NewArgumentArray use.
void AddGenericArgument(ScriptClass* klass, ScriptClass* argument)
{
    klass->isGeneric = true;
    klass->genericArguments.push_back(argument);
}

// The codes set here last: DefineClassWith leaves a primitive's code alone, apart from the core
// String and Object cases.
void SetPrimitive(ScriptClass* klass, TypeCode code)
{
    klass->isPrimitive = true;
    klass->pointerFree = true;
    klass->byvalType.code = code;
    klass->byrefType.code = code;
}

// The base type must be given, since its type record is used for the field below, and `size` is
// the width of the bare value in bytes.
void SetEnum(ScriptClass* klass, ScriptClass* baseType, uint32_t size)
{
    klass->isValueType = true;
    klass->isEnum = true;
    klass->pointerFree = true;
    klass->enumBaseType = baseType;
    klass->flags |= kClassSealed;
    klass->parent = System::Enum::KeltoStaticClass();
    klass->valueSize = size;
    klass->instanceSize = static_cast<uint32_t>(kBoxOffset + size);
    klass->construct = &ConstructValueBox;
    // As fields and parameters, enums are value types; the base type says how wide.
    klass->byvalType.code = kTypeValueType;
    klass->byrefType.code = kTypeValueType;
    // The number itself appears as a field right behind the box header, so reading it through
    // reflection gives a value of the base type.
    AddField(klass, "value__", &baseType->byvalType, kFieldPublic | 0x200 | 0x400, static_cast<int32_t>(kBoxOffset),
             nullptr);
}

// Returns a copy taken under the lock, so the caller can walk it while other threads add classes.
// Classes whose declaration has not finished are not in it.
MetaVector<ScriptClass*> AllClasses()
{
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.mutex);
    return r.classesInOrder;
}

// ---- Internal calls --------------------------------------------------------------------
void AddInternalCall(const char* name, const void* function)
{
    Registry& r = GetRegistry();
    // Internal calls have a mutex of their own, so looking one up does not wait for a class
    // declaration that holds the registry's lock.
    Mutex::AutoLock lock(r.internalCallMutex);
    // Registering a name again replaces its function.
    r.internalCalls.insert_or_assign(MetaString(name), function);
}

void ForEachInternalCall(void (*visit)(const char* name, const void* function, void* context), void* context)
{
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.internalCallMutex);
    // The lock is held during the visits, and `visit` must not register calls: that would change
    // the map while it is being walked.
    for (const auto& [name, function] : r.internalCalls)
        visit(name.c_str(), function, context);
}

// Tries the full name first, so an overload registered with its parameter list wins. Otherwise the
// list is cut off: "Game.Boss::Hit(int)" is looked up again as "Game.Boss::Hit".
const void* ResolveInternalCall(const char* fullName)
{
    if (fullName == nullptr)
        return nullptr;
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.internalCallMutex);
    std::string_view name(fullName);
    auto it = r.internalCalls.find(name);
    if (it != r.internalCalls.end())
        return it->second;
    size_t paren = name.find('(');
    // Without a parenthesis the second lookup would only repeat the first.
    if (paren == std::string_view::npos)
        return nullptr;
    it = r.internalCalls.find(name.substr(0, paren));
    return it == r.internalCalls.end() ? nullptr : it->second;
}

}  // namespace Kelto
