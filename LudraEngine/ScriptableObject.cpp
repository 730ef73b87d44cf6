/*
 * Creates scriptable objects through the engine, which is given a class name, a type, or an object
 * that already exists.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/ScriptableObject.h"

#include "LudraEngine/InternalCall.h"
#include "Runtime/Kelto/Runtime/Kelto.h"

namespace LudraEngine
{
// self is a declared parameter, so unlike a this pointer it appears in the signature string.
void ScriptableObject::Internal_CreateScriptableObject(ScriptableObject* self)
{
    LUDRA_ICALL(fn, void (*)(ScriptableObject*),
                "LudraEngine.ScriptableObject::Internal_CreateScriptableObject(LudraEngine.ScriptableObject)");
    fn(self);
}
ScriptableObject* ScriptableObject::CreateInstance(System::String* className)
{
    LUDRA_ICALL(fn, ScriptableObject* (*)(System::String*), "LudraEngine.ScriptableObject::CreateInstance(System.String)");
    return fn(className);
}
// The result is a base class pointer whatever type was asked for, so a caller needing the derived
// class has to cast.
ScriptableObject* ScriptableObject::CreateInstanceFromType(System::Type* type)
{
    LUDRA_ICALL(fn, ScriptableObject* (*)(System::Type*),
                "LudraEngine.ScriptableObject::CreateInstanceFromType(System.Type)");
    return fn(type);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::ScriptableObject)
