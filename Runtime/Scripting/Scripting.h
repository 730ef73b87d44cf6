// The bridge helpers of the `Scripting` namespace: wrapper fields, bare
// wrappers for engine classes, raising script exceptions from internal calls,
// array and string access, and the type tests of the field serializer.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "Runtime/Scripting/ScriptingTypes.h"

class Object;

// The first two fields of every wrapper (LudraEngine.Object and subclasses),
// right after the object header; script objects that carry a native record
// keep it in their first field, m_Ptr, at the same place.
struct ScriptingWrapperFields
{
    int32_t m_InstanceID;
    void* m_CachedPtr;
};

namespace Scripting
{
inline constexpr size_t kWrapperFieldsOffset = 2 * sizeof(void*);

// Inline: every internal call that takes an engine object reads it.
inline void* GetCachedPtrFromScriptingWrapper(ScriptingObject* wrapper)
{
    return wrapper != nullptr
               ? reinterpret_cast<ScriptingWrapperFields*>(reinterpret_cast<char*>(wrapper) + kWrapperFieldsOffset)
                     ->m_CachedPtr
               : nullptr;
}
void SetCachedPtrOnScriptingWrapper(ScriptingObject* wrapper, void* pointer);
int32_t GetInstanceIDFromScriptingWrapper(ScriptingObject* wrapper);
void SetInstanceIDOnScriptingWrapper(ScriptingObject* wrapper, int32_t instanceID);
void* GetIntPtrFieldOfScriptingObject(ScriptingObject* object);
void SetIntPtrFieldOfScriptingObject(ScriptingObject* object, void* pointer);
ScriptingObject* InstantiateScriptingWrapperForClassID(int classID);
inline ScriptingObject* ScriptingObjectNULL(ScriptingClass*)
{
    return nullptr;
}
ScriptingArray* CreateScriptingArrayFromScriptingObjects(ScriptingObject* const* objects, int count,
                                                         ScriptingClass* klass);

// Raised into the script code that made the current internal call; messages
// are formatted into 5,120 bytes (longer ones are cut). None returns.
[[noreturn]] void RaiseKeltoException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseNullException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseNullExceptionObject(ScriptingObject* wrapper);
// InvalidCastException "The object is not a <className>.": what an internal
// call raises for a wrapper of an engine object of another class than the
// call is for, as the backend does for a method called on the wrong class.
[[noreturn]] void RaiseNotOfClass(const char* className);
template <class T>
T* RaiseIfNull(T* value)
{
    if (value == nullptr)
        RaiseNullException("(null)");
    return value;
}

void SetScriptingArrayObjectElementImpl(ScriptingArray* array, int index, ScriptingObject* object);
void SetScriptingArrayStringElementImpl(ScriptingArray* array, int index, ScriptingString* string);
// The element's slot, as the Ref it is stored as: a store through it passes
// the collector's write barrier (a raw pointer-to-pointer would not).
Kelto::Ref<ScriptingObject>* GetScriptingArrayObjectElementImpl(ScriptingArray* array, int index);
Kelto::Ref<ScriptingString>* GetScriptingArrayStringElementImpl(ScriptingArray* array, int index);
ScriptingObject* GetScriptingArrayObjectElementNoRefImpl(ScriptingArray* array, int index);
ScriptingString* GetScriptingArrayStringElementNoRefImpl(ScriptingArray* array, int index);

bool IsSystemCollectionsGenericList(ScriptingClass* klass);
ScriptingField* BackingArrayFieldForListOfT(ScriptingClass* klass);
std::string ErrorMessageForUnsupportedEnumField(ScriptingField* field);
inline bool IsFieldFlagsPublic(uint32_t flags)
{
    return (flags & 0xF) == 6;
}
void RuntimeObjectInitLogException(ScriptingObject* object);
// Logs a script exception as an exception entry with the context object.
void LogException(ScriptingException* exception, int32_t contextInstanceID, const char* prefix);
}  // namespace Scripting

int GetScriptingArraySize(ScriptingArray* array);

// How internal calls receive script strings.
class ICallString
{
public:
    ICallString(ScriptingString* string) : m_String(string) {}
    bool IsNull() const { return m_String == nullptr; }
    std::string AsUTF8() const;
    operator std::string() const { return AsUTF8(); }
    ScriptingString* GetScriptingString() const { return m_String; }

private:
    ScriptingString* m_String;
};

// How internal calls receive wrappers of engine objects of class T. A
// wrapper of an engine object of another class (reachable only by a cast
// past the script types) raises the invalid cast instead of being read as a
// T: one class-identifier test on the native object, never a C++ cast.
template <class T>
class ReadOnlyScriptingObjectOfType
{
public:
    ReadOnlyScriptingObjectOfType(ScriptingObject* wrapper) : m_Wrapper(wrapper) {}
    T& GetReference() const
    {
        T* p = GetPtr();
        if (p == nullptr)
            Scripting::RaiseNullExceptionObject(m_Wrapper);
        return *p;
    }
    T* GetPtr() const
    {
        T* p = static_cast<T*>(Scripting::GetCachedPtrFromScriptingWrapper(m_Wrapper));
        // T is an engine class, complete where the call uses it: its class
        // identifier and the registry are reached through it. The exact class
        // is the common case and costs one comparison; the registry's
        // derivation table answers for the others. Every engine object is an
        // Object, which needs no test; a type without a class identifier (a
        // test's stand-in) has none to make.
        if constexpr (requires { T::kClassID; } && !std::is_same_v<T, ::Object>)
        {
            if (p != nullptr && p->GetClassID() != T::kClassID &&
                !T::IsDerivedFromClassID(p->GetClassID(), T::kClassID)) [[unlikely]]
                Scripting::RaiseNotOfClass(T::ClassIDToString(T::kClassID));
        }
        return p;
    }
    T& operator*() const { return GetReference(); }
    T* operator->() const { return &GetReference(); }
    bool IsNull() const { return GetPtr() == nullptr; }
    ScriptingObject* GetScriptingObject() const { return m_Wrapper; }

private:
    ScriptingObject* m_Wrapper;
};

template <class T>
class ScriptingObjectOfType : public ReadOnlyScriptingObjectOfType<T>
{
public:
    using ReadOnlyScriptingObjectOfType<T>::ReadOnlyScriptingObjectOfType;
};

// How internal calls receive script objects that carry a native record in m_Ptr.
template <class T>
class ScriptingObjectWithIntPtrField
{
public:
    ScriptingObjectWithIntPtrField(ScriptingObject* object) : m_Object(object) {}
    T& GetReference() const
    {
        T* p = GetPtr();
        if (p == nullptr)
            Scripting::RaiseNullException("GetRef");
        return *p;
    }
    T* GetPtr() const
    {
        return m_Object ? static_cast<T*>(Scripting::GetIntPtrFieldOfScriptingObject(m_Object)) : nullptr;
    }
    void SetPtr(T* p) const { Scripting::SetIntPtrFieldOfScriptingObject(m_Object, p); }
    T& operator*() const { return GetReference(); }
    T* operator->() const { return &GetReference(); }
    ScriptingObject* GetScriptingObject() const { return m_Object; }

private:
    ScriptingObject* m_Object;
};
