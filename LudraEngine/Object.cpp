/*
 * Carries out what engine object wrappers have in common: comparing, naming, copying, destroying
 * and finding them. Comparison is settled here from the wrapper's two fields, m_InstanceID and
 * m_CachedPtr; the other work goes through LUDRA_ICALL to the engine function with the stated
 * signature. Instantiate tests its original before calling on, while the destroy calls pass their
 * object on untested.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Object.h"

#include <string>

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
bool Object::CompareBaseObjects(Object* lhs, Object* rhs)
{
    if (lhs == nullptr && rhs == nullptr)
        return true;
    // Compared by ID and not by address, so two wrappers with ID 12 are equal, and a destroyed
    // object still equals itself.
    if (lhs != nullptr && rhs != nullptr)
        return lhs->m_InstanceID == rhs->m_InstanceID;
    // A dead or never bound wrapper is null.
    return (lhs != nullptr ? lhs : rhs)->m_CachedPtr == nullptr;
}

bool Object::Equals(System::Object* other)
{
    // An argument of a foreign class casts to null, and the answer then rests on this wrapper's
    // m_CachedPtr alone: false while it is bound.
    return CompareBaseObjects(this, dynamic_cast<Object*>(other));
}

System::String* Object::ToString()
{
    LUDRA_ICALL(fn, System::String* (*)(Object*), "LudraEngine.Object::ToString()");
    return fn(this);
}

System::String* Object::get_name()
{
    LUDRA_ICALL(fn, System::String* (*)(Object*), "LudraEngine.Object::get_name()");
    return fn(this);
}
void Object::set_name(System::String* value)
{
    LUDRA_ICALL(fn, void (*)(Object*, System::String*), "LudraEngine.Object::set_name(System.String)");
    fn(this, value);
}
HideFlags Object::get_hideFlags()
{
    LUDRA_ICALL(fn, HideFlags (*)(Object*), "LudraEngine.Object::get_hideFlags()");
    return fn(this);
}
// The value goes on unmasked. Flags combine by bits: DontSave is 4 + 16 + 32 = 52, and
// HideAndDontSave adds 1 and 8 to make 61.
void Object::set_hideFlags(HideFlags value)
{
    LUDRA_ICALL(fn, void (*)(Object*, HideFlags), "LudraEngine.Object::set_hideFlags(LudraEngine.HideFlags)");
    fn(this, value);
}

void Object::CheckNullArgument(System::Object* arg, System::String* message)
{
    // A null message is allowed. Instantiate has no return after this check and relies on Raise
    // leaving the function, or null would go on to the copy.
    if (arg == nullptr)
        Kelto::Raise<System::ArgumentException>(message != nullptr ? message->ToUTF8() : std::string());
}

Object* Object::Instantiate(Object* original, Vector3 position, Quaternion rotation)
{
    // The message is made only for the failure: a script string each copy otherwise.
    if (original == nullptr)
        CheckNullArgument(original, System::String::FromUTF8(kInstantiateNullText));
    return Internal_InstantiateSingle(original, position, rotation);
}
Object* Object::Instantiate(Object* original)
{
    // The message is made only for the failure: a script string each copy otherwise.
    if (original == nullptr)
        CheckNullArgument(original, System::String::FromUTF8(kInstantiateNullText));
    return Internal_CloneSingle(original);
}
Object* Object::Internal_CloneSingle(Object* data)
{
    LUDRA_ICALL(fn, Object* (*)(Object*), "LudraEngine.Object::Internal_CloneSingle(LudraEngine.Object)");
    return fn(data);
}
Object* Object::Internal_InstantiateSingle(Object* data, Vector3 pos, Quaternion rot)
{
    // pos and rot are this function's own copies, so they can be passed by reference without
    // exposing the caller's values to a write.
    return INTERNAL_CALL_Internal_InstantiateSingle(data, pos, rot);
}
Object* Object::INTERNAL_CALL_Internal_InstantiateSingle(Object* data, Vector3& pos, Quaternion& rot)
{
    LUDRA_ICALL(fn, Object* (*)(Object*, Vector3&, Quaternion&),
                "LudraEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(LudraEngine.Object,"
                "LudraEngine.Vector3&,LudraEngine.Quaternion&)");
    return fn(data, pos, rot);
}

void Object::Destroy(Object* obj, float t)
{
    LUDRA_ICALL(fn, void (*)(Object*, float), "LudraEngine.Object::Destroy(LudraEngine.Object,System.Single)");
    fn(obj, t);
}
void Object::DestroyObject(Object* obj, float t)
{
    LUDRA_ICALL(fn, void (*)(Object*, float), "LudraEngine.Object::DestroyObject(LudraEngine.Object,System.Single)");
    fn(obj, t);
}
void Object::DestroyImmediate(Object* obj, bool allowDestroyingAssets)
{
    LUDRA_ICALL(fn, void (*)(Object*, bool),
                "LudraEngine.Object::DestroyImmediate(LudraEngine.Object,System.Boolean)");
    fn(obj, allowDestroyingAssets);
}
void Object::DontDestroyOnLoad(Object* target)
{
    LUDRA_ICALL(fn, void (*)(Object*), "LudraEngine.Object::DontDestroyOnLoad(LudraEngine.Object)");
    fn(target);
}

System::Array* Object::FindObjectsOfType(System::Type* type)
{
    LUDRA_ICALL(fn, System::Array* (*)(System::Type*), "LudraEngine.Object::FindObjectsOfType(System.Type)");
    return fn(type);
}
Object* Object::FindObjectOfType(System::Type* type)
{
    // Collects every match to return just one, so it costs at least as much as FindObjectsOfType.
    System::Array* found = FindObjectsOfType(type);
    if (found == nullptr || found->get_Length() == 0)
        return nullptr;
    // The elements are read as object references first. The static_cast down to Object is
    // unchecked, so type must name a class derived from it.
    return static_cast<Object*>(reinterpret_cast<System::Object**>(found->Data())[0]);
}
}  // namespace LudraEngine

namespace LudraEngine
{
KELTO_DEFINE_ENUM(HideFlags, "LudraEngine.dll", "LudraEngine", "HideFlags")
}

KELTO_DEFINE(LudraEngine::Object)
