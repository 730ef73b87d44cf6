// The scripting backend over the Kelto runtime.
#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <unordered_set>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingMethodFiltering.h"
#include "Runtime/Scripting/KeltoManager.h"

namespace Kelto
{
MetaString TypeName(const ScriptType* type);
MetaVector<ScriptClass*> AllClasses();
}  // namespace Kelto

using Kelto::ScriptClass;

// ---- Classes ---------------------------------------------------------------------------------
ScriptingClass* scripting_class_from_name(ScriptingImage* image, const char* nameSpace, const char* name)
{
    return Kelto::FindClass(image, nameSpace, name);
}

ScriptingClass* scripting_class_from_fullname(const char* assembly, const char* nameSpace, const char* name)
{
    if (ScriptingAssemblies* manager = GetScriptingAssembliesPtr())
        return manager->GetScriptingClass(assembly, nameSpace, name);
    // Without a manager the assembly argument plays no part: a class outside the core library is
    // not found here, whatever assembly the caller names.
    return Kelto::FindClass(Kelto::GetCorlib(), nameSpace, name);
}

// The pointer leads into the class record's own string, so the caller must neither free nor change
// it.
const char* scripting_class_get_name(ScriptingClass* k)
{
    return k ? k->name.c_str() : nullptr;
}

const char* scripting_class_get_namespace(ScriptingClass* k)
{
    return k ? k->nameSpace.c_str() : nullptr;
}

std::string scripting_class_get_assemblyname(ScriptingClass* k)
{
    if (k == nullptr || k->image == nullptr)
        return std::string();
    std::string name(k->image->name.c_str());
    // The name must be longer than the extension itself: "Vask.dll" becomes "Vask", while a name
    // that is just ".dll" stays whole. The comparison is case sensitive.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0)
        name.resize(name.size() - 4);
    return name;
}

ScriptingImage* scripting_class_get_image(ScriptingClass* k)
{
    return k ? k->image : nullptr;
}

ScriptingClass* scripting_class_get_parent(ScriptingClass* k)
{
    return k ? k->parent : nullptr;
}

uint32_t scripting_class_get_flags(ScriptingClass* k)
{
    return k ? k->flags : 0;
}

// Gives the address of a member of the class record, not a new object, so two calls for one class
// return the same pointer and nobody frees it.
ScriptingType* scripting_class_get_type(ScriptingClass* k)
{
    return k ? &k->byvalType : nullptr;
}

int scripting_class_instance_size(ScriptingClass* k)
{
    return k ? static_cast<int>(k->instanceSize) : 0;
}

bool scripting_class_is_valuetype(ScriptingClass* k)
{
    return k && k->isValueType;
}

bool scripting_class_is_enum(ScriptingClass* k)
{
    return k && k->isEnum;
}

ScriptingClass* scripting_class_enum_basetype(ScriptingClass* k)
{
    return k ? k->enumBaseType : nullptr;
}

bool scripting_class_is_abstract(ScriptingClass* k)
{
    return k && (k->flags & Kelto::kClassAbstract);
}

bool scripting_class_is_interface(ScriptingClass* k)
{
    return k && (k->flags & Kelto::kClassInterface);
}

bool scripting_class_is_generic(ScriptingClass* k)
{
    return k && k->isGeneric;
}

// Takes the element's class and gives valueSize, not instanceSize. scripting_array_new refuses an
// element size that differs from this number.
int scripting_class_array_element_size(ScriptingClass* k)
{
    return k ? static_cast<int>(k->valueSize) : 0;
}

// ---- Derivation and attributes ---------------------------------------------------------------
bool scripting_class_is_subclass_of(ScriptingClass* a, ScriptingClass* b)
{
    return Kelto::IsSubclassOf(a, b);
}

namespace
{
// Matches by derivation rather than by pointer equality alone, so asking for a base attribute also
// finds the attributes derived from it.
bool ListHasAttribute(const Kelto::MetaVector<ScriptClass*>& attributes, ScriptClass* attributeClass)
{
    for (ScriptClass* a : attributes)
        if (Kelto::IsSubclassOf(a, attributeClass))
            return true;
    return false;
}
}  // namespace

