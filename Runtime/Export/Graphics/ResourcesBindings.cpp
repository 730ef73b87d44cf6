// Internal calls of the script-facing Resources, LayerMask and Light.
#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Export/Graphics/GraphicsBindings.h"
#include "Runtime/Export/Graphics/GraphicsBindingsSupport.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/ComponentSearch.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/ResourceManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
using graphicsbindings::Entry;

// Only the ASCII letters: other bytes of a UTF-8 path stay as they are.
std::string LowerAscii(std::string text)
{
    // A path such as "UI/Icon01" becomes "ui/icon01". Bytes of multi-byte UTF-8 characters lie
    // outside 'A' to 'Z', whether char is signed or not, so they fail the test and the string
    // keeps its length.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// Walks the entries stored under the path and returns the first that fits the type, either as the
// object itself or as a component on it. Several objects can share one path, so an entry that does
// not fit only moves the search on. Null means that no entry fitted.
ScriptingObject* Resources_CUSTOM_Load(ScriptingString* path, ScriptingObject* systemTypeInstance)
{
    ScriptingClass* wanted = scripting_class_from_systemtypeinstance(Scripting::RaiseIfNull(systemTypeInstance));
    // The lookup uses the lower-case form, so "Textures/Wood" and "textures/wood" reach the same
    // entries.
    const std::string key = LowerAscii(ICallString(path).AsUTF8());
    ResourceManager& resources = GetResourceManager();
    for (int32_t instanceID : resources.GetPathRange(key))
    {
        // Instance ID 0 refers to no object, so there is nothing to preload or resolve for it.
        if (instanceID == 0)
            continue;
        // Dependencies are requested before the pointer below is resolved, so that they come ahead
        // of the object that refers to them.
        resources.PreloadDependencies(instanceID);
        PPtr<Object> entry;
        entry.SetInstanceID(instanceID);
        // The conversion from PPtr turns the ID into an object. A null result skips this entry and
        // leaves the later ones to be tried.
        Object* object = entry;
        if (object == nullptr)
            continue;
        ScriptingObject* wrapper = Scripting::ScriptingWrapperFor(object);
        // The object's own class is tried before its components, so a request for the GameObject
        // type gets the GameObject and not something attached to it. A null wrapper or a null
        // wanted class skips this test.
        if (wrapper != nullptr && wanted != nullptr && scripting_class_is_subclass_of(scripting_object_get_class(wrapper), wanted))
            return wrapper;
        // Lets a script ask for a component by the path of its GameObject: a request for Light at
        // such a path returns the Light on it. Objects that are not GameObjects fail the cast and
        // are passed over.
        if (auto* go = dynamic_pptr_cast<Ludra::GameObject*>(object))
            if (ScriptingObject* component =
                    Scripting::ScriptingGetComponentsOfTypeFromGameObjectFastPath(*go, systemTypeInstance))
                return component;
    }
    return nullptr;
}
ScriptingArray* Resources_CUSTOM_FindObjectsOfTypeAll(ScriptingObject* type)
{
    return Scripting::FindObjectsOfType(type, 2);
}
ScriptingObject* Resources_CUSTOM_UnloadUnusedAssets()
{
    ScriptingObject* wrapper = scripting_object_new(GetCommonScriptingClasses().asyncOperation);
    // The script object carries the native operation as a bare pointer in its IntPtr field, so the
    // pointer has to be set before the wrapper is returned.
    ScriptingObjectWithIntPtrField<AsyncOperation>(wrapper).SetPtr(CreateUnloadUnusedAssetsOperation(true));
    return wrapper;
}

ScriptingString* LayerMask_CUSTOM_LayerToName(int32_t layer)
{
    // The cast turns a negative layer into a large unsigned number, for instance -1 into
    // 4294967295. No range test is made here, so LayerToString receives that number.
    return scripting_string_new(GetTagManager().LayerToString(uint32_t(layer)));
}
int32_t LayerMask_CUSTOM_NameToLayer(ScriptingString* layerName)
{
    return int32_t(GetTagManager().StringToLayer(ICallString(layerName).AsUTF8()));
}

// Shared by the Light accessors below, which work on a reference and leave the conversion from the
// script object to this one place.
Light& CheckedLight(ScriptingObject* self)
{
    return *ReadOnlyScriptingObjectOfType<Light>(self);
}
// The colour travels through a pointer because the script side declares the parameter as Color&.
void Light_CUSTOM_INTERNAL_get_color(ScriptingObject* self, ColorRGBAf* value)
{
    *value = CheckedLight(self).GetColor();
}
void Light_CUSTOM_INTERNAL_set_color(ScriptingObject* self, const ColorRGBAf* value)
{
    CheckedLight(self).SetColor(*value);
}
float Light_Get_Custom_PropShadowStrength(ScriptingObject* self)
{
    return CheckedLight(self).GetShadows().m_Strength;
}
void Light_Set_Custom_PropShadowStrength(ScriptingObject* self, float value)
{
    // Writes straight into the settings that GetShadowsForEditing returns, while the getter reads
    // through GetShadows. The value is stored as given, with no clamping here.
    CheckedLight(self).GetShadowsForEditing().m_Strength = value;
}
float Light_Get_Custom_PropShadowBias(ScriptingObject* self)
{
    return CheckedLight(self).GetShadows().m_Bias;
}
void Light_Set_Custom_PropShadowBias(ScriptingObject* self, float value)
{
    CheckedLight(self).GetShadowsForEditing().m_Bias = value;
}

// Pairs each script signature with its native function. The text has to match the script
// declaration, parameter types included. Instance members receive self as an extra first argument
// that the signature does not list: get_shadowBias() has empty brackets, yet its function takes
// one parameter.
const Entry kResourcesInternalCalls[] = {
    LUDRA_GRAPHICS_ICALL("LudraEngine.Resources::Load(System.String,System.Type)", Resources_CUSTOM_Load),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Resources::FindObjectsOfTypeAll(System.Type)",
                         Resources_CUSTOM_FindObjectsOfTypeAll),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Resources::UnloadUnusedAssets()", Resources_CUSTOM_UnloadUnusedAssets),
    LUDRA_GRAPHICS_ICALL("LudraEngine.LayerMask::LayerToName(System.Int32)", LayerMask_CUSTOM_LayerToName),
    LUDRA_GRAPHICS_ICALL("LudraEngine.LayerMask::NameToLayer(System.String)", LayerMask_CUSTOM_NameToLayer),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Light::INTERNAL_get_color(LudraEngine.Color&)", Light_CUSTOM_INTERNAL_get_color),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Light::INTERNAL_set_color(LudraEngine.Color&)", Light_CUSTOM_INTERNAL_set_color),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Light::get_shadowStrength()", Light_Get_Custom_PropShadowStrength),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Light::set_shadowStrength(System.Single)", Light_Set_Custom_PropShadowStrength),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Light::get_shadowBias()", Light_Get_Custom_PropShadowBias),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Light::set_shadowBias(System.Single)", Light_Set_Custom_PropShadowBias),
};
}  // namespace

// The only function here with external linkage. It hands over the whole table, so a new row needs
// no change here.
void RegisterResourcesInternalCalls()
{
    graphicsbindings::AddAll(kResourcesInternalCalls);
}
