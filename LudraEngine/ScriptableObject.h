// The base of script classes whose objects are assets rather than components:
// each is backed by a free-standing engine behaviour the bridge makes.
#pragma once

#include "LudraEngine/Object.h"

namespace LudraEngine
{
class ScriptableObject : public Object
{
    KELTO_CLASS(ScriptableObject, Object)
public:
    // Made with new rather than CreateInstance: the engine object is made
    // here, with a warning.
    void Ctor()
    {
        Object::Ctor();
        Internal_CreateScriptableObject(this);
    }
    // Null (with the error logged) for a name without a scriptable-object script.
    static ScriptableObject* CreateInstance(System::String* className);
    static ScriptableObject* CreateInstance(System::Type* type) { return CreateInstanceFromType(type); }
    template <class T>
    static T* CreateInstance()
    {
        return Kelto::Cast<T>(CreateInstance(TypeOfClass<T>()));
    }

private:
    static void Internal_CreateScriptableObject(ScriptableObject* self);
    static ScriptableObject* CreateInstanceFromType(System::Type* type);
};
}  // namespace LudraEngine