bool scripting_class_has_attribute(ScriptingClass* k, ScriptingClass* attributeClass)
{
    // Reads the list of this class record only; the parents' lists are not walked.
    return k && attributeClass && ListHasAttribute(k->attributes, attributeClass);
}

bool scripting_field_has_attribute(ScriptingClass*, ScriptingField* field, ScriptingClass* attributeClass)
{
    return field && attributeClass && ListHasAttribute(field->attributes, attributeClass);
}

bool scripting_method_has_attribute(ScriptingMethod method, ScriptingClass* attributeClass)
{
    return method.method && attributeClass && ListHasAttribute(method.method->attributes, attributeClass);
}

// ---- Type objects ------------------------------------------------------------------------------
ScriptingObject* scripting_class_get_object(ScriptingClass* k)
{
    return k ? System::TypeOfClass(k) : nullptr;
}

ScriptingClass* scripting_class_from_systemtypeinstance(ScriptingObject* typeObject)
{
    if (typeObject == nullptr)
        return nullptr;
    // Every component search asks this: the class record answers without a
    // dynamic cast when the object is a type object itself.
    if (typeObject->GetKeltoClass() == System::Type::KeltoStaticClass())
        return static_cast<System::Type*>(typeObject)->m_Class;
    // A class derived from System::Type fails the exact comparison above and is recognised here.
    // An object that is no type object gives null.
    auto* type = dynamic_cast<System::Type*>(typeObject);
    return type ? type->m_Class : nullptr;
}

ScriptingClass* scripting_class_from_type(ScriptingType* type)
{
    return type ? type->klass : nullptr;
}

int scripting_type_get_type(ScriptingType* type)
{
    return type ? type->code : 0;
}

char* scripting_type_get_name(ScriptingType* type)
{
    if (type == nullptr)
        return nullptr;
    Kelto::MetaString name = Kelto::TypeName(type);
    // The extra byte holds the terminator, which the copy below takes along. The kMemKelto label
    // has to match the one scripting_free_string frees with.
    auto* copy = static_cast<char*>(malloc_internal(name.size() + 1, 1, kMemKelto, 0, "", __LINE__));
    std::memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
}

// Meant for the copies scripting_type_get_name makes. The names of classes, methods and fields
// point into their records and must not be passed here.
void scripting_free_string(char* text)
{
    if (text != nullptr)
        free_alloc_internal(text, kMemKelto);
}

ScriptingClass* scripting_type_get_class_or_element_class(ScriptingType* type)
{
    if (type == nullptr)
        return nullptr;
    // Unwraps one level only: an array of int arrays gives the int array class, not int.
    return type->klass->isArray ? type->klass->elementClass : type->klass;
}

// ---- Methods -----------------------------------------------------------------------------------
void scripting_class_get_methods(ScriptingClass* k, std::vector<ScriptingMethod>& methods)
{
    if (k == nullptr)
        return;
    // Appends without clearing the vector, and lists only the methods this class declares; a
    // caller who wants inherited ones walks the parents.
    for (Kelto::ScriptMethod* m : k->methods)
        methods.push_back(ScriptingMethod{m, 0});
}

// Climbs from k towards the root and returns the first method that passes every test, so a derived
// class's method hides a parent's match. A right name with the wrong parameter count does not end
// the search: asking for Foo with 1 argument passes over a derived Foo() and still finds the
// parent's Foo(int).
ScriptingMethod scripting_class_get_method_from_name_filter(ScriptingClass* k, const char* name, int argumentCount,
                                                            int filter)
{
    using namespace ScriptingMethodFiltering;
    if (name == nullptr)
        return ScriptingMethod{};
    for (ScriptClass* c = k; c != nullptr; c = c->parent)
    {
        for (Kelto::ScriptMethod* m : c->methods)
        {
            if (m->name != name)
                continue;
            // An argumentCount of -1 accepts any number of parameters; among overloads, the first
            // one in the class's method list then wins.
            if (argumentCount != -1 && m->ParameterCount() != argumentCount)
                continue;
            // Generic definitions are passed over, so a later overload or a parent's method of the
            // same name can still answer.
            if (m->isGenericDefinition)
                continue;
            if (FilterOnSignature(filter) && !MethodDescriptionMatchesSearchFilter(filter, !m->isStatic, m->ParameterCount()))
                continue;
            return ScriptingMethod{m, 0};
        }
        // Tested after the class's own methods, so k itself is searched in either case and the
        // flag leaves out only its parents.
        if (filter & DontSearchBaseTypes)
            break;
    }
    return ScriptingMethod{};
}

