// The base of script classes whose objects are assets rather than components:
// each is backed by a free-standing engine behaviour the bridge makes.
#pragma once

#include "LudraEngine/Object.h"

namespace LudraEngine
{
class ScriptableObject : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    // Made with new rather than CreateInstance: the engine object is made
    // here, with a warning.
    KELTO_METHOD_DECL(void, Ctor, ())
    {
        Object::Ctor();
        Internal_CreateScriptableObject(this);
    }
    // Null (with the error logged) for a name without a scriptable-object script.
    KELTO_STATIC_OVERLOAD_DECL(ScriptableObject*, CreateInstance, (System::String* className));
    KELTO_STATIC_OVERLOAD_DECL(ScriptableObject*, CreateInstance, (System::Type* type)) { return CreateInstanceFromType(type); }
    template <class T>
    static T* CreateInstance()
    {
        return Kelto::Cast<T>(CreateInstance(TypeOfClass<T>()));
    }

private:
    KELTO_METHOD_DECL(static void, Internal_CreateScriptableObject, (ScriptableObject* self));
    KELTO_METHOD_DECL(static ScriptableObject*, CreateInstanceFromType, (System::Type* type));
};
}  // namespace LudraEngine
