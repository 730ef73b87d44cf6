/*
 * Hands tables of names and function addresses to the engine's internal-call registry, area by
 * area, and finds the wrapper or script class that stands for a native object or class, with null
 * passed through.
 */
#include "Runtime/Export/Graphics/GraphicsBindings.h"
#include "Runtime/Export/Graphics/GraphicsBindingsSupport.h"

#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Scripting/ScriptingObjectModel.h"

namespace graphicsbindings
{
void AddAll(const Entry* entries, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        AddEngineInternalCall(entries[i].name, entries[i].function);
}

ScriptingObject* WrapperOrNull(Object* object)
{
    return object != nullptr ? Scripting::ScriptingWrapperFor(object) : nullptr;
}

ScriptingClass* ScriptClassForClassID(int32_t classID)
{
    // Fetched anew on each call, so a null answer given early does not stick once the model
    // exists.
    ScriptingObjectModel* model = GetScriptingObjectModel();
    return model != nullptr ? model->ClassIDToScriptingClass(classID) : nullptr;
}
}  // namespace graphicsbindings

void RegisterGraphicsInternalCalls()
{
    RegisterResourcesInternalCalls();
    RegisterMaterialInternalCalls();
    RegisterTextureInternalCalls();
    RegisterMeshInternalCalls();
    RegisterSpriteInternalCalls();
    RegisterCameraInternalCalls();
    RegisterFontInternalCalls();
    RegisterTextGeneratorInternalCalls();
}