ScriptingMethod scripting_class_get_method_from_name(ScriptingClass* k, const char* name, int argumentCount)
{
    return scripting_class_get_method_from_name_filter(k, name, argumentCount, ScriptingMethodFiltering::AnyMethod);
}

const char* scripting_method_get_name(ScriptingMethod m)
{
    return m.method ? m.method->name.c_str() : nullptr;
}

const char* scripting_method_get_signature(ScriptingMethod m)
{
    return m.method ? m.method->signature.c_str() : nullptr;
}

ScriptingClass* scripting_method_get_class(ScriptingMethod m)
{
    return m.method ? m.method->klass : nullptr;
}

int scripting_method_get_argument_count(ScriptingMethod m)
{
    return m.method ? m.method->ParameterCount() : 0;
}

ScriptingType* scripting_method_get_nth_argumenttype(ScriptingMethod m, int index)
{
    // An index of -1 or of ParameterCount() gives null instead of a read outside the list. The
    // cast to size_t below relies on the index not being negative.
    if (m.method == nullptr || index < 0 || index >= m.method->ParameterCount())
        return nullptr;
    return m.method->parameters[static_cast<size_t>(index)];
}

ScriptingType* scripting_method_get_returntype(ScriptingMethod m)
{
    return m.method ? m.method->returnType : nullptr;
}

bool scripting_method_is_instance(ScriptingMethod m)
{
    return m.method && !m.method->isStatic;
}

// Finds the method that really runs for this object. The walk starts at the object's own class and
// stops at the declaring class, so the most derived override wins: if A declares Run(), B
// overrides it and the object is a C derived from B, the result is B's. Comparing whole signatures
// keeps overloads of one name apart.
ScriptingMethod scripting_object_get_virtual_method(ScriptingObject* object, ScriptingMethod method)
{
    if (object == nullptr || method.method == nullptr || method.method->isStatic)
        return method;
    // An interface is not on the parent chain, so for an interface's method the walk goes on to
    // the root class.
    for (ScriptClass* c = object->GetKeltoClass(); c != nullptr && c != method.method->klass; c = c->parent)
        if (Kelto::ScriptMethod* m = Kelto::FindOwnMethodBySignature(c, method.method->signature.c_str()))
            return ScriptingMethod{m, method.extra};
    // With no override found, the method comes back unchanged, as it does for a static method or a
    // null object.
    return method;
}

ScriptingMethod scripting_produce_method_from_backend(Kelto::ScriptMethod* method)
{
    return ScriptingMethod{method, 0};
}

// ---- Fields ------------------------------------------------------------------------------------
void scripting_class_get_fields(ScriptingClass* k, std::vector<ScriptingField*>& fields)
{
    if (k == nullptr)
        return;
    // Only the class's own fields are appended, unlike the lookup by name below, which climbs to
    // the parents.
    for (Kelto::ScriptField* f : k->fields)
        fields.push_back(f);
}

ScriptingField* scripting_class_get_field_from_name(ScriptingClass* k, const char* name)
{
    if (name == nullptr)
        return nullptr;
    // The nearest declaration wins: a field declared again in a derived class hides the parent's
    // field of that name. Static and instance fields are not told apart.
    for (ScriptClass* c = k; c != nullptr; c = c->parent)
        for (Kelto::ScriptField* f : c->fields)
            if (f->name == name)
                return f;
    return nullptr;
}

const char* scripting_field_get_name(ScriptingField* f)
{
    return f ? f->name.c_str() : nullptr;
}

uint32_t scripting_field_get_flags(ScriptingField* f)
{
    return f ? f->flags : 0;
}

