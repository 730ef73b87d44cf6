// The script side of every engine object: the wrapper an engine object is
// reached through. Its two fields lead every wrapper's layout (the native
// side writes them). Whether the engine object still lives is answered here,
// from the cached pointer: a destroyed object compares equal to null.
#pragma once

#include "LudraEngine/Quaternion.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
// Passed to and from the engine unchanged; the engine keeps six bits.
enum class HideFlags : int32_t
{
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};
KELTO_ENUM(HideFlags)

class Object : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, m_InstanceID, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(void*, m_CachedPtr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    // Binding is the bridge's job: both fields stay zero.
    KELTO_OVERLOAD_DECL(void, Ctor, ()) {}

    KELTO_METHOD_DECL(int32_t, GetInstanceID, ()) { return m_InstanceID; }
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) override { return m_InstanceID; }
    KELTO_METHOD_DECL(bool, Equals, (System::Object* other)) override;
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;
    KELTO_METHOD_DECL(static bool, op_Equality, (Object* x, Object* y)) { return CompareBaseObjects(x, y); }
    KELTO_METHOD_DECL(static bool, op_Inequality, (Object* x, Object* y)) { return !CompareBaseObjects(x, y); }
    KELTO_METHOD_DECL(static bool, op_Implicit, (Object* exists)) { return exists != nullptr && IsNativeObjectAlive(exists); }

    KELTO_PROPERTY_DECL(System::String*, name, ;, ;)
    KELTO_PROPERTY_DECL(HideFlags, hideFlags, ;, ;)

    KELTO_STATIC_OVERLOAD_DECL(Object*, Instantiate, (Object* original, Vector3 position, Quaternion rotation));
    KELTO_STATIC_OVERLOAD_DECL(Object*, Instantiate, (Object* original));
    template <class T>
    static T* Instantiate(T* original);

    KELTO_STATIC_OVERLOAD_DECL(void, Destroy, (Object* obj, float t));
    KELTO_STATIC_OVERLOAD_DECL(void, Destroy, (Object* obj)) { Destroy(obj, 0.0f); }
    KELTO_STATIC_OVERLOAD_DECL(void, DestroyObject, (Object* obj, float t));
    KELTO_STATIC_OVERLOAD_DECL(void, DestroyObject, (Object* obj)) { DestroyObject(obj, 0.0f); }
    KELTO_STATIC_OVERLOAD_DECL(void, DestroyImmediate, (Object* obj, bool allowDestroyingAssets));
    KELTO_STATIC_OVERLOAD_DECL(void, DestroyImmediate, (Object* obj)) { DestroyImmediate(obj, false); }
    KELTO_METHOD_DECL(static void, DontDestroyOnLoad, (Object* target));

    KELTO_STATIC_OVERLOAD_DECL(System::Array*, FindObjectsOfType, (System::Type* type));
    KELTO_METHOD_DECL(static Object*, FindObjectOfType, (System::Type* type));
    template <class T>
    static Kelto::Array<T*>* FindObjectsOfType();

    // The text of the argument exception of Instantiate given null.
    static constexpr const char* kInstantiateNullText = "The Object you want to instantiate is null.";

private:
    KELTO_METHOD_DECL(static bool, CompareBaseObjects, (Object* lhs, Object* rhs));
    KELTO_METHOD_DECL(static bool, IsNativeObjectAlive, (Object* o)) { return o->m_CachedPtr != nullptr; }
    KELTO_METHOD_DECL(void*, GetCachedPtr, ()) { return m_CachedPtr; }
    KELTO_METHOD_DECL(static void, CheckNullArgument, (System::Object* arg, System::String* message));
    KELTO_METHOD_DECL(static Object*, Internal_CloneSingle, (Object* data));
    KELTO_METHOD_DECL(static Object*, Internal_InstantiateSingle, (Object* data, Vector3 pos, Quaternion rot));
    KELTO_METHOD_DECL(static Object*, INTERNAL_CALL_Internal_InstantiateSingle, (Object* data, Vector3& pos, Quaternion& rot));
};

// The type object of a script class (what typeof gives).
template <class T>
System::Type* TypeOfClass()
{
    return System::TypeOfClass(Kelto::ClassOf<T>());
}

template <class T>
T* Object::Instantiate(T* original)
{
    return Kelto::Cast<T>(Instantiate(static_cast<Object*>(original)));
}

template <class T>
Kelto::Array<T*>* Object::FindObjectsOfType()
{
    System::Array* found = FindObjectsOfType(TypeOfClass<T>());
    const int32_t count = found != nullptr ? found->get_Length() : 0;
    auto* result = Kelto::Array<T*>::New(count);
    for (int32_t i = 0; i < count; ++i)
        result->Elements()[i] = Kelto::Cast<T>(reinterpret_cast<System::Object**>(found->Data())[i]);
    return result;
}
}  // namespace LudraEngine
