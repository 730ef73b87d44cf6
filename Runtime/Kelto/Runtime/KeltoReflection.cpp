// Member access by registry record: what the engine and the game's generic
// code (encoders, serializers) use to read and store members they only know
// by their descriptions.
#include <cstring>
#include <new>
#include <string>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Object.h"

namespace Kelto
{
namespace
{
// Builds the dotted name used in exception messages. A null class reads "null", and a class
// without a namespace gets no leading dot: "Tests" and "Marker" give "Tests.Marker", an empty
// namespace gives "Marker".
std::string ClassName(const ScriptClass* k)
{
    if (k == nullptr)
        return "null";
    std::string s(k->nameSpace.c_str());
    if (!s.empty())
        s += '.';
    s += k->name.c_str();
    return s;
}

// Raises ArgumentException unless the member can take the value. Both setters call this before
// they write or invoke anything, so a refused value leaves the object as it was.
void CheckAssignable(const ScriptClass* memberClass, System::Object* value)
{
    const ScriptClass* valueClass = value ? value->GetKeltoClass() : nullptr;
    if (!IsAssignable(memberClass, valueClass))
        Raise<System::ArgumentException>("Object of type '" + ClassName(valueClass) + "' cannot be converted to type '" +
                                         ClassName(memberClass) + "'.");
}

// An instance field is at its offset only in objects of its own class: a
// store into an object of any other class would land in unrelated memory.
char* FieldAddress(System::Object* self, const ScriptField* field)
{
    // A static field's storage does not depend on the object, so the object's class is not checked
    // for it.
    if (field->flags & kFieldStatic)
        return static_cast<char*>(field->staticAddress);
    NotNull(self);
    const ScriptClass* selfClass = self->GetKeltoClass();
    // An object of a derived class passes too: it holds its parent's fields at the parent's
    // offsets.
    if (selfClass != field->parent && !IsSubclassOf(selfClass, field->parent))
        Raise<System::ArgumentException>("Field '" + std::string(field->name.c_str()) + "' defined on type '" +
                                         ClassName(field->parent) +
                                         "' is not a field on the target object which is of type '" +
                                         ClassName(selfClass) + "'.");
    return reinterpret_cast<char*>(self) + field->offset;
}

// The storage a value-type argument is passed from: the boxed value, or zeros.
void* ValueAddress(const ScriptClass* memberClass, System::Object*& value)
{
    // Null stands for the zero value: a setter taking an Int32 is handed the address of four zero
    // bytes. The new box is written back through the reference, so the caller's variable names it
    // during the call.
    if (value == nullptr)
        value = AllocateObject(const_cast<ScriptClass*>(memberClass));  // zeroed box
    return reinterpret_cast<char*>(value) + kBoxOffset;
}
}  // namespace

// Returns a copy: later changes to the field or variable at `value` do not show in the box.
System::Object* BoxValue(ScriptClass* valueClass, const void* value)
{
    System::Object* box = AllocateObject(valueClass);
    std::memcpy(reinterpret_cast<char*>(box) + kBoxOffset, value, valueClass->valueSize);
    // A value with references was copied in behind the barrier's back.
    if (!valueClass->pointerFree)
        MarkChanged(box);
    return box;
}

// Value types need the very same class, with no widening: a boxed Int32 is refused for an Int64
// member. Reference members also take derived classes and implementers of an interface, through
// IsSubclassOf.
bool IsAssignable(const ScriptClass* memberClass, const ScriptClass* valueClass)
{
    if (memberClass == nullptr)
        return false;
    if (valueClass == nullptr)
        return true;  // null: a null reference, or zero for a value type
    if (memberClass->isValueType)
        return valueClass == memberClass;
    return IsSubclassOf(valueClass, memberClass);
}

System::Object* GetFieldValue(System::Object* self, const ScriptField* field)
{
    NotNull(self);
    char* at = FieldAddress(self, field);
    ScriptClass* k = field->type->klass;
    if (k->isValueType)
        return BoxValue(k, at);
    return *reinterpret_cast<System::Object**>(at);
}

// The value's class and then the object's class are checked before the first byte is written, so a
// call that raises changes nothing.
void SetFieldValue(System::Object* self, const ScriptField* field, System::Object* value)
{
    NotNull(self);
    ScriptClass* k = field->type->klass;
    CheckAssignable(k, value);
    char* at = FieldAddress(self, field);
    if (k->isValueType)
    {
        // Zeros hold no reference, so clearing the value needs no report to the collector.
        if (value == nullptr)
            std::memset(at, 0, k->valueSize);
        else if (!k->pointerFree)
        {
            // The block copy bypasses the barrier, so the whole range is reported right after it.
            std::memcpy(at, reinterpret_cast<char*>(value) + kBoxOffset, k->valueSize);
            MarkRangeChanged(at, k->valueSize);
        }
        else
            std::memcpy(at, reinterpret_cast<char*>(value) + kBoxOffset, k->valueSize);
    }
    else
        StorePointer(at, value);
}

System::Object* GetPropertyValue(System::Object* self, const ScriptProperty* property)
{
    if (property->getter == nullptr)
        Raise<System::ArgumentException>("Property get method not found.");
    if (!property->getter->isStatic)
        NotNull(self);
    // A getter takes no arguments, hence the null list. An exception it raises passes to the
    // caller.
    return property->getter->invoker(self, nullptr);
}

void SetPropertyValue(System::Object* self, const ScriptProperty* property, System::Object* value)
{
    if (property->setter == nullptr)
        Raise<System::ArgumentException>("Property set method not found.");
    if (!property->setter->isStatic)
        NotNull(self);
    ScriptClass* k = property->type->klass;
    CheckAssignable(k, value);
    // The invoker wants the address of the unboxed bytes for a value type and the object itself
    // for a reference. For a boxed Int32 5, args[0] points kBoxOffset bytes into the box, at the
    // 5.
    void* args[1] = {k->isValueType ? ValueAddress(k, value) : value};
    property->setter->invoker(self, args);
}

System::Object* FindAttributeObject(const MetaVector<uint32_t>& attributeObjects, ScriptClass* attributeClass)
{
    // Instances are tried in the order they were added, and a handle without a target is skipped.
    for (uint32_t h : attributeObjects)
    {
        System::Object* o = GetHandleTarget(h);
        if (o != nullptr && IsSubclassOf(o->GetKeltoClass(), attributeClass))
            return o;
    }
    return nullptr;
}

// Records the instance's class in one list and its handle in the other. Attributes added by class
// alone enter only the first list, so an index into one is not an index into the other.
void AddAttributeObject(MetaVector<ScriptClass*>& attributes, MetaVector<uint32_t>& attributeObjects,
                        System::Object* instance)
{
    NotNull(instance);
    attributes.push_back(instance->GetKeltoClass());
    // Registry records live for the process: so does the handle.
    attributeObjects.push_back(NewHandle(instance));
}

ScriptProperty* AddProperty(ScriptClass* klass, const char* name, ScriptMethod* getter, ScriptMethod* setter)
{
    void* memory = malloc_internal(sizeof(ScriptProperty), alignof(ScriptProperty), kMemKelto, 0, "", __LINE__);
    ScriptProperty* p = new (memory) ScriptProperty();
    p->name = name;
    p->parent = klass;
    p->getter = getter;
    p->setter = setter;
    // The getter's result decides the type. Without a getter it is the setter's parameter, and
    // only when there is exactly one; otherwise the type stays null.
    if (getter != nullptr)
        p->type = getter->returnType;
    else if (setter != nullptr && setter->ParameterCount() == 1)
        p->type = setter->parameters[0];
    klass->properties.push_back(p);
    return p;
}
}  // namespace Kelto