ScriptingClass* scripting_field_get_parent(ScriptingField* f)
{
    return f ? f->parent : nullptr;
}

int scripting_field_get_offset(ScriptingField* f)
{
    return f ? f->offset : 0;
}

ScriptingType* scripting_field_get_type(ScriptingField* f)
{
    return f ? f->type : nullptr;
}

// ---- Objects and invocation --------------------------------------------------------------------
ScriptingObject* scripting_object_new(ScriptingClass* k)
{
    try
    {
        // Whatever the allocation throws ends in the catch below, because engine callers expect
        // null and no C++ exception. The cause is dropped, as there is no out parameter to carry
        // it.
        return Kelto::AllocateObject(k);
    }
    catch (...)
    {
        return nullptr;
    }
}

ScriptingClass* scripting_object_get_class(ScriptingObject* object)
{
    return object ? object->GetKeltoClass() : nullptr;
}

namespace
{
// The script exception for what a call raised: called inside a catch block.
System::Exception* CaughtAsScriptException()
{
    try
    {
        // Throws the current exception again so that the handlers below can sort it by type. With
        // no exception being handled, this statement would end the process through std::terminate.
        throw;
    }
    catch (const Kelto::ScriptThrow& e)
    {
        return e.Get();
    }
    catch (const std::bad_alloc&)
    {
        // This handler has to stand before the one for std::exception, from which bad_alloc
        // derives; otherwise running out of memory would arrive as a plain System::Exception.
        // Creating the replacement allocates too and may throw in turn, which the inner catch
        // swallows.
        try
        {
            return Kelto::New<System::OutOfMemoryException>();
        }
        catch (...)
        {
        }
    }
    catch (const std::exception& e)
    {
        try
        {
            return Kelto::New<System::Exception>(std::string("Native exception: ") + e.what());
        }
        catch (...)
        {
        }
    }
    catch (...)
    {
        try
        {
            return Kelto::New<System::Exception>("Unknown native exception");
        }
        catch (...)
        {
        }
    }
    // Reached when even the replacement exception could not be created.
    return nullptr;
}
}  // namespace

// Checks the target and the arguments, then runs the method through its invoker. The checks raise
// inside the try block, so a missing object, a wrong class or a missing argument reaches the
// caller the same way as an exception thrown by the script. A null method handle is different: it
// gives null and reports no exception.
ScriptingObject* scripting_method_invoke(ScriptingMethod method, ScriptingObject* object, void** arguments,
                                         ScriptingException** exception)
{
    // Cleared before any early return, so the caller may test it after the call without having set
    // it first.
    if (exception != nullptr)
        *exception = nullptr;
    Kelto::ScriptMethod* m = method.method;
    if (m == nullptr)
        return nullptr;
    System::Exception* thrown = nullptr;
    try
    {
        if (!m->isStatic)
        {
            if (object == nullptr)
                Kelto::ThrowNullReference();
            // An interface's method runs as the class's own of that signature:
            // a class may implement the interface in its records alone, with
            // no C++ base to call it through.
            if ((m->klass->flags & Kelto::kClassInterface) != 0)
                m = scripting_object_get_virtual_method(object, method).method;
            // A method called on an object of another class would run on the wrong layout.
            if (object->GetKeltoClass() != m->klass && !Kelto::IsSubclassOf(object->GetKeltoClass(), m->klass))
                Kelto::Raise<System::InvalidCastException>("The object is not of the method's class.");
        }
        // The arguments are checked before the invoker starts, so a bad list raises without any of
        // the method having run.
        for (int i = 0; i < m->ParameterCount(); ++i)
        {
            const Kelto::ScriptType* p = m->parameters[static_cast<size_t>(i)];
            // By-reference and value parameters are read through the pointer and need a real
            // address. For a reference type the pointer is the object itself, and null is an
            // ordinary value.
            bool needsAddress = p->byRef || p->klass->isValueType;
            // Without an argument array any parameter raises; with one, a null entry raises only
            // where an address is needed. For a method taking (string, int), the list {null, &n}
            // passes and {text, null} raises.
            if ((arguments == nullptr || arguments[i] == nullptr) && (needsAddress || arguments == nullptr))
                Kelto::Raise<System::ArgumentException>("A value argument of the call is missing.");
        }
        // By now m may be the class's own implementation rather than the interface method the
        // caller named.
        return m->invoker(object, arguments);
    }
    catch (...)
    {
        thrown = CaughtAsScriptException();
    }
    if (exception != nullptr)
        *exception = thrown;
    return nullptr;
}

