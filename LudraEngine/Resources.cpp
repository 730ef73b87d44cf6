/*
 * Passes asset loading, layer names and light settings to the engine through internal calls, one
 * per method. LayerMask::GetMask is the exception, composing its result here from NameToLayer. The
 * light methods hand over this as the first argument, though the signature string lists only the
 * parameters after it.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Resources.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
Object* Resources::Load(System::String* path, System::Type* systemTypeInstance)
{
    LUDRA_ICALL(fn, LudraEngine::Object* (*)(System::String*, System::Type*),
                "LudraEngine.Resources::Load(System.String,System.Type)");
    return fn(path, systemTypeInstance);
}
Kelto::Array<LudraEngine::Object*>* Resources::FindObjectsOfTypeAll(System::Type* type)
{
    LUDRA_ICALL(fn, Kelto::Array<LudraEngine::Object*>* (*)(System::Type*),
                "LudraEngine.Resources::FindObjectsOfTypeAll(System.Type)");
    return fn(type);
}
AsyncOperation* Resources::UnloadUnusedAssets()
{
    LUDRA_ICALL(fn, AsyncOperation* (*)(), "LudraEngine.Resources::UnloadUnusedAssets()");
    return fn();
}

System::String* LayerMask::LayerToName(int32_t layer)
{
    LUDRA_ICALL(fn, System::String* (*)(int32_t), "LudraEngine.LayerMask::LayerToName(System.Int32)");
    return fn(layer);
}
int32_t LayerMask::NameToLayer(System::String* layerName)
{
    LUDRA_ICALL(fn, int32_t (*)(System::String*), "LudraEngine.LayerMask::NameToLayer(System.String)");
    return fn(layerName);
}
int32_t LayerMask::GetMask(Kelto::Array<System::String*>* layerNames)
{
    int32_t mask = 0;
    // An empty array gives 0, and a name listed twice changes nothing, since its bit is only set
    // again.
    for (System::String* name : *Kelto::NotNull(layerNames))
    {
        const int32_t layer = NameToLayer(name);
        // -1 must be skipped, as a shift by it is undefined. Layers 0 and 5 give 1 | 32 = 33.
        // Layer 31 sets the sign bit, making the mask negative, and needs the unsigned 1u for the
        // shift.
        if (layer != -1)
            mask |= int32_t(1u << layer);
    }
    return mask;
}

// The result comes back through value; the color property in the header passes in a local Color
// and returns it.
void Light::INTERNAL_get_color(Color& value)
{
    LUDRA_ICALL(fn, void (*)(Light*, Color&), "LudraEngine.Light::INTERNAL_get_color(LudraEngine.Color&)");
    fn(this, value);
}
void Light::INTERNAL_set_color(Color& value)
{
    LUDRA_ICALL(fn, void (*)(Light*, Color&), "LudraEngine.Light::INTERNAL_set_color(LudraEngine.Color&)");
    fn(this, value);
}
float Light::get_shadowStrength()
{
    LUDRA_ICALL(fn, float (*)(Light*), "LudraEngine.Light::get_shadowStrength()");
    return fn(this);
}
void Light::set_shadowStrength(float value)
{
    LUDRA_ICALL(fn, void (*)(Light*, float), "LudraEngine.Light::set_shadowStrength(System.Single)");
    fn(this, value);
}
float Light::get_shadowBias()
{
    LUDRA_ICALL(fn, float (*)(Light*), "LudraEngine.Light::get_shadowBias()");
    return fn(this);
}
void Light::set_shadowBias(float value)
{
    LUDRA_ICALL(fn, void (*)(Light*, float), "LudraEngine.Light::set_shadowBias(System.Single)");
    fn(this, value);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Resources)
KELTO_DEFINE(LudraEngine::ResourceRequest)
KELTO_DEFINE(LudraEngine::LayerMask)
KELTO_DEFINE(LudraEngine::Light)
