// Objects the build registered under a path, every loaded object of a type,
// and the release of unused assets; layers by name and number; three light
// settings.
#pragma once

#include "LudraEngine/Color.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/Object.h"
#include "LudraEngine/YieldInstructions.h"

namespace LudraEngine
{
class Resources : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The path is matched without regard to ASCII case; null when nothing
    // registered under it is (or carries a component) of the type.
    KELTO_STATIC_OVERLOAD_DECL(LudraEngine::Object*, Load, (System::String* path, System::Type* systemTypeInstance));
    template <class T>
    static T* Load(System::String* path)
    {
        return Kelto::Cast<T>(Load(path, TypeOfClass<T>()));
    }
    KELTO_METHOD_DECL(static Kelto::Array<LudraEngine::Object*>*, FindObjectsOfTypeAll, (System::Type* type));
    KELTO_METHOD_DECL(static AsyncOperation*, UnloadUnusedAssets, ());
    template <class T>
    static Kelto::Array<T*>* ConvertObjects(Kelto::Array<LudraEngine::Object*>* rawObjects)
    {
        if (rawObjects == nullptr)
            return nullptr;
        auto* result = Kelto::Array<T*>::New(rawObjects->m_Length);
        for (int32_t i = 0; i < rawObjects->m_Length; ++i)
            (*result)[i] = Kelto::Cast<T>((*rawObjects)[i]);
        return result;
    }
};

// A load by path, done again each time the asset is read.
class ResourceRequest : public AsyncOperation
{
    KELTO_SCRIPT_CLASS(AsyncOperation)
public:
    KELTO_MEMBER(System::String*, m_Path, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(System::Type*, m_Type, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_METHOD_DECL(LudraEngine::Object*, get_asset, ()) { return Resources::Load(m_Path, m_Type); }
};

struct LayerMask
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(int32_t, m_Mask, .Flags(Kelto::kFieldPrivate));

    KELTO_PROPERTY_DECL(int32_t, value, const { return m_Mask; }, { m_Mask = value; })
    // "" (and the error "Layer index out of bounds") outside 0..31.
    KELTO_METHOD_DECL(static System::String*, LayerToName, (int32_t layer));
    // -1 when no layer has the name.
    KELTO_METHOD_DECL(static int32_t, NameToLayer, (System::String* layerName));
    // The bits of every named layer; unknown names are skipped.
    KELTO_METHOD_DECL(static int32_t, GetMask, (Kelto::Array<System::String*>* layerNames));
};

class Light : public Behaviour
{
    KELTO_SCRIPT_CLASS(Behaviour)
public:
    KELTO_PROPERTY_DECL(Color, color, {
        Color value{};
        INTERNAL_get_color(value);
        return value;
    }, { INTERNAL_set_color(value); })
    KELTO_PROPERTY_DECL(float, shadowStrength, ;, ;)
    KELTO_METHOD_DECL(float, get_shadowBias, ());
    KELTO_METHOD_DECL(void, set_shadowBias, (float value));

private:
    KELTO_METHOD_DECL(void, INTERNAL_get_color, (Color& value));
    KELTO_METHOD_DECL(void, INTERNAL_set_color, (Color& value));
};
}  // namespace LudraEngine