bool scripting_object_is_coroutine(ScriptingObject* object)
{
    // Compares the exact class, so an enumerator class written by hand in a script gives false and
    // is stepped through scripting_method_invoke instead.
    return object != nullptr && object->GetKeltoClass() == Kelto::ClassOf<Kelto::CoroutineEnumerator>();
}

// The cast below checks nothing: the object must be non-null and must have passed
// scripting_object_is_coroutine. The same holds for scripting_coroutine_current.
bool scripting_coroutine_move_next(ScriptingObject* coroutine, ScriptingException** exception)
{
    if (exception != nullptr)
        *exception = nullptr;
    try
    {
        return static_cast<Kelto::CoroutineEnumerator*>(coroutine)->Step();
    }
    catch (...)
    {
        System::Exception* thrown = CaughtAsScriptException();
        if (exception != nullptr)
            *exception = thrown;
    }
    return false;
}

ScriptingObject* scripting_coroutine_current(ScriptingObject* coroutine)
{
    return static_cast<Kelto::CoroutineEnumerator*>(coroutine)->Yielded();
}

namespace
{
// A class's own constructor without parameters, looked for once a class and
// thread (every copy of a script behaviour asks for it): a complete class
// gains no methods and no class is ever freed, so an answer stays true.
ScriptingMethod DefaultConstructorOf(ScriptClass* k)
{
    // An unused entry has a null klass, which equals no real class, so it never counts as a hit.
    struct Entry
    {
        ScriptClass* klass = nullptr;
        ScriptingMethod ctor;
    };
    constexpr size_t kEntries = 16;
    // Each thread has its own table, so reading and replacing entries needs no lock.
    thread_local Entry cache[kEntries];
    // The low bits of an aligned address are always zero; dividing them away lets neighbouring
    // classes spread over the slots. With an alignment of 8, address 0x1040 is 4160, 4160 / 8 is
    // 520, and 520 % 16 picks slot 8. Two classes that share a slot simply replace each other.
    Entry& entry = cache[(reinterpret_cast<uintptr_t>(k) / alignof(ScriptClass)) % kEntries];
    // The whole class pointer is compared, as different classes can land in one slot. A hit may
    // hold a null method, which is also an answer: the class has no such constructor.
    if (entry.klass == k)
        return entry.ctor;
    const ScriptingMethod ctor =
        scripting_class_get_method_from_name_filter(k, ".ctor", 0, ScriptingMethodFiltering::DontSearchBaseTypes);
    if (k->complete.load(std::memory_order_acquire))
        entry = Entry{k, ctor};
    return ctor;
}
}  // namespace

void scripting_object_invoke_default_constructor(ScriptingObject* object, ScriptingException** exception)
{
    if (exception != nullptr)
        *exception = nullptr;
    if (object == nullptr)
        return;
    const ScriptingMethod ctor = DefaultConstructorOf(object->GetKeltoClass());
    // A class without a parameterless constructor of its own is left alone and no exception is
    // reported. The parent's constructor is not run in its place.
    if (!ctor.IsNull())
        scripting_method_invoke(ctor, object, nullptr, exception);
}

// ---- Strings and arrays ------------------------------------------------------------------------
ScriptingString* scripting_string_new(const char* text)
{
    return scripting_string_new(text, text ? std::strlen(text) : 0);
}

// The length counts bytes, so the text needs no terminator. Null text makes an empty string
// object, whatever length was passed; a null result means that creating the string failed.
ScriptingString* scripting_string_new(const char* text, size_t length)
{
    try
    {
        return System::String::FromUTF8(std::string_view(text ? text : "", text ? length : 0));
    }
    catch (...)
    {
        return nullptr;
    }
}

ScriptingString* scripting_string_new(const std::string& text)
{
    return scripting_string_new(text.data(), text.size());
}

