// Shaders found by name, property names as numbers, materials (colours,
// textures, numbers, the render queue and keywords) and shader variant
// collections warmed up on demand.
#pragma once

#include "LudraEngine/Color.h"
#include "LudraEngine/Object.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector4.h"

namespace LudraEngine
{
class Texture;

class Shader : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    // Null when no shader has the name.
    KELTO_METHOD_DECL(static Shader*, Find, (System::String* name));
    // The same name always gives the same number; null gives -1.
    KELTO_METHOD_DECL(static int32_t, PropertyToID, (System::String* name));
};

class Material : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    // The main colour and texture properties our shaders declare.
    static constexpr const char* kMainColorName = "_Color";
    static constexpr const char* kMainTextureName = "_MainTex";

    KELTO_OVERLOAD_DECL(void, Ctor, (Shader* shader)) { Internal_CreateWithShader(this, shader); }
    KELTO_OVERLOAD_DECL(void, Ctor, (Material* source)) { Internal_CreateWithMaterial(this, source); }

    // Never null: the default shader when the material has none.
    KELTO_PROPERTY_DECL(Shader*, shader, ;, ;)
    KELTO_PROPERTY_DECL(Color, color, { return GetColor(MainColorID()); }, { SetColor(MainColorID(), value); })
    KELTO_PROPERTY_DECL(Texture*, mainTexture, { return GetTexture(MainTextureID()); },
                        { SetTexture(MainTextureID(), value); })
    KELTO_METHOD_DECL(void, set_mainTextureOffset, (Vector2 value)) { SetTextureOffset(MainTextureName(), value); }
    KELTO_METHOD_DECL(void, set_mainTextureScale, (Vector2 value)) { SetTextureScale(MainTextureName(), value); }

    KELTO_OVERLOAD_DECL(void, SetColor, (System::String* propertyName, Color color))
    {
        SetColor(Shader::PropertyToID(propertyName), color);
    }
    KELTO_OVERLOAD_DECL(void, SetColor, (int32_t nameID, Color color)) { INTERNAL_CALL_SetColor(this, nameID, color); }
    KELTO_OVERLOAD_DECL(Color, GetColor, (System::String* propertyName)) { return GetColor(Shader::PropertyToID(propertyName)); }
    KELTO_OVERLOAD_DECL(Color, GetColor, (int32_t nameID));
    // x, y, z, w become the colour's r, g, b, a.
    KELTO_OVERLOAD_DECL(void, SetVector, (System::String* propertyName, Vector4 vector))
    {
        SetVector(Shader::PropertyToID(propertyName), vector);
    }
    KELTO_OVERLOAD_DECL(void, SetVector, (int32_t nameID, Vector4 vector))
    {
        SetColor(nameID, Color(vector.x, vector.y, vector.z, vector.w));
    }
    KELTO_OVERLOAD_DECL(void, SetTexture, (System::String* propertyName, Texture* texture))
    {
        SetTexture(Shader::PropertyToID(propertyName), texture);
    }
    KELTO_OVERLOAD_DECL(void, SetTexture, (int32_t nameID, Texture* texture));
    KELTO_OVERLOAD_DECL(Texture*, GetTexture, (System::String* propertyName))
    {
        return GetTexture(Shader::PropertyToID(propertyName));
    }
    KELTO_OVERLOAD_DECL(Texture*, GetTexture, (int32_t nameID));
    KELTO_METHOD_DECL(void, SetTextureOffset, (System::String* propertyName, Vector2 offset))
    {
        INTERNAL_CALL_SetTextureOffset(this, propertyName, offset);
    }
    KELTO_METHOD_DECL(void, SetTextureScale, (System::String* propertyName, Vector2 scale))
    {
        INTERNAL_CALL_SetTextureScale(this, propertyName, scale);
    }
    KELTO_OVERLOAD_DECL(void, SetFloat, (System::String* propertyName, float value))
    {
        SetFloat(Shader::PropertyToID(propertyName), value);
    }
    KELTO_OVERLOAD_DECL(void, SetFloat, (int32_t nameID, float value));
    KELTO_OVERLOAD_DECL(float, GetFloat, (System::String* propertyName)) { return GetFloat(Shader::PropertyToID(propertyName)); }
    KELTO_OVERLOAD_DECL(float, GetFloat, (int32_t nameID));
    KELTO_METHOD_DECL(void, SetInt, (System::String* propertyName, int32_t value))
    {
        SetFloat(propertyName, static_cast<float>(value));
    }
    KELTO_OVERLOAD_DECL(bool, HasProperty, (System::String* propertyName))
    {
        return HasProperty(Shader::PropertyToID(propertyName));
    }
    KELTO_OVERLOAD_DECL(bool, HasProperty, (int32_t nameID));
    // A negative queue returns the material to its shader's.
    KELTO_PROPERTY_DECL(int32_t, renderQueue, ;, ;)
    KELTO_METHOD_DECL(void, CopyPropertiesFromMaterial, (Material* mat));
    KELTO_METHOD_DECL(void, EnableKeyword, (System::String* keyword));
    KELTO_METHOD_DECL(Kelto::Array<System::String*>*, get_shaderKeywords, ());

private:
    KELTO_METHOD_DECL(static void, Internal_CreateWithShader, (Material* mono, Shader* shader));
    KELTO_METHOD_DECL(static void, Internal_CreateWithMaterial, (Material* mono, Material* source));
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_SetColor, (Material* self, int32_t nameID, Color& color));
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_SetTextureOffset, (Material* self, System::String* propertyName, Vector2& offset));
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_SetTextureScale, (Material* self, System::String* propertyName, Vector2& scale));
    static int32_t MainColorID();
    static int32_t MainTextureID();
    static System::String* MainTextureName();
};
// The shader variants a game will draw with, compiled ahead of their first frame.
class ShaderVariantCollection : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    // Only the first call on a collection does anything.
    KELTO_METHOD_DECL(void, WarmUp, ());
};
}  // namespace LudraEngine