std::string scripting_cpp_string_for(ScriptingString* string)
{
    return string ? string->ToUTF8() : std::string();
}

ScriptingArray* scripting_array_new(ScriptingClass* elementClass, size_t elementSize, size_t count)
{
    // The caller's element size must agree with the runtime's, or native code would step through
    // the array with the wrong stride: for 4-byte elements, passing 8 gives null. The limit on
    // count is the largest int32_t, so the cast below cannot turn negative.
    if (elementClass == nullptr || elementSize != elementClass->valueSize || count > 0x7FFFFFFF)
        return nullptr;
    try
    {
        return Kelto::NewArray(elementClass, static_cast<int32_t>(count));
    }
    catch (...)
    {
        return nullptr;
    }
}

ScriptingClass* scripting_array_class_get(ScriptingClass* elementClass, int rank)
{
    // Only one-dimensional arrays exist in this runtime.
    return rank == 1 ? Kelto::GetArrayClass(elementClass) : nullptr;
}

// Expects the array's class, whereas scripting_class_array_element_size expects the element's. A
// class that is no array gives 0.
int scripting_array_element_size(ScriptingClass* arrayClass)
{
    return arrayClass && arrayClass->isArray ? static_cast<int>(arrayClass->elementClass->valueSize) : 0;
}

size_t scripting_array_length(ScriptingArray* array)
{
    return array ? static_cast<size_t>(array->m_Length) : 0;
}

// Checks neither null nor bounds: the caller compares the index with scripting_array_length first
// and passes the array's real element size. Element 3 of an array of 8-byte values starts 24 bytes
// after Data().
void* scripting_array_element_ptr(ScriptingArray* array, size_t index, size_t elementSize)
{
    return array->Data() + index * elementSize;
}

// No check is made, so the caller must already know that the object is an array.
ScriptingArray* scripting_cast_object_to_array(ScriptingObject* object)
{
    return static_cast<ScriptingArray*>(object);
}

// ---- Handles and the collector -----------------------------------------------------------------
ScriptingGCHandle scripting_gchandle_new(ScriptingObject* object)
{
    return Kelto::NewHandle(object);
}

ScriptingObject* scripting_gchandle_get_target(ScriptingGCHandle handle)
{
    return Kelto::GetHandleTarget(handle);
}

void scripting_gchandle_free(ScriptingGCHandle handle)
{
    Kelto::FreeHandle(handle);
}

// The generation is ignored and each request runs the same Collect, in line with the maximum
// generation of 0 given below.
void scripting_gc_collect(int)
{
    Kelto::Collect();
}

int scripting_gc_maxgeneration()
{
    return 0;
}

// ---- Liveness ----------------------------------------------------------------------------------
struct ScriptingLivenessState : Kelto::Tracer
{
    // A null filter reports every object reached.
    ScriptClass* filter = nullptr;
    int batchSize = 0;
    ScriptingLivenessCallback callback = nullptr;
    void* userData = nullptr;
    // Holds each object reached so far, which ends the walk on cycles: with A and B referring to
    // each other, each is queued once. It lasts for the whole calculation, so an object reachable
    // from two roots is reported once.
    std::unordered_set<ScriptingObject*, std::hash<ScriptingObject*>, std::equal_to<>, Kelto::TracedAllocator<ScriptingObject*>> visited;
    Kelto::TracedVector<ScriptingObject*> pending;
    Kelto::TracedVector<ScriptingObject*> batch;

    // Called for the roots, and by TraceReferences while Drain runs. It only queues and never
    // recurses, so a long chain of objects grows the pending list and not the call stack.
    void Visit(ScriptingObject* object) override
    {
        if (object != nullptr && visited.insert(object).second)
            pending.push_back(object);
    }
    void Drain()
    {
        while (!pending.empty())
        {
            ScriptingObject* object = pending.back();
            pending.pop_back();
            // The filter decides only what is reported. Objects that fail it are still traced
            // below, since a matching object may be reachable through them alone.
            if (filter == nullptr || Kelto::IsSubclassOf(object->GetKeltoClass(), filter))
            {
                batch.push_back(object);
                // A full batch goes out at once: with a batch size of 2 and 5 matches, two
                // callbacks get 2 objects each, and the last object waits for the Flush at the
                // end.
                if (static_cast<int>(batch.size()) >= batchSize)
                    Flush();
            }
            Kelto::TraceReferences(object, *this);
        }
    }
    // An empty batch makes no callback. The array handed out is the batch's own storage, which is
    // cleared and reused, so a callback has to copy whatever it wants to keep.
    void Flush()
    {
        if (!batch.empty() && callback != nullptr)
            callback(batch.data(), static_cast<int>(batch.size()), userData);
        batch.clear();
    }
};

ScriptingLivenessState* scripting_liveness_calculation_begin(ScriptingClass* filter, int count,
                                                            ScriptingLivenessCallback callback, void* userData)
{
    // Paired with GC_enable in scripting_liveness_calculation_end. The collector counts these
    // calls, so a begin without its end leaves collection off for good.
    GC_disable();
    void* memory = malloc_internal(sizeof(ScriptingLivenessState), alignof(ScriptingLivenessState), kMemKelto, 0, "", __LINE__);
    // Built in place inside memory from the labelled allocator, which is why the end call runs the
    // destructor by hand instead of using delete.
    auto* state = new (memory) ScriptingLivenessState();
    state->filter = filter;
    // Zero or a negative count becomes 1024; taken as it is, it would make Drain flush after every
    // single match.
    state->batchSize = count > 0 ? count : 1024;
    state->callback = callback;
    state->userData = userData;
    return state;
}

// May be called for several roots between begin and end; objects that an earlier root reached add
// nothing. Visit ignores a null root.
void scripting_liveness_calculation_from_root(ScriptingObject* root, ScriptingLivenessState* state)
{
    if (state == nullptr)
        return;
    state->Visit(root);
    state->Drain();
}

void scripting_liveness_calculation_from_statics(ScriptingLivenessState* state)
{
    if (state == nullptr)
        return;
    for (ScriptClass* k : Kelto::AllClasses())
    {
        for (Kelto::ScriptField* f : k->fields)
        {
            // Passes over instance fields, statics without storage, and statics of value types,
            // whose bytes are not an object pointer.
            if (!(f->flags & Kelto::kFieldStatic) || f->staticAddress == nullptr || f->type->klass->isValueType)
                continue;
            void* p;
            std::memcpy(&p, f->staticAddress, sizeof(p));
            // The stored pointer goes through ObjectStartOf first, because visited tells objects
            // apart by address and the cast needs the address of the object itself.
            if (p != nullptr)
                state->Visit(static_cast<ScriptingObject*>(Kelto::ObjectStartOf(p)));
        }
    }
    state->Drain();
}

// The order matters: Flush reports the last partial batch while the containers still exist, then
// the state is destroyed and freed, and only then may collection resume. The state pointer must
// not be used afterwards.
void scripting_liveness_calculation_end(ScriptingLivenessState* state)
{
    if (state == nullptr)
        return;
    state->Flush();
    state->~ScriptingLivenessState();
    free_alloc_internal(state, kMemKelto);
    GC_enable();
}

// ---- Runtime -----------------------------------------------------------------------------------
struct ScriptingDomain
{
    const char* name;
};

ScriptingImage* scripting_get_corlib()
{
    return Kelto::GetCorlib();
}

ScriptingDomain* scripting_domain_get()
{
    static ScriptingDomain domain{"Kelto Runtime"};
    // There is one domain record for the whole process; null tells the caller that the runtime is
    // not initialised.
    return Kelto::IsInitialized() ? &domain : nullptr;
}

ScriptingThread* scripting_thread_current()
{
    return Kelto::CurrentThread();
}

// The domain argument is ignored, as there is only the one.
ScriptingThread* scripting_thread_attach(ScriptingDomain*)
{
    return Kelto::AttachCurrentThread();
}

void scripting_thread_detach(ScriptingThread* thread)
{
    Kelto::DetachThread(thread);
}

void scripting_thread_wait_outside_stops(void (*wait)(void* data), void* data)
{
    Kelto::WaitOutsideStops(wait, data);
}
